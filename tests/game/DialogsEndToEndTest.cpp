// SPDX-License-Identifier: MIT
// The options, score-table and credits dialogs and the high-score flow, driven by window events from
// program start: sliders change what the mixer plays, the full-screen box switches the window, a
// finished game's score is recorded under a typed name and is still there after a restart, and the
// day's best goes on a new day. Its scenes are golden frames (GoldenFrame.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "base/KeyCodes.h"
#include "game/CreditsDialog.h"
#include "game/GameSelector.h"
#include "game/HelpWidget.h"
#include "game/HighScoreDialog.h"
#include "game/HighScoreWidget.h"
#include "game/OptionsDialog.h"
#include "game/RecordScoreDialog.h"
#include "graphics/DDImage.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "sound/DSoundManager.h"
#include "sound/MusicInterface.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"
#include "widgets/EditWidget.h"
#include "widgets/Slider.h"

namespace Lumo::test {
namespace {

constexpr int64_t kJan1st2003Noon = 1041379200 + 12 * 3600;
constexpr int64_t kDay = 86400;

/// Presses the left button at (x0, y), moves to (x1, y) with it held, releases.
void Drag(GameRun& run, int x0, int x1, int y) {
    run.mPlatform->PushEvent({WindowEventKind::MouseMove, 0, x0, y});
    run.mPlatform->PushEvent({WindowEventKind::LeftDown, 1, x0, y});
    run.Pass();
    for (int step = 1; step <= 4; ++step)
        run.mPlatform->PushEvent({WindowEventKind::MouseMove, 1, x0 + (x1 - x0) * step / 4, y});
    run.Pass();
    run.mPlatform->PushEvent({WindowEventKind::LeftUp, 0, x1, y});
    run.Pass();
}

/// Types text as a keyboard does: key down, the text it makes, key up; Shift around capitals.
void Type(GameRun& run, const std::string& text) {
    constexpr uint32_t kShift = 16;
    for (char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        const uint32_t key = upper ? uint32_t(c) : (c >= 'a' && c <= 'z') ? uint32_t(c - 32) : uint32_t(c);
        if (upper)
            run.mPlatform->PushEvent({WindowEventKind::KeyDown, kShift, 0, 0});
        run.mPlatform->PushEvent({WindowEventKind::KeyDown, key, 0, 0});
        run.mPlatform->PushEvent({WindowEventKind::Char, uint32_t(uint8_t(c)), 0, 0});
        run.mPlatform->PushEvent({WindowEventKind::KeyUp, key, 0, 0});
        if (upper)
            run.mPlatform->PushEvent({WindowEventKind::KeyUp, kShift, 0, 0});
        run.Pass();
    }
}

/// Whether two pixels' colours are within a few steps of each other in every channel: a picture blended into
/// an image and the same blended onto the screen round differently.
bool Near(uint32_t a, uint32_t b) {
    constexpr int kRounding = 8;
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > kRounding)
            return false;
    return true;
}

/// An image's pixel word (red in bits 0-7) as the presented frame holds it (red in bits 16-23).
uint32_t Xrgb(uint32_t pixel) { return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF); }

/// The loudest sample of the next tenth of a second of the mix.
int Loudness(WinMintoryApp& app) {
    auto* device = dynamic_cast<HeadlessAudioDevice*>(app.mAudioDevice.get());
    if (device == nullptr)
        return -1;
    int loudest = 0;
    for (int16_t sample : device->MixFrames(4410))
        loudest = std::max(loudest, std::abs(int(sample)));
    return loudest;
}

/// Clicks the "OPTIONS" side button; the options dialog it opened, or null.
OptionsDialog* OpenOptions(GameRun& run) {
    run.ClickSideButton(WinMintoryApp::SIDE_OPTIONS);
    return dynamic_cast<OptionsDialog*>(run.mApp->GetDialog(WinMintoryApp::DIALOG_OPTIONS));
}

