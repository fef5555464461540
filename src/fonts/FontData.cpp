// SPDX-License-Identifier: MIT
#include "fonts/FontData.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "fonts/FontHost.h"
#include "fonts/ListDataElement.h"
#include "graphics/DDImage.h"
#include "graphics/Image.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"
#include "platform/Files.h"

namespace Lumo {

namespace {

/// Widths files are a few hundred bytes; anything far larger is not one.
constexpr size_t MAX_WIDTHS_FILE_BYTES = size_t(1) << 20;

} // namespace

// Every byte starts mapped to itself, and stays so until SetCharMap or LoadLegacy changes its
// entry.
FontData::FontData() {
    for (int i = 0; i < 256; i++)
        mCharMap[size_t(i)] = uint8_t(i);
}

FontData::~FontData() = default;

void FontData::AddRef() { mRefCount++; }

// A new FontData has a count of 0, so each Release must follow an AddRef; a Release without one
// takes the count to -1 and deletes the object at once.
void FontData::Release() {
    if (--mRefCount <= 0)
        delete this;
}

bool FontData::Load(FontHost* app, const std::string& fileName) {
    if (mInitialized)
        return false;
    auto bytes = ReadWholeFile(fileName, MAX_FILE_BYTES);
    if (!bytes)
        return false;
    // The bytes are viewed, not copied, so the text lives only until LoadFromMemory returns.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return LoadFromMemory(app, fileName, text);
}

bool FontData::LoadFromMemory(FontHost* app, const std::string& fileName, std::string_view text) {
    if (mInitialized)
        return false;
    mApp = app;
    mSourceFile = fileName;
    mErrorHeader = "Font Descriptor Error in " + fileName + "\r\n";
    // The budget for copied values starts afresh for this load.
    mDereferencedElements = 0;

    std::string statement;
    int line = 1;
    bool atLineStart = true;
    bool inComment = false;
    bool singleQuotes = false;
    bool doubleQuotes = false;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (inComment) {
            if (c == '\n') {
                line++;
                inComment = false;
                atLineStart = true;
            }
            continue;
        }
        if (atLineStart) {
            if (c == ' ' || c == '\t' || c == '\n') {
                if (c == '\n')
                    line++;
                continue;
            }
            atLineStart = false;
            if (c == '#') {
                inComment = true;
                continue;
            }
        }
        // A line feed inside a statement is kept in it, so a statement may span several lines.
        if (c == '\n') {
            line++;
            atLineStart = true;
            // The line feed that ends the previous statement's line does not begin the next statement.
            if (statement.empty())
                continue;
        }
        // Each kind of quote toggles only outside the other kind, so a ' inside "..." does not
        // open a quote. The quote characters stay in the statement for the tokeniser.
        if (c == '\'' && !doubleQuotes) {
            singleQuotes = !singleQuotes;
        } else if (c == '"' && !singleQuotes) {
            doubleQuotes = !doubleQuotes;
        } else if (c == ';' && !singleQuotes && !doubleQuotes) {
            // Empty statements such as those between ";;" are skipped. A failing statement stops
            // the whole load and leaves mInitialized false.
            if (!statement.empty() && !ExecuteStatement(statement, line))
                return false;
            statement.clear();
            continue;
        }
        statement += c;
    }
    // Text left after the last ';' is never run; it is only flagged.
    mEndsInStatement = statement.find_first_not_of(" \t\n") != std::string::npos;
    mInitialized = true;
    return true;
}

bool FontData::ExecuteStatement(const std::string& statement, int line) {
    // 32 bytes hold "Line ", any int and the separators.
    char header[32];
    std::snprintf(header, sizeof header, "Line %d:\r\n\r\n", line);
    mCurrentLine = header + statement;
    // While this flag is set, Error appends the statement text, so only reports raised from inside
    // a command name the line.
    mInStatement = true;
    bool ok = HandleCommand(statement);
    mInStatement = false;
    return ok;
}

void FontData::Error(const std::string& message) {
    mErrorReported = true;
    std::string report = mErrorHeader + message;
    if (mInStatement)
        report += " on " + mCurrentLine;
    // The handler takes precedence over the pop-up. With neither, the report is dropped and only
    // mErrorReported records it.
    if (mErrorHandler)
        mErrorHandler(report);
    else if (mApp)
        mApp->Popup(report);
}

// Absolute names are kept as they are. Any other name is joined to the descriptor's folder: the
// native source path up to and including its last '/'. Example: a native source "fonts/a.txt" and
// name "b.png" give "fonts/b.png". A source with no '/' leaves the name unchanged.
std::string FontData::ResolvePath(const std::string& name) const {
    std::string native = NativePath(name);
    if (!native.empty() && native[0] == '/')
        return native;
    std::string source = NativePath(mSourceFile);
    size_t slash = source.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
    return folder + native;
}

