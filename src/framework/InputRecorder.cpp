// SPDX-License-Identifier: MIT
#include "framework/InputRecorder.h"

namespace Lumo {

InputRecorder::InputRecorder(size_t maxEvents) : mMaxEvents(maxEvents) {}

bool InputRecorder::NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) {
    // Cleared first, so a ForgetLastEvent after a paint, an event beyond the bound or no event at
    // all removes nothing.
    mLastWritten = false;
    if (!platform.PollEvent(event))
        return false;
    // A paint reaches the program but is not recorded.
    if (event.mKind == WindowEventKind::Paint)
        return true;
    if (mEvents.size() < mMaxEvents) {
        mEvents.push_back({loopMs, event});
        mLastWritten = true;
    } else {
        // Past the bound the event still goes through; only this flag keeps the gap.
        mIncomplete = true;
    }
    return true;
}

void InputRecorder::ForgetLastEvent(const WindowEvent& handled) {
    if (!mLastWritten)
        return;
    const WindowEvent& last = mEvents.back().mEvent;
    // Removes the entry only when the handled event matches it field by field; any other event
    // leaves the record as it is.
    if (last.mKind != handled.mKind || last.mWParam != handled.mWParam || last.mX != handled.mX ||
        last.mY != handled.mY)
        return;
    mEvents.pop_back();
    mLastWritten = false;
}

bool InputRecorder::PointerOverWindow(Platform& platform, int& x, int& y) {
    platform.GetCursorPosition(x, y);
    return platform.IsCursorOverWindow();
}

void InputRecorder::LoopEnded(uint32_t loopMs) { mEndTime = loopMs; }

bool InputRecorder::TakeLoadingDone(uint32_t loopMs) {
    // Only the first call notes the time; later calls keep it.
    if (!mLoadingTaken) {
        mLoadingTaken = true;
        mLoadedTime = loopMs;
    }
    return true;
}

} // namespace Lumo
