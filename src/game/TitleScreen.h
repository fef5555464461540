// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "base/ButtonListener.h"
#include "widgets/Widget.h"

namespace Lumo {

class HyperlinkWidget;
class MemoryImage;
class WinMintoryApp;

/// The first screen: the title art slides into place while the loading thread works, a gold bar
/// shows the loading progress, and once everything is loaded the play link hands over to the game
/// selector (the application's TitleScreenIsFinished).
class TitleScreen : public Widget, public ButtonListener {
public:
    enum LinkId { LINK_PLAY = 1 };
    /// The slide-ins stop at a quarter turn.
    static constexpr double kSlideEndAngle = 1.570795;
    static constexpr int kGoldBarX = 120;
    static constexpr int kGoldBarY = 381;
    static constexpr int kGoldBarHeight = 76;
    static constexpr int kSoftFrontColumns = 16;

    WinMintoryApp* mApp = nullptr;              ///< not owned
    std::unique_ptr<HyperlinkWidget> mPlayLink; ///< hidden until loading is complete
    double mLogoAngle = 0.0;
    double mHostAngle = 0.0;
    double mBarAngle = 0.0;
    int mLogoOffset = 0;            ///< starts at minus the logo's height: it comes down from above
    int mHostOffset = 0;            ///< starts at the host picture's height: it comes up from below
    int mBarOffset = 0;             ///< starts at the bar's height
    double mGlowPhase1 = 0.0;       ///< the cigar tip's glow, 0..1
    double mGlowPhase2 = 0.0;       ///< the eyes' glow, 0..1
    int mScroll = 0;                ///< the dollar strip's scroll, 0..64
    double mProgress = 0.0;         ///< the loading progress shown, 0..1
    bool mReady = false;            ///< loading is complete and the link shows
    bool mShowUnpacking = false;    ///< the sounds are being decoded for the first time
    bool mStillSlidesShown = false; ///< with reduce motion: the title was repainted with every slide in

    // The logo flash: the logo's pixels as HSL words, lightened by a falling level.
    std::unique_ptr<MemoryImage> mFlashImage;
    std::vector<uint32_t> mFlashHSL;
    int mFlashLevel = 256;
    bool mFlashBegun = false;
    bool mFlashRebuild = false;

    explicit TitleScreen(WinMintoryApp* app);
    ~TitleScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void ButtonDepress(int id) override;

    /// The width of the gold bar's solid part at a progress between 0 and 1 (exclusive).
    static int GoldBarWidth(double progress);
    /// An offset sliding in over a quarter turn of angle: from -height to 0 for a picture coming down
    /// from above, from height to 0 for one coming up from below; 0 once the turn is complete.
    static int SlideOffset(double angle, int height, bool fromBelow);

private:
    /// Asks for the parts that the glow phases, the strip's scroll and the flash change to be repainted.
    void MarkGlowsAndStrip();
    /// The top of the host picture moved down by offset.
    int HostTop(int offset);
    void UpdateSlides();
    void UpdateProgress();
    void RebuildFlash();
    /// The host group moved down by offset and faded to fade (255: not faded).
    void DrawHost(Graphics* g, int offset, int fade);
    /// The gold bar moved down by offset and faded to fade.
    void DrawProgressBar(Graphics* g, int offset, int fade);
};

} // namespace Lumo
