// SPDX-License-Identifier: MIT
#include "framework/InputPlayer.h"

#include <utility>

namespace Lumo {

namespace {

// The event kinds whose mX and mY are a pointer position; NextEvent keeps the last of them as the
// replayed pointer that PointerOverWindow reports.
bool CarriesPosition(WindowEventKind kind) {
    switch (kind) {
        case WindowEventKind::MouseMove:
        case WindowEventKind::LeftDown:
        case WindowEventKind::LeftDoubleClick:
        case WindowEventKind::RightDown:
        case WindowEventKind::RightDoubleClick:
        case WindowEventKind::LeftUp:
        case WindowEventKind::RightUp:
            return true;
        default:
            return false;
    }
}

} // namespace

InputPlayer::InputPlayer(std::vector<TimedWindowEvent> events, uint32_t endTime, uint32_t loadedTime)
    : mEvents(std::move(events)), mEndTime(endTime), mLoadedTime(loadedTime) {}

bool InputPlayer::NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) {
    WindowEvent live;
    // Drains the desktop's queue on every call so live input cannot pile up; all of it but Close
    // is dropped, and a close goes ahead of any recorded event that is due.
    while (platform.PollEvent(live)) {
        if (live.mKind == WindowEventKind::Close) {
            event = live;
            return true;
        }
    }
    // At most one recorded event per call, and only once the loop clock has reached its time: one
    // stamped 1200 waits through a call at 1180 and goes at 1200 or later.
    if (mNext < mEvents.size() && mEvents[mNext].mTime <= loopMs) {
        event = mEvents[mNext++].mEvent;
        if (CarriesPosition(event.mKind)) {
            mPointerSeen = true;
            mPointerX = event.mX;
            mPointerY = event.mY;
        }
        return true;
    }
    // The recorded run ended within its last pass at mEndTime; one still running after it went another way.
    if (mNext == mEvents.size() && loopMs > mEndTime && !mClosedAtEnd) {
        mClosedAtEnd = true;
        event = {WindowEventKind::Close, kEndOfReplaySignal, 0, 0};
        return true;
    }
    return false;
}

bool InputPlayer::PointerOverWindow(Platform& platform, int& x, int& y) {
    (void)platform;
    x = mPointerX;
    y = mPointerY;
    return mPointerSeen;
}

void InputPlayer::LoopEnded(uint32_t loopMs) { mLoopEnd = loopMs; }

} // namespace Lumo
