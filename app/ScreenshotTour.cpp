// SPDX-License-Identifier: MIT
#include "ScreenshotTour.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include <png.h>

#include "base/KeyCodes.h"
#include "game/Board.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/LockableButton.h"
#include "game/StartButton.h"
#include "game/TitleScreen.h"
#include "game/WinMintoryApp.h"
#include "graphics/FrameHash.h"
#include "platform/Files.h"
#include "platform/TemporaryProfile.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Mintory {
namespace {

using Lumo::Board;
using Lumo::WindowEvent;
using Lumo::WindowEventKind;
using Lumo::WinMintoryApp;

/// Store pages show the frames at twice the game's size, each pixel as a 2 × 2 block.
constexpr int kScale = 2;
// The most ReadWholeFile is asked to read from the goldens file: 1 << 20 = 1,048,576 bytes.
constexpr size_t kMaxGoldensBytes = 1 << 20;
// A 64-bit hash written as exactly 16 hex digits. Tokens of any other length are skipped, so
// leading zeros must be written out.
constexpr size_t kGoldenHashDigits = 16;
/// The scenes are played on the first of January 2003, noon, as the game-over table's golden scene is (the
/// others show no date).
constexpr int64_t kJan1st2003Noon = 1041379200 + 12 * 3600;
/// The score that game must beat, and the name its player types in.
constexpr int kGameOverMinScore = 1000;
constexpr const char* kGameOverName = "Tess Tester";
/// A group is clicked every this many ms while a scene plays.
constexpr uint32_t kClickEvery = 150;

/// The scenes and hashes of the goldens file; empty when it cannot be read.
std::map<std::string, uint64_t> ReadGoldens(const std::string& path) {
    // A scene whose line is skipped stays absent from the map, and Run then counts that scene as a
    // mismatch.
    std::map<std::string, uint64_t> goldens;
    const auto bytes = Lumo::ReadWholeFile(path, kMaxGoldensBytes);
    if (!bytes)
        return goldens;
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string scene;
        std::string hex;
        // Blank lines, lines starting with '#' and lines lacking two fields are skipped. Fields
        // after the hash are ignored, and a later line for the same scene overwrites an earlier
        // one.
        if (line.empty() || line[0] == '#' || !(fields >> scene >> hex) || hex.size() != kGoldenHashDigits)
            continue;
        char* end = nullptr;
        const uint64_t hash = std::strtoull(hex.c_str(), &end, 16);
        // The whole token must parse as hex: if strtoull stops early, end falls short and the line
        // is dropped.
        if (end == hex.c_str() + hex.size())
            goldens[scene] = hash;
    }
    return goldens;
}

// libpng's write callback. The io pointer is the vector given to png_set_write_fn, so each chunk
// of output is appended to it.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

/// The frame (0x00RRGGBB words) as an RGB PNG scaled up kScale times; empty when libpng failed.
std::vector<uint8_t> EncodeScaledPng(int width, int height, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, since it is only made when png was.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // One output row: width × kScale pixels of 3 bytes each, for example 640 × 2 × 3 = 3840 bytes.
    std::vector<uint8_t> row(size_t(width) * kScale * 3);
    // libpng's error handling jumps back here on any failure. The empty result is what Run reports
    // as "the PNG could not be made".
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width * kScale), png_uint_32(height * kScale), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            for (int copy = 0; copy < kScale; ++copy) {
                // Each source pixel fills kScale neighbouring slots. For example, 0x00112233
                // becomes the bytes 0x11, 0x22, 0x33 twice.
                uint8_t* rgb = &row[(size_t(x) * kScale + size_t(copy)) * 3];
                rgb[0] = uint8_t(pixel >> 16);
                rgb[1] = uint8_t(pixel >> 8);
                rgb[2] = uint8_t(pixel);
            }
        }
        // Writing the same row kScale times completes the 2 × 2 block vertically.
        for (int copy = 0; copy < kScale; ++copy)
            png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

// The order must match the scenes array in Run, which pairs the two by index.
const std::vector<ScreenshotTour::Shot>& ScreenshotTour::Shots() {
    static const std::vector<Shot> shots = {
        {"title", "title_ready"},
        {"selector", "selector"},
        {"playing", "end_to_end_playing"},
        {"game-over", "dialogs_game_over_table"},
    };
    return shots;
}

ScreenshotTour::ScreenshotTour(std::string contentFolder, std::string goldensFile)
    : mContentFolder(std::move(contentFolder)), mGoldensFile(std::move(goldensFile)) {}

