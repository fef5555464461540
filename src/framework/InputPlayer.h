// SPDX-License-Identifier: MIT
#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/InputJournal.h"

namespace Lumo {

/// Hands recorded events to the loop when its clock reaches their times, in their order. The desktop's
/// own input is dropped, except a request to close (the window's button or a quit signal), so a replay
/// in the window can still be ended. When the loop reaches the recorded end and the program is still
/// running, the player closes it as a quit signal would: nobody is there to answer a question, such as
/// the name for a finished game's top score. Main thread only.
class InputPlayer : public InputJournal {
public:
    /// The signal number the close at the recorded end carries (SIGTERM's, the system's request to end).
    static constexpr uint32_t kEndOfReplaySignal = SIGTERM;

    /// events sorted by time; loadedTime is the loop time the recorded run took its loading as done at.
    InputPlayer(std::vector<TimedWindowEvent> events, uint32_t endTime, uint32_t loadedTime);

    bool NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) override;
    /// The recorded mouse's last place, over the window from its first event on (the desktop's own pointer
    /// is not asked, so a replay in the window goes as one without).
    bool PointerOverWindow(Platform& platform, int& x, int& y) override;
    void LoopEnded(uint32_t loopMs) override;
    /// Yes from the recorded loading time on (the replay's own loading may well be done sooner).
    bool TakeLoadingDone(uint32_t loopMs) override { return loopMs >= mLoadedTime; }

    /// Events handed over so far.
    size_t GetPlayedCount() const { return mNext; }
    /// Whether the player had to close the program at the recorded end (the recorded run ended by itself
    /// there, so the replay went another way).
    bool ClosedAtEnd() const { return mClosedAtEnd; }
    /// The loop time the main loop ended at (0 until it did).
    uint32_t GetEndTime() const { return mLoopEnd; }

private:
    std::vector<TimedWindowEvent> mEvents;
    uint32_t mEndTime;
    uint32_t mLoadedTime;
    bool mPointerSeen = false;
    int mPointerX = 0;
    int mPointerY = 0;
    size_t mNext = 0;
    bool mClosedAtEnd = false;
    uint32_t mLoopEnd = 0;
};

} // namespace Lumo
