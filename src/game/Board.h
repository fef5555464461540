// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/ButtonListener.h"
#include "base/Color.h"
#include "base/MersenneTwister.h"
#include "game/Piece.h"
#include "widgets/Widget.h"

namespace Lumo {

class Graphics;
class HighScoreWidget;
class Image;
class MemoryImage;
class Profile;
class SoundInstance;
class WinMintoryApp;

/// Rank title and next threshold of a score.
struct RankInfo {
    int mIndex = 0;          ///< 0..26
    const char* mTitle = ""; ///< the rank's title
    int mNextThreshold = -1; ///< score of the next rank, -1 at the top rank
};

/// The widget that owns one running game: the grid of coins, moneybags and dollar bombs, the money
/// meter, the score, the level and the animations around them. Time counts in update ticks (100/s).
/// Everything outside the board (sound, music, host, floating texts, buttons) goes through the
/// application. Main thread only.
class Board : public Widget, public ButtonListener {
public:
    static constexpr int kColumns = 14;
    static constexpr int kRows = 15;
    static constexpr int kCell = 29;                             ///< cell size in pixels
    static constexpr int kCoinFrames = 20;                       ///< frames of the coin spin strips
    static constexpr int kMaxListCount = 4096;                   ///< bound on a saved list's length
    static constexpr const char* kSaveFileName = "savegame.dat"; ///< in the user's data folder
    static constexpr int kBoardWidth = 640;                      ///< the board covers the window
    static constexpr int kBoardHeight = 480;                     ///< pieces below this have left the board
    static constexpr double kGravity = 0.14; ///< pixels per tick gained by a falling piece each tick

    enum GameType { ACTION = 0, STRATEGY = 1, PUZZLE = 2 };
    enum State {
        STATE_PLAYING = 0,
        STATE_LEVEL_SUMMARY = 1,
        STATE_LEVEL_COMPLETE = 2,
        STATE_CLEARING = 3,
        STATE_TALLY = 4,
        STATE_GAME_OVER = 5,
        STATE_GAME_OVER_SUMMARY = 6,
        STATE_BOMB = 7,
        STATE_FROZEN = 8
    };

    /// Builds the board for the mode and skill the application holds; with a day (DailyGame), that day's game.
    explicit Board(WinMintoryApp* app, int64_t dailyDay = -1);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Widget (BoardModel.cpp: the manager and keys; BoardGroups.cpp: the mouse; BoardUpdate.cpp; BoardDrawing.cpp)
    void RemovedFromManager(WidgetManager* manager) override;
    void OrderInManagerChanged() override;
    void Update() override;
    void KeyChar(char c) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    void Draw(Graphics* g) override;

    // Keyboard and game controller play (BoardKeyboard.cpp)
    /// Arrows or WASD move the coin cursor, Space or Enter collects the group under it (resumes a
    /// paused game, presses the summary's button); other keys as Widget (Tab moves the focus on).
    void KeyDown(int keyCode) override;
    /// The board is in the keyboard's tab order, between the side buttons.
    bool IsTabStop() override;
    /// The coin cursor is the board's focus mark; no ring around the whole board.
    void DrawFocusRing(Graphics* g) override;
    /// P: pauses a running game, or resumes a paused one.
    void TogglePause();
    /// Moves the coin cursor by whole cells, kept inside the grid; the first move only shows it.
    void MoveKeyCursor(int dCol, int dRow);
    /// Space or Enter: what a click on the cursor's cell would do.
    void PressKeyCursor();
    /// The board-local centre of the cursor's cell, where the coins of that row rest now.
    void GetKeyCursorPoint(int& x, int& y) const;
    void DrawKeyCursor(Graphics* g);

    // Drawing (BoardDrawing.cpp)
    void DrawPiece(Graphics* g, Piece* piece, int yOffset);
    /// A scattered coin's still form: where it lay, fading out.
    void DrawStillScattered(Graphics* g, const Piece& piece);
    /// Paints the summary panel's content into a 396 x 263 picture.
    void DrawSummary(Graphics* g);
    /// The holder slot of bag index (0-based) among mBagsNeeded: its top-left corner.
    static void BagHolderSlotFor(int index, int bagsNeeded, int& x, int& y);
    /// The level message: "Collect %d Money Bag%s to Advance!".
    static std::string LevelMessage(int bagsNeeded);
    /// "%d min %02d sec".
    static std::string GameTimeText(int seconds);
    /// Whether the playfield's coins show (not under a fully faded-in pause overlay).
    bool CoinsVisible() const;

