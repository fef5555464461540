// SPDX-License-Identifier: MIT
// The game's content files, the one list of them: every image, sound and the music module, with its id, file
// name, format and size or kind. The game takes its ids and file names from here (GameIds.h), the art and
// sound generators what to make and how, and the content tests what must be there. A row added here is made
// by the generators and loaded by the game under its new id, with nothing else to edit.
#pragma once
#include <array>
#include <cstddef>

// Images, in the order of the game's image table (an image's id is its place):
//   IMAGE(ID, file name without extension, format, width, height, cell width, cell height, painter)
// A cell is one animation frame or tile (the whole image for single pictures). The painter is the art
// generator's function that draws the image (only the generator reads that column); the two font images are
// drawn by its font generator (FONT_IMAGE). SPARE(ID) keeps a place of the table that holds no image.
// clang-format off
#define MINTORY_IMAGES(IMAGE, FONT_IMAGE, SPARE)                                                                     \
    IMAGE(CURSOR_POINTER,  "cursor_pointer",  Png,       40,  40,  40,  40,  Widgets::CursorPointer)                 \
    IMAGE(CURSOR_HAND,     "cursor_hand",     Png,       40,  40,  40,  40,  Widgets::CursorHand)                    \
    IMAGE(CURSOR_DRAGGING, "cursor_dragging", Png,       40,  40,  40,  40,  Widgets::CursorDragging)                \
    IMAGE(CURSOR_TEXT,     "cursor_text",     Png,       40,  40,  40,  40,  Widgets::CursorText)                    \
    IMAGE(TITLEBACK,       "titleback",       Jpeg,      640, 480, 640, 480, Title::TitleBack)                       \
    IMAGE(BARANDLOGO,      "barandlogo",      JpegAlpha, 540, 120, 540, 120, Title::BarAndLogo)                      \
    IMAGE(GOLDBAR,         "goldbar",         Png,       343, 76,  343, 76,  Title::GoldBar)                         \
    IMAGE(MRMONEYBAGS,     "mrmoneybags",     JpegAlpha, 300, 310, 300, 310, Title::MrMoneyBags)                     \
    IMAGE(TITLECIGARTIP,   "titlecigartip",   Png,       24,  24,  24,  24,  Title::CigarTip)                        \
    IMAGE(TITLEEYEGLOW,    "titleeyeglow",    Png,       72,  30,  72,  30,  Title::EyeGlow)                         \
    IMAGE(MINTORYLOGO,     "mintorylogo",     Png,       392, 150, 392, 150, Title::MintoryLogo)                     \
    IMAGE(VADOZED,         "vadozed",         Png,       150, 66,  150, 66,  Title::Vadozed)                         \
    IMAGE(DOLLARSTRIP,     "dollarstrip",     Gif,       40,  32,  40,  32,  Title::DollarStrip)                     \
    SPARE(SPARE_13)                                                                                                  \
    FONT_IMAGE(LEVELFONT,  "levelfont",       Png,       170, 26,  17,  26)                                          \
    FONT_IMAGE(FLOATFONT,  "floatfont",       Png,       512, 112, 512, 112)                                         \
    IMAGE(LEVEL,           "level",           Png,       51,  37,  51,  37,  Board::Level)                           \
    IMAGE(LEFTBAR,         "leftbar",         Jpeg,      178, 480, 178, 480, Board::LeftBar)                         \
    IMAGE(BACKDROP,        "backdrop",        Jpeg,      406, 467, 406, 467, Board::Backdrop)                        \
    IMAGE(RIGHTBAR1,       "rightbar1",       Jpeg,      56,  480, 56,  480, Board::RightBar1)                       \
    IMAGE(RIGHTBAR2,       "rightbar2",       Png,       56,  480, 56,  480, Board::RightBar2)                       \
    IMAGE(COIN,            "coin",            Png,       400, 40,  40,  40,  Pieces::MeterCoin)                      \
    IMAGE(STACK,           "stack",           Png,       40,  384, 40,  384, Pieces::Stack)                          \
    IMAGE(COINS,           "coins",           Png,       580, 145, 29,  29,  Pieces::Coins)                          \
    IMAGE(HORZCOINS,       "horzcoins",       Png,       580, 145, 29,  29,  Pieces::HorzCoins)                      \
    IMAGE(BAG,             "bag",             Png,       132, 36,  33,  36,  Pieces::Bag)                            \
    IMAGE(EXPLOSION,       "explosion",       Png,       870, 58,  58,  58,  Pieces::Explosion)                      \
    IMAGE(DOLLAR,          "dollar",          Png,       1024, 32, 32,  32,  Pieces::Dollar)                         \
    IMAGE(SPARKLE,         "sparkle",         Png,       280, 20,  20,  20,  Pieces::Sparkle)                        \
    IMAGE(OLDDIALOG,       "olddialog",       Png,       96,  96,  32,  32,  Widgets::OldDialog)                     \
    IMAGE(DIALOG,          "dialog",          Png,       96,  96,  32,  32,  Widgets::Dialog)                        \
    IMAGE(DIALOGLIGHT,     "dialoglight",     Png,       12,  12,  12,  12,  Widgets::DialogLight)                   \
    IMAGE(DIALOGGLOW,      "dialogglow",      Png,       20,  20,  20,  20,  Widgets::DialogGlow)                    \
    IMAGE(DIALOGBUTTON,    "dialogbutton",    Png,       30,  27,  10,  9,   Widgets::DialogButton)                  \
    IMAGE(BUTTONSTATES,    "buttonstates",    Png,       108, 174, 108, 29,  Board::ButtonStates)                    \
    IMAGE(SLIDERTRACK,     "slidertrack",     Png,       30,  14,  10,  14,  Widgets::SliderTrack)                   \
    IMAGE(SLIDERTHUMB,     "sliderthumb",     Png,       22,  30,  22,  30,  Widgets::SliderThumb)                   \
    IMAGE(CHECKBOXES,      "checkboxes",      Png,       44,  23,  22,  23,  Widgets::Checkboxes)                    \
    IMAGE(RANKSTRIP,       "rankstrip",       Png,       100, 2700, 100, 100, Board::RankStrip)                      \
    IMAGE(GAMEOVER,        "gameover",        Png,       318, 90,  318, 90,  Board::GameOver)                        \
    IMAGE(COUNTDOWN,       "countdown",       Png,       120, 360, 120, 120, Board::Countdown)                       \
    IMAGE(BARBAGDISPLAY,   "barbagdisplay",   Png,       168, 43,  42,  43,  Pieces::BarBagDisplay)                  \
    IMAGE(MOUTHS,          "mouths",          Png,       184, 816, 184, 136, Host::Mouths)                           \
    IMAGE(LEVELUP,         "levelup",         Png,       284, 80,  284, 80,  Board::LevelUp)                         \
    IMAGE(EDITBOX,         "editbox",         Gif,       24,  24,  8,   8,   Widgets::EditBox)                       \
    IMAGE(BAGHOLDER,       "bagholder",       Png,       29,  29,  29,  29,  Pieces::BagHolder)                      \
    IMAGE(GLOWBAG,         "glowbag",         Png,       63,  63,  63,  63,  Pieces::GlowBag)                        \
    IMAGE(WAITBAR,         "waitbar",         Gif,       32,  16,  32,  16,  Widgets::WaitBar)                       \
    IMAGE(SELECTBACK,      "selectback",      Jpeg,      467, 477, 467, 477, Selector::SelectBack)                   \
    IMAGE(GAMETYPESTEXT,   "gametypestext",   Png,       462, 248, 154, 248, Selector::GameTypesText)                \
    IMAGE(ILLUSTRATIONS,   "illustrations",   Png,       462, 128, 154, 128, Selector::Illustrations)                \
    IMAGE(SKILLSTEXT,      "skillstext",      Png,       452, 52,  452, 52,  Selector::SkillsText)                   \
    IMAGE(SKILLSPRESSED,   "skillspressed",   Jpeg,      452, 52,  452, 52,  Selector::SkillsPressed)                \
    IMAGE(BOTTOMLINE,      "bottomline",      Png,       440, 10,  440, 10,  Board::BottomLine)                      \
    IMAGE(COINGLOW,        "coinglow",        Png,       45,  45,  45,  45,  Pieces::CoinGlow)                       \
    IMAGE(MRMONEY,         "mrmoney",         Png,       184, 136, 184, 136, Host::Face)                             \
    IMAGE(HOST_MOUTHS,     "mouths",          Png,       184, 816, 184, 136, Host::Mouths)                           \
    IMAGE(BILL,            "bill",            Png,       640, 28,  40,  28,  Pieces::Bill)                           \
    IMAGE(GAMEDIFFTYPE,    "gamedifftype",    Png,       100, 135, 100, 15,  Board::GameDiffType)                    \
    IMAGE(STARTTEXT,       "starttext",       Png,       280, 100, 280, 50,  Selector::StartText)                    \
    IMAGE(FLOATLOGO,       "floatlogo",       Png,       148, 72,  148, 72,  Board::FloatLogo)                       \
    IMAGE(PAUSEBACKDROP,   "pausebackdrop",   Jpeg,      406, 320, 406, 320, Board::PauseBackdrop)                   \
    IMAGE(STARTARROWS,     "startarrows",     Png,       30,  60,  30,  30,  Selector::StartArrows)                  \
    IMAGE(INSTRUCTOARROWS, "instructoarrows", Png,       250, 50,  50,  50,  Board::InstructoArrows)                 \
    IMAGE(INSTRUCTOTEXT,   "instructotext",   Png,       200, 450, 200, 50,  Board::InstructoText)                   \
    SPARE(SPARE_65)                                                                                                  \
    SPARE(SPARE_66)                                                                                                  \
    IMAGE(HELPCIRCLES,     "helpcircles",     Png,       104, 660, 104, 330, Help::HelpCircles)                      \
    IMAGE(CLOUDS,          "clouds",          Jpeg,      512, 512, 512, 512, Widgets::Clouds)                        \
    IMAGE(BIGARROW,        "bigarrow",        Png,       38,  92,  38,  92,  Help::BigArrow)                         \
    IMAGE(NOMOREMOVES,     "nomoremoves",     Png,       328, 70,  328, 70,  Board::NoMoreMoves)

