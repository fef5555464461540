// SPDX-License-Identifier: MIT
#include "fonts/ImageFont.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>

#include "fonts/FontData.h"
#include "fonts/FontHost.h"
#include "fonts/ListDataElement.h"
#include "fonts/SingleDataElement.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Lumo {

namespace {

/// Scaled layer images beyond these bounds are not made (the layer then draws nothing): a
/// descriptor's point sizes must not be able to ask for gigabytes. The pixel bound holds for all
/// scaled layers of one font together.
constexpr int64_t MAX_SCALED_SIDE = 16384;
constexpr int64_t MAX_SCALED_PIXELS = int64_t(1) << 22;

struct DrawEntry {
    Image* mImage;
    int mX;
    int mY;
    Rect mSrcRect;
    int mDrawMode;
    Color mColor;
    int mNext; ///< next entry of the same bucket, -1 at the end
};

/// The one table of draw entries and bucket chains shared by every image font; reset by each call.
std::array<DrawEntry, ImageFont::MAX_DRAW_ENTRIES> gDrawEntries;
std::array<int, 256> gBucketHeads;
std::array<int, 256> gBucketTails;

int ClampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

/// value * pointSize / layerSize without overflow, kept far enough inside 64 bits that three results
/// and a pen position still add up safely.
int64_t Scale(int64_t value, int pointSize, int layerSize) {
    __int128 scaled = __int128(value) * pointSize / layerSize;
    return int64_t(std::clamp<__int128>(scaled, INT64_MIN / 4, INT64_MAX / 4));
}

/// The ink of one layer: each channel of the text colour through the layer's multiplier and addend.
Color LayerColor(const Color& ink, const FontLayer& layer) {
    auto channel = [](int value, int multiplier, int addend) {
        return std::clamp(std::clamp(value, 0, 255) * multiplier / 255 + addend, 0, 255);
    };
    const Color& mult = layer.mColorMult;
    const Color& add = layer.mColorAdd;
    return Color(channel(ink.mRed, mult.mRed, add.mRed), channel(ink.mGreen, mult.mGreen, add.mGreen),
                 channel(ink.mBlue, mult.mBlue, add.mBlue), channel(ink.mAlpha, mult.mAlpha, add.mAlpha));
}

/// Where one layer puts one character, relative to the pen and the baseline, at the font's size.
struct CellPlacement {
    int64_t mOffsetX; ///< from the pen to the cell's left edge
    int64_t mRise;    ///< from the cell's top edge up to the baseline
    int64_t mAdvance; ///< the character's width
    int64_t mKerning; ///< spacing and kerning toward the next character (0 at the end)
};

CellPlacement PlaceCell(const FontLayer& layer, const CharData& data, uint8_t next, int pointSize) {
    CellPlacement place;
    place.mOffsetX = int64_t(layer.mOffset.mX) + data.mOffset.mX;
    place.mRise = int64_t(layer.mAscent) - layer.mOffset.mY - data.mOffset.mY;
    place.mAdvance = data.mWidth;
    place.mKerning = next != 0 ? int64_t(layer.mSpacing) + data.mKerningOffsets[next] : 0;
    // A layer drawn for another point size is scaled to ours.
    if (const int s = layer.mPointSize; s != 0) {
        place.mOffsetX = Scale(place.mOffsetX, pointSize, s);
        place.mRise = Scale(place.mRise, pointSize, s);
        place.mAdvance = Scale(place.mAdvance, pointSize, s);
        place.mKerning = Scale(place.mKerning, pointSize, s);
    }
    return place;
}

/// Appends entry index to the chain of its draw-order bucket, so that drawing walks the buckets in
/// order and each bucket in queue order.
void LinkIntoBucket(int index, int64_t order) {
    const size_t bucket = size_t(std::clamp<int64_t>(order + 128, 0, 255));
    gDrawEntries[size_t(index)].mNext = -1;
    if (gBucketTails[bucket] < 0)
        gBucketHeads[bucket] = index;
    else
        gDrawEntries[size_t(gBucketTails[bucket])].mNext = index;
    gBucketTails[bucket] = index;
}

/// Draws every queued entry, bucket by bucket, each in its layer's colour and draw mode.
void DrawQueuedEntries(Graphics* g) {
    const Color savedColor = g->GetColor();
    for (int head : gBucketHeads) {
        for (int e = head; e >= 0; e = gDrawEntries[size_t(e)].mNext) {
            const DrawEntry& entry = gDrawEntries[size_t(e)];
            if (!entry.mImage)
                continue;
            const int savedMode = g->GetDrawMode();
            if (entry.mDrawMode != -1)
                g->SetDrawMode(entry.mDrawMode);
            g->SetColor(entry.mColor);
            g->DrawImage(entry.mImage, entry.mX, entry.mY, entry.mSrcRect);
            g->SetDrawMode(savedMode);
        }
    }
    g->SetColor(savedColor);
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ElementText(const DataElement* element) {
    if (!element->mIsList)
        return static_cast<const SingleDataElement*>(element)->mString;
    std::string text = "(";
    bool first = true;
    for (const auto& child : static_cast<const ListDataElement*>(element)->mElementVector) {
        if (!first)
            text += ", ";
        text += ElementText(child.get());
        first = false;
    }
    return text + ")";
}

} // namespace

ImageFont::ImageFont(FontHost* app, const std::string& descriptorFile) : mFontData(new FontData) {
    mFontData->AddRef();
    // A font that did not load is empty: its owner asks IsUsable (a descriptor's errors were reported).
    (void)mFontData->Load(app, descriptorFile);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
}

ImageFont::ImageFont(Image* image, const std::string& widthsFile) : mFontData(new FontData) {
    mFontData->AddRef();
    // As above: an empty font, which IsUsable tells.
    (void)mFontData->LoadLegacy(image, widthsFile);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
}

ImageFont::ImageFont(FontData* fontData) : mFontData(fontData) {
    mFontData->AddRef();
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid), mActiveLayerList(other.mActiveLayerList) {
    mFontData->AddRef();
}

ImageFont::~ImageFont() {
    mActiveLayerList.clear();
    mFontData->Release();
}

bool ImageFont::IsUsable() const {
    if (!mFontData->mInitialized || mFontData->mEndsInStatement || mFontData->mFontLayerList.empty())
        return false;
    for (const FontLayer& layer : mFontData->mFontLayerList)
        if (layer.mImage == nullptr || layer.mHeight <= 0)
            return false;
    return true;
}

Font* ImageFont::Duplicate() { return new ImageFont(*this); }

int ImageFont::GetAscent() {
    Prepare();
    return Font::GetAscent();
}

int ImageFont::GetDescent() {
    Prepare();
    return Font::GetDescent();
}

int ImageFont::GetHeight() {
    Prepare();
    return Font::GetHeight();
}

void ImageFont::SetPointSize(int pointSize) {
    mPointSize = pointSize;
    mActiveListValid = false;
}

int ImageFont::GetPointSize() { return mPointSize; }

bool ImageFont::AddTag(const std::string& tag) {
    std::string upper = UpperCase(tag);
    if (HasTag(upper))
        return false;
    mTagVector.push_back(upper);
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    auto found = std::find(mTagVector.begin(), mTagVector.end(), UpperCase(tag));
    if (found == mTagVector.end())
        return false;
    mTagVector.erase(found);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) {
    return std::find(mTagVector.begin(), mTagVector.end(), UpperCase(tag)) != mTagVector.end();
}

std::string ImageFont::GetDefine(const std::string& name) {
    auto found = mFontData->mDefineMap.find(name);
    return found == mFontData->mDefineMap.end() ? std::string() : ElementText(found->second.get());
}

void ImageFont::Prepare() {
    if (!mActiveListValid)
        GenerateActiveFontLayers();
}

void ImageFont::GenerateActiveFontLayers() {
    mActiveLayerList.clear();
    mAscent = 0;
    mHeight = 0;
    mActiveListValid = true;
    if (!mFontData->mInitialized)
        return;
    for (FontLayer& layer : mFontData->mFontLayerList) {
        if (layer.mMinPointSize > mPointSize || (mPointSize > layer.mMaxPointSize && layer.mMaxPointSize != -1))
            continue;
        auto hasTag = [this](const std::string& tag) {
            return std::find(mTagVector.begin(), mTagVector.end(), tag) != mTagVector.end();
        };
        if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), hasTag) ||
            std::any_of(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), hasTag))
            continue;
        AddActiveLayer(layer);
        mAscent = std::max(mAscent, layer.mAscent);
        mHeight = std::max(mHeight, layer.mHeight);
    }
}