Image* FontData::LoadLayerImage(const std::string& path) {
    // Layers naming the same resolved path share one image, which stays owned by the cache for the
    // life of this object.
    auto cached = mImageCache.find(path);
    if (cached != mImageCache.end())
        return cached->second.get();
    std::unique_ptr<Image> image;
    // Loaders are tried in this order: the test hook, then the application, then GetImage.
    if (mImageLoader)
        image = mImageLoader(path);
    else if (mApp)
        image.reset(mApp->LoadDisplayImage(path));
    else
        image.reset(GetImage(path));
    // Failures are not cached, so a later command naming the same path tries again.
    if (!image)
        return nullptr;
    Image* result = image.get();
    mImageCache[path] = std::move(image);
    return result;
}

// std::list keeps element addresses stable, so the pointers held in mFontLayerMap stay valid as
// more layers are added.
FontLayer* FontData::AddLayer(const std::string& name, const FontLayer* copyFrom) {
    if (copyFrom)
        mFontLayerList.push_back(*copyFrom);
    else
        mFontLayerList.emplace_back(this);
    FontLayer* layer = &mFontLayerList.back();
    std::string key = name;
    for (char& c : key)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Names are compared after upper-casing, so they ignore case. On a duplicate the error is
    // reported, yet the new layer stays in the list and is returned, while the name keeps pointing
    // at the first layer.
    if (!mFontLayerMap.emplace(key, layer).second)
        Error("Layer Already Exists");
    return layer;
}

// Widths are read here in this form: the space width, the ascent, then pairs of a character and
// its width, all separated by white space. Cells lie side by side from x = 0 in file order, each
// as tall as the image. Example: "4 10 A 6 B 5" gives space at x 0..3, 'A' at 4..9 and 'B' at
// 10..14.
bool FontData::LoadLegacy(Image* image, const std::string& widthsFile) {
    if (mInitialized || !image)
        return false;
    auto bytes = ReadWholeFile(widthsFile, MAX_WIDTHS_FILE_BYTES);
    if (!bytes)
        return false;
    std::string text(bytes->begin(), bytes->end());
    size_t pos = 0;
    auto skipSpace = [&] {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            pos++;
    };
    // A decimal integer as the widths files write them; wraps instead of overflowing.
    auto readInt = [&](int* value) {
        // A sign with no digits after it fails.
        skipSpace();
        bool negative = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            negative = text[pos++] == '-';
        size_t start = pos;
        uint32_t result = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            result = result * 10 + uint32_t(text[pos++] - '0');
        if (pos == start)
            return false;
        *value = int(negative ? 0u - result : result);
        return true;
    };
    auto readChar = [&](char* c) {
        skipSpace();
        if (pos >= text.size())
            return false;
        *c = text[pos++];
        return true;
    };

    // The layer is added before parsing so cells go straight into it; any failure pops it again
    // and leaves the list as it was.
    FontLayer& layer = mFontLayerList.emplace_back(this);
    layer.mImage = image;
    layer.mHeight = image->GetHeight();
    // This default ascent is always overwritten by the file's second number before the load
    // succeeds.
    layer.mAscent = image->GetHeight();
    int x = 0;
    auto addCell = [&](char c, int width) {
        // A widths file that does not match its image must not cut cells outside it.
        if (width < 0 || int64_t(x) + width > image->GetWidth())
            return false;
        CharData& data = layer.mCharData[static_cast<unsigned char>(c)];
        data.mImageRect = Rect(x, 0, width, image->GetHeight());
        data.mWidth = width;
        x += width;
        return true;
    };
    int spaceWidth = 0;
    bool ok = readInt(&spaceWidth) && readInt(&layer.mAscent) && addCell(' ', spaceWidth);
    char c;
    int width;
    // Reading ends quietly at the end of the text, or at a character with no number after it. Only
    // a cell that does not fit fails the load.
    while (ok && readChar(&c) && readInt(&width))
        ok = addCell(c, width);
    if (!ok) {
        mFontLayerList.pop_back();
        return false;
    }

    // A letter that has a width in only one case maps its other case to it, so text in either case
    // finds a glyph. Example: only 'a' has a width, so 'A' maps to 'a'.
    for (int upper = 'A'; upper <= 'Z'; upper++) {
        int lower = upper - 'A' + 'a';
        if (layer.mCharData[size_t(upper)].mWidth == 0 && layer.mCharData[size_t(lower)].mWidth != 0)
            mCharMap[size_t(upper)] = uint8_t(lower);
        else if (layer.mCharData[size_t(lower)].mWidth == 0 && layer.mCharData[size_t(upper)].mWidth != 0)
            mCharMap[size_t(lower)] = uint8_t(upper);
    }
    // The single layer is registered under the empty name.
    mFontLayerMap[""] = &layer;
    mInitialized = true;
    return true;
}

} // namespace Lumo