    // ButtonListener
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    // Model (BoardModel.cpp)
    void SetLevelParams();
    void SetupLevel();
    void NextLevel();
    static int ColumnToX(int col) { return 177 + kCell * col; }
    static int RowToY(int row) { return 3 + kCell * row; }

    // Groups (BoardGroups.cpp)
    Piece* PieceAt(int x, int y) const;
    /// Marks and counts the group at (col, row); sum (x, y) accumulates the truncated positions.
    void FloodFill(int col, int row, int mark, bool sameColor, int& count, int* sum = nullptr);
    void AnalyseGroups();
    void UpdateHover();
    void CollectGroup(Piece* piece);
    void Compact();

    // Dynamics (BoardUpdate.cpp, BoardPhysics.cpp, BoardMeter.cpp, BoardRising.cpp, BoardLevelEnd.cpp)
    void Pause(bool on);
    /// Whether quitting keeps this game as the saved game: something was played and it has not ended in its
    /// summary, nor had its final score offered.
    bool IsGameInProgress() const;
    /// Whether the game has ended: its pieces scatter or its summary shows.
    bool IsGameOver() const { return mState == STATE_GAME_OVER || mState == STATE_GAME_OVER_SUMMARY; }
    /// Compares the final score of a game that is over with the tables, once (the name dialog opens for a
    /// top score); the tables are made now when the summary has not made them yet.
    void OfferTopScore();
    /// Whether the final score was compared with the tables.
    bool IsTopScoreOffered() const;
    /// Whether widget is one the board put on the screen beside itself (its tables and their buttons, its
    /// button, its floating texts).
    bool IsOwnWidget(const Widget* widget) const;
    void Freeze();
    void DropBag(int kind);
    void PushUpRow();
    void LevelComplete();
    void Tally();
    void GameOver();
    void ScatterBoard();
    /// Counts the moves left after a collected group; at 3, 2 and 1 the host counts down and they flash.
    void UpdateMovesLeft();

    // Puzzle (BoardPuzzle.cpp)
    void GeneratePuzzle();
    /// Group placements per layout after which the generator starts the layout again (a stuck
    /// column never reaches row 6); after kMaxPuzzleRestarts it keeps what it has.
    static constexpr int kMaxPuzzlePasses = 2000;
    static constexpr int kMaxPuzzleRestarts = 50;
    /// Placement attempts of one group that may find no cell at all before the pass is given up.
    static constexpr int kMaxPuzzleAttempts = 1000;
    /// Whether a coin of colour color may be inserted at (x, y) for the group being built (mark 1).
    bool PuzzleCellAccepted(int x, int y, int color) const;
    /// Restarts of the last GeneratePuzzle (0 for a normal layout).
    int mPuzzleRestarts = 0;
    /// Group placements of the last GeneratePuzzle's final attempt.
    int mPuzzlePasses = 0;
    /// Placements of the last GeneratePuzzle given up after kMaxPuzzleAttempts found no first cell.
    int mPuzzleGiveUps = 0;

    // Scoring (BoardScoring.cpp)
    void AddPoints(int basePoints, int x, int y, bool fromGroup);
    void ShowBonusText(const std::string& text);
    bool CheckTowers();
    static RankInfo RankFor(int score);
    static int GroupBasePoints(int n);

