// SPDX-License-Identifier: MIT
#pragma once

#include "Canvas.h"

#include <string_view>
#include <vector>

// One painting function per image of the game's table, grouped by the screen that shows it.
namespace Mintory::Art {

using PaintFunction = Canvas (*)();

struct ArtEntry {
    std::string_view name;
    PaintFunction paint;
};

// Every painted image by file name, as the game's content manifest names its painter (the mouths twice).
const std::vector<ArtEntry>& ArtTable();
// A transparent canvas of the manifest size of the named image.
Canvas NewCanvas(std::string_view name);

namespace Pieces {
Canvas Coins();
Canvas HorzCoins();
Canvas MeterCoin();
Canvas Stack();
Canvas Bag();
Canvas GlowBag();
Canvas CoinGlow();
Canvas Explosion();
Canvas Dollar();
Canvas Sparkle();
Canvas Bill();
Canvas BagHolder();
Canvas BarBagDisplay();
} // namespace Pieces

namespace Board {
Canvas LeftBar();
Canvas Backdrop();
Canvas RightBar1();
Canvas RightBar2();
Canvas Level();
Canvas BottomLine();
Canvas PauseBackdrop();
Canvas FloatLogo();
Canvas GameDiffType();
Canvas ButtonStates();
Canvas GameOver();
Canvas LevelUp();
Canvas Countdown();
Canvas NoMoreMoves();
Canvas RankStrip();
Canvas InstructoArrows();
Canvas InstructoText();
} // namespace Board

namespace Title {
Canvas TitleBack();
Canvas BarAndLogo();
Canvas GoldBar();
Canvas MrMoneyBags();
Canvas CigarTip();
Canvas EyeGlow();
Canvas MintoryLogo();
Canvas Vadozed();
Canvas DollarStrip();
} // namespace Title

namespace Host {
Canvas Face();
Canvas Mouths();
} // namespace Host

namespace Widgets {
Canvas CursorPointer();
Canvas CursorHand();
Canvas CursorDragging();
Canvas CursorText();
Canvas OldDialog();
Canvas Dialog();
Canvas DialogLight();
Canvas DialogGlow();
Canvas DialogButton();
Canvas SliderTrack();
Canvas SliderThumb();
Canvas Checkboxes();
Canvas EditBox();
Canvas WaitBar();
Canvas Clouds();
} // namespace Widgets

namespace Selector {
Canvas SelectBack();
Canvas GameTypesText();
Canvas Illustrations();
Canvas SkillsText();
Canvas SkillsPressed();
Canvas StartText();
Canvas StartArrows();
} // namespace Selector

namespace Help {
Canvas HelpCircles();
Canvas BigArrow();
} // namespace Help

} // namespace Mintory::Art
