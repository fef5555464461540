// SPDX-License-Identifier: MIT
// The commands of the descriptor language.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <strings.h>

#include "fonts/FontData.h"
#include "fonts/ListDataElement.h"
#include "fonts/SingleDataElement.h"
#include "graphics/Image.h"

namespace Lumo {

namespace {

// The cast is unchecked; each caller tests mIsList before calling Word.
const std::string& Word(const DataElement* element) { return static_cast<const SingleDataElement*>(element)->mString; }

std::string UpperCase(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Characters index the 256-entry tables through uint8_t, so bytes above 127 do not become negative
// indices.
uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

} // namespace

// HandleCommand scans this table in order and matches names without regard to case.
const FontData::CommandEntry FontData::COMMANDS[] = {
    {"Define", &FontData::CmdDefine},
    {"CreateHorzSpanRectList", &FontData::CmdCreateHorzSpanRectList},
    {"SetDefaultPointSize", &FontData::CmdSetDefaultPointSize},
    {"SetCharMap", &FontData::CmdSetCharMap},
    {"CreateLayer", &FontData::CmdCreateLayer},
    {"CreateLayerFrom", &FontData::CmdCreateLayerFrom},
    {"LayerRequireTags", &FontData::CmdLayerRequireTags},
    {"LayerExcludeTags", &FontData::CmdLayerExcludeTags},
    {"LayerPointRange", &FontData::CmdLayerPointRange},
    {"LayerSetPointSize", &FontData::CmdLayerSetPointSize},
    {"LayerSetImage", &FontData::CmdLayerSetImage},
    {"LayerSetDrawMode", &FontData::CmdLayerSetDrawMode},
    {"LayerSetColorMult", &FontData::CmdLayerSetColorMult},
    {"LayerSetColorAdd", &FontData::CmdLayerSetColorAdd},
    {"LayerSetAscent", &FontData::CmdLayerSetAscent},
    {"LayerSetOffset", &FontData::CmdLayerSetOffset},
    {"LayerSetCharWidths", &FontData::CmdLayerSetCharWidths},
    {"LayerSetSpacing", &FontData::CmdLayerSetSpacing},
    {"LayerSetImageMap", &FontData::CmdLayerSetImageMap},
    {"LayerSetCharOffsets", &FontData::CmdLayerSetCharOffsets},
    {"LayerSetKerningPairs", &FontData::CmdLayerSetKerningPairs},
    {"LayerSetBaseOrder", &FontData::CmdLayerSetBaseOrder},
    {"LayerSetCharOrders", &FontData::CmdLayerSetCharOrders},
};

// Tokenises the statement, takes its first word as the command name and dispatches to it. A
// command returns false only after it has reported a hard error itself. Problems with arguments
// are set as flags and reported here, first the count, then the type, then the list sizes, so at
// most one report goes out per statement.
bool FontData::HandleCommand(const std::string& statement) {
    ListDataElement params;
    int index = 0;
    if (!DataToElements(statement, &params, false, &index))
        return false;
    // A statement that yields no elements does nothing and succeeds.
    if (params.mElementVector.empty())
        return true;
    const DataElement* command = params.mElementVector[0].get();
    if (command->mIsList) {
        Error("Missing Command");
        return false;
    }
    for (const CommandEntry& entry : COMMANDS) {
        // strcasecmp stops at the first NUL, so a word holding an embedded NUL could match a
        // shorter name; the length test rules that out.
        if (strcasecmp(Word(command).c_str(), entry.mName) != 0 || Word(command).size() != std::strlen(entry.mName))
            continue;
        CommandFlags flags;
        // A false return means the command has already reported, so its flags are not looked at.
        if (!(this->*entry.mCommand)(params, flags))
            return false;
        if (flags.mInvalidNumParams) {
            Error("Invalid Number of Parameters");
            return false;
        }
        if (flags.mInvalidParamType) {
            Error("Invalid Paramater Type");
            return false;
        }
        if (flags.mListSizeMismatch) {
            Error("List Size Mismatch");
            return false;
        }
        return true;
    }
    Error("Unknown Command");
    return false;
}

// Define name value: the name must be a bare word. A list value is stored with its names already
// replaced, so redefining those names later does not change it. A word naming a define copies that
// define's value, charged to the budget. Any other word is stored as it is, quotes included.
bool FontData::CmdDefine(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    // Immediate words (numbers and quoted text) cannot be names, so they are refused as the name
    // being defined.
    if (p[1]->mIsList || IsImmediate(Word(p[1].get()))) {
        flags.mInvalidParamType = true;
        return true;
    }
    std::unique_ptr<DataElement> value;
    if (p[2]->mIsList) {
        auto list = std::make_unique<ListDataElement>();
        if (!GetDefinedElements(static_cast<ListDataElement*>(p[2].get()), list.get())) {
            flags.mInvalidParamType = true;
            return true;
        }
        value = std::move(list);
    } else if (const DataElement* defined = FindDefine(Word(p[2].get()))) {
        if (!ChargeElements(CountElements(defined)))
            return false;
        value = defined->Duplicate();
    } else {
        value = p[2]->Duplicate();
    }
    // Redefining a name replaces its earlier value.
    mDefineMap[Word(p[1].get())] = std::move(value);
    return true;
}

// CreateHorzSpanRectList name (x y w h) widths: defines name as a list of cells (x y width h), one
// cell per width, placed side by side from x. Example: (10 0 0 16) with widths (3 5) gives ((10 0
// 3 16) (13 0 5 16)). The rectangle's own width entry is not used.
bool FontData::CmdCreateHorzSpanRectList(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 4) {
        flags.mInvalidNumParams = true;
        return true;
    }
    std::vector<int> rect;
    if (p[1]->mIsList || !DataToIntVector(p[2].get(), &rect) || rect.size() != 4)
        return true;
    std::vector<int> widths;
    if (!DataToIntVector(p[3].get(), &widths)) {
        flags.mInvalidParamType = true;
        return true;
    }
    // Each width yields one list and four words, so five values are charged to the budget.
    if (!ChargeElements(widths.size() * 5))
        return false;
    auto list = std::make_unique<ListDataElement>();
    // 32-bit wrap-around, as for every integer of the language.
    uint32_t x = uint32_t(rect[0]);
    for (int width : widths) {
        auto cell = std::make_unique<ListDataElement>();
        // Every number is stored as its decimal text, as if the descriptor had written it.
        for (int value : {int(x), rect[1], width, rect[3]})
            cell->mElementVector.push_back(std::make_unique<SingleDataElement>(std::to_string(value)));
        list->mElementVector.push_back(std::move(cell));
        x += uint32_t(width);
    }
    mDefineMap[Word(p[1].get())] = std::move(list);
    return true;
}

// SingleToInt does not look names up, so a defined name here fails the integer syntax and is a
// type error.
bool FontData::CmdSetDefaultPointSize(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 2)
        flags.mInvalidNumParams = true;
    else if (!SingleToInt(p[1].get(), &mDefaultPointSize))
        flags.mInvalidParamType = true;
    return true;
}