    // Saved game (BoardSaving.cpp), kept as kSaveFileName in the user's data folder.
    /// Writes the game; false, with a one-line reason in whyNot when given, when it could not be
    /// written whole (any older saved game is then kept as it was).
    [[nodiscard]] bool SaveGame(std::string* whyNot = nullptr);
    [[nodiscard]] bool LoadGame();
    /// Where the saved game of profile lives ("" when the profile keeps nothing).
    static std::string SaveFilePath(const Profile& profile);
    /// The saved game as bytes (what SaveGame writes).
    std::vector<uint8_t> SaveToBytes();
    /// Loads a saved game from bytes; false, with the board unchanged, when they are not a valid save.
    [[nodiscard]] bool LoadFromBytes(const std::vector<uint8_t>& bytes);
    static bool SavedGameExists(const Profile& profile);
    static bool DeleteSavedGame(const Profile& profile);

    // Help bubbles (shown by the application's drawing; kept here so the rules can hide them)
    void ShowHint(int id, Piece* piece, int ticks);
    void ShowHintAt(int id, int x, int y, int ticks);
    void HideHint();

    int GameType() const;
    int Skill() const;
    /// Whole seconds of play since the level (or the resume) started.
    int ElapsedSeconds() const;

    // Links
    WinMintoryApp* mApp;
    MersenneTwister mRandom;
    /// The one voice the bomb's explosions play through, so that they never pile up; null without
    /// sound. Made by the constructor, released by the destructor.
    SoundInstance* mExplodeSound = nullptr;

    // Grid
    std::array<std::array<std::unique_ptr<Piece>, kColumns>, kRows> mGrid;
    std::array<std::unique_ptr<Piece>, kColumns> mNextRow;
    int mColumns = kColumns;
    int mRows = kRows;
    bool mHasMove = false;
    int mMinGroup = 3;
    int mNumColors = 4;

    // Level
    int mLevel = 0;
    int mBagsNeeded = 1;
    int mBagsGrabbed = 0;
    int mBagsDelivered = 0;
    double mPointsPerBag = 175;
    double mScoreMultiplier = 1;
    double mRiseSpeed = 0, mRiseAccel = 0, mRisePerClick = 0, mMeterLeak = 0;
    int mMovesLeft = 0;

    /// Constant term and slope of each per-level line.
    struct LevelLine {
        double mBase, mSlope;
    };
    LevelLine mBagsLine{1.9, 0.26}, mRiseSpeedLine{0.0025, 0.0015}, mRiseAccelLine{1e-06, 5e-08},
        mMeterLeakLine{0, 0.000175}, mPointsPerBagLine{175, 25}, mMultiplierLine{0.5, 0.1},
        mRisePerClickLine{0.25001, 0.0165};

    // Rising
    double mRise = 0, mRiseTarget = 0;
    int mPreviewOffset = 29;
    int mRiseDelay = 0;
    int mRisenPixels = 0;
    int mOverflowTicks = 0;
    bool mWarningOn = false;
    int mLastWarningTick = 0;
    std::array<double, kColumns> mTowerAverage{};
    Color mBarTint{128, 128, 128};

    // Money meter
    double mMeterFraction = 0, mMeterTarget = 0;
    int mMeterCoins = 0;
    double mMeterDrained = 0;
    int mMeterPending = 0;
    double mMeterCooldown = 0, mMeterDrainPending = 0;
    int mMeterFlash = 0;
    double mMeterGlow = 0;
    int mBagMadeTicks = 0, mBagMadeFrame = 0;

    // Score and statistics
    int mScore = 0, mShownScore = 0;
    int mPrevGroupSize = 0, mPrevPrevGroupSize = 0;
    int mLastColor = 0, mColorRun = 0;
    double mSpeedMeter = 0;
    int mLastBagTick = 0;
    bool mHadBag = false; ///< a bag was collected on this board (the speed bagger needs a previous one)
    int mLastBounceTick = 0;
    std::array<int, 2> mCoinsCleared{}, mBiggestBonus{}, mBiggestCombo{};
    int mGameSeconds = 0, mSecondsBefore = 0;
    uint32_t mLevelStartTime = 0, mCreateTime = 0;
    bool mPlayed = false;
    /// The game came from the saved game (LoadGame): it is a game in progress until it ends, and its file
    /// stays until the game is saved again or ends.
    bool mContinued = false;
    /// The day whose daily game this is (DailyGame), -1 for an ordinary game.
    int64_t mDailyDay = -1;
    /// A daily game that is the day's attempt (its end is the day's result); false for practice.
    bool mDailyCounts = false;
    /// The end of this daily game was handed to the daily table (once).
    bool mDailyRecorded = false;
    bool IsDaily() const { return mDailyDay >= 0; }
    /// Hands the final score of a daily game that is over to the application's daily table, once.
    void RecordDailyResult();
    /// The replay of this game was asked for (once, when it ended).
    bool mReplayKept = false;
    /// The game is over: its daily result (RecordDailyResult), and its replay, which a game continued from
    /// a saved one has not got whole.
    void RecordGameEnd();