ScreenshotTour::~ScreenshotTour() = default;

bool ScreenshotTour::Run(const std::string& outputFolder, std::vector<std::string>& mismatches, std::string& whyNot) {
    const std::map<std::string, uint64_t> goldens = ReadGoldens(mGoldensFile);
    std::error_code error;
    // The error is ignored here: a folder that could not be made shows up later, when the PNG is
    // written.
    std::filesystem::create_directories(outputFolder, error);
    // Member function pointers, in the same order as Shots().
    const std::vector<bool (ScreenshotTour::*)()> scenes = {&ScreenshotTour::TitleReady, &ScreenshotTour::Selector,
                                                            &ScreenshotTour::Playing, &ScreenshotTour::GameOverTable};
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Shot& shot = Shots()[i];
        // Each scene starts from fresh player folders, as a first start does.
        Lumo::TemporaryProfile profile(WinMintoryApp::kFolderName, mContentFolder);
        if (!profile.IsReady()) {
            whyNot = "no temporary folder for the scene " + std::string(shot.mScene);
            return false;
        }
        auto owned = std::make_unique<Lumo::HeadlessPlatform>();
        // A raw pointer kept before ownership moves into the app. It is valid only while mApp
        // lives, which is why it is nulled right after the reset.
        mPlatform = owned.get();
        // A fixed wall clock, so that any date a scene shows is the same on every run.
        mPlatform->SetWallClock(kJan1st2003Noon);
        mApp = std::make_unique<WinMintoryApp>(std::move(owned), profile.Get());
        // Short-circuit evaluation: the scene's steps run only if Start succeeded.
        const bool reached = Start() && (this->*scenes[i])();
        const int width = mPlatform->GetLastFrameWidth();
        const int height = mPlatform->GetLastFrameHeight();
        // The frame is read before Shutdown and reset, because the platform that holds it belongs
        // to the app.
        const std::vector<uint32_t> frame = mPlatform->GetLastFrame();
        mApp->Shutdown();
        mApp.reset();
        mPlatform = nullptr;
        // The size check guards the indexing in EncodeScaledPng and FrameHash against a frame that
        // does not match its dimensions.
        if (!reached || frame.empty() || frame.size() != size_t(width) * size_t(height)) {
            whyNot = "the scene " + std::string(shot.mScene) + " was not reached";
            return false;
        }
        const auto golden = goldens.find(shot.mScene);
        // A missing golden counts as a mismatch too. The PNG is written either way.
        if (golden == goldens.end() || golden->second != Lumo::FrameHash(width, height, frame))
            mismatches.push_back(shot.mScene);
        const std::vector<uint8_t> png = EncodeScaledPng(width, height, frame);
        const std::string path = outputFolder + "/" + shot.mFile + ".png";
        if (png.empty() || !Lumo::WriteFileAtomically(path, png.data(), png.size(), &whyNot)) {
            // whyNot holds WriteFileAtomically's reason, or is empty when encoding failed. Either
            // way the path is put in front of it.
            whyNot = path + ": " + (whyNot.empty() ? "the PNG could not be made" : whyNot);
            return false;
        }
    }
    return true;
}

// Init may already set mShutdown, for example when the window cannot be made. Loading then runs
// synchronously on this thread, with both flags set as the threaded path would set them.
// mLastUpdateTime is reset so that the next Process measures time from after loading.
bool ScreenshotTour::Start() {
    mApp->Init();
    if (mApp->mShutdown)
        return false;
    // The loading work is done here, as the tests do it, so every run is the same.
    mApp->mLoadingThreadStarted = true;
    mApp->LoadingThreadProc();
    mApp->mLoadingThreadCompleted = true;
    mApp->mLastUpdateTime = mPlatform->TickCount();
    // Plays 50 ms, then dismisses the updates dialog if that time brought it up.
    RunFor(50);
    DeclineUpdates();
    return !mApp->mShutdown;
}

// One main-loop step: drain the queued window events, stopping if one shuts the app down, then run
// the deferred messages, then one Process.
void ScreenshotTour::Pass() {
    WindowEvent event;
    while (!mApp->mShutdown && mApp->NextWindowEvent(event))
        mApp->HandleWindowEvent(event);
    mApp->ProcessDeferredMessages();
    if (!mApp->mShutdown)
        mApp->Process(true);
}

void ScreenshotTour::RunFor(uint32_t ms) {
    // The comparison below stays correct across TickCount wraparound. For example, with end = 10
    // and now = 4294967290, now − end as int32 is −16, so the loop still runs.
    const uint32_t end = mPlatform->TickCount() + ms;
    while (!mApp->mShutdown && int32_t(mPlatform->TickCount() - end) < 0)
        Pass();
}

