// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/DataElement.h"
#include "fonts/FontLayer.h"

namespace Lumo {

class Image;
class ListDataElement;
class FontHost;

/// A parsed font descriptor: a small command language that names images, cuts them into character
/// cells and organises the cells into layers. Loaded once, then only read; shared by any number of
/// ImageFonts through AddRef/Release. Descriptors are untrusted: every failure ends in an error report
/// naming the file and line (through the application's Popup) and a false result, never a crash.
/// Main thread, or the loading thread for a FontData nobody else uses yet.
class FontData {
public:
    /// Receives each finished error report instead of the application's pop-up.
    using ErrorHandler = std::function<void(const std::string& report)>;
    /// Loads the image at a resolved path; null when it cannot. The FontData owns the result.
    using ImageLoader = std::function<std::unique_ptr<Image>(const std::string& path)>;

    /// Descriptors larger than this are refused unread.
    static constexpr size_t MAX_FILE_BYTES = size_t(1) << 20;
    /// Deepest nesting of lists, in a statement or through defines.
    static constexpr int MAX_LIST_DEPTH = 32;
    /// Values copied by dereferencing over one load; defines of defines grow geometrically.
    static constexpr size_t MAX_DEREFERENCED_ELEMENTS = size_t(1) << 20;
    /// Layers of one descriptor (each holds 256 characters with their kerning tables).
    static constexpr size_t MAX_LAYERS = 64;

    bool mInitialized = false;
    bool mErrorReported = false;   ///< an error report went out while loading
    bool mEndsInStatement = false; ///< text after the last ";" (ignored): the file was cut short
    int mRefCount = 0;
    FontHost* mApp = nullptr;
    int mDefaultPointSize = 0;
    std::array<uint8_t, 256> mCharMap;                         ///< applied to every character before lookup
    std::map<std::string, std::unique_ptr<Image>> mImageCache; ///< by resolved path; owned
    std::list<FontLayer> mFontLayerList;                       ///< creation order is drawing order
    std::map<std::string, FontLayer*> mFontLayerMap;           ///< by upper-case name
    std::string mSourceFile;
    std::string mErrorHeader; ///< "Font Descriptor Error in <path>\r\n"
    std::string mCurrentLine; ///< "Line <n>:\r\n\r\n<statement>" while a statement runs
    std::map<std::string, std::unique_ptr<DataElement>> mDefineMap;

    FontData();
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;
    ~FontData();

    void AddRef();
    /// Deletes this object when the last reference goes.
    void Release();

    /// Reads and runs the descriptor file. False when already loaded, unreadable (no report) or when a
    /// statement failed (reported).
    [[nodiscard]] bool Load(FontHost* app, const std::string& fileName);
    /// The same over descriptor text already in memory; fileName names it in reports and is the base
    /// for image names.
    [[nodiscard]] bool LoadFromMemory(FontHost* app, const std::string& fileName, std::string_view text);
    /// The single-image form: one unnamed layer holding image (not owned; it must outlive this data)
    /// and the character widths read from widthsFile. False when already loaded, the widths file is
    /// unreadable, or a cell reaches past the image.
    [[nodiscard]] bool LoadLegacy(Image* image, const std::string& widthsFile);

    /// Tokenises and runs one statement.
    bool HandleCommand(const std::string& statement);
    /// Reads words and nested lists from text, starting at *index, into list. insideList: a ")" ends
    /// this list (else it is an error). Reports and returns false on a syntax error.
    bool DataToElements(const std::string& text, ListDataElement* list, bool insideList, int* index, int depth = 0);
    /// Reports message: header, message, and " on " with the current line while a statement runs.
    void Error(const std::string& message);

    bool GetLayer(const DataElement* element, FontLayer*& layer);
    bool DataToString(const DataElement* element, std::string* out);
    bool DataToStringVector(const DataElement* element, std::vector<std::string>* out);
    bool DataToIntVector(const DataElement* element, std::vector<int>* out);
    bool DataToDoubleVector(const DataElement* element, std::vector<double>* out);
    bool DataToList(const DataElement* element, ListDataElement* out);
    /// Copies source into out with every name replaced by its defined value and quoted words unquoted.
    bool GetDefinedElements(const ListDataElement* source, ListDataElement* out, int depth = 0);

