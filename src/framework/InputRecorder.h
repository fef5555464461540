// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/InputJournal.h"

namespace Lumo {

/// Takes the desktop's events as the loop would and writes each down with its loop time. Paint is left
/// out: it only shows the last frame again. Main thread only.
class InputRecorder : public InputJournal {
public:
    /// At most maxEvents are kept; later ones still reach the program but make the record incomplete.
    explicit InputRecorder(size_t maxEvents);

    bool NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) override;
    /// The desktop's pointer; its leaving the window is not written down (a replay keeps it over the window).
    bool PointerOverWindow(Platform& platform, int& x, int& y) override;
    void LoopEnded(uint32_t loopMs) override;
    /// Yes at once; the time is noted.
    bool TakeLoadingDone(uint32_t loopMs) override;
    /// Leaves the event last handed over out of the record when it is handled (it still reaches the
    /// program, but a replay is not to see it); nothing when that event was not written down (a paint, an
    /// event beyond the bound) or handled is another one.
    void ForgetLastEvent(const WindowEvent& handled);

    const std::vector<TimedWindowEvent>& GetEvents() const { return mEvents; }
    /// The loop time the main loop ended at (0 until it did).
    uint32_t GetEndTime() const { return mEndTime; }
    /// The loop time the loading was taken as done at (0 until it was).
    uint32_t GetLoadedTime() const { return mLoadedTime; }
    /// Whether events were dropped because maxEvents were kept already.
    bool IsIncomplete() const { return mIncomplete; }

private:
    size_t mMaxEvents;
    std::vector<TimedWindowEvent> mEvents;
    uint32_t mEndTime = 0;
    uint32_t mLoadedTime = 0;
    bool mLoadingTaken = false;
    bool mIncomplete = false;
    bool mLastWritten = false; ///< the event last handed over is the last one in mEvents
};

} // namespace Lumo