TEST(DialogsEndToEnd, OptionsSlidersFullScreenScoresAndCredits) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
    run.Run(500);

    OptionsDialog* options = OpenOptions(run);
    ASSERT_NE(options, nullptr);
    // Placed at (186, 26), 388 wide, 342 high: "DONE" along the bottom inset, rows of buttons above it.
    EXPECT_EQ(options->GetRect(), Rect(186, 26, 388, 342));
    EXPECT_EQ(options->mYesButton->GetRect(), Rect(222, 305, 316, 27));
    EXPECT_EQ(options->mLinkButton->GetRect(), Rect(222, 271, 316, 36));
    EXPECT_EQ(options->mUpdatesButton->GetRect(), Rect(222, 237, 156, 36));
    EXPECT_EQ(options->mCreditsButton->GetRect(), Rect(381, 237, 156, 36));
    EXPECT_EQ(options->mHelpButton->GetRect(), Rect(222, 203, 103, 36));
    EXPECT_EQ(options->mScoresButton->GetRect(), Rect(434, 203, 103, 36));
    EXPECT_EQ(options->mMusicSlider->GetRect(), Rect(338, 94, 196, 36));
    EXPECT_EQ(options->mSfxSlider->GetRect(), Rect(338, 126, 196, 36));
    EXPECT_EQ(options->mFullscreenCheckbox->GetRect(), Rect(234, 164, 20, 20));
    EXPECT_EQ(options->mCustomCursorsCheckbox->GetRect(), Rect(362, 164, 20, 20));
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_GT(app.mBoard->mPauseCount, 0); // the game waits behind the dialog
    run.Run(1500);
    EXPECT_TRUE(run.MatchesGolden("dialogs_options"));

    // Effects first (so that only music is heard afterwards): the thumb (22 wide) starts at
    // (196 - 22) * 0.85 = 147; grabbed 11 pixels in and dragged past the left end, silence.
    auto* sounds = dynamic_cast<DSoundManager*>(app.mSoundManager);
    ASSERT_NE(sounds, nullptr);
    Drag(run, 338 + 147 + 11, 300, 126 + 18);
    EXPECT_EQ(app.GetSfxVolume(), 0.0);
    EXPECT_EQ(sounds->GetEffectsVolume(), 0.0);

    // Music: past the left end the mixer is silent; dragged to 87 pixels it plays at 87 / 174 = 0.5.
    Loudness(app); // what was mixed before
    EXPECT_GT(Loudness(app), 0);
    Drag(run, 338 + 147 + 11, 300, 94 + 18);
    EXPECT_EQ(app.GetMusicVolume(), 0.0);
    Loudness(app);
    EXPECT_EQ(Loudness(app), 0);
    Drag(run, 338 + 11, 338 + 87 + 11, 94 + 18);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.5);
    EXPECT_GT(Loudness(app), 0);

    // Effects back up to 58 pixels: 58 / 174.
    Drag(run, 338 + 11, 338 + 11 + 58, 126 + 18);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 58.0 / 174.0);
    EXPECT_DOUBLE_EQ(sounds->GetEffectsVolume(), 58.0 / 174.0);

    // Full screen at once, and back.
    run.ClickWidget(options->mFullscreenCheckbox);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_TRUE(run.mPlatform->IsFullscreen());
    run.Run(200);
    run.ClickWidget(options->mFullscreenCheckbox);
    EXPECT_TRUE(app.mWindowed);
    EXPECT_FALSE(run.mPlatform->IsFullscreen());

    // The score tables and the credits open over the options and close with their "DONE".
    run.ClickWidget(options->mScoresButton);
    auto* scores = dynamic_cast<HighScoreDialog*>(app.GetDialog(WinMintoryApp::DIALOG_HIGH_SCORES));
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->GetRect(), Rect(196, 16, 388, 396));
    EXPECT_EQ(scores->mHighScoreWidget->mTable.mEntries[2][0].mScore, 1000);
    run.Run(500);
    EXPECT_TRUE(run.MatchesGolden("dialogs_scores"));
    run.ClickWidget(scores->mYesButton);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_HIGH_SCORES), nullptr);
    ASSERT_EQ(app.GetDialog(WinMintoryApp::DIALOG_OPTIONS), options);

    run.ClickWidget(options->mCreditsButton);
    auto* credits = dynamic_cast<CreditsDialog*>(app.GetDialog(WinMintoryApp::DIALOG_CREDITS));
    ASSERT_NE(credits, nullptr);
    run.Run(1000);
    EXPECT_GT(credits->mCloudAngle, 0.3); // 100 updates of 0.004
    EXPECT_TRUE(run.MatchesGolden("dialogs_credits"));
    run.ClickWidget(credits->mYesButton);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_CREDITS), nullptr);

    // "DONE" closes the options; the volumes stay and the game goes on.
    run.ClickWidget(options->mYesButton);
    run.Pass();
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_OPTIONS), nullptr);
    EXPECT_EQ(app.mBoard->mPauseCount, 0);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.5);
    EXPECT_TRUE(app.mWindowed);

    // Help closes the options and shows the help page over the paused game; its link goes back.
    options = OpenOptions(run);
    ASSERT_NE(options, nullptr);
    run.ClickWidget(options->mHelpButton);
    run.Pass();
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_OPTIONS), nullptr);
    ASSERT_NE(app.mHelpWidget, nullptr);
    EXPECT_GT(app.mBoard->mPauseCount, 0);
    run.Run(500);
    ASSERT_TRUE(run.ClickHelpStart());
    run.Pass();
    EXPECT_EQ(app.mHelpWidget, nullptr);
    EXPECT_EQ(app.mBoard->mPauseCount, 0);
}

