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
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"

namespace Lumo::test {

/// A sound manager without a device whose voices note each play in a list, by sound name.
class RecordingSoundManager : public SoundManager {
public:
    explicit RecordingSoundManager(std::vector<std::string>* played) : mPlayed(played) {}

    class Voice : public SoundInstance {
    public:
        Voice(std::vector<std::string>* played, int* releasedCount, unsigned int id)
            : mPlayed(played), mReleasedCount(releasedCount), mId(id) {}
        void Release() override {
            mReleased = true;
            ++*mReleasedCount;
        }
        void SetVolume(double) override {}
        void SetPan(int) override {}
        bool Play(bool, bool) override {
            mPlayed->push_back(kSoundNames[mId]);
            return true;
        }
        void Stop() override {}
        bool IsPlaying() override { return false; }
        bool IsReleased() override { return mReleased; }

    private:
        std::vector<std::string>* mPlayed;
        int* mReleasedCount;
        unsigned int mId;
        bool mReleased = false;
    };

    bool Initialized() override { return true; }
    bool LoadSound(unsigned int, const std::string&) override { return true; }
    void SetVolume(double) override {}
    SoundInstance* GetSoundInstance(unsigned int id) override {
        if (id >= NUM_SOUNDS) {
            return nullptr;
        }
        mVoices.push_back(std::make_unique<Voice>(mPlayed, &mReleased, id));
        return mVoices.back().get();
    }
    void ReleaseSounds() override {}
    void ReleaseChannels() override { mVoices.clear(); }
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double) override {}

    int VoicesMade() const { return static_cast<int>(mVoices.size()); }
    int VoicesReleased() const { return mReleased; }

private:
    std::vector<std::string>* mPlayed;
    int mReleased = 0;
    std::vector<std::unique_ptr<Voice>> mVoices;
};

/// An application without window or audio device that records the sounds and phrases it is asked for.
class RecordingApp : public WinMintoryApp {
public:
    /// Keeps files in profile (by default, none).
    explicit RecordingApp(Profile profile = Profile())
        : WinMintoryApp(std::make_unique<HeadlessPlatform>(), std::move(profile)) {
        mWidgetManager = new WidgetManager(this);
        mWidgetManager->Resize(640, 480);
        mSoundManager = new RecordingSoundManager(&mSamples);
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

    std::vector<std::string> mSamples; ///< samples played and plays of the board's own voices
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
