// SPDX-License-Identifier: MIT
// The saved game: a fixed little-endian layout of the board's state. A save file is untrusted:
// loading checks every field first and changes the board only when the whole file is good.
#include <array>
#include <cmath>
#include <cstring>

#include "game/Board.h"
#include "game/DailyGame.h"
#include "game/WinMintoryApp.h"
#include "platform/Files.h"
#include "platform/Profile.h"

namespace Lumo {

namespace {

// Turns the board into one byte layout and back through a single routine, Transfer, which runs
// against either SaveWriter or SaveReader, so every field is written and read in the same order by
// the same code. SaveGame writes the bytes from SaveToBytes to the profile's save file. LoadGame
// reads at most kMaxSaveBytes and hands them to LoadFromBytes. That function first runs Transfer
// with a reader that only checks, then again with one that stores, then rebuilds derived state in
// FinishLoad. The reader's range limits and the cross-field checks inside Transfer decide whether
// a file is accepted, and kVersion is the only version accepted.
constexpr int32_t kVersion = 0;
constexpr size_t kMaxSaveBytes = size_t(1) << 20;
constexpr double kMaxPosition = 1e5;
constexpr double kMaxSpeed = 1e4;
constexpr int32_t kMaxCounter = 1000000;

/// Appends fields in the saved layout.
class SaveWriter {
public:
    // Lets Transfer pick its writing or reading branch with if constexpr; SaveReader sets this to
    // false.
    static constexpr bool kWriting = true;

    explicit SaveWriter(std::vector<uint8_t>& out) : mOut(out) {}

    // Writes the field as 4 bytes and ignores the range, which only the reader checks. Returning
    // the field lets Transfer use the same value in both modes, as it does with mode, state and
    // score.
    int32_t Int(int& field, int32_t, int32_t) {
        Put(static_cast<int32_t>(field));
        return field;
    }
    double Real(double& field, double, double) {
        Put(field);
        return field;
    }
    bool Flag(bool& field) {
        mOut.push_back(field ? 1 : 0);
        return field;
    }
    // Writes the length the caller passes; the limit matters only when reading.
    int32_t Count(int32_t count, int32_t) {
        Put(count);
        return count;
    }
    // Stores the generator as a 32-bit length followed by its raw state bytes;
    // SaveReader::Generator accepts only that exact length.
    void Generator(MersenneTwister& random) {
        std::array<uint8_t, MersenneTwister::kStateBytes> state;
        random.SaveState(state);
        Put(static_cast<int32_t>(state.size()));
        mOut.insert(mOut.end(), state.begin(), state.end());
    }
    bool Ok() const { return true; }

private:
    template <class T>
    void Put(T value) {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T)); // the layout is little-endian, like every target we build for
        mOut.insert(mOut.end(), bytes, bytes + sizeof(T));
    }

    std::vector<uint8_t>& mOut;
};

/// Reads fields in the saved layout and checks each against its range. With apply false nothing is
/// stored (a dry run); the first failure sticks and every later read gives 0.
class SaveReader {
public:
    static constexpr bool kWriting = false;

    // apply false gives the dry run of LoadFromBytes; apply true gives the pass that changes the
    // board.
    SaveReader(const std::vector<uint8_t>& in, bool apply) : mIn(in), mApply(apply) {}