// Sounds, in the order of the sound manager's ids: SOUND(ID, file name without extension, format, kind). The
// kind says how the sound generator makes it: a synthesized effect, or a line the host speaks.
#define MINTORY_SOUNDS(SOUND)                                  \
    SOUND(CLEARCOINS,    "clearcoins",    Wav,         Effect) \
    SOUND(CLEARCOINS2,   "clearcoins2",   WavOddChunk, Effect) \
    SOUND(CLEARCOINS3,   "clearcoins3",   Wav,         Effect) \
    SOUND(PIECEHIT,      "piecehit",      Wav,         Effect) \
    SOUND(MOVEUP,        "moveup",        WavOddChunk, Effect) \
    SOUND(BONUSDROP,     "bonusdrop",     Wav,         Effect) \
    SOUND(BAGHIT,        "baghit",        Wav,         Effect) \
    SOUND(GOTBAG,        "gotbag",        Wav,         Effect) \
    SOUND(GETREADY,      "getready",      Ogg,         Voice)  \
    SOUND(GO,            "go",            Ogg,         Voice)  \
    SOUND(BUTTONCLICK,   "buttonclick",   AuMuLaw,     Effect) \
    SOUND(TONE1,         "tone1",         Wav,         Effect) \
    SOUND(TONE2,         "tone2",         Wav,         Effect) \
    SOUND(TONE3,         "tone3",         Wav,         Effect) \
    SOUND(TONE4,         "tone4",         Wav,         Effect) \
    SOUND(TONE5,         "tone5",         Wav,         Effect) \
    SOUND(TONE6,         "tone6",         Wav,         Effect) \
    SOUND(TONE7,         "tone7",         Wav,         Effect) \
    SOUND(TONE8,         "tone8",         Wav,         Effect) \
    SOUND(TONE9,         "tone9",         Wav,         Effect) \
    SOUND(TONEPUZZLE,    "tonepuzzle",    WavOddChunk, Effect) \
    SOUND(WARNING,       "warning",       AuLinear,    Effect) \
    SOUND(GAMEOVERTONE,  "gameovertone",  Mp3,         Effect) \
    SOUND(EXPLODE,       "explode",       Wav,         Effect) \
    SOUND(GAMEOVER,      "gameover",      Mp3,         Voice)  \
    SOUND(LEVELUP,       "levelup",       Mp3,         Voice)  \
    SOUND(GOODJOB,       "goodjob",       Ogg,         Voice)  \
    SOUND(EXCELLENT,     "excellent",     Ogg,         Voice)  \
    SOUND(INCREDIBLE,    "incredible",    Ogg,         Voice)  \
    SOUND(AWESOME,       "awesome",       Ogg,         Voice)  \
    SOUND(UNBELIEVABLE,  "unbelievable",  Ogg,         Voice)  \
    SOUND(MINTORY,       "mintory",       Ogg,         Voice)  \
    SOUND(THREE,         "three",         Ogg,         Voice)  \
    SOUND(TWO,           "two",           Ogg,         Voice)  \
    SOUND(ONE,           "one",           Ogg,         Voice)  \
    SOUND(BAD,           "bad",           Ogg,         Voice)  \
    SOUND(COINTUBE,      "cointube",      Wav,         Effect) \
    SOUND(WELCOME,       "welcome",       Ogg,         Voice)  \
    SOUND(SPEEDBONUS,    "speedbonus",    Ogg,         Voice)  \
    SOUND(BONUS,         "bonus",         Ogg,         Voice)  \
    SOUND(SUPERBONUS,    "superbonus",    Ogg,         Voice)  \
    SOUND(MEGAMONEY,     "megamoney",     Mp3,         Voice)  \
    SOUND(ACTION,        "action",        Ogg,         Voice)  \
    SOUND(STRATEGY,      "strategy",      Ogg,         Voice)  \
    SOUND(PUZZLE,        "puzzle",        Ogg,         Voice)  \
    SOUND(WAKEUP,        "wakeup",        Ogg,         Voice)  \
    SOUND(ANEWHIGHSCORE, "anewhighscore", Ogg,         Voice)  \
    SOUND(LOVEIT,        "loveit",        Ogg,         Voice)