    // State machine and animation counters
    int mState = STATE_PLAYING;
    int mPauseCount = 0;
    double mPauseFade = 0;
    int mPauseScroll = 0;
    bool mPauseText = false;
    int mGoCountdown = 140;
    bool mLevelMsgOn = false;
    int mLevelMsgTicks = 0;
    int mTallyDelay = 0;
    bool mPiecesFalling = false;
    int mShowerPending = 0;
    int mScatterDelay = 0;
    int mScatterTick = 0; ///< the update count when the coins scattered (the still form fades from there)
    bool mCountdownOn = false;
    double mCountdownValue = 0;
    int mSummaryDelay = 0;
    double mSummaryFade = 0;
    int mSlideDelay = 0;
    int mSlideOffset = 0;
    int mNoMovesDrop = 0;
    int mBombColor = 0, mBombIdle = 0;
    bool mMovesFlashOn = false;
    int mMovesFlashNumber = 0;
    double mMovesFlash = 0;
    int mHolderFlashes = 0;
    double mHolderFlash = 0;
    double mBagGlowPhase = 0;
    int mButtonColorTick = 0;

    // Level banner
    bool mBannerShown = false;
    double mBannerY = 0, mBannerAngle = 0, mBannerWave = 0, mBannerWidth = 189;
    bool mBannerSwinging = false;
    double mBannerLeftY = 0, mBannerLeftVel = 0, mBannerRightY = 0, mBannerRightVel = 0;

    // Help bubble
    bool mHintShown = false;
    int mHintId = 0, mHintX = 0, mHintY = 0, mHintTicks = 0;
    Piece* mHintPiece = nullptr;
    bool mHintAtMeter = false;

    // Animation records
    static constexpr int kSparkleFrames = 14; ///< a sparkle's life in frames of its strip
    struct Sparkle {
        int mPeriod = 1;
        double mX = 0, mY = 0, mVelX = 0, mVelY = 0, mGravity = 0;
        double mStartX = 0, mStartY = 0; ///< where it began: with reduce motion it is drawn there, fading
        int mFrame = 0;
        bool mAdditive = true;
    };
    struct Banknote {
        double mX = 0, mY = 0, mVelY = 0;
        int mFrame = 0, mColor = 0;
    };
    struct MeterCoin {
        double mY = 0, mDistance = 0;
        int mFrame = 0;
    };
    /// A floating text the board keeps alive; the widget is made by the application (may be null).
    struct FloatingText {
        Widget* mWidget = nullptr;
        int mX = 0, mY = 0, mCount = 0, mHue = 0;
    };

    std::list<std::unique_ptr<Piece>> mMoving;
    std::list<Sparkle> mParticles;
    std::list<Banknote> mShower;
    std::list<MeterCoin> mMeterFlyers;
    std::list<FloatingText> mTextWidgets;
    const FloatingText* mLastBonusText = nullptr;

    Widget* mClickHereButton = nullptr;
    HighScoreWidget* mHighScoreWidget = nullptr; ///< the score tables below the game-over panel

    int mLastMouseX = -1, mLastMouseY = -1;

    // Keyboard cursor: while on, it stands in for the mouse (hover and collecting follow it).
    bool mKeyCursorOn = false;
    int mKeyCursorCol = kColumns / 2;
    int mKeyCursorRow = kRows - 1;

