// SPDX-License-Identifier: MIT
#include "game/ClaimRecorder.h"

#include <utility>

#include "game/WinMintoryApp.h"

namespace Lumo {

ClaimRecorder::ClaimRecorder(WinMintoryApp& app, size_t maxEvents)
    : mApp(app), mRecorder(maxEvents), mStartClock(app.CalendarSeconds()) {}

bool ClaimRecorder::NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) {
    // The loop time moves only by updates, so a new time is the first call of a pass after one or more (a
    // loop that fell behind catches up several in a pass); every event recorded so far reached the program at
    // or before the previous time. The outcome is the game after the update that brought loopMs, so the
    // replay's end is the update before: its replay takes the outcome at the first pass past the end, which
    // runs one update a pass.
    if (mClaimRequested && mPassLoopMs && loopMs > *mPassLoopMs) {
        mClaimRequested = false;
        mClaim.reset();
        if (!mRecorder.IsIncomplete()) {
            Claim claim;
            claim.mReplay.mMode = mApp.mGameType;
            claim.mReplay.mSkill = mApp.mSkillLevel;
            claim.mReplay.mSeed = mApp.GetRandSeed();
            claim.mReplay.mClock = mStartClock;
            claim.mReplay.mLoadedTime = mRecorder.GetLoadedTime();
            claim.mReplay.mSettings = mApp.mRunStart.mSettings;
            claim.mReplay.mTexts = mApp.mRunStart.mTexts;
            claim.mReplay.mFiles = mApp.mRunStart.mFiles;
            claim.mReplay.mEvents = mRecorder.GetEvents();
            claim.mReplay.mEndTime = loopMs - uint32_t(mApp.mFrameTime);
            claim.mOutcome = RunOutcome::Of(mApp);
            mClaim = std::move(claim);
        }
    }
    mPassLoopMs = loopMs;
    return mRecorder.NextEvent(platform, loopMs, event);
}

bool ClaimRecorder::PointerOverWindow(Platform& platform, int& x, int& y) {
    return mRecorder.PointerOverWindow(platform, x, y);
}

void ClaimRecorder::LoopEnded(uint32_t loopMs) { mRecorder.LoopEnded(loopMs); }

std::optional<ClaimRecorder::Claim> ClaimRecorder::TakeClaim() { return std::exchange(mClaim, std::nullopt); }

} // namespace Lumo