// SetCharMap (from...) (to...): each pair of one-character strings sets one entry of the map.
// Pairs are applied one by one, so a pair of the wrong length flags an error while the valid pairs
// before and after it still take effect before the report.
bool FontData::CmdSetCharMap(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    std::vector<std::string> from, to;
    if (!DataToStringVector(p[1].get(), &from) || !DataToStringVector(p[2].get(), &to)) {
        flags.mInvalidParamType = true;
        return true;
    }
    if (from.size() != to.size()) {
        flags.mListSizeMismatch = true;
        return true;
    }
    for (size_t i = 0; i < from.size(); i++) {
        if (from[i].size() != 1 || to[i].size() != 1)
            flags.mInvalidParamType = true;
        else
            mCharMap[Byte(from[i][0])] = Byte(to[i][0]);
    }
    return true;
}

// Layers are capped at MAX_LAYERS. The count is checked before adding, so the list never exceeds
// the cap. Going over is a hard error reported here.
bool FontData::CmdCreateLayer(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 2) {
        flags.mInvalidNumParams = true;
        return true;
    }
    if (p[1]->mIsList) {
        flags.mInvalidParamType = true;
        return true;
    }
    if (mFontLayerList.size() >= MAX_LAYERS) {
        Error("Too Many Layers");
        return false;
    }
    AddLayer(Word(p[1].get()), nullptr);
    return true;
}

