// SPDX-License-Identifier: MIT
// The board's data model: construction, level parameters, level set-up and the widget plumbing.
#include <algorithm>

#include "base/Rand.h"
#include "game/Board.h"
#include "game/DailyGame.h"
#include "game/HighScoreWidget.h"
#include "game/WinMintoryApp.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

// Builds and resets the board's data. The constructor fixes the minimum group size, then derives
// level parameters and deals the first level; NextLevel raises the level and repeats both steps.
// SetLevelParams turns the level, offset by skill, into values along straight lines. The file also
// creates, orders and removes the board's own widgets (the click-here button, the high-score
// widget and floating texts) in the widget manager, and holds the hint state and the game-end
// recording that other parts call.
Board::Board(WinMintoryApp* app, int64_t dailyDay)
    : mApp(app), mRandom(static_cast<uint32_t>(Rand()) * 65535u), mDailyDay(dailyDay) {
    mCreateTime = NowMs();
    mLevelStartTime = mCreateTime;
    // Groups need 2 coins in Puzzle and 3 otherwise, for the board's whole life.
    mMinGroup = GameType() == PUZZLE ? 2 : 3;
    if (mApp->mSoundManager != nullptr) {
        mExplodeSound = mApp->mSoundManager->GetSoundInstance(SOUND_EXPLODE);
    }
    SetLevelParams();
    SetupLevel();
}

Board::~Board() {
    RemoveFloatingTexts();
    RemoveClickHereButton();
    RemoveHighScoreWidget();
    if (mExplodeSound != nullptr) {
        mExplodeSound->Release();
    }
}

// The clamps keep game type within 0 to 2 and skill within 1 to 3, so both index kOffsets within
// range.
int Board::GameType() const { return std::clamp(mApp->mGameType, 0, 2); }

int Board::Skill() const { return std::clamp(mApp->mSkillLevel, 1, 3); }

uint32_t Board::NowMs() const { return mApp->NowMs(); }

int Board::ElapsedSeconds() const { return static_cast<int>((NowMs() - mLevelStartTime) / 1000); }

void Board::SetLevelParams() {
    static constexpr int kOffsets[2][3] = {{0, 5, 9}, {0, 4, 7}};
    const bool puzzle = GameType() == PUZZLE;
    // Example: Puzzle at skill 3, level 1 gives an effective level of 1 + 7 = 8.
    const double level = mLevel + kOffsets[puzzle ? 1 : 0][Skill() - 1];
    auto line = [level](const LevelLine& l) { return l.mSlope * level + l.mBase; };

    // Outside Puzzle at skill 1, level 1 has effective level 1, so it deals 4 - 1 = 3 colours.
    mNumColors = (puzzle ? 5 : 4) - (level < 2 ? 1 : 0);
    mBagsNeeded = std::clamp(static_cast<int>(line(mBagsLine)), 1, 8);
    mRiseSpeed = line(mRiseSpeedLine);
    mRiseAccel = line(mRiseAccelLine);
    mMeterLeak = line(mMeterLeakLine);
    mPointsPerBag = line(mPointsPerBagLine);
    mScoreMultiplier = line(mMultiplierLine) * (puzzle ? 3 : 1);
    mRisePerClick = line(mRisePerClickLine);
}

std::unique_ptr<Piece> Board::NewCoin(int col, int row, int color, double x, double y) {
    auto piece = std::make_unique<Piece>();
    piece->mCol = col;
    piece->mRow = row;
    piece->mColor = color;
    piece->mX = x;
    piece->mY = y;
    return piece;
}

void Board::SetupLevel() {
    mMeterCoins = 0;
    mMeterDrained = 0;
    mMeterTarget = 0;
    mMeterPending = 0;
    mMeterCooldown = 0;
    mMeterDrainPending = 0;

    HideHint();
    // Both random generators take the day's seed, so a daily level is dealt the same on every run.
    if (IsDaily()) {
        // Every copy deals the day's level alike, whatever the visuals drew before.
        const uint32_t seed = DailyGame::LevelSeed(mDailyDay, GameType(), mLevel);
        SeedRand(seed);
        mRandom.SetSeed(seed);
    }
    for (auto& row : mGrid) {
        for (auto& cell : row) {
            cell.reset();
        }
    }

    if (GameType() == PUZZLE) {
        GeneratePuzzle();
    } else {
        for (int col = 0; col < mColumns; ++col) {
            double y = -58;
            for (int row = 14; row >= 9; --row) {
                const int color = static_cast<int>(mRandom.Next(mNumColors));
                // Each coin starts a random gap above the one below it, beginning above the board,
                // so every column falls in staggered.
                const int gap = static_cast<int>((mRandom.Next(10) / 3.0 + 1.2) * kCell);
                y -= gap;
                mGrid[row][col] = NewCoin(col, row, color, ColumnToX(col), y);
            }
        }
    }

    for (int col = 0; col < mColumns; ++col) {
        mTowerAverage[col] = 0;
        mNextRow[col] = NewCoin(col, 15, static_cast<int>(mRandom.Next(mNumColors)), ColumnToX(col), RowToY(15) + 6);
    }

    mRiseDelay = 160;
    // Groups are measured before Strategy counts the moves left.
    AnalyseGroups();
    mRise = 0;
    mRiseTarget = 0;
    mPreviewOffset = 29;
    mPrevGroupSize = 0;
    mPrevPrevGroupSize = 0;
    mLastColor = 0;
    mColorRun = 0;
    if (GameType() == STRATEGY) {
        CountMovesLeft(); // the countdown itself answers collected groups only
    }
}