    /// Pictures the drawing keeps between frames (no game state).
    struct DrawCache {
        DrawCache();
        ~DrawCache();
        DrawCache(const DrawCache&) = delete;
        DrawCache& operator=(const DrawCache&) = delete;
        std::unique_ptr<MemoryImage> mSummary, mSummaryFaded, mWavyBanner;
        double mFadeShown = -1;
        int mStateShown = -1;
        int mScoreShown = -1;
    };
    DrawCache mDrawCache;

private:
    // Model
    std::unique_ptr<Piece> NewCoin(int col, int row, int color, double x, double y);
    int TopRow() const;
    int TopRowOfColumn(int col) const;
    double AverageRow() const;
    int FreshMark();
    uint32_t NowMs() const;

    // Groups: the steps of CollectGroup
    void MoveHintPastFirstGroup();
    /// Coins of the group (mark) that lie right under a special piece.
    int CountUnderSpecial(int mark) const;
    int ColorRunBonus(int color, bool& spoken);
    int SpeedBonus(bool& spoken);
    void CountCollected(int n);
    void PlayCollectSounds(int n);
    void RemoveGroupAndSettle(int mark, int underSpecial, int n);
    int ColumnClearingBonus(int cleared, bool& spoken);
    void RemoveMarkedGroup(int mark, int underBag, int n, int& minRow, int& maxRow);
    int ColumnsWithCoins() const;
    void ShiftColumns(int from, int to, int delta);
    int SideMass(int col);

    // Dynamics
    /// Only counts the moves left (a new level, a loaded game): no countdown.
    void CountMovesLeft();
    void UpdatePause();
    void UpdateTimedEvents();
    void UpdateBomb();
    void UpdateGoCountdown();
    enum MoveResult { MOVE_KEEP, MOVE_DELETE, MOVE_TO_GRID };
    void UpdateMoving();
    MoveResult UpdateMovingPiece(Piece& p);
    MoveResult UpdateFlyingPiece(Piece& p);
    MoveResult UpdateFallingSpecial(Piece& p);
    void UpdateMeter();
    void UpdateGridPhysics();
    /// A grid piece that reached its resting line (rest) this tick, from before.
    void LandPiece(Piece& p, Piece* below, bool belowFalling, double before, double rest);
    void CollectDroppedSpecial(int col, int row);
    void UpdateHorizontalSettling();
    void UpdateStates();
    void UpdateRising();
    void UpdateWarnings(int top);
    void SetWarningFlags(bool on);
    void UpdateOverflow();
    void UpdateAlways();
    void UpdateBanner();
    void UpdateTint();
    void UpdateTexts();
    void UpdateParticles();
    void UpdateShower();
    void UpdateHint();
    void ClearRow();
    void EnterLevelSummary();
    void EnterGameOverSummary();
    void CreateClickHereButton();
    /// The score tables that slide in below the game-over panel (kept when they are there already).
    void CreateHighScoreWidget();
    void RemoveHighScoreWidget();
    void RemoveClickHereButton();
    void RemoveFloatingTexts();
    void AddSparkle(int period, double x, double y, double vx, double vy, double gravity);
    void AddBanknote(double x, double y, double vy, int frame, int color);
    void StartFlight(Piece& p, int targetX, int targetY, double maxSpeed, double pixelsPerTick);
    void BagHolderSlot(int index, int& x, int& y) const;

    // Puzzle
    bool PuzzleLayoutDone() const;
    void PlacePuzzleGroup();
    void InsertPuzzleCoin(int x, int y, int color);
    void RemovePuzzleCoin(int x, int y);
    void PlacePuzzleBags();
    void DropInColumns();

    // Saved game
    template <class Archive>
    void Transfer(Archive& ar);
    template <class Archive>
    void TransferPiece(Archive& ar, Piece& p);
    void FinishLoad();

    // Drawing
    void DrawSideBars(Graphics* g);
    void DrawMessages(Graphics* g);
    void DrawHint(Graphics* g);
    void DrawSummaryPanel(Graphics* g);
    void UpdateWavyBanner(Image* banner);

    // Scoring
    int ComboBonus(int n, bool& spoken);
    void AwardBonus(const std::string& text, int phrase, int sample, bool& spoken);

    int mNextMark = 0;
    int mScrollCount = 0;
};

} // namespace Lumo
