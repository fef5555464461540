// SPDX-License-Identifier: MIT
#include "Art.h"
#include "Manifest.h"

namespace Mintory::Art {

const std::vector<ArtEntry>& ArtTable() {
    static const std::vector<ArtEntry> table = {
        {"cursor_pointer", Widgets::CursorPointer},
        {"cursor_hand", Widgets::CursorHand},
        {"cursor_dragging", Widgets::CursorDragging},
        {"cursor_text", Widgets::CursorText},
        {"titleback", Title::TitleBack},
        {"barandlogo", Title::BarAndLogo},
        {"goldbar", Title::GoldBar},
        {"mrmoneybags", Title::MrMoneyBags},
        {"titlecigartip", Title::CigarTip},
        {"titleeyeglow", Title::EyeGlow},
        {"mintorylogo", Title::MintoryLogo},
        {"vadozed", Title::Vadozed},
        {"dollarstrip", Title::DollarStrip},
        {"level", Board::Level},
        {"leftbar", Board::LeftBar},
        {"backdrop", Board::Backdrop},
        {"rightbar1", Board::RightBar1},
        {"rightbar2", Board::RightBar2},
        {"coin", Pieces::MeterCoin},
        {"stack", Pieces::Stack},
        {"coins", Pieces::Coins},
        {"horzcoins", Pieces::HorzCoins},
        {"bag", Pieces::Bag},
        {"explosion", Pieces::Explosion},
        {"dollar", Pieces::Dollar},
        {"sparkle", Pieces::Sparkle},
        {"olddialog", Widgets::OldDialog},
        {"dialog", Widgets::Dialog},
        {"dialoglight", Widgets::DialogLight},
        {"dialogglow", Widgets::DialogGlow},
        {"dialogbutton", Widgets::DialogButton},
        {"buttonstates", Board::ButtonStates},
        {"slidertrack", Widgets::SliderTrack},
        {"sliderthumb", Widgets::SliderThumb},
        {"checkboxes", Widgets::Checkboxes},
        {"rankstrip", Board::RankStrip},
        {"gameover", Board::GameOver},
        {"countdown", Board::Countdown},
        {"barbagdisplay", Pieces::BarBagDisplay},
        {"mouths", Host::Mouths},
        {"levelup", Board::LevelUp},
        {"editbox", Widgets::EditBox},
        {"bagholder", Pieces::BagHolder},
        {"glowbag", Pieces::GlowBag},
        {"waitbar", Widgets::WaitBar},
        {"selectback", Selector::SelectBack},
        {"gametypestext", Selector::GameTypesText},
        {"illustrations", Selector::Illustrations},
        {"skillstext", Selector::SkillsText},
        {"skillspressed", Selector::SkillsPressed},
        {"bottomline", Board::BottomLine},
        {"coinglow", Pieces::CoinGlow},
        {"mrmoney", Host::Face},
        {"bill", Pieces::Bill},
        {"gamedifftype", Board::GameDiffType},
        {"starttext", Selector::StartText},
        {"floatlogo", Board::FloatLogo},
        {"pausebackdrop", Board::PauseBackdrop},
        {"startarrows", Selector::StartArrows},
        {"instructoarrows", Board::InstructoArrows},
        {"instructotext", Board::InstructoText},
        {"helpcircles", Help::HelpCircles},
        {"clouds", Widgets::Clouds},
        {"bigarrow", Help::BigArrow},
        {"nomoremoves", Board::NoMoreMoves},
    };
    return table;
}

Canvas NewCanvas(std::string_view name) {
    for (const ImageSpec& item : kImages) {
        if (item.name == name) {
            return Canvas(item.width, item.height);
        }
    }
    return Canvas(1, 1);
}

} // namespace Mintory::Art