void Board::NextLevel() {
    mLevel += 1;
    mState = STATE_PLAYING;
    RemoveClickHereButton();
    // Only slot 0 of these per-game arrays is cleared; slot 1 keeps totals for the whole game.
    mCoinsCleared[0] = 0;
    mBiggestBonus[0] = 0;
    mBiggestCombo[0] = 0;
    mBagsGrabbed = 0;
    mBagsDelivered = 0;
    mGoCountdown = 80;
    SetLevelParams();
    SetupLevel();
}

// Returns the highest row holding a coin, ignoring special pieces, or 15 when there is none.
int Board::TopRow() const {
    for (int row = 0; row < mRows; ++row) {
        for (int col = 0; col < mColumns; ++col) {
            const Piece* p = mGrid[row][col].get();
            if (p != nullptr && !p->mSpecial) {
                return row;
            }
        }
    }
    return 15;
}

int Board::TopRowOfColumn(int col) const {
    for (int row = 0; row < mRows; ++row) {
        const Piece* p = mGrid[row][col].get();
        if (p != nullptr && !p->mSpecial) {
            return row;
        }
    }
    return 15;
}

double Board::AverageRow() const {
    int count = 0;
    double sum = 0;
    for (int row = 0; row < mRows; ++row) {
        for (int col = 0; col < mColumns; ++col) {
            const Piece* p = mGrid[row][col].get();
            if (p != nullptr && !p->mSpecial) {
                sum += row;
                ++count;
            }
        }
    }
    return count == 0 ? 15.0 : sum / count;
}

int Board::FreshMark() {
    // Marks grow from 1000, above any group size a grid of 210 cells can leave behind as a mark.
    if (mNextMark < 1000 || mNextMark >= 1000000000) {
        mNextMark = 1000;
    }
    return ++mNextMark;
}

void Board::RemovedFromManager(WidgetManager* manager) {
    // The button and the texts leave the manager through mWidgetManager, which the base call clears.
    RemoveClickHereButton();
    RemoveFloatingTexts();
    RemoveHighScoreWidget();
    Widget::RemovedFromManager(manager);
}

void Board::OrderInManagerChanged() {
    if (mWidgetManager == nullptr) {
        return;
    }
    if (mHighScoreWidget != nullptr) {
        mWidgetManager->PutInfront(mHighScoreWidget, this);
    }
    if (mClickHereButton != nullptr) {
        mWidgetManager->PutInfront(mClickHereButton,
                                   mHighScoreWidget != nullptr ? static_cast<Widget*>(mHighScoreWidget) : this);
    }
}

void Board::KeyChar(char c) { (void)c; }

void Board::ButtonPress(int id) {
    (void)id;
    mApp->PlaySample(SOUND_BUTTONCLICK);
}

void Board::ButtonDepress(int id) {
    (void)id;
    // At the game-over summary, the first press checks for a top score; if the record dialog
    // opens, play waits for it. Otherwise the press starts a new game. Outside the summary, the
    // press starts the next level.
    if (mState == STATE_GAME_OVER_SUMMARY) {
        // The button can be pressed before the table has compared the final score; a top score is
        // offered its name first, and the next press plays again.
        if (!IsTopScoreOffered()) {
            OfferTopScore();
            if (mApp->GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE) != nullptr)
                return;
        }
        mApp->StartGame();
        return;
    }
    mApp->PlayGameMusic(GameType());
    mBannerShown = false;
    mLevelStartTime = NowMs();
    NextLevel();
}

void Board::CreateClickHereButton() {
    RemoveClickHereButton();
    // The game's time is fixed when the button appears, adding this level's seconds to those of
    // earlier levels.
    mGameSeconds = mSecondsBefore + ElapsedSeconds();
    const bool playAgain = mState == STATE_GAME_OVER_SUMMARY;
    mClickHereButton =
        mApp->MakeClickHereButton(this, playAgain ? "CLICK HERE TO PLAY AGAIN" : "CLICK HERE TO PLAY NEXT LEVEL!");
    if (mClickHereButton == nullptr) {
        return;
    }
    if (playAgain) {
        mClickHereButton->Resize(mX + 197, mY + 444, 0, 0);
    } else {
        mClickHereButton->Resize(mX + 197, mY + 444, 366, 27);
    }
    if (mWidgetManager != nullptr) {
        mWidgetManager->AddWidget(mClickHereButton);
        OrderInManagerChanged();
    }
}

