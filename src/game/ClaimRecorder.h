// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/InputRecorder.h"
#include "game/ReplayFile.h"
#include "game/RunOutcome.h"

namespace Lumo {

class WinMintoryApp;

/// Records the program's run (as InputRecorder does) so that the player can claim a score: on request it
/// cuts the replay at the start of the next pass that follows an update and takes the run's outcome there,
/// with the replay's end one update before it. A check that plays that replay reaches the same moment when
/// its player closes the program at the recorded end (InputPlayer closes at the first pass past the end, and
/// a replay runs one update a pass), so both sides see the same state.
/// Main thread only.
class ClaimRecorder : public InputJournal {
public:
    /// A claim: the replay up to its moment and the outcome there.
    struct Claim {
        ReplayFile mReplay;
        RunOutcome mOutcome;
    };

    /// Made before the run's loop starts: the calendar's time now is where the replay's calendar starts.
    ClaimRecorder(WinMintoryApp& app, size_t maxEvents);

    bool NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) override;
    bool PointerOverWindow(Platform& platform, int& x, int& y) override;
    void LoopEnded(uint32_t loopMs) override;
    bool TakeLoadingDone(uint32_t loopMs) override { return mRecorder.TakeLoadingDone(loopMs); }

    /// Asks for a claim; TakeClaim has it after the next update.
    void RequestClaim() { mClaimRequested = true; }
    bool IsClaimRequested() const { return mClaimRequested; }
    /// The claim made since the last request, once (then empty again). Empty when the recording was cut
    /// short by its event limit, since no replay of it could end where the run did.
    std::optional<Claim> TakeClaim();

    const InputRecorder& GetRecorder() const { return mRecorder; }
    /// See InputRecorder::ForgetLastEvent.
    void ForgetLastEvent(const WindowEvent& handled) { mRecorder.ForgetLastEvent(handled); }

private:
    WinMintoryApp& mApp;
    InputRecorder mRecorder;
    bool mClaimRequested = false;
    std::optional<Claim> mClaim;
    std::optional<uint32_t> mPassLoopMs; ///< the loop time of the last NextEvent call
    int64_t mStartClock;                 ///< the calendar's time when the recording began
};

} // namespace Lumo