/// Plays an Action game until the score passes minScore, then lets the coins rise to the top.
void FinishGameWithScore(GameRun& run, int minScore) {
    WinMintoryApp& app = *run.mApp;
    const auto levelButtonShown = [&] {
        Board* board = app.mBoard;
        return board->mClickHereButton != nullptr && board->mClickHereButton->mWidth > 0 &&
               app.mWidgetManager->HasWidget(board->mClickHereButton);
    };
    ASSERT_TRUE(run.PlayUntil(
        [&] {
            if (app.mBoard->mState == Board::STATE_LEVEL_SUMMARY && levelButtonShown())
                run.ClickWidget(app.mBoard->mClickHereButton);
            return app.mBoard->mScore > minScore && app.mBoard->mState == Board::STATE_PLAYING;
        },
        900000))
        << app.mBoard->mScore << " state " << app.mBoard->mState;
    // Bags still on their way may end the level first: its button leads on to the next one.
    for (int i = 0; i < 6000 && app.mBoard->mState != Board::STATE_GAME_OVER_SUMMARY; ++i) {
        if (app.mBoard->mState == Board::STATE_LEVEL_SUMMARY && levelButtonShown())
            run.ClickWidget(app.mBoard->mClickHereButton);
        run.Run(100);
    }
    ASSERT_EQ(app.mBoard->mState, Board::STATE_GAME_OVER_SUMMARY);
}

