// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>

#include "game/GameIds.h"
#include "widgets/Widget.h"

namespace Lumo {

class Image;
class LumoApp;

/// The animated host in the top-left corner: a face hanging on a spring that swings when moved,
/// speaks its voice lines with lip-synchronised mouths, blinks and mutters when idle, and calls out
/// when the player has not pressed a mouse button for two minutes. Clicks pass through it.
class MrMoney : public Widget {
public:
    static constexpr int kNumFaces = 6;             ///< faces 0..4 mouths, 5 the closed-eyes face
    static constexpr int kNumPhrases = NUM_PHRASES; ///< 0..23 voice lines, 24 a blink, 25..49 idle life
    static constexpr int kNumIdlePhrases = NUM_PHRASES - PHRASE_FIRST_IDLE;
    /// Milliseconds without a mouse press after which the host calls out once.
    static constexpr uint32_t kIdleCallOutMs = 120001;

    /// One step of a phrase: the face shown and for how many units of 2 ticks.
    struct MouthStep {
        int mMouth;    ///< face 0..5; -1 ends the phrase
        int mDuration; ///< units of 2 ticks, 1..119
    };

    LumoApp* mApp = nullptr;                ///< plays the call-out and tells the time; not owned
    std::array<Image*, kNumFaces> mFaces{}; ///< the host's faces by mouth; not owned
    double mAngle = 0.0;                    ///< swing of the face, radians
    double mAngleVel = 0.004;               ///< radians per tick
    int mTargetX = 0;                       ///< where the spring pulls, screen pixels
    int mTargetY = 0;
    double mPosX = 0.0; ///< actual position, screen pixels
    double mPosY = 0.0;
    double mVelX = 0.0; ///< pixels per tick
    double mVelY = 0.0;
    int mPhrase = -1;        ///< the phrase being said, -1 when silent
    int mPhraseStep = 0;     ///< index of the current step of the phrase
    int mPhraseTick = 0;     ///< ticks spent on the current step
    int mMouth = 0;          ///< the face shown, 0..5
    bool mIdleCalled = true; ///< the idle call-out has been made

    /// app may be null: then the host never calls out. faces may hold nulls (nothing drawn).
    MrMoney(LumoApp* app, const std::array<Image*, kNumFaces>& faces);

    /// Starts phrase 0..49 at once, replacing the one being said; other numbers are ignored.
    virtual void Say(int phrase);
    /// The steps of phrase 0..49 up to and including the end marker; null for other numbers.
    static const MouthStep* GetPhrase(int phrase);

    /// Moves the widget and the spring together, so the host jumps without swinging.
    void Move(int x, int y) override;
    void Update() override;
    void Draw(Graphics* g) override;

private:
    /// Where the face has been drawn since it last asked for a repaint: its old pictures.
    Rect mDrawnSince;

    /// Moves the widget to (x, y) and has the face repainted there and where it was drawn.
    void RepaintAt(int x, int y);
    void UpdateIdleCallOut();
    void UpdateSwingAndSpring();
    void UpdateLipSync();
    void UpdateIdleLife();
};

} // namespace Lumo
