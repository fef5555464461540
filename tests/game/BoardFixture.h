// SPDX-License-Identifier: MIT
// Small helpers for board tests: an application that records what the board asks of it, boards
// made from a seed, and grids drawn as text.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/WinMintoryApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/WidgetManager.h"

namespace Lumo::test {

/// An application without window or sound that records the samples and phrases it is asked for.
class RecordingApp : public WinMintoryApp {
public:
    RecordingApp() : WinMintoryApp(std::make_unique<HeadlessPlatform>()) {
        mWidgetManager = new WidgetManager(this);
        mWidgetManager->Resize(640, 480);
    }

    using WinMintoryApp::PlaySample;
    void PlaySample(int id) override { mSamples.push_back(kSoundNames[static_cast<size_t>(id)]); }
    void Say(int phrase) override { mPhrases.push_back(phrase); }
    Widget* MakePointsText(FontRole, const std::string& text, int, int, int, int) override {
        mTexts.push_back(text);
        return nullptr;
    }

    int CountSample(const std::string& name) const {
        return static_cast<int>(std::count(mSamples.begin(), mSamples.end(), name));
    }
    void Forget() {
        mSamples.clear();
        mPhrases.clear();
        mTexts.clear();
    }
    bool ShowedText(const std::string& text) const {
        return std::find(mTexts.begin(), mTexts.end(), text) != mTexts.end();
    }

    std::vector<std::string> mSamples;
    std::vector<int> mPhrases;
    std::vector<std::string> mTexts; ///< floating texts: "+%d" amounts and bonus messages
};

/// A board of the given mode and skill whose generator follows from seed.
inline std::unique_ptr<Board> MakeBoard(WinMintoryApp& app, int gameType, int skill, uint32_t seed = 1) {
    SeedRand(seed);
    app.mGameType = gameType;
    app.mSkillLevel = skill;
    return std::make_unique<Board>(&app);
}

/// Empties the grid and the moving pieces.
inline void ClearBoard(Board& board) {
    board.HideHint();
    for (auto& row : board.mGrid) {
        for (auto& cell : row) {
            cell.reset();
        }
    }
    board.mMoving.clear();
}

/// Puts pieces at rest from text rows, the last string being row 14: '.' empty, '0'..'4' a coin of
/// that colour, 'B' a moneybag, 'X' a dollar bomb.
inline void SetGrid(Board& board, const std::vector<std::string>& rows) {
    ClearBoard(board);
    const int first = Board::kRows - static_cast<int>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = first + static_cast<int>(i);
        for (int col = 0; col < Board::kColumns && col < static_cast<int>(rows[i].size()); ++col) {
            const char c = rows[i][static_cast<size_t>(col)];
            if (c == '.') {
                continue;
            }
            auto p = std::make_unique<Piece>();
            p->mCol = col;
            p->mRow = row;
            p->mX = Board::ColumnToX(col);
            p->mY = Board::RowToY(row);
            if (c == 'B' || c == 'X') {
                p->mSpecial = true;
                p->mKind = c == 'B' ? Piece::KIND_BAG : Piece::KIND_BOMB;
                p->mFrame = c == 'B' ? 3 : 0;
            } else {
                p->mColor = c - '0';
            }
            board.mGrid[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(p);
        }
    }
    board.AnalyseGroups();
}

/// The grid as text rows 0..14 in the notation of SetGrid.
inline std::vector<std::string> GridText(const Board& board) {
    std::vector<std::string> rows;
    for (const auto& row : board.mGrid) {
        std::string text;
        for (const auto& p : row) {
            text += !p                            ? '.'
                    : !p->mSpecial                ? static_cast<char>('0' + p->mColor)
                    : p->mKind == Piece::KIND_BAG ? 'B'
                                                  : 'X';
        }
        rows.push_back(text);
    }
    return rows;
}

/// Number of coins (not specials) on the grid.
inline int CoinCount(const Board& board) {
    int n = 0;
    for (const auto& row : board.mGrid) {
        for (const auto& p : row) {
            n += p && !p->mSpecial ? 1 : 0;
        }
    }
    return n;
}

} // namespace Lumo::test