    int32_t Int(int& field, int32_t lo, int32_t hi) {
        int32_t value = 0;
        // Take fails on a short buffer or after an earlier failure, so a truncated file also ends
        // up here, and the returned 0 is what Transfer sees for this field.
        if (!Take(value) || value < lo || value > hi) {
            return Fail();
        }
        if (mApply) {
            field = value;
        }
        return value;
    }
    double Real(double& field, double lo, double hi) {
        double value = 0;
        // Written as a negated range test so that a NaN, for which every comparison is false, is
        // rejected too.
        if (!Take(value) || !(value >= lo && value <= hi)) {
            return Fail();
        }
        if (mApply) {
            field = value;
        }
        return value;
    }
    bool Flag(bool& field) {
        uint8_t value = 0;
        // Only the bytes 0 and 1 are accepted; any other byte fails the file.
        if (!Take(value) || value > 1) {
            return Fail() != 0;
        }
        if (mApply) {
            field = value != 0;
        }
        return value != 0;
    }
    // Returns the stored length without touching any container; Transfer reads the entries into a
    // local list and swaps it in itself.
    int32_t Count(int32_t, int32_t max) {
        int32_t value = 0;
        if (!Take(value) || value < 0 || value > max) {
            return Fail();
        }
        return value;
    }
    void Generator(MersenneTwister& random) {
        int32_t length = 0;
        // The length must equal kStateBytes exactly and that many bytes must remain; mPos never
        // exceeds the size, so the subtraction cannot wrap.
        if (!Take(length) || length != MersenneTwister::kStateBytes || mIn.size() - mPos < size_t(length)) {
            Fail();
            return;
        }
        if (mApply) {
            random.LoadState(std::span<const uint8_t, MersenneTwister::kStateBytes>(mIn.data() + mPos,
                                                                                    MersenneTwister::kStateBytes));
        }
        mPos += size_t(length);
    }
    /// A failed context check of the caller.
    void Reject() { Fail(); }
    /// Runs read with every field stored, also in a dry run: for objects local to the reader.
    template <class Read>
    void IntoLocal(Read read) {
        // mApply is restored afterwards, so only the reads inside read are forced to store.
        // Transfer uses this to fill a fresh Piece or the local daily values, which its checks
        // then inspect even in the dry run.
        const bool apply = mApply;
        mApply = true;
        read();
        mApply = apply;
    }
    bool Ok() const { return mOk; }
    bool AtEnd() const { return mPos == mIn.size(); }
    bool Applying() const { return mApply; }

private:
    template <class T>
    bool Take(T& value) {
        // Once mOk is false every later read fails too, so Transfer can run to its end after a
        // failure without reading past the data.
        if (!mOk || mIn.size() - mPos < sizeof(T)) {
            mOk = false;
            return false;
        }
        std::memcpy(&value, mIn.data() + mPos, sizeof(T));
        mPos += sizeof(T);
        return true;
    }
    int32_t Fail() {
        mOk = false;
        return 0;
    }

    const std::vector<uint8_t>& mIn;
    size_t mPos = 0;
    bool mApply;
    bool mOk = true;
};

/// Highest frame a piece of this kind may show.
int MaxFrame(const Piece& p) {
    // TransferPiece only bounds mFrame to 0–31; this gives the tighter per-kind limit: bag 0–3,
    // bomb 0–31, other specials 0–14, and ordinary coins up to kCoinFrames − 1.
    if (!p.mSpecial) {
        return Board::kCoinFrames - 1;
    }
    switch (p.mKind) {
        case Piece::KIND_BAG:
            return 3;
        case Piece::KIND_BOMB:
            return 31;
        default:
            return 14;
    }
}

} // namespace

template <class Archive>
void Board::TransferPiece(Archive& ar, Piece& p) {
    // Moves every field of one piece in a fixed order; changing the order or adding a field
    // changes the file layout for writer and reader alike.
    ar.Real(p.mX, -kMaxPosition, kMaxPosition);
    ar.Real(p.mY, -kMaxPosition, kMaxPosition);
    ar.Real(p.mVelX, -kMaxSpeed, kMaxSpeed);
    ar.Real(p.mVelY, -kMaxSpeed, kMaxSpeed);
    ar.Int(p.mJitterX, -100, 100);
    ar.Int(p.mJitterY, -100, 100);
    ar.Int(p.mCol, 0, kColumns - 1);
    ar.Int(p.mRow, -1, 17);
    ar.Int(p.mColor, 0, 4);
    ar.Flag(p.mSpecial);
    ar.Flag(p.mDropped);
    ar.Int(p.mKind, 0, 3);
    ar.Int(p.mStrip, 0, 2);
    ar.Int(p.mFrame, 0, 31);
    ar.Flag(p.mFlying);
    ar.Real(p.mFlyProgress, 0, 2);
    ar.Real(p.mFlySpeed, 0, 1);
    ar.Int(p.mFlyStartX, -kMaxCounter, kMaxCounter);
    ar.Int(p.mFlyStartY, -kMaxCounter, kMaxCounter);
    ar.Int(p.mFlyTargetX, -kMaxCounter, kMaxCounter);
    ar.Int(p.mFlyTargetY, -kMaxCounter, kMaxCounter);
    ar.Flag(p.mDying);
    // These two ranges cover every int32 value, so any value is accepted.
    ar.Int(p.mLifetime, INT32_MIN, INT32_MAX);
    ar.Int(p.mReserved, INT32_MIN, INT32_MAX);
}