bool ScreenshotTour::RunUntil(const std::function<bool()>& cond, uint32_t maxMs) {
    const uint32_t end = mPlatform->TickCount() + maxMs;
    while (!mApp->mShutdown && !cond() && int32_t(mPlatform->TickCount() - end) < 0)
        Pass();
    // cond is evaluated again, so a condition met on the final pass still counts. The result is
    // false on timeout or shutdown.
    return cond();
}

// The cursor is placed first. The press and the release are handled in separate passes, so they
// arrive as two distinct steps.
void ScreenshotTour::Click(int x, int y) {
    mPlatform->SetCursorPosition(x, y);
    mPlatform->PushEvent({WindowEventKind::MouseMove, 0, x, y});
    mPlatform->PushEvent({WindowEventKind::LeftDown, 1, x, y});
    Pass();
    mPlatform->PushEvent({WindowEventKind::LeftUp, 0, x, y});
    Pass();
}

void ScreenshotTour::ClickWidget(Lumo::Widget* widget) {
    // Clicks the widget's centre, using integer halves of its size.
    Click(widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2);
}

void ScreenshotTour::DeclineUpdates() {
    if (Lumo::Dialog* updates = mApp->GetDialog(WinMintoryApp::DIALOG_UPDATES); updates && updates->mNoButton)
        ClickWidget(updates->mNoButton);
}

// Letters use their uppercase code as the key, since 'e' − 32 = 'E' (69), while Char carries the
// typed character itself. Uppercase letters are wrapped in Shift down and up. Each character gets
// its own Pass.
void ScreenshotTour::Type(const std::string& text) {
    for (char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        const uint32_t key = upper ? uint32_t(c) : (c >= 'a' && c <= 'z') ? uint32_t(c - 32) : uint32_t(c);
        if (upper)
            mPlatform->PushEvent({WindowEventKind::KeyDown, uint32_t(Lumo::Key::SHIFT), 0, 0});
        mPlatform->PushEvent({WindowEventKind::KeyDown, key, 0, 0});
        mPlatform->PushEvent({WindowEventKind::Char, uint32_t(uint8_t(c)), 0, 0});
        mPlatform->PushEvent({WindowEventKind::KeyUp, key, 0, 0});
        if (upper)
            mPlatform->PushEvent({WindowEventKind::KeyUp, uint32_t(Lumo::Key::SHIFT), 0, 0});
        Pass();
    }
}

void ScreenshotTour::PressEnter() {
    mPlatform->PushEvent({WindowEventKind::KeyDown, uint32_t(Lumo::Key::RETURN), 0, 0});
    mPlatform->PushEvent({WindowEventKind::Char, uint32_t(Lumo::Key::RETURN), 0, 0});
    mPlatform->PushEvent({WindowEventKind::KeyUp, uint32_t(Lumo::Key::RETURN), 0, 0});
    Pass();
}

// Waits up to 5000 ms for the title to be ready, then runs one more pass. The updates dialog is
// declined again because it may have appeared in the meantime. Success means a game selector now
// exists.
bool ScreenshotTour::ClickPlayLink() {
    Lumo::TitleScreen* title = mApp->mTitleScreen;
    if (title == nullptr || !RunUntil([&] { return title->mReady; }, 5000))
        return false;
    Pass();
    DeclineUpdates();
    ClickWidget(title->mPlayLink.get());
    return mApp->mGameSelector != nullptr;
}

bool ScreenshotTour::ToBoard() {
    // When the title is already gone, as after Selector's steps, the game goes straight to the
    // selector.
    if (mApp->mTitleScreen != nullptr && !ClickPlayLink())
        return false;
    Lumo::GameSelector* selector = mApp->mGameSelector;
    if (selector == nullptr || !RunUntil([&] { return !selector->mOpening; }, 3000))
        return false;
    // Action, the first skill: what the selector offers first.
    if (selector->mGameType != Board::ACTION)
        ClickWidget(selector->mTypeButtons[size_t(Board::ACTION)].get());
    if (selector->mSkill != 1)
        ClickWidget(selector->mSkillButtons[0].get());
    ClickWidget(selector->mStartButton.get());
    // A help widget shown before the game is closed through its start link. Success means a board
    // exists.
    if (mApp->mHelpWidget != nullptr)
        ClickWidget(mApp->mHelpWidget->mStartLink.get());
    return mApp->mBoard != nullptr;
}