TEST(DialogsEndToEnd, OverAPausedPuzzleBoardTheOptionsDialogRepaintsOnlyWhatMoves) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard(Board::PUZZLE, 1));
    run.Run(500);
    OptionsDialog* options = OpenOptions(run);
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->GetRect(), Rect(186, 26, 388, 342));
    run.Run(1500);
    ASSERT_NE(app.mBoard, nullptr);
    ASSERT_GE(app.mBoard->mPauseFade, 1.0); // the board has faded out behind the dialog

    // The light centres run around (18, 14)-(367, 322) of the dialog; a light is 12 x 12 and a glow 20 x 20,
    // both centred: bands 20 pixels wide, at (186, 26) on the screen.
    const std::vector<Rect> ring{{194, 30, 369, 20}, {194, 338, 369, 20}, {194, 30, 20, 328}, {543, 30, 20, 328}};
    EXPECT_EQ(options->GetLightRing(),
              (std::vector<Rect>{{8, 4, 369, 20}, {8, 312, 369, 20}, {8, 4, 20, 328}, {357, 4, 20, 328}}));
    // Inside the ring, on the black panel (194, 34, 372, 326), lie the controls and the texts.
    const Rect middle(214, 50, 329, 288);
    const Rect whole(0, 0, 640, 480);
    int quietFrames = 0;
    int wholeFrames = 0;
    for (int update = 0; update < 80; ++update) {
        const int presented = run.mPlatform->GetPresentedFrameCount();
        run.Run(10);
        if (run.mPlatform->GetPresentedFrameCount() == presented)
            continue;
        const std::vector<Rect>& changed = run.mPlatform->GetLastChangedRects();
        // The host repaints itself and the paused board its scrolling backdrop, each every eighth update (the host
        // also when it blinks), and with them the whole screen.
        if (changed == std::vector<Rect>{whole}) {
            ++wholeFrames;
            continue;
        }
        ++quietFrames;
        bool ringRepainted = false;
        for (const Rect& rect : changed) {
            EXPECT_FALSE(rect.Intersects(middle)) << "update " << update;
            for (const Rect& band : ring)
                ringRepainted = ringRepainted || band.Intersection(rect) == rect;
        }
        // The chain moves 0.0005 of a round, about 0.7 pixels, per update: nearly every update moves a light.
        EXPECT_TRUE(ringRepainted) << "update " << update;
    }
    EXPECT_GE(quietFrames, 50);
    EXPECT_LE(wholeFrames, 80 - quietFrames);

    // Drawn piece by piece (the headless window keeps only the named rectangles of each present), the
    // picture is the one a whole repaint gives.
    const std::vector<uint32_t> kept = run.mPlatform->GetLastFrame();
    app.mWidgetManager->MarkAllDirty();
    ASSERT_TRUE(app.DrawDirtyStuff());
    EXPECT_EQ(run.mPlatform->GetLastChangedRects(), std::vector<Rect>{whole});
    EXPECT_TRUE(run.mPlatform->GetLastFrame() == kept);
}

TEST(DialogsEndToEnd, OptionsWorkFromTheKeyboard) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
    run.Run(500);
    OptionsDialog* options = OpenOptions(run);
    ASSERT_NE(options, nullptr);
    WidgetManager& manager = *app.mWidgetManager;
    EXPECT_EQ(manager.mFocusWidget, options->mYesButton);

    // Tab reads the dialog top to bottom, left to right, and comes round to "DONE"; Shift+Tab goes back.
    const Widget* ring[] = {options->mMusicSlider,        options->mSfxSlider,
                            options->mFullscreenCheckbox, options->mCustomCursorsCheckbox,
                            options->mHelpButton,         options->mReduceMotionCheckbox,
                            options->mScoresButton,       options->mUpdatesButton,
                            options->mCreditsButton,      options->mLinkButton,
                            options->mYesButton};
    for (const Widget* expected : ring) {
        run.PressKey(Key::TAB);
        EXPECT_EQ(manager.mFocusWidget, expected);
    }
    run.mPlatform->PushEvent({WindowEventKind::KeyDown, uint32_t(Key::SHIFT), 0, 0});
    run.PressKey(Key::TAB);
    run.mPlatform->PushEvent({WindowEventKind::KeyUp, uint32_t(Key::SHIFT), 0, 0});
    EXPECT_EQ(manager.mFocusWidget, options->mLinkButton);

    // The music slider: a tenth per arrow, then the whole way with End; the volume follows.
    run.PressKey(Key::TAB);
    run.PressKey(Key::TAB);
    ASSERT_EQ(manager.mFocusWidget, options->mMusicSlider);
    const double start = app.GetMusicVolume();
    run.PressKey(Key::LEFT);
    run.PressKey(Key::LEFT);
    EXPECT_NEAR(app.GetMusicVolume(), start - 0.2, 1e-9);
    run.PressKey(Key::END);
    EXPECT_EQ(app.GetMusicVolume(), 1.0);

    // On to the full-screen box: Space switches the window and back.
    run.PressKey(Key::TAB);
    run.PressKey(Key::TAB);
    ASSERT_EQ(manager.mFocusWidget, options->mFullscreenCheckbox);
    run.PressKey(Key::SPACE);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_TRUE(run.mPlatform->IsFullscreen());
    run.Run(200);
    run.PressKey(Key::SPACE);
    EXPECT_TRUE(app.mWindowed);

    // Back up the ring to "DONE": Enter closes the options and the game goes on.
    run.mPlatform->PushEvent({WindowEventKind::KeyDown, uint32_t(Key::SHIFT), 0, 0});
    for (int i = 0; i < 3; ++i)
        run.PressKey(Key::TAB);
    run.mPlatform->PushEvent({WindowEventKind::KeyUp, uint32_t(Key::SHIFT), 0, 0});
    ASSERT_EQ(manager.mFocusWidget, options->mYesButton);
    run.PressKey(Key::RETURN);
    run.Pass();
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_OPTIONS), nullptr);
    EXPECT_EQ(app.mBoard->mPauseCount, 0);
    EXPECT_EQ(app.GetMusicVolume(), 1.0);
}