template <class Archive>
void Board::Transfer(Archive& ar) {
    // The version is the first field and must equal kVersion; any other value fails the load.
    int version = kVersion;
    ar.Int(version, kVersion, kVersion);
    // mode and state are kept as the values actually read, because the grid-piece check, the pause
    // check and the final puzzle check below depend on them.
    const int32_t mode = ar.Int(mApp->mGameType, 0, 2);
    ar.Int(mApp->mSkillLevel, 1, 3);
    const int32_t state = ar.Int(mState, STATE_PLAYING, STATE_BOMB);
    ar.Generator(mRandom);

    // Reads (or writes) one piece; a read piece is checked against where it is found.
    enum class Place { GRID, PREVIEW, MOVING };
    // When writing, slot must hold a piece. When reading, the piece is built in a local object
    // that is filled even in the dry run, then checked. It is moved into slot only on the applying
    // pass, and only while the reader is still good.
    auto piece = [&](std::unique_ptr<Piece>& slot, Place place, int col, int row) {
        if constexpr (Archive::kWriting) {
            TransferPiece(ar, *slot);
        } else {
            auto p = std::make_unique<Piece>();
            ar.IntoLocal([&] { TransferPiece(ar, *p); });
            // Every piece needs a frame within its kind's range and must not be a dying bag. Grid
            // pieces must sit at their own column and row (or row 17 during the tally), be at
            // rest, and be a coin, bag or bomb. Preview pieces must be plain coins on row 15, and
            // moving pieces get only the common check.
            bool good = p->mFrame <= MaxFrame(*p) && !(p->mSpecial && p->mKind == Piece::KIND_BAG && p->mDying);
            if (place == Place::GRID) {
                good = good && p->mCol == col && (p->mRow == row || (state == STATE_TALLY && p->mRow == 17)) &&
                       !p->mFlying && !p->mDying &&
                       (!p->mSpecial || p->mKind == Piece::KIND_BAG || p->mKind == Piece::KIND_BOMB);
            } else if (place == Place::PREVIEW) {
                good = good && p->mCol == col && p->mRow == 15 && !p->mSpecial && !p->mFlying && !p->mDying;
            }
            if (!good) {
                ar.Reject();
            }
            if (ar.Ok() && ar.Applying()) {
                slot = std::move(p);
            }
        }
    };

    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            // Each cell is a presence flag followed by the piece when the flag is set, so an empty
            // cell costs one byte.
            bool present = mGrid[row][col] != nullptr;
            if (ar.Flag(present)) {
                piece(mGrid[row][col], Place::GRID, col, row);
            } else if constexpr (!Archive::kWriting) {
                // A cell the file marks empty is cleared, so no piece from the current board
                // survives the load.
                if (ar.Ok() && ar.Applying()) {
                    mGrid[row][col].reset();
                }
            }
        }
    }
    for (int col = 0; col < kColumns; ++col) {
        // Every preview slot is transferred without a presence flag, so mNextRow must hold a piece
        // in each column when saving.
        piece(mNextRow[col], Place::PREVIEW, col, 15);
    }

    // minGroup is kept for the final check that ties a group size of 2 to puzzle mode.
    const int32_t minGroup = ar.Int(mMinGroup, 2, 3);
    ar.Int(mRisenPixels, 0, kCell * kRows);
    ar.Flag(mHasMove);
    ar.Int(mColumns, kColumns, kColumns);
    ar.Int(mRows, kRows, kRows);
    ar.Int(mPreviewOffset, 0, kCell);
    ar.Real(mRise, -10, 10);
    ar.Real(mRiseTarget, -1e4, 1e4);
    ar.Real(mRiseSpeed, -1, 1);
    ar.Real(mRiseAccel, -1, 1);
    ar.Real(mRisePerClick, 0.001, 100);
    ar.Int(mBarTint.mRed, 0, 255);
    ar.Int(mBarTint.mGreen, 0, 255);
    ar.Int(mBarTint.mBlue, 0, 255);
    ar.Int(mBarTint.mAlpha, 0, 255);
    const int32_t score = ar.Int(mScore, 0, 1000000000);
    // Bounded by the score just read, so the shown score can never exceed it; if the score read
    // failed, the bound is 0.
    ar.Int(mShownScore, 0, score);
    ar.Real(mScoreMultiplier, 0.01, 1000);
    ar.Int(mMeterFlash, 0, 16);
    ar.Real(mMeterGlow, 0, 1);
    ar.Real(mMeterFraction, 0, 1e4);
    ar.Real(mMeterTarget, 0, 1e9);
    ar.Int(mMeterCoins, 0, kMaxCounter);
    ar.Real(mMeterDrained, 0, kMaxCounter);
    ar.Int(mMeterPending, 0, kMaxCounter);
    ar.Real(mMeterCooldown, -kMaxCounter, kMaxCounter);
    ar.Real(mMeterDrainPending, 0, kMaxCounter);
    ar.Real(mPointsPerBag, 1, 1e6);
    ar.Real(mMeterLeak, 0, 1);

    // The count comes first, then that many pieces. Reading stops early once the reader fails, and
    // the loaded list replaces mMoving only on the applying pass.
    const int32_t moving = ar.Count(static_cast<int32_t>(mMoving.size()), kMaxListCount);
    if constexpr (Archive::kWriting) {
        for (auto& p : mMoving) {
            piece(p, Place::MOVING, 0, 0);
        }
    } else {
        std::list<std::unique_ptr<Piece>> loaded;
        for (int32_t i = 0; i < moving && ar.Ok(); ++i) {
            piece(loaded.emplace_back(), Place::MOVING, 0, 0);
        }
        if (ar.Ok() && ar.Applying()) {
            mMoving = std::move(loaded);
        }
    }

    const int32_t coins = ar.Count(static_cast<int32_t>(mMeterFlyers.size()), kMaxListCount);
    if constexpr (Archive::kWriting) {
        for (MeterCoin& coin : mMeterFlyers) {
            // The writer ignores ranges, so the 0, 0 bounds here have no effect; the reader bounds
            // these values to ±1000 and ±100.
            ar.Real(coin.mY, 0, 0);
            ar.Real(coin.mDistance, 0, 0);
            ar.Int(coin.mFrame, 0, 0);
        }
    } else {
        std::list<MeterCoin> loaded;
        for (int32_t i = 0; i < coins && ar.Ok(); ++i) {
            MeterCoin& coin = loaded.emplace_back();
            // Reads go through locals because Real and Int store only when applying, while the
            // coin in the local list is filled from their return values in both passes.
            double y = 0, distance = 0;
            int frame = 0;
            coin.mY = ar.Real(y, -1000, 1000);
            coin.mDistance = ar.Real(distance, -1000, 1000);
            coin.mFrame = ar.Int(frame, -100, 100);
        }
        if (ar.Ok() && ar.Applying()) {
            mMeterFlyers = std::move(loaded);
        }
    }

    ar.Int(mShowerPending, 0, 1000);
    const int32_t grabbed = ar.Int(mBagsGrabbed, 0, 1000);
    const int32_t delivered = ar.Int(mBagsDelivered, 0, 8);
    ar.Int(mBagMadeFrame, 0, 6);
    ar.Int(mBagMadeTicks, 0, 160);
    const int32_t needed = ar.Int(mBagsNeeded, 1, 8);
    if constexpr (!Archive::kWriting) {
        // Bags delivered may not exceed bags needed or bags grabbed.
        if (delivered > needed || delivered > grabbed) {
            ar.Reject();
        }
    }

    ar.Flag(mBannerShown);
    ar.Real(mBannerY, -1000, 1000);
    ar.Real(mBannerAngle, -4, 4);
    ar.Real(mBannerWave, -1, 1);
    ar.Real(mBannerWidth, 0, 1000);
    ar.Flag(mBannerSwinging);
    ar.Real(mBannerLeftY, -1000, 1000);
    ar.Real(mBannerLeftVel, -kMaxSpeed, kMaxSpeed);
    ar.Real(mBannerRightY, -1000, 1000);
    ar.Real(mBannerRightVel, -kMaxSpeed, kMaxSpeed);

    ar.Int(mRiseDelay, 0, kMaxCounter);
    ar.Flag(mPiecesFalling);
    ar.Int(mLevel, 0, 10000);
    ar.Int(mTallyDelay, -1000, 1000);
    const int32_t pauseCount = ar.Int(mPauseCount, 0, 100);
    if constexpr (!Archive::kWriting) {
        if (pauseCount > 0 && state != STATE_PLAYING) {
            ar.Reject(); // only a game in play pauses; anything else could never resume
        }
    }
    ar.Real(mPauseFade, 0, 1);
    ar.Int(mPauseScroll, 0, kMaxCounter);
    ar.Flag(mPauseText);
    ar.Int(mGoCountdown, 0, 140);
    ar.Flag(mLevelMsgOn);
    ar.Int(mLevelMsgTicks, 0, 480);

    ar.Int(mOverflowTicks, 0, 300);
    ar.Int(mScatterDelay, 0, 200);
    ar.Flag(mCountdownOn);
    ar.Real(mCountdownValue, 0, 3);
    ar.Int(mSummaryDelay, 0, 100);

    for (int i = 0; i < 2; ++i) {
        ar.Int(mCoinsCleared[i], 0, 1000000000);
    }
    for (int i = 0; i < 2; ++i) {
        ar.Int(mBiggestBonus[i], 0, 1000000000);
    }
    for (int i = 0; i < 2; ++i) {
        ar.Int(mBiggestCombo[i], 0, kRows * kColumns);
    }

    ar.Int(mBombColor, 0, 4);
    ar.Int(mBombIdle, -1, 8);
    ar.Flag(mMovesFlashOn);
    ar.Int(mMovesFlashNumber, 0, 3);
    ar.Real(mMovesFlash, -1, 1);

    // Only whether the summary button exists is recorded. When reading, the flag lands in this
    // local and is only checked; FinishLoad rebuilds the button from mState.
    bool button = mState == STATE_LEVEL_SUMMARY || mState == STATE_GAME_OVER_SUMMARY;
    ar.Flag(button);

    // A daily game ends its file with its day and whether it is that day's attempt; an ordinary game's file
    // ends before them, as it always did. A continued daily game so stays the attempt of the day it began.
    bool daily = IsDaily();
    if constexpr (!Archive::kWriting) {
        // When reading, any bytes left after the button flag mean the daily trailer follows.
        daily = !ar.AtEnd();
    }
    // When an ordinary file is read, mDailyDay becomes -1 and mDailyCounts becomes false through
    // daily && counts.
    int day = daily ? int(mDailyDay) : -1;
    bool counts = mDailyCounts;
    const auto transferDaily = [&] {
        ar.Int(day, 0, int(DailyGame::kLastDay));
        ar.Flag(counts);
    };
    if constexpr (Archive::kWriting) {
        if (daily)
            transferDaily();
    } else {
        // IntoLocal fills day and counts in the dry run too, so they are range-checked there; the
        // board takes them only on the applying pass.
        if (daily)
            ar.IntoLocal(transferDaily);
        if (ar.Ok() && ar.Applying()) {
            mDailyDay = day;
            mDailyCounts = daily && counts;
        }
    }
    if constexpr (!Archive::kWriting) {
        // The file must end exactly here. Puzzle mode must go with a minimum group of 2, and the
        // other modes with 3, since mMinGroup is limited to 2–3.
        if (!ar.AtEnd() || (mode == PUZZLE) != (minGroup == 2)) {
            ar.Reject();
        }
    }
}