// Chooses the largest non-special group of at least mMinGroup pieces with mY ≥ 4; on a tie, the
// first one found is kept. Nothing is clicked when no piece qualifies. The click lands 14 pixels
// into the piece, measured from the board's origin.
void ScreenshotTour::ClickBiggestGroup() {
    Board* board = mApp->mBoard;
    const Lumo::Piece* best = nullptr;
    for (const auto& row : board->mGrid)
        for (const auto& p : row)
            if (p && !p->mSpecial && p->mGroupSize >= board->mMinGroup && p->mY >= 4 &&
                (best == nullptr || p->mGroupSize > best->mGroupSize))
                best = p.get();
    if (best != nullptr)
        Click(board->mX + int(best->mX) + 14, board->mY + int(best->mY) + 14);
}

// done is checked before each click, and it may act as well as test (FinishGameWithScore's version
// presses level buttons). The bot clicks only while the board is playing and unpaused, then lets
// kClickEvery ms pass.
bool ScreenshotTour::PlayUntil(const std::function<bool()>& done, uint32_t maxMs) {
    const uint32_t end = mPlatform->TickCount() + maxMs;
    while (!mApp->mShutdown && int32_t(mPlatform->TickCount() - end) < 0) {
        if (done())
            return true;
        Board* board = mApp->mBoard;
        if (board != nullptr && board->mState == Board::STATE_PLAYING && board->mPauseCount == 0)
            ClickBiggestGroup();
        RunFor(kClickEvery);
    }
    return done();
}

bool ScreenshotTour::FinishGameWithScore(int minScore) {
    // The button counts only when it exists, has a width and is still registered with the widget
    // manager.
    const auto levelButtonShown = [&] {
        Board* board = mApp->mBoard;
        return board->mClickHereButton != nullptr && board->mClickHereButton->mWidth > 0 &&
               mApp->mWidgetManager->HasWidget(board->mClickHereButton);
    };
    // First phase, for up to 900000 ms (15 minutes): play until the score passes minScore while
    // still playing, moving past each level summary along the way.
    const bool scored = PlayUntil(
        [&] {
            if (mApp->mBoard->mState == Board::STATE_LEVEL_SUMMARY && levelButtonShown())
                ClickWidget(mApp->mBoard->mClickHereButton);
            return mApp->mBoard->mScore > minScore && mApp->mBoard->mState == Board::STATE_PLAYING;
        },
        900000);
    // Bags still on their way may end the level first: its button leads on to the next one.
    for (int i = 0; scored && i < 6000 && mApp->mBoard->mState != Board::STATE_GAME_OVER_SUMMARY; ++i) {
        if (mApp->mBoard->mState == Board::STATE_LEVEL_SUMMARY && levelButtonShown())
            ClickWidget(mApp->mBoard->mClickHereButton);
        RunFor(100);
    }
    return scored && mApp->mBoard->mState == Board::STATE_GAME_OVER_SUMMARY;
}

// Each scene takes the steps its golden-frame test takes, pass for pass.
bool ScreenshotTour::TitleReady() {
    RunFor(400);
    RunFor(4000);
    return mApp->mTitleScreen != nullptr && mApp->mTitleScreen->mReady;
}

bool ScreenshotTour::Selector() {
    RunFor(400);
    RunFor(4000);
    // The selector must finish opening within 3000 ms; the extra 500 ms follow once it has.
    if (!ClickPlayLink() || !RunUntil([&] { return !mApp->mGameSelector->mOpening; }, 3000))
        return false;
    RunFor(500);
    return true;
}

bool ScreenshotTour::Playing() {
    // Succeeds at the first points scored within 20 s. The 300 ms after that let the frame settle
    // as the test's frame does.
    if (!ToBoard() || !PlayUntil([&] { return mApp->mBoard->mScore > 0; }, 20000))
        return false;
    RunFor(300);
    return true;
}

bool ScreenshotTour::GameOverTable() {
    if (!ToBoard() || !FinishGameWithScore(kGameOverMinScore))
        return false;
    RunFor(3000);
    // The record-score dialog must appear within the 3000 ms for the name to be typed into it.
    if (mApp->GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE) == nullptr)
        return false;
    Type(kGameOverName);
    RunFor(200);
    PressEnter();
    RunFor(4000);
    // After Enter and 4000 ms, the board must still show the game-over summary, which holds the
    // table.
    return mApp->mBoard != nullptr && mApp->mBoard->mState == Board::STATE_GAME_OVER_SUMMARY;
}

} // namespace Mintory