void ImageFont::AddActiveLayer(FontLayer& layer) {
    ActiveFontLayer& active = mActiveLayerList.emplace_back();
    active.mBaseFontLayer = &layer;
    const int layerSize = layer.mPointSize;
    if (layerSize == 0 || layerSize == mPointSize) {
        active.mScaledImage = layer.mImage;
        for (size_t c = 0; c < 256; c++)
            active.mScaledCharImageRects[c] = layer.mCharData[c].mImageRect;
        return;
    }
    // Cells scaled by pointSize / layerSize side by side in character order; sizes below 0 (from
    // negative sizes) count as 0.
    std::array<int64_t, 256> widths, heights;
    int64_t totalWidth = 0, maxHeight = 0;
    for (size_t c = 0; c < 256; c++) {
        const Rect& cell = layer.mCharData[c].mImageRect;
        widths[c] = std::clamp<int64_t>(Scale(cell.mWidth, mPointSize, layerSize), 0, MAX_SCALED_SIDE + 1);
        heights[c] = std::clamp<int64_t>(Scale(cell.mHeight, mPointSize, layerSize), 0, MAX_SCALED_SIDE + 1);
        totalWidth += widths[c];
        maxHeight = std::max(maxHeight, heights[c]);
    }
    int64_t pixelsInUse = 0;
    for (const ActiveFontLayer& other : mActiveLayerList) {
        if (other.mOwnsImage)
            pixelsInUse += int64_t(other.mScaledImage->GetWidth()) * other.mScaledImage->GetHeight();
    }
    if (totalWidth > MAX_SCALED_SIDE || maxHeight > MAX_SCALED_SIDE ||
        pixelsInUse + totalWidth * maxHeight > MAX_SCALED_PIXELS)
        return;
    auto* image = new MemoryImage(mFontData->mApp);
    image->Create(int(totalWidth), int(maxHeight));
    active.mScaledImage = image;
    active.mOwnsImage = true;
    Graphics g(image);
    int x = 0;
    for (size_t c = 0; c < 256; c++) {
        Rect scaled(x, 0, int(widths[c]), int(heights[c]));
        active.mScaledCharImageRects[c] = scaled;
        if (layer.mImage && scaled.mWidth > 0 && scaled.mHeight > 0)
            g.DrawImage(layer.mImage, scaled, layer.mCharData[c].mImageRect);
        x += scaled.mWidth;
    }
}