std::vector<uint8_t> Board::SaveToBytes() {
    std::vector<uint8_t> bytes;
    SaveWriter writer(bytes);
    Transfer(writer);
    return bytes;
}

std::string Board::SaveFilePath(const Profile& profile) { return profile.DataPath(kSaveFileName); }

bool Board::SaveGame(std::string* whyNot) {
    // When play is running and no pause is active, this pair folds the elapsed seconds into
    // mSecondsBefore and restarts mLevelStartTime, leaving mPauseCount as it was. Outside
    // STATE_PLAYING both calls do nothing.
    Pause(true);
    Pause(false);
    const std::vector<uint8_t> bytes = SaveToBytes();
    // whyNot receives the failure text from WriteFileAtomically.
    return WriteFileAtomically(SaveFilePath(mApp->mProfile), bytes.data(), bytes.size(), whyNot);
}

bool Board::LoadFromBytes(const std::vector<uint8_t>& bytes) {
    // The dry run checks the whole file without touching the board; only when it succeeds is the
    // hint hidden and the same bytes applied.
    SaveReader dryRun(bytes, false);
    Transfer(dryRun);
    if (!dryRun.Ok()) {
        return false;
    }
    HideHint();
    SaveReader reader(bytes, true);
    Transfer(reader);
    // Must follow the applying pass, since it derives colours, the button and the groups from the
    // loaded fields.
    FinishLoad();
    return true;
}

