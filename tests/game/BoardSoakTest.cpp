// SPDX-License-Identifier: MIT
// Hundreds of complete games of every mode and skill, played by the bot through the widget
// manager, with saves and loads at random moments. Runs under the soak label (LUMO_SOAK set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "AutoPlayer.h"
#include "base/Rand.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/WidgetManager.h"

namespace Lumo::test {
namespace {

class SoakApp : public WinMintoryApp {
public:
    SoakApp() : WinMintoryApp(std::make_unique<HeadlessPlatform>()) {
        mWidgetManager = new WidgetManager(this);
        mWidgetManager->Resize(640, 480);
    }
    void FlushDeletes() { DeleteSafeDeleteList(); }
};

int PiecesOf(const Board& board) {
    int n = static_cast<int>(board.mMoving.size());
    for (const auto& row : board.mGrid) {
        for (const auto& p : row) {
            n += p ? 1 : 0;
        }
    }
    for (const auto& p : board.mNextRow) {
        n += p ? 1 : 0;
    }
    return n;
}

/// Saves the board, loads the bytes into a new board and checks that it saves to the same bytes.
/// Loading restarts the rise delay at 200 and, in Strategy, may flash the moves-left count; those
/// fields are taken from the reloaded board before comparing. Returns the reloaded board.
std::unique_ptr<Board> ReloadAndCompare(SoakApp& app, Board& board) {
    const auto saved = board.SaveToBytes();
    auto copy = std::make_unique<Board>(&app);
    EXPECT_TRUE(copy->LoadFromBytes(saved));
    auto again = copy->SaveToBytes();
    if (saved.size() != again.size()) {
        ADD_FAILURE() << "reloaded save has another size";
        return copy;
    }
    auto expected = saved;
    const size_t riseDelay = saved.size() - 106;
    std::memcpy(&expected[riseDelay], &again[riseDelay], 4);
    if (app.mGameType == Board::STRATEGY) {
        const size_t flash = saved.size() - 22 + 8; // after the bomb colour and idle count
        std::memcpy(&expected[flash], &again[flash], 13);
    }
    EXPECT_EQ(again, expected);
    return copy;
}

TEST(BoardSoak, CompleteGamesOfEveryModeAndSkill) {
    if (std::getenv("LUMO_SOAK") == nullptr) {
        GTEST_SKIP() << "runs under the soak label";
    }
    const int baseline = Piece::LiveCount();
    constexpr int kGames = 207; // 23 of each mode and skill
    constexpr long kSlackTicks = 15000;
    constexpr long kMaxTicks = 400000;
    std::mt19937 random(20261212);
    long totalTicks = 0;
    int reloads = 0;
    {
        SoakApp app;
        for (int game = 0; game < kGames; ++game) {
            app.mGameType = game % 3;
            app.mSkillLevel = (game / 3) % 3 + 1;
            SeedRand(static_cast<uint32_t>(game) * 7919u + 1u);
            const auto choice = static_cast<AutoPlayer::Choice>(game / 9 % 3);
            AutoPlayer bot(app, choice, 5 + static_cast<int>(random() % 40), static_cast<uint32_t>(game));
            if (app.mBoard == nullptr) {
                app.StartGame();
            } else {
                bot.PressButton(); // play again: the application starts the next board
            }
            app.FlushDeletes();
            ASSERT_NE(app.mBoard, nullptr);
            ASSERT_EQ(Piece::LiveCount(), baseline + PiecesOf(*app.mBoard)) << "game " << game;

            while (app.mBoard->mState != Board::STATE_GAME_OVER_SUMMARY) {
                ASSERT_LT(bot.mTicks, kMaxTicks) << "game " << game << " does not end; state " << app.mBoard->mState;
                if (bot.mTicks == kSlackTicks) {
                    // Long games are brought to an end: Action stops clicking and overflows,
                    // Strategy takes the smallest groups so the stack outgrows it, Puzzle clicks
                    // at random until no pair is left.
                    bot.mChoice =
                        app.mGameType == Board::PUZZLE ? AutoPlayer::Choice::RANDOM : AutoPlayer::Choice::SMALLEST;
                    bot.mClickEvery = app.mGameType == Board::ACTION ? 1000000 : 3;
                }
                bot.Tick();
                if (random() % 3000 == 0) {
                    Board* old = app.mBoard;
                    auto copy = ReloadAndCompare(app, *old);
                    ++reloads;
                    if (random() % 2 == 0) {
                        // Go on with the reloaded board, as a continued game would.
                        app.mWidgetManager->RemoveWidget(old);
                        delete old;
                        app.mBoard = copy.release();
                        app.mBoard->Resize(0, 0, 640, 480);
                        app.mWidgetManager->AddWidget(app.mBoard);
                    }
                }
            }
            totalTicks += bot.mTicks;
        }
        app.RemoveBoard();
        app.FlushDeletes();
        EXPECT_EQ(Piece::LiveCount(), baseline);
    }
    EXPECT_EQ(Piece::LiveCount(), baseline);
    RecordProperty("ticks", static_cast<int>(totalTicks));
    RecordProperty("reloads", reloads);
    std::printf("%d games, %ld ticks, %d reloads\n", kGames, totalTicks, reloads);
}

} // namespace
} // namespace Lumo::test