// CreateLayerFrom name source starts the new layer as a copy of the source layer's value. p[1] is
// tested for a list first, so Word is never applied to one.
bool FontData::CmdCreateLayerFrom(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    FontLayer* source = nullptr;
    if (p[1]->mIsList || !GetLayer(p[2].get(), source)) {
        flags.mInvalidParamType = true;
        return true;
    }
    if (mFontLayerList.size() >= MAX_LAYERS) {
        Error("Too Many Layers");
        return false;
    }
    AddLayer(Word(p[1].get()), source);
    return true;
}

// Tags are appended in upper case, so repeated commands add to the list, and duplicates are kept.
bool FontData::LayerTagsCommand(ListDataElement& params, CommandFlags& flags,
                                std::vector<std::string> FontLayer::*tags) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    FontLayer* layer = nullptr;
    std::vector<std::string> names;
    if (!GetLayer(p[1].get(), layer) || !DataToStringVector(p[2].get(), &names)) {
        flags.mInvalidParamType = true;
        return true;
    }
    for (const std::string& name : names)
        (layer->*tags).push_back(UpperCase(name));
    return true;
}

bool FontData::CmdLayerRequireTags(ListDataElement& params, CommandFlags& flags) {
    return LayerTagsCommand(params, flags, &FontLayer::mRequiredTags);
}

bool FontData::CmdLayerExcludeTags(ListDataElement& params, CommandFlags& flags) {
    return LayerTagsCommand(params, flags, &FontLayer::mExcludedTags);
}

// Both bounds are stored as given.
bool FontData::CmdLayerPointRange(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 4) {
        flags.mInvalidNumParams = true;
        return true;
    }
    FontLayer* layer = nullptr;
    int minimum = 0, maximum = 0;
    if (!GetLayer(p[1].get(), layer) || !SingleToInt(p[2].get(), &minimum) || !SingleToInt(p[3].get(), &maximum)) {
        flags.mInvalidParamType = true;
        return true;
    }
    layer->mMinPointSize = minimum;
    layer->mMaxPointSize = maximum;
    return true;
}

// Writes the value through the member pointer, so that four commands share one shape: a layer,
// then one integer.
bool FontData::LayerIntCommand(ListDataElement& params, CommandFlags& flags, int FontLayer::*field) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    FontLayer* layer = nullptr;
    int value = 0;
    if (!GetLayer(p[1].get(), layer) || !SingleToInt(p[2].get(), &value)) {
        flags.mInvalidParamType = true;
        return true;
    }
    layer->*field = value;
    return true;
}

bool FontData::CmdLayerSetPointSize(ListDataElement& params, CommandFlags& flags) {
    return LayerIntCommand(params, flags, &FontLayer::mPointSize);
}

bool FontData::CmdLayerSetAscent(ListDataElement& params, CommandFlags& flags) {
    return LayerIntCommand(params, flags, &FontLayer::mAscent);
}

bool FontData::CmdLayerSetSpacing(ListDataElement& params, CommandFlags& flags) {
    return LayerIntCommand(params, flags, &FontLayer::mSpacing);
}

bool FontData::CmdLayerSetBaseOrder(ListDataElement& params, CommandFlags& flags) {
    return LayerIntCommand(params, flags, &FontLayer::mBaseOrder);
}

// Only modes 0 and 1 are accepted. Any other number is a type error and leaves the layer
// unchanged.
bool FontData::CmdLayerSetDrawMode(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    FontLayer* layer = nullptr;
    int mode = 0;
    if (!GetLayer(p[1].get(), layer) || !SingleToInt(p[2].get(), &mode) || (mode != 0 && mode != 1)) {
        flags.mInvalidParamType = true;
        return true;
    }
    layer->mDrawMode = mode;
    return true;
}

// LayerSetImage resolves the name against the descriptor's folder and loads it through the cache.
// An image that cannot be loaded is a hard error with its own report. The layer only borrows the
// image; the FontData owns it.
bool FontData::CmdLayerSetImage(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    FontLayer* layer = nullptr;
    std::string name;
    if (!GetLayer(p[1].get(), layer) || !DataToString(p[2].get(), &name)) {
        flags.mInvalidParamType = true;
        return true;
    }
    Image* image = LoadLayerImage(ResolvePath(name));
    if (!image) {
        Error("Failed to Load Image");
        return false;
    }
    layer->mImage = image;
    return true;
}