HighScoreTable TablesShownByOptions(GameRun& run) {
    WinMintoryApp& app = *run.mApp;
    if (app.mTitleScreen != nullptr) {
        EXPECT_TRUE(run.ClickPlayLink());
    }
    OptionsDialog* options = OpenOptions(run);
    EXPECT_NE(options, nullptr);
    if (options == nullptr)
        return {};
    run.ClickWidget(options->mScoresButton);
    auto* scores = dynamic_cast<HighScoreDialog*>(app.GetDialog(WinMintoryApp::DIALOG_HIGH_SCORES));
    EXPECT_NE(scores, nullptr);
    if (scores == nullptr)
        return {};
    HighScoreTable shown = scores->mHighScoreWidget->mTable;
    run.ClickWidget(scores->mYesButton);
    run.ClickWidget(options->mYesButton);
    return shown;
}

/// The window closes while the Scores dialog is open: its tables are written while the game object is still
/// whole, and a write that fails is told without reaching into a game object that is going.
TEST(DialogsEndToEnd, ClosingTheWindowWithTheScoresDialogOpen) {
    for (const bool writable : {true, false}) {
        GameFolder folder;
        const std::string path = folder.DataFolder() + "/" + HighScoreTable::kFileName;
        {
            GameRun run;
            ASSERT_TRUE(run.Start());
            ASSERT_TRUE(run.ClickPlayLink());
            OptionsDialog* options = OpenOptions(run);
            ASSERT_NE(options, nullptr);
            run.ClickWidget(options->mScoresButton);
            ASSERT_NE(run.mApp->GetDialog(WinMintoryApp::DIALOG_HIGH_SCORES), nullptr);
            std::filesystem::remove(path);
            if (!writable)
                std::filesystem::create_directories(path);
            run.mPlatform->PushEvent({WindowEventKind::Close, 0, 0, 0});
            run.Pass();
            EXPECT_TRUE(run.mApp->mShutdown);
        }
        EXPECT_EQ(std::filesystem::is_regular_file(path), writable);
        EXPECT_EQ(std::filesystem::is_directory(path), !writable);
    }
}

