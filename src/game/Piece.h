// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace Lumo {

/// One object on the board: a coin, a moneybag, a dollar bomb, or one of the short-lived
/// animations into which they turn when they leave the grid. The board owns every piece.
class Piece {
public:
    /// Kinds of special pieces (`mKind`, meaningful when `mSpecial` is true).
    enum Kind { KIND_BAG = 0, KIND_BURST = 1, KIND_BOMB = 2, KIND_BLAST = 3 };

    Piece();
    virtual ~Piece();
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    /// Pieces alive in the whole process (constructed minus destroyed).
    static int LiveCount();

    double mX = 0, mY = 0;              ///< top-left corner, board pixels
    double mVelX = 0, mVelY = 0;        ///< pixels per tick
    int32_t mJitterX = 0, mJitterY = 0; ///< shake offset while the stack overflows
    int32_t mCol = 0, mRow = 0;         ///< grid cell (row 15 for a preview piece)
    bool mHighlight = false;            ///< part of the collectable group under the mouse
    int32_t mGroupSize = 1;             ///< size of this coin's colour group
    bool mWarning = false;              ///< column warning flash
    bool mBlinkHidden = false;
    double mSpinPhase = 0; ///< spin of a coin scattered at game over
    /// A coin scattered at game over, and where it lay then: with reduce motion it is drawn there, fading.
    /// Only the drawing reads these.
    bool mScattered = false;
    double mStillX = 0, mStillY = 0;
    double mSpinSpeed = 0; ///< phase per tick
    int32_t mColor = 0;    ///< colour index 0..4
    int32_t mMark = 0;     ///< flood-fill scratch mark
    bool mSpecial = false; ///< bag, bomb, burst or blast: never part of a group
    bool mDropped = false; ///< fell into a gap (or reached the bottom row in Puzzle)
    int32_t mKind = KIND_BAG;
    int32_t mStrip = 0; ///< 1 = the horizontal-spin strip
    int32_t mFrame = 0;
    bool mFlying = false;
    double mFlyProgress = 0; ///< 0..1
    double mFlySpeed = 0;    ///< progress per tick
    int32_t mFlyStartX = 0, mFlyStartY = 0;
    int32_t mFlyTargetX = 0, mFlyTargetY = 0;
    bool mDying = false;
    int32_t mLifetime = 0; ///< always 0; carried by the saved game
    int32_t mReserved = 0; ///< always 0; carried by the saved game
};

} // namespace Lumo