int ImageFont::StringWidth(const std::string& text) {
    Graphics g;
    int width = 0;
    DrawStringEx(&g, 0, 0, text, Color::White, g.mClipRect, nullptr, &width);
    return width;
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) {
    DrawStringEx(g, x, y, text, color, clip, nullptr, nullptr);
}

int64_t ImageFont::QueueString(int x, int y, const std::string& text, const Color& color, std::list<Rect>* drawnAreas) {
    gBucketHeads.fill(-1);
    gBucketTails.fill(-1);
    int entryCount = 0;
    const std::array<uint8_t, 256>& charMap = mFontData->mCharMap;
    int64_t pen = x;
    for (size_t i = 0; i < text.size(); i++) {
        const uint8_t c = charMap[static_cast<uint8_t>(text[i])];
        const uint8_t next = i + 1 < text.size() ? charMap[static_cast<uint8_t>(text[i + 1])] : 0;
        int64_t furthest = INT64_MIN;
        // A full table ends the string where it is: the pen does not pass a character it could not queue.
        if (!QueueCharacter(c, next, pen, y, color, entryCount, furthest, drawnAreas))
            break;
        if (furthest != INT64_MIN)
            pen = std::clamp<int64_t>(furthest, INT_MIN, INT_MAX);
    }
    return pen;
}

bool ImageFont::QueueCharacter(uint8_t c, uint8_t next, int64_t pen, int y, const Color& color, int& entryCount,
                               int64_t& furthest, std::list<Rect>* drawnAreas) {
    for (const ActiveFontLayer& active : mActiveLayerList) {
        if (entryCount == MAX_DRAW_ENTRIES)
            return false;
        const FontLayer& layer = *active.mBaseFontLayer;
        const CellPlacement place = PlaceCell(layer, layer.mCharData[c], next, mPointSize);
        const Rect& cell = active.mScaledCharImageRects[c];
        DrawEntry& entry = gDrawEntries[size_t(entryCount)];
        entry.mImage = active.mScaledImage;
        entry.mX = ClampToInt(pen + place.mOffsetX);
        entry.mY = ClampToInt(int64_t(y) - place.mRise);
        entry.mSrcRect = cell;
        entry.mDrawMode = layer.mDrawMode;
        entry.mColor = LayerColor(color, layer);
        LinkIntoBucket(entryCount, int64_t(layer.mBaseOrder) + layer.mCharData[c].mOrder);
        entryCount++;
        if (drawnAreas)
            drawnAreas->push_back(Rect(entry.mX, entry.mY, cell.mWidth, cell.mHeight));
        furthest = std::max(furthest, pen + place.mAdvance + place.mKerning);
    }
    return true;
}

void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect&,
                             std::list<Rect>* drawnAreas, int* width) {
    if (drawnAreas)
        drawnAreas->clear();
    if (!g || !mFontData->mInitialized) {
        if (width)
            *width = 0;
        return;
    }
    Prepare();
    const bool colorizeImages = g->GetColorizeImages();
    g->SetColorizeImages(true);
    const int64_t pen = QueueString(x, y, text, color, drawnAreas);
    if (width)
        *width = ClampToInt(pen - x);
    DrawQueuedEntries(g);
    g->SetColorizeImages(colorizeImages);
}

} // namespace Lumo