TEST(DialogsEndToEnd, HighScoreTypedNameSurvivesARestartAndTheDaysBestANewDay) {
    GameFolder folder;
    int score = 0;
    {
        GameRun run;
        run.mPlatform->SetWallClock(kJan1st2003Noon);
        ASSERT_TRUE(run.Start());
        WinMintoryApp& app = *run.mApp;
        ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
        FinishGameWithScore(run, 1000);
        if (HasFatalFailure())
            return;
        score = app.mBoard->mScore;
        ASSERT_NE(app.mBoard->mHighScoreWidget, nullptr);
        EXPECT_EQ(app.mBoard->mHighScoreWidget->GetPlace(0, score), 1);

        // 280 updates into the game-over state the name dialog asks, with the edit box focused.
        run.Run(3000);
        auto* record = dynamic_cast<RecordScoreDialog*>(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mDialogLines, "You got the highest score of the day and 1st place of all time!");
        EXPECT_EQ(app.mWidgetManager->mFocusWidget, record->mEditWidget);
        Type(run, "Tess Tester");
        EXPECT_EQ(record->mEditWidget->mString, "Tess Tester");
        run.Run(200);
        EXPECT_TRUE(run.MatchesGolden("dialogs_record_name"));
        run.PressKey(Key::RETURN);
        EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE), nullptr);
        EXPECT_EQ(app.mLastScoreName, "Tess Tester");

        const HighScoreTable& table = app.mBoard->mHighScoreWidget->mTable;
        EXPECT_EQ(table.mEntries[0][0].mName, "Tess Tester");
        EXPECT_EQ(table.mEntries[0][0].mScore, score);
        EXPECT_EQ(table.mEntries[0][1].mScore, 1000);
        EXPECT_EQ(table.mToday[0].mName, "Tess Tester");
        run.Run(4000);
        EXPECT_TRUE(run.MatchesGolden("dialogs_game_over_table"));

        const HighScoreTable shown = TablesShownByOptions(run);
        EXPECT_EQ(shown.mEntries[0][0].mName, "Tess Tester");

        // New Game from the finished game: the selector's panel slides open over the board, and its moving
        // picture is the panel as the selector itself draws it once open, without the board's table and button.
        run.ClickSideButton(WinMintoryApp::SIDE_NEW_GAME);
        GameSelector* selector = app.mGameSelector;
        ASSERT_NE(selector, nullptr);
        ASSERT_TRUE(selector->mOpening);
        ASSERT_NE(selector->mCapture, nullptr);
        const int captureWidth = selector->mCapture->GetWidth();
        const std::vector<uint32_t> capture(selector->mCapture->GetPixels(),
                                            selector->mCapture->GetPixels() +
                                                captureWidth * selector->mCapture->GetHeight());
        run.Run(200);
        EXPECT_TRUE(selector->mOpening);
        EXPECT_TRUE(run.MatchesGolden("dialogs_selector_opening_from_game_over"));
        ASSERT_TRUE(run.RunUntil([&] { return !selector->mOpening; }, 3000));
        run.Pass();
        EXPECT_EQ(app.mBoard, nullptr);
        // Right of the host and above the animated start button, the open panel and the picture agree.
        const std::vector<uint32_t>& frame = run.mPlatform->GetLastFrame();
        const int frameWidth = run.mPlatform->GetLastFrameWidth();
        int differing = 0;
        for (int y = 0; y < GameSelector::kTopBandRows + GameSelector::kMiddleRows; ++y)
            for (int x = 190; x < frameWidth; ++x)
                differing += !Near(frame[size_t(y * frameWidth + x)], Xrgb(capture[size_t(y * captureWidth + x)]));
        EXPECT_EQ(differing, 0);
    }
    {
        // The same day, a new start: the table and the day's best are still there, and the name
        // dialog would offer the last name.
        GameRun run;
        run.mPlatform->SetWallClock(kJan1st2003Noon + 3600);
        ASSERT_TRUE(run.Start());
        const HighScoreTable shown = TablesShownByOptions(run);
        EXPECT_EQ(shown.mEntries[0][0].mName, "Tess Tester");
        EXPECT_EQ(shown.mEntries[0][0].mScore, score);
        EXPECT_EQ(shown.mToday[0].mName, "Tess Tester");
        EXPECT_EQ(run.mApp->mLastScoreName, "Tess Tester");
    }
    {
        // The next day the day's best is gone; the all-time table stays.
        GameRun run;
        run.mPlatform->SetWallClock(kJan1st2003Noon + kDay);
        ASSERT_TRUE(run.Start());
        const HighScoreTable shown = TablesShownByOptions(run);
        EXPECT_EQ(shown.mToday[0].mName, "");
        EXPECT_EQ(shown.mToday[0].mScore, 0);
        EXPECT_EQ(shown.mEntries[0][0].mName, "Tess Tester");
    }
}

} // namespace
} // namespace Lumo::test