    /// A word beginning with a digit, "-", "+" or a quote; anything else is a name.
    static bool IsImmediate(const std::string& word);
    /// A quoted word without its quotes (a doubled quote stands for one); other words unchanged.
    static std::string Unquote(const std::string& word);
    /// Optional "-", then decimal digits or "0x"/"0X" and hex digits; wraps modulo 2^32.
    static bool StringToInt(const std::string& text, int* value);
    /// Optional "-", decimal digits, optionally "." and more digits; no exponent.
    static bool StringToDouble(const std::string& text, double* value);

    /// Test and tool seams: reports and image loading go here instead of the application.
    void SetErrorHandler(ErrorHandler handler) { mErrorHandler = std::move(handler); }
    void SetImageLoader(ImageLoader loader) { mImageLoader = std::move(loader); }

private:
    struct CommandFlags {
        bool mInvalidNumParams = false;
        bool mInvalidParamType = false;
        bool mListSizeMismatch = false;
    };
    using Command = bool (FontData::*)(ListDataElement& params, CommandFlags& flags);
    struct CommandEntry {
        const char* mName;
        Command mCommand;
    };
    static const CommandEntry COMMANDS[];

    /// Runs one statement text at line number line; false stops the reading.
    bool ExecuteStatement(const std::string& statement, int line);
    /// The defined value of a word, or null.
    const DataElement* FindDefine(const std::string& name) const;
    /// Values in element, itself included (stored values are bounded in depth, so is the recursion).
    static size_t CountElements(const DataElement* element);
    /// 0 for a word, 1 + the deepest element for a list.
    static int Depth(const DataElement* element);
    /// Charges count copied values to this load's budget; reports and fails past it.
    bool ChargeElements(size_t count);
    /// Converts one word with the integer syntax (names are not looked up).
    static bool SingleToInt(const DataElement* element, int* value);
    bool DataToColor(const DataElement* element, Color* color);
    /// The layer's image path resolved against the descriptor's folder.
    std::string ResolvePath(const std::string& name) const;
    Image* LoadLayerImage(const std::string& path);
    FontLayer* AddLayer(const std::string& name, const FontLayer* copyFrom);

    bool CmdDefine(ListDataElement& params, CommandFlags& flags);
    bool CmdCreateHorzSpanRectList(ListDataElement& params, CommandFlags& flags);
    bool CmdSetDefaultPointSize(ListDataElement& params, CommandFlags& flags);
    bool CmdSetCharMap(ListDataElement& params, CommandFlags& flags);
    bool CmdCreateLayer(ListDataElement& params, CommandFlags& flags);
    bool CmdCreateLayerFrom(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerRequireTags(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerExcludeTags(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerPointRange(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetPointSize(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetImage(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetDrawMode(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetColorMult(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetColorAdd(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetAscent(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetOffset(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetCharWidths(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetSpacing(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetImageMap(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetCharOffsets(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetKerningPairs(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetBaseOrder(ListDataElement& params, CommandFlags& flags);
    bool CmdLayerSetCharOrders(ListDataElement& params, CommandFlags& flags);

    /// Shared shape of the commands taking a layer and one integer.
    bool LayerIntCommand(ListDataElement& params, CommandFlags& flags, int FontLayer::*field);
    /// Shared shape of LayerRequireTags and LayerExcludeTags.
    bool LayerTagsCommand(ListDataElement& params, CommandFlags& flags, std::vector<std::string> FontLayer::*tags);
    bool LayerColorCommand(ListDataElement& params, CommandFlags& flags, Color FontLayer::*color);
    /// The checks shared by the per-character commands (count 4, layer, character strings); false
    /// when a flag was set.
    bool GetCharCommandArgs(ListDataElement& params, CommandFlags& flags, FontLayer** layer,
                            std::vector<std::string>* chars);
    /// Integer values of a per-character command, one per character.
    bool GetCharInts(ListDataElement& params, CommandFlags& flags, size_t count, std::vector<int>* values);
    /// The entries of a list-of-lists parameter as integer lists of exactly size values; a wrong
    /// entry is left empty and sets the wrong-parameter flag.
    bool GetCharIntLists(ListDataElement& params, CommandFlags& flags, size_t count, size_t size,
                         std::vector<std::vector<int>>* values);

    ErrorHandler mErrorHandler;
    ImageLoader mImageLoader;
    bool mInStatement = false;
    size_t mDereferencedElements = 0;
};

} // namespace Lumo