// The color is parsed into a local first, so a bad color leaves the layer's color unchanged.
bool FontData::LayerColorCommand(ListDataElement& params, CommandFlags& flags, Color FontLayer::*color) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    FontLayer* layer = nullptr;
    Color value;
    if (!GetLayer(p[1].get(), layer) || !DataToColor(p[2].get(), &value)) {
        flags.mInvalidParamType = true;
        return true;
    }
    layer->*color = value;
    return true;
}

bool FontData::CmdLayerSetColorMult(ListDataElement& params, CommandFlags& flags) {
    return LayerColorCommand(params, flags, &FontLayer::mColorMult);
}

bool FontData::CmdLayerSetColorAdd(ListDataElement& params, CommandFlags& flags) {
    return LayerColorCommand(params, flags, &FontLayer::mColorAdd);
}

// The offset must be a list of exactly two integers.
bool FontData::CmdLayerSetOffset(ListDataElement& params, CommandFlags& flags) {
    auto& p = params.mElementVector;
    if (p.size() != 3) {
        flags.mInvalidNumParams = true;
        return true;
    }
    FontLayer* layer = nullptr;
    std::vector<int> offset;
    if (!GetLayer(p[1].get(), layer) || !DataToIntVector(p[2].get(), &offset) || offset.size() != 2) {
        flags.mInvalidParamType = true;
        return true;
    }
    layer->mOffset = Point(offset[0], offset[1]);
    return true;
}

// Per-character commands take the form Command layer (characters) (values). A false return means a
// flag is set, and the caller then returns true so that HandleCommand reports the flag.
bool FontData::GetCharCommandArgs(ListDataElement& params, CommandFlags& flags, FontLayer** layer,
                                  std::vector<std::string>* chars) {
    auto& p = params.mElementVector;
    if (p.size() != 4) {
        flags.mInvalidNumParams = true;
        return false;
    }
    if (!GetLayer(p[1].get(), *layer) || !DataToStringVector(p[2].get(), chars)) {
        flags.mInvalidParamType = true;
        return false;
    }
    return true;
}

// Reads the fourth parameter, whose length must equal the character count; for example, three
// characters need three values.
bool FontData::GetCharInts(ListDataElement& params, CommandFlags& flags, size_t count, std::vector<int>* values) {
    if (!DataToIntVector(params.mElementVector[3].get(), values)) {
        flags.mInvalidParamType = true;
        return false;
    }
    if (values->size() != count) {
        flags.mListSizeMismatch = true;
        return false;
    }
    return true;
}

// Reads the fourth parameter after substitution: one entry per character, each a list of exactly
// size integers. A bad entry does not stop the loop. It stays empty so the caller skips it, and
// the flag fails the statement only after the valid entries have been applied.
bool FontData::GetCharIntLists(ListDataElement& params, CommandFlags& flags, size_t count, size_t size,
                               std::vector<std::vector<int>>* values) {
    ListDataElement list;
    if (!DataToList(params.mElementVector[3].get(), &list)) {
        flags.mInvalidParamType = true;
        return false;
    }
    if (list.mElementVector.size() != count) {
        flags.mListSizeMismatch = true;
        return false;
    }
    // Every slot starts empty, and only well-formed entries are filled.
    values->assign(count, {});
    for (size_t i = 0; i < count; i++) {
        const DataElement* entry = list.mElementVector[i].get();
        bool ok = entry->mIsList && static_cast<const ListDataElement*>(entry)->mElementVector.size() == size;
        std::vector<int> numbers(size);
        for (size_t j = 0; ok && j < size; j++)
            ok = SingleToInt(static_cast<const ListDataElement*>(entry)->mElementVector[j].get(), &numbers[j]);
        if (ok)
            (*values)[i] = std::move(numbers);
        else
            flags.mInvalidParamType = true;
    }
    return true;
}

// Each one-character string sets that character's advance. A longer or empty string flags a type
// error, while the other characters still take their widths.
bool FontData::CmdLayerSetCharWidths(ListDataElement& params, CommandFlags& flags) {
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    std::vector<int> widths;
    if (!GetCharCommandArgs(params, flags, &layer, &chars) || !GetCharInts(params, flags, chars.size(), &widths))
        return true;
    for (size_t i = 0; i < chars.size(); i++) {
        if (chars[i].size() != 1)
            flags.mInvalidParamType = true;
        else
            layer->mCharData[Byte(chars[i][0])].mWidth = widths[i];
    }
    return true;
}