void Board::FinishLoad() {
    // Colours in play follow the loaded level; the file does not carry them.
    const bool puzzle = GameType() == PUZZLE;
    static constexpr int kOffsets[2][3] = {{0, 5, 9}, {0, 4, 7}};
    // Example: a non-puzzle game at skill 1 and level 0 gives 0, so 4 − 1 = 3 colours, while at
    // skill 2 the offset 5 gives 4 colours. A puzzle at skill 1 and level 1 gives 1, so 5 − 1 = 4.
    const int level = mLevel + kOffsets[puzzle ? 1 : 0][Skill() - 1];
    mNumColors = (puzzle ? 5 : 4) - (level < 2 ? 1 : 0);

    // Particles, the shower and floating texts are not in the file, so they are discarded rather
    // than carried over from the previous game.
    mParticles.clear();
    mShower.clear();
    RemoveFloatingTexts();
    if (mState == STATE_LEVEL_SUMMARY || mState == STATE_GAME_OVER_SUMMARY) {
        CreateClickHereButton();
    } else {
        RemoveClickHereButton();
    }
    mPlayed = false;
    // Replaces the loaded rise delay with 200. mPlayed is false, but mContinued, set by LoadGame,
    // keeps IsGameInProgress true.
    mRiseDelay = 200;
    if (GameType() == STRATEGY) {
        CountMovesLeft(); // the countdown itself answers collected groups only
    }
    AnalyseGroups();
    MarkDirty();
}

bool Board::LoadGame() {
    // A missing file or a file that fails the checks returns false and leaves the board as it was.
    const auto bytes = ReadWholeFile(SaveFilePath(mApp->mProfile), kMaxSaveBytes);
    if (!bytes.has_value() || !LoadFromBytes(*bytes))
        return false;
    mContinued = true;
    return true;
}

bool Board::SavedGameExists(const Profile& profile) { return FileExists(SaveFilePath(profile)); }

bool Board::DeleteSavedGame(const Profile& profile) { return DeleteFile(SaveFilePath(profile)); }

} // namespace Lumo