// clang-format on

namespace Lumo::Content {

enum class ImageFormat {
    None,      ///< a spare place of the table
    Png,       ///< RGBA PNG
    Jpeg,      ///< opaque JPEG
    JpegAlpha, ///< JPEG colour plus a "_"-prefixed grey PNG whose red channel is the alpha
    Gif,       ///< 8-bit GIF, index 0 transparent when needed
};

struct ImageEntry {
    const char* mName = ""; ///< "" for a spare place
    ImageFormat mFormat = ImageFormat::None;
    int mWidth = 0;
    int mHeight = 0;
    int mCellWidth = 0;
    int mCellHeight = 0;
};

enum class SoundFormat {
    Wav,         ///< 16-bit PCM WAVE
    WavOddChunk, ///< the same with an odd-sized chunk before the data, which readers must skip with its pad byte
    AuMuLaw,     ///< Sun audio, 8-bit mu-law
    AuLinear,    ///< Sun audio, 16-bit linear
    Ogg,         ///< Ogg Vorbis
    Mp3,         ///< MPEG layer III
};

enum class SoundKind { Effect, Voice };

struct SoundEntry {
    const char* mName;
    SoundFormat mFormat;
    SoundKind mKind;
};

#define MINTORY_IMAGE_ENTRY(id, name, format, width, height, cellWidth, cellHeight, ...)                               \
    ImageEntry{name, ImageFormat::format, width, height, cellWidth, cellHeight},
#define MINTORY_SPARE_ENTRY(id) ImageEntry{},
#define MINTORY_SOUND_ENTRY(id, name, format, kind) SoundEntry{name, SoundFormat::format, SoundKind::kind},
#define MINTORY_COUNT_ROW(...) +1

/// The image table, indexed by id.
inline constexpr std::array<ImageEntry, 0 MINTORY_IMAGES(MINTORY_COUNT_ROW, MINTORY_COUNT_ROW, MINTORY_COUNT_ROW)>
    kImages = {{MINTORY_IMAGES(MINTORY_IMAGE_ENTRY, MINTORY_IMAGE_ENTRY, MINTORY_SPARE_ENTRY)}};
/// The sound table, indexed by id.
inline constexpr std::array<SoundEntry, 0 MINTORY_SOUNDS(MINTORY_COUNT_ROW)> kSounds = {
    {MINTORY_SOUNDS(MINTORY_SOUND_ENTRY)}};

#undef MINTORY_IMAGE_ENTRY
#undef MINTORY_SPARE_ENTRY
#undef MINTORY_SOUND_ENTRY
#undef MINTORY_COUNT_ROW

/// The music module every song plays from (each song starts at an order of its own), and its folder.
inline constexpr const char* kMusicFolder = "music";
inline constexpr const char* kMusicFile = "ZirozuvOdoz_Mintory.it";
/// The folders of the images and sounds.
inline constexpr const char* kImageFolder = "images";
inline constexpr const char* kSoundFolder = "sounds";

/// The fonts, in the data folder: the descriptor programs, and last the widths file of the level font (whose
/// picture is the "levelfont" image). The pictures a descriptor names lie beside it.
enum FontFile { FONT_MAIN, FONT_TITLE, FONT_SCORE, FONT_FLOAT, FONT_LEVEL_WIDTHS, NUM_FONT_FILES };
inline constexpr const char* kDataFolder = "data";
inline constexpr std::array<const char*, NUM_FONT_FILES> kFontFiles = {
    "mintoryfont1.txt", "mintoryfont3.txt", "scorefont.txt", "floatfont.txt", "levelfont.txt"};
/// The title screen's demos, in the data folder: the recorded games of tests/replays, played in turn.
inline constexpr std::array<const char*, 3> kDemoFiles = {"demo_action.replay", "demo_strategy.replay",
                                                          "demo_puzzle.replay"};

/// The file-name extension of an image format (the JPEG-with-alpha form also writes "_<name>.png").
constexpr const char* Extension(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png:
            return ".png";
        case ImageFormat::Jpeg:
        case ImageFormat::JpegAlpha:
            return ".jpg";
        case ImageFormat::Gif:
            return ".gif";
        case ImageFormat::None:
            break;
    }
    return "";
}

/// The file-name extension of a sound format.
constexpr const char* Extension(SoundFormat format) {
    switch (format) {
        case SoundFormat::Wav:
        case SoundFormat::WavOddChunk:
            return ".wav";
        case SoundFormat::AuMuLaw:
        case SoundFormat::AuLinear:
            return ".au";
        case SoundFormat::Ogg:
            return ".ogg";
        case SoundFormat::Mp3:
            return ".mp3";
    }
    return "";
}

} // namespace Lumo::Content
