// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "base/Font.h"
#include "fonts/ActiveFontLayer.h"

namespace Lumo {

class FontData;
class Image;
class FontHost;

/// A font made of image cells described by a font descriptor. For its point size and its tags it
/// picks the descriptor layers that take part (scaling their images when they were drawn for another
/// size) and draws each string by placing every cell of every layer, sorted by draw order. Drawing a
/// string allocates nothing. Main thread only (all image fonts share one table of draw entries).
class ImageFont : public Font {
public:
    /// Draw entries one call can queue (characters times active layers); the rest is neither drawn
    /// nor measured.
    static constexpr int MAX_DRAW_ENTRIES = 4096;

    FontData* mFontData; ///< shared, reference counted
    int mPointSize = 0;
    std::vector<std::string> mTagVector; ///< upper case
    bool mActiveListValid = false;
    std::list<ActiveFontLayer> mActiveLayerList; ///< in the descriptor's layer order

    /// Loads the descriptor file; a failed load gives a font that draws nothing and measures 0.
    ImageFont(FontHost* app, const std::string& descriptorFile);
    /// The single-image form: one layer cut from image (not owned; it must outlive the font) by the
    /// widths in widthsFile.
    ImageFont(Image* image, const std::string& widthsFile);
    /// Shares an already loaded descriptor.
    explicit ImageFont(FontData* fontData);
    /// Shares the descriptor; copies point size, tags and the active layers.
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    /// Whether the descriptor loaded whole (not cut inside a statement) and every layer has its image and
    /// cells: a font that is not usable draws nothing, or only some of its layers.
    bool IsUsable() const;

    /// The active layers follow point size and tags, so these prepare them first.
    int GetAscent() override;
    int GetDescent() override;
    int GetHeight() override;
    int StringWidth(const std::string& text) override;
    /// Draws through g (its clip applies; the clip argument is not used), baseline at y.
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) override;
    Font* Duplicate() override;

    /// Rebuilds the active layers, mAscent and mHeight for the point size and tags.
    virtual void GenerateActiveFontLayers();
    /// Draws and measures: drawnAreas (when given) receives each queued cell's rectangle, width (when
    /// given) the advance of the whole string.
    virtual void DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip,
                              std::list<Rect>* drawnAreas, int* width);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize();
    /// Adds the upper-case tag; false when it was already there.
    virtual bool AddTag(const std::string& tag);
    /// Removes the upper-case tag; false when it was not there.
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    /// The descriptor's define of that name as text, lists as "(a, b, (c, d))"; empty when undefined.
    virtual std::string GetDefine(const std::string& name);
    /// Rebuilds the active layers when point size or tags changed.
    virtual void Prepare();

private:
    /// Appends the active layer for one descriptor layer, scaling its image when needed.
    void AddActiveLayer(FontLayer& layer);
    /// Queues every layer's cell of every character of text; gives the pen position after the last
    /// character queued whole.
    int64_t QueueString(int x, int y, const std::string& text, const Color& color, std::list<Rect>* drawnAreas);
    /// Queues character c's cell of each active layer at the pen, and raises furthest to the
    /// furthest advance among them; false when the table filled up before every layer was queued.
    bool QueueCharacter(uint8_t c, uint8_t next, int64_t pen, int y, const Color& color, int& entryCount,
                        int64_t& furthest, std::list<Rect>* drawnAreas);
};

} // namespace Lumo
