// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "base/Font.h"

namespace Lumo {

class FontRasterizer;
class FontHost;

/// A font drawn by the desktop's text renderer instead of from image cells: opaque anti-aliased text
/// in one colour. It draws only onto images that live on a display surface (a DDImage with a surface);
/// onto anything else it draws nothing. Main thread only.
class SysFont : public Font {
public:
    std::unique_ptr<FontRasterizer> mHFont; ///< the matched and sized face; null when none was found
    FontHost* mApp;                         ///< kept for the owner; may be null

    /// pointSize: points at 96 dots per inch (14 points are 19 pixels per em). The face is matched by
    /// name ("SansSerif" finds the system's sans face), weight 700 when bold and 400 otherwise.
    SysFont(FontHost* app, const std::string& faceName, int pointSize, bool bold, bool italics, bool underline);
    /// A new face made from the same description, with the same metrics.
    SysFont(const SysFont& other);
    SysFont& operator=(const SysFont&) = delete;
    ~SysFont() override;

    int StringWidth(const std::string& text) override;
    /// Draws with y as the baseline, through the Graphics' translation, inside clip (destination
    /// coordinates). The colour's alpha and the draw mode are not used.
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip) override;
    Font* Duplicate() override;

    /// Pixels per em for a point size at 96 dots per inch, rounded to nearest (halves away from 0).
    static int PointsToPixels(int pointSize);

private:
    std::string mFaceName;
    int mPixelHeight;
    bool mBold;
    bool mItalics;
    bool mUnderline;
};

} // namespace Lumo
