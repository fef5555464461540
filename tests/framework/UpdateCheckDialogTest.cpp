// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "framework/UpdateCheckDialog.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Lumo {
namespace {

TEST(UpdateCheckDialog, TextsAndHeight) {
    UpdateCheckDialog dialog(nullptr, nullptr, nullptr, nullptr, 7, "www.site.test");
    EXPECT_EQ(dialog.mDialogHeader, "Update Check");
    EXPECT_EQ(dialog.mDialogLines,
              "Contacting www.site.test to determine if there are any updates available for this product ...");
    EXPECT_EQ(dialog.mDialogFooter, "CANCEL");
    EXPECT_EQ(dialog.mButtonMode, 3);
    EXPECT_TRUE(dialog.IsModal());
    Dialog plain(nullptr, nullptr, 7, true, dialog.mDialogHeader, dialog.mDialogLines, "CANCEL", 3);
    EXPECT_EQ(dialog.GetPreferredHeight(348), plain.GetPreferredHeight(348) + 32);
}

TEST(UpdateCheckDialog, WaitBarMovesEveryThirdUpdateAndWraps) {
    UpdateCheckDialog dialog(nullptr, nullptr, nullptr, nullptr, 7, "site");
    struct Step {
        int mUpdates;
        int mOffset;
    } steps[] = {{2, 0}, {3, 1}, {6, 2}, {93, 31}, {96, 0}, {99, 1}};
    int done = 0;
    for (const Step& step : steps) {
        for (; done < step.mUpdates; ++done)
            dialog.Update();
        EXPECT_EQ(dialog.mAnimOffset, step.mOffset) << step.mUpdates;
    }
}

TEST(UpdateCheckDialog, DrawsTheBandInsideABlackOutline) {
    // A wait bar of one 32-pixel stripe: red in the first half, green in the second.
    MemoryImage bar(nullptr);
    bar.Create(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            bar.GetPixels()[y * 32 + x] = x < 16 ? 0xFF0000FFu : 0xFF00FF00u;
    bar.PixelsChanged();
    UpdateCheckDialog dialog(nullptr, nullptr, nullptr, &bar, 7, "site");
    // Only the band is looked at: no texts to draw over it.
    dialog.mDialogHeader.clear();
    dialog.mDialogLines.clear();
    dialog.mContentInsets = Insets(10, 10, 10, 10);
    dialog.Resize(0, 0, 200, 120);
    MemoryImage screen(nullptr);
    screen.Create(200, 120);
    Graphics g(&screen);
    dialog.mAnimOffset = 4;
    dialog.Draw(&g);
    // Band: x = 10 + 24 = 34, y = 120 - 10 - 66 = 44, width 200 - 20 - 48 = 132, height 16.
    auto at = [&](int x, int y) { return screen.GetPixels()[y * 200 + x]; };
    // Drawing over the empty screen may round a channel by one.
    auto isRed = [&](int x, int y) { return (at(x, y) & 0xFF) >= 0xFE && (at(x, y) & 0xFFFF00) == 0; };
    auto isGreen = [&](int x, int y) { return ((at(x, y) >> 8) & 0xFF) >= 0xFE && (at(x, y) & 0xFF00FF) == 0; };
    EXPECT_EQ(at(33, 43), 0xFF000000u);
    EXPECT_EQ(at(166, 60), 0xFF000000u);
    EXPECT_EQ(at(100, 43), 0xFF000000u);
    EXPECT_EQ(at(33, 50), 0xFF000000u);
    // Stripes start at 34 - 4: the band's first 12 pixels are red, the next 16 green, then red again.
    EXPECT_TRUE(isRed(34, 44));
    EXPECT_TRUE(isRed(45, 50));
    EXPECT_TRUE(isGreen(46, 50));
    EXPECT_TRUE(isGreen(61, 59));
    EXPECT_TRUE(isRed(62, 59));
    // The last stripe (from 30 + 4 * 32 = 158) is cut at the band's end, 34 + 132.
    EXPECT_TRUE(isRed(165, 50));
    EXPECT_EQ(at(167, 50), 0u);
}

} // namespace
} // namespace Lumo