// Same shape as LayerSetCharWidths, but setting each character's draw order within the layer.
bool FontData::CmdLayerSetCharOrders(ListDataElement& params, CommandFlags& flags) {
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    std::vector<int> orders;
    if (!GetCharCommandArgs(params, flags, &layer, &chars) || !GetCharInts(params, flags, chars.size(), &orders))
        return true;
    for (size_t i = 0; i < chars.size(); i++) {
        if (chars[i].size() != 1)
            flags.mInvalidParamType = true;
        else
            layer->mCharData[Byte(chars[i][0])].mOrder = orders[i];
    }
    return true;
}

// Each two-character string "ab" sets the value added when a is followed by b. Only the low 8 bits
// are kept, so -1 is stored as 255 and 258 as 2.
bool FontData::CmdLayerSetKerningPairs(ListDataElement& params, CommandFlags& flags) {
    FontLayer* layer = nullptr;
    std::vector<std::string> pairs;
    std::vector<int> offsets;
    if (!GetCharCommandArgs(params, flags, &layer, &pairs) || !GetCharInts(params, flags, pairs.size(), &offsets))
        return true;
    for (size_t i = 0; i < pairs.size(); i++) {
        if (pairs[i].size() != 2)
            flags.mInvalidParamType = true;
        else
            layer->mCharData[Byte(pairs[i][0])].mKerningOffsets[Byte(pairs[i][1])] = uint8_t(offsets[i] & 0xFF);
    }
    return true;
}

// The image must be set first because cells are checked against its size. This check comes before
// the rectangles are read, so a missing image is reported even when the rectangles are also bad.
bool FontData::CmdLayerSetImageMap(ListDataElement& params, CommandFlags& flags) {
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    if (!GetCharCommandArgs(params, flags, &layer, &chars))
        return true;
    if (!layer->mImage) {
        Error("Layer image not set");
        return false;
    }
    std::vector<std::vector<int>> rects;
    if (!GetCharIntLists(params, flags, chars.size(), 4, &rects))
        return true;
    const int64_t imageWidth = layer->mImage->GetWidth();
    const int64_t imageHeight = layer->mImage->GetHeight();
    for (size_t i = 0; i < chars.size(); i++) {
        if (rects[i].empty())
            continue;
        if (chars[i].size() != 1) {
            flags.mInvalidParamType = true;
            continue;
        }
        // Example: a 100-pixel-wide image accepts (90 0 10 20) but rejects (91 0 10 20), since 91
        // + 10 > 100. The sums use int64_t, so a huge x plus a width cannot wrap.
        const std::vector<int>& r = rects[i];
        // A negative size would reach outside the image as surely as a too large one.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || int64_t(r[0]) + r[2] > imageWidth ||
            int64_t(r[1]) + r[3] > imageHeight) {
            Error("Image rectangle out of bounds");
            // An out-of-bounds cell fails the load at once, though cells earlier in this command
            // have already been written.
            return false;
        }
        layer->mCharData[Byte(chars[i][0])].mImageRect = Rect(r[0], r[1], r[2], r[3]);
    }
    // The height is recomputed over all 256 cells, not only this command's, so it becomes the
    // tallest cell the layer holds so far.
    layer->mHeight = 0;
    for (const CharData& data : layer->mCharData)
        layer->mHeight = std::max(layer->mHeight, data.mImageRect.mHeight);
    return true;
}

// Offsets are (x y) pairs. Entries left empty by GetCharIntLists are skipped, and the valid ones
// still apply.
bool FontData::CmdLayerSetCharOffsets(ListDataElement& params, CommandFlags& flags) {
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    std::vector<std::vector<int>> offsets;
    if (!GetCharCommandArgs(params, flags, &layer, &chars) ||
        !GetCharIntLists(params, flags, chars.size(), 2, &offsets))
        return true;
    for (size_t i = 0; i < chars.size(); i++) {
        if (offsets[i].empty())
            continue;
        if (chars[i].size() != 1)
            flags.mInvalidParamType = true;
        else
            layer->mCharData[Byte(chars[i][0])].mOffset = Point(offsets[i][0], offsets[i][1]);
    }
    return true;
}

} // namespace Lumo
