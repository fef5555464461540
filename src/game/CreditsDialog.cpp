// SPDX-License-Identifier: MIT
#include "game/CreditsDialog.h"

#include "fonts/ImageFont.h"
#include "game/GameIds.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Lumo {

namespace {

// The panel sits inside the dialog, inset by these margins. At the preferred height of 396 it is
// 396 - 34 - 76 = 286 pixels tall, and for a width W it is W - 78 wide.
constexpr int kPanelLeft = 39;
constexpr int kPanelTop = 34;
constexpr int kPanelRightMargin = 39;
constexpr int kPanelBottomMargin = 76;
// Both coordinates, in the panel's drawing space, where the turning cloud layer is drawn. This
// holds the image's corner outside the panel's top-left, so the clip hides its edges.
constexpr int kCloudsRotatedAt = -64;
constexpr int kBorderLines = 6;
constexpr int kBorderGrey = 48;
constexpr int kNameOffset = 19;
constexpr Color kRoleColor(229, 255, 5);
constexpr Color kNameColor(0, 255, 0);

// Each credit draws its role at mY and its names kNameOffset lower. The rows are 45 apart, so a
// pair never overlaps the next.
struct Credit {
    const char* mRole;
    const char* mNames;
    int mY;
};
constexpr Credit kCredits[] = {{"- Game Design -", "Ilse Marrow & Tobias Venn", 62},
                               {"- Programming -", "Tobias Venn", 107},
                               {"- Art -", "Greta Holloway", 152},
                               {"- Music -", "Ziro Zuvodoz", 197},
                               {"- Business -", "Marcus Quill", 242},
                               {"- Voice of De. Zovevizev -", "Bartholomew Rusk", 287}};

// Adds one step and wraps by one cloud size once the offset passes 0. With a step under 512 the
// offset stays in -512..0. For example, -0.1 + 0.2 = 0.1 becomes 0.1 - 512 = -511.9.
double Scroll(double offset, double step) {
    offset += step;
    if (offset > 0)
        offset -= CreditsDialog::kCloudSize;
    return offset;
}

} // namespace

CreditsDialog::CreditsDialog(WinMintoryApp* app)
    : Dialog(app->GetGameImage(IMAGE_OLDDIALOG), app->GetGameImage(IMAGE_DIALOGBUTTON), WinMintoryApp::DIALOG_CREDITS,
             true, "", "", "DONE", 3),
      mApp(app) {
    SetButtonFont(app->mTitleFont);
    SetHeaderFont(app->mMainFont);
    SetLinesFont(app->mTitleFont);
}

int CreditsDialog::GetPreferredHeight(int width) {
    (void)width;
    // The height is fixed whatever width is asked.
    return kPreferredHeight;
}

void CreditsDialog::Update() {
    // The clouds move on every update, so the dialog is marked for redraw every time.
    Dialog::Update();
    mCloudAngle += kAngleStep;
    mCloudScroll1 = Scroll(mCloudScroll1, kScrollStep1);
    mCloudScroll2 = Scroll(mCloudScroll2, kScrollStep2);
    MarkDirty();
}

void CreditsDialog::Draw(Graphics* g) {
    Dialog::Draw(g);
    // The clip and draw modes are set on a copy of g, so the base dialog's drawing above is
    // outside the clip.
    Graphics panel(*g);
    const Rect area(kPanelLeft, kPanelTop, mWidth - kPanelLeft - kPanelRightMargin,
                    mHeight - kPanelTop - kPanelBottomMargin);
    panel.ClipRect(area);
    if (Image* clouds = mApp->GetGameImage(IMAGE_CLOUDS)) {
        const int size = int(kCloudSize);
        // Two drifting layers are added onto the dialog. Each is drawn at its offset and one cloud
        // size further on, so the strip is always covered while the offset wraps.
        panel.SetDrawMode(DrawMode::Additive);
        panel.DrawImage(clouds, int(mCloudScroll1), 0);
        panel.DrawImage(clouds, int(mCloudScroll1) + size, 0);
        panel.DrawImage(clouds, 0, int(mCloudScroll2));
        panel.DrawImage(clouds, 0, int(mCloudScroll2) + size);
        panel.SetDrawMode(DrawMode::Normal);
        panel.DrawImageRotated(clouds, kCloudsRotatedAt, kCloudsRotatedAt, mCloudAngle);
    }
    // The lines step one pixel inward and fade. The alpha is (6 - i) * 255 / 7, so i = 0 gives 218
    // and i = 5 gives 36.
    for (int i = 0; i < kBorderLines; ++i) {
        panel.SetColor(Color(kBorderGrey, kBorderGrey, kBorderGrey, (kBorderLines - i) * 255 / 7));
        panel.DrawRect(area.mX + i, area.mY + i, area.mWidth - 1 - 2 * i, area.mHeight - 1 - 2 * i);
    }
    // The credits are drawn last, over the clouds and the border.
    panel.SetFont(mApp->mMainFontOutline);
    for (const Credit& credit : kCredits) {
        panel.SetColor(kRoleColor);
        WriteCenteredLine(&panel, credit.mY, credit.mRole);
        panel.SetColor(kNameColor);
        WriteCenteredLine(&panel, credit.mY + kNameOffset, credit.mNames);
    }
}

} // namespace Lumo
