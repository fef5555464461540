// SPDX-License-Identifier: MIT
#include "framework/InputRecorder.h"

namespace Lumo {

InputRecorder::InputRecorder(size_t maxEvents) : mMaxEvents(maxEvents) {}

bool InputRecorder::NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) {
    if (!platform.PollEvent(event))
        return false;
    if (event.mKind == WindowEventKind::Paint)
        return true;
    if (mEvents.size() < mMaxEvents)
        mEvents.push_back({loopMs, event});
    else
        mIncomplete = true;
    return true;
}

bool InputRecorder::PointerOverWindow(Platform& platform, int& x, int& y) {
    platform.GetCursorPosition(x, y);
    return platform.IsCursorOverWindow();
}

void InputRecorder::LoopEnded(uint32_t loopMs) { mEndTime = loopMs; }

} // namespace Lumo
