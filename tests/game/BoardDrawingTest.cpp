// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Lumo::test {
namespace {

TEST(BoardDrawing, LevelMessageIsSingularForOneBag) {
    EXPECT_EQ(Board::LevelMessage(1), "Collect 1 Money Bag to Advance!");
    EXPECT_EQ(Board::LevelMessage(3), "Collect 3 Money Bags to Advance!");
}

TEST(BoardDrawing, GameTimeShowsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(Board::GameTimeText(125), "2 min 05 sec"); // 125 = 2 * 60 + 5
    EXPECT_EQ(Board::GameTimeText(59), "0 min 59 sec");
    EXPECT_EQ(Board::GameTimeText(3600), "60 min 00 sec");
}

TEST(BoardDrawing, BagHolderRowsAreCentred) {
    struct Case {
        int bags, index, x, y;
    } cases[] = {
        // Seven bags: 4 per row. Row 0: 85 - (4 * 37 - 4) / 2 = 85 - 72 = 13, then steps of 37.
        {7, 0, 13, 232},
        {7, 3, 124, 232},
        // Row 1 holds the other 3: 85 - (3 * 37 - 4) / 2 = 85 - 53 = 32, 40 pixels lower.
        {7, 4, 32, 272},
        {7, 6, 106, 272},
        // Six bags: 3 per row, both rows start at 32.
        {6, 0, 32, 232},
        {6, 5, 106, 272},
        // One bag: 85 - (37 - 4) / 2 = 85 - 16 = 69.
        {1, 0, 69, 232},
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        Board::BagHolderSlotFor(c.index, c.bags, x, y);
        EXPECT_EQ(x, c.x) << c.bags << " bags, slot " << c.index;
        EXPECT_EQ(y, c.y) << c.bags << " bags, slot " << c.index;
    }
}

/// A loaded game whose board is drawn into a picture of its own.
class DrawnBoard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sFolder = new GameFolder();
        sRun = new GameRun();
        ASSERT_TRUE(sRun->Start());
        ASSERT_TRUE(sRun->ToBoard());
        sRun->Run(4000); // the first coins drop in from above the playfield
    }
    static void TearDownTestSuite() {
        delete sRun;
        delete sFolder;
    }

    static std::vector<uint32_t> Picture(Board& board) {
        MemoryImage image(nullptr);
        image.Create(640, 480);
        Graphics g(&image);
        board.Draw(&g);
        return std::vector<uint32_t>(image.GetPixels(), image.GetPixels() + 640 * 480);
    }
    static std::vector<uint32_t> Playfield(const std::vector<uint32_t>& picture) {
        std::vector<uint32_t> field;
        for (int y = 4; y < 471; ++y)
            for (int x = 178; x < 584; ++x)
                field.push_back(picture[size_t(y) * 640 + size_t(x)]);
        return field;
    }
    /// Every coin of the grid changes colour.
    static void RecolourCoins(Board& board) {
        for (auto& row : board.mGrid)
            for (auto& piece : row)
                if (piece && !piece->mSpecial)
                    piece->mColor = (piece->mColor + 1) % 4;
    }

    static GameFolder* sFolder;
    static GameRun* sRun;
};

GameFolder* DrawnBoard::sFolder = nullptr;
GameRun* DrawnBoard::sRun = nullptr;

TEST_F(DrawnBoard, FullyPausedBoardShowsNothingOfThePosition) {
    Board& board = *sRun->mApp->mBoard;
    board.mPauseFade = 0;
    const auto before = Playfield(Picture(board));
    RecolourCoins(board);
    EXPECT_NE(Playfield(Picture(board)), before); // the coins show while playing

    board.mPauseFade = 1;
    board.mPauseText = false;
    EXPECT_FALSE(board.CoinsVisible());
    const auto paused = Playfield(Picture(board));
    RecolourCoins(board);
    EXPECT_EQ(Playfield(Picture(board)), paused);
    board.mPauseFade = 0;
}

TEST_F(DrawnBoard, SummaryPanelFadesIn) {
    Board& board = *sRun->mApp->mBoard;
    const int oldState = board.mState;
    board.mState = Board::STATE_LEVEL_SUMMARY;
    board.mSummaryFade = 0;
    board.mPauseFade = 1; // keeps the playfield still
    const auto hidden = Picture(board);
    board.mSummaryFade = 1;
    const auto shown = Picture(board);
    board.mState = Board::STATE_PLAYING;
    board.mPauseFade = 1;
    const auto without = Picture(board);
    // At fade 0 the panel leaves no trace; at fade 1 it covers its place (182, 162, 396 x 263).
    EXPECT_EQ(hidden, without);
    EXPECT_NE(shown[size_t(162 + 50) * 640 + 182 + 200], without[size_t(162 + 50) * 640 + 182 + 200]);
    board.mState = oldState;
    board.mPauseFade = 0;
}

TEST_F(DrawnBoard, ShowerAndGlowsAreNotClippedToThePlayfield) {
    Board& board = *sRun->mApp->mBoard;
    board.mPauseFade = 0;
    // The playfield clip starts at y 4: a banknote at y -20 and a coin glow 8 pixels above a coin
    // in row 0 (y 3 - 8) reach into rows 0..3 only when drawn unclipped.
    auto topStrip = [](const std::vector<uint32_t>& picture) {
        return std::vector<uint32_t>(picture.begin(), picture.begin() + 4 * 640);
    };
    const auto before = topStrip(Picture(board));
    board.mShower.push_back(Board::Banknote{300, -20, 0, 0, 0});
    EXPECT_NE(topStrip(Picture(board)), before);
    board.mShower.clear();

    auto coin = std::make_unique<Piece>();
    coin->mCol = 5;
    coin->mRow = 0;
    coin->mX = Board::ColumnToX(5);
    coin->mY = Board::RowToY(0);
    coin->mHighlight = true;
    std::unique_ptr<Piece> kept = std::move(board.mGrid[0][5]);
    board.mGrid[0][5] = std::move(coin);
    const auto glowing = topStrip(Picture(board));
    board.mGrid[0][5]->mHighlight = false;
    EXPECT_NE(glowing, topStrip(Picture(board)));
    board.mGrid[0][5] = std::move(kept);
}

} // namespace
} // namespace Lumo::test
