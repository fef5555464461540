// SPDX-License-Identifier: MIT
// Every way out of a game that is over (the New Game and Quit buttons, Esc, closing the window) offers
// its top score first, exactly once, at whatever moment of the game-over scene it is taken: while the
// pieces scatter, before the table compares the score by itself, or just before it would.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "GameHarness.h"
#include "game/HighScoreTable.h"
#include "game/HighScoreWidget.h"
#include "game/RecordScoreDialog.h"
#include "widgets/EditWidget.h"

namespace Lumo::test {
namespace {

enum class When { SCATTERING, SUMMARY_EARLY, JUST_BEFORE_COMPARISON };
enum class How { NEW_GAME_BUTTON, QUIT_BUTTON, ESC_KEY, WINDOW_CLOSE };

struct WayOut {
    const char* mName;
    When mWhen;
    How mHow;
    bool mCancel; ///< the name dialog is answered CANCEL instead of OK
};

/// The mode-0 day's best in the data folder's high-score file (read on the day it was written).
HighScoreTable::Entry DaysBestOnFile(const std::string& folder) {
    std::ifstream in(folder + "/" + HighScoreTable::kFileName, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    HighScoreTable table;
    if (bytes.size() >= 4) {
        const int32_t day =
            int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
        table.Read(bytes.data(), bytes.size(), day);
    }
    return table.mToday[0];
}

void Type(GameRun& run, const std::string& letters) {
    for (char c : letters) {
        const auto key = uint32_t(c - 'a' + 'A');
        run.mPlatform->PushEvent({WindowEventKind::KeyDown, key, 0, 0});
        run.mPlatform->PushEvent({WindowEventKind::Char, uint32_t(uint8_t(c)), 0, 0});
        run.mPlatform->PushEvent({WindowEventKind::KeyUp, key, 0, 0});
        run.Pass();
    }
}

class TopScoreWaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(TopScoreWaysOut, OfferTheScoreFirstAndOnlyOnce) {
    const WayOut& way = GetParam();
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
    ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->mScore > 0; }, 20000));
    // The coins reaching the top take minutes of play; the board's own game over stands in for them.
    app.mBoard->GameOver();
    run.Pass();
    ASSERT_EQ(app.mBoard->mState, Board::STATE_GAME_OVER);
    if (way.mWhen != When::SCATTERING) {
        ASSERT_TRUE(run.RunUntil([&] { return app.mBoard->mState == Board::STATE_GAME_OVER_SUMMARY; }, 20000));
        const int frame = way.mWhen == When::SUMMARY_EARLY ? 100 : HighScoreWidget::kCheckUpdate - 10;
        ASSERT_TRUE(run.RunUntil([&] { return app.mBoard->mHighScoreWidget->mFrameCount == frame; }, 5000));
    }
    ASSERT_EQ(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE), nullptr);
    const int32_t score = app.mBoard->mScore;

    switch (way.mHow) {
        case How::NEW_GAME_BUTTON:
            run.ClickSideButton(WinMintoryApp::SIDE_NEW_GAME);
            break;
        case How::QUIT_BUTTON:
        case How::ESC_KEY: {
            if (way.mHow == How::QUIT_BUTTON)
                run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
            else
                run.PressKey(Key::ESCAPE);
            Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
            ASSERT_NE(quit, nullptr);
            run.ClickWidget(quit->mYesButton);
            break;
        }
        case How::WINDOW_CLOSE:
            run.mPlatform->PushEvent({WindowEventKind::Close, 0, 0, 0});
            run.Pass();
            break;
    }
    // The name is asked for first; the game is still there behind the question.
    auto* record = dynamic_cast<RecordScoreDialog*>(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(app.mShutdown);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameSelector, nullptr);
    Type(run, "kim");
    run.ClickWidget(way.mCancel ? record->mNoButton : record->mYesButton);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE), nullptr);

    // Then the chosen way out goes on, and the question never comes again.
    if (way.mHow == How::NEW_GAME_BUTTON) {
        ASSERT_NE(app.mGameSelector, nullptr);
        for (int pass = 0; pass < 600 && !app.mShutdown; ++pass) {
            run.Pass();
            ASSERT_EQ(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE), nullptr) << "offered again at " << pass;
        }
        EXPECT_EQ(app.mBoard, nullptr);
        EXPECT_FALSE(app.mGameSelector->mOpening);
    } else {
        EXPECT_TRUE(app.mShutdown);
    }
    run.End();
    EXPECT_FALSE(Board::SavedGameExists(GameFolder::Current()));
    const HighScoreTable::Entry best = DaysBestOnFile(folder.DataFolder());
    EXPECT_EQ(best.mName, way.mCancel ? "" : "kim");
    EXPECT_EQ(best.mScore, way.mCancel ? 0 : score);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, TopScoreWaysOut,
    ::testing::Values(WayOut{"NewGameWhileScattering", When::SCATTERING, How::NEW_GAME_BUTTON, false},
                      WayOut{"NewGameEarly", When::SUMMARY_EARLY, How::NEW_GAME_BUTTON, false},
                      WayOut{"NewGameJustBeforeTheComparison", When::JUST_BEFORE_COMPARISON, How::NEW_GAME_BUTTON,
                             false},
                      WayOut{"NewGameCancelled", When::SUMMARY_EARLY, How::NEW_GAME_BUTTON, true},
                      WayOut{"QuitButtonEarly", When::SUMMARY_EARLY, How::QUIT_BUTTON, false},
                      WayOut{"QuitJustBeforeTheComparison", When::JUST_BEFORE_COMPARISON, How::QUIT_BUTTON, false},
                      WayOut{"EscEarly", When::SUMMARY_EARLY, How::ESC_KEY, false},
                      WayOut{"WindowClosedEarly", When::SUMMARY_EARLY, How::WINDOW_CLOSE, false},
                      WayOut{"WindowClosedCancelled", When::SUMMARY_EARLY, How::WINDOW_CLOSE, true}),
    [](const ::testing::TestParamInfo<WayOut>& way) { return std::string(way.param.mName); });

/// Quitting while the pieces scatter keeps the game as the saved game (its end is played again when it is
/// continued, and offers the score then), so nothing is asked now.
TEST(TopScoreWaysOutKept, QuittingWhileThePiecesScatterSavesTheGameAndAsksNothing) {
    GameFolder folder;
    GameRun run;
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard(Board::ACTION, 1));
    ASSERT_TRUE(run.PlayUntil([&] { return app.mBoard->mScore > 0; }, 20000));
    app.mBoard->GameOver();
    run.Pass();
    run.ClickSideButton(WinMintoryApp::SIDE_QUIT);
    Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
    ASSERT_NE(quit, nullptr);
    run.ClickWidget(quit->mYesButton);
    EXPECT_TRUE(app.mShutdown);
    run.End();
    EXPECT_TRUE(Board::SavedGameExists(GameFolder::Current()));
}

} // namespace
} // namespace Lumo::test
