// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/Platform.h"

namespace Lumo {

/// A window event with the loop time it was handed to the window procedure (LumoApp::GetLoopTime).
struct TimedWindowEvent {
    uint32_t mTime = 0;
    WindowEvent mEvent;
};

/// Stands between the platform and the main loop's window procedure: a recorder writes down what the
/// desktop hands over, a replay hands over what was written down instead. Times are the loop's own clock
/// (updates run times the update period), so a replay meets every event between the same two updates as
/// the recorded run did, however fast either machine was.
class InputJournal {
public:
    virtual ~InputJournal() = default;
    /// The next event for the window procedure at loopMs; false when none is waiting.
    virtual bool NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) = 0;
    /// Where the pointer is (game pixels) for the loop's check whether it left the window, and whether it
    /// is over the window.
    virtual bool PointerOverWindow(Platform& platform, int& x, int& y) = 0;
    /// The main loop ended at loopMs.
    virtual void LoopEnded(uint32_t loopMs) = 0;
    /// Whether the loop takes the loading thread's work as done at loopMs; asked at each update from the first
    /// one after the thread finished until the answer is yes. The thread finishes when the machine lets it, so
    /// a recorder notes the time it said yes, and a replay says yes from that time on: the screens that wait
    /// for the loading go on at the same update in both.
    virtual bool TakeLoadingDone(uint32_t loopMs) = 0;
};

} // namespace Lumo