void Board::OfferTopScore() {
    if (!IsGameOver())
        return;
    RecordGameEnd();
    CreateHighScoreWidget();
    mHighScoreWidget->CheckHighScore();
}

void Board::RecordGameEnd() {
    if (!IsGameOver())
        return;
    // dayResult is read before RecordDailyResult sets mDailyRecorded, so this order matters. A
    // replay is kept once per game, and never for a continued game.
    const bool dayResult = IsDaily() && mDailyCounts && !mDailyRecorded;
    RecordDailyResult();
    if (mReplayKept || mContinued)
        return;
    mReplayKept = true;
    mApp->KeepReplayOfGame(GameType(), mScore, dayResult);
}

void Board::RecordDailyResult() {
    if (!IsDaily() || mDailyRecorded || !IsGameOver())
        return;
    mDailyRecorded = true;
    if (mDailyCounts)
        mApp->RecordDailyResult(GameType(), mDailyDay, mScore);
}

bool Board::IsTopScoreOffered() const { return mHighScoreWidget != nullptr && mHighScoreWidget->mScoreChecked; }

// True for the click-here button, the high-score widget and its two buttons, and any floating
// text.
bool Board::IsOwnWidget(const Widget* widget) const {
    if (widget == nullptr)
        return false;
    if (widget == mClickHereButton)
        return true;
    if (mHighScoreWidget != nullptr && (widget == mHighScoreWidget || widget == mHighScoreWidget->mSubmitButton ||
                                        widget == mHighScoreWidget->mNewGameButton))
        return true;
    return std::any_of(mTextWidgets.begin(), mTextWidgets.end(),
                       [widget](const FloatingText& text) { return text.mWidget == widget; });
}

void Board::CreateHighScoreWidget() {
    // A way out taken while the pieces scattered made them early to compare the score.
    if (mHighScoreWidget != nullptr)
        return;
    mHighScoreWidget = new HighScoreWidget(mApp);
    mHighScoreWidget->Resize(mX + 182, mY + 664, 396, 236);
    if (mWidgetManager != nullptr) {
        mWidgetManager->AddWidget(mHighScoreWidget);
        OrderInManagerChanged();
    }
}

// Each remover detaches the widget from the manager if it is there, deletes it through the
// application and clears the pointer, so a second call does nothing.
void Board::RemoveClickHereButton() {
    if (mClickHereButton == nullptr) {
        return;
    }
    if (mWidgetManager != nullptr && mWidgetManager->HasWidget(mClickHereButton)) {
        mWidgetManager->RemoveWidget(mClickHereButton);
    }
    mApp->SafeDeleteWidget(mClickHereButton);
    mClickHereButton = nullptr;
}

void Board::RemoveHighScoreWidget() {
    if (mHighScoreWidget == nullptr) {
        return;
    }
    if (mWidgetManager != nullptr && mWidgetManager->HasWidget(mHighScoreWidget)) {
        mWidgetManager->RemoveWidget(mHighScoreWidget);
    }
    mApp->SafeDeleteWidget(mHighScoreWidget);
    mHighScoreWidget = nullptr;
}

void Board::RemoveFloatingTexts() {
    for (FloatingText& text : mTextWidgets) {
        if (text.mWidget == nullptr) {
            continue;
        }
        if (mWidgetManager != nullptr && mWidgetManager->HasWidget(text.mWidget)) {
            mWidgetManager->RemoveWidget(text.mWidget);
        }
        mApp->SafeDeleteWidget(text.mWidget);
    }
    mTextWidgets.clear();
    mLastBonusText = nullptr;
}

void Board::ShowHint(int id, Piece* piece, int ticks) {
    // A piece hint needs help enabled for this game and a piece; a positioned hint shows only at
    // skill 1. Both clear mHintAtMeter, which callers set afterwards.
    if (!mApp->mHelpShownForGame || piece == nullptr) {
        return;
    }
    mHintShown = true;
    mHintId = id;
    mHintPiece = piece;
    mHintX = static_cast<int>(piece->mX);
    mHintY = static_cast<int>(piece->mY);
    mHintTicks = ticks;
    mHintAtMeter = false;
}

void Board::ShowHintAt(int id, int x, int y, int ticks) {
    if (Skill() != 1) {
        return;
    }
    mHintShown = true;
    mHintId = id;
    mHintPiece = nullptr;
    mHintX = x;
    mHintY = y;
    mHintTicks = ticks;
    mHintAtMeter = false;
}

void Board::HideHint() {
    mHintShown = false;
    mHintPiece = nullptr;
    mHintAtMeter = false;
}

} // namespace Lumo
