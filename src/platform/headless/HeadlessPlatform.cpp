// SPDX-License-Identifier: MIT
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstddef>
#include <ctime>

#include "platform/ForwardRequest.h"
#include "platform/FrameScaler.h"
#include "platform/QuitSignals.h"

namespace Lumo {

// The virtual clock starts at 0, so WallClockSeconds first reports the real time of construction
// and then runs only as the clock is advanced.
HeadlessPlatform::HeadlessPlatform() : mWallClock(int64_t(std::time(nullptr))) {}

// Every started thread is joined under the lock, so destruction waits for each body still running
// to return.
HeadlessPlatform::~HeadlessPlatform() {
    std::lock_guard lock(mThreadMutex);
    for (WorkerThread& thread : mThreads)
        thread.Join();
}

void HeadlessPlatform::PushEvent(const WindowEvent& event) { mEvents.push_back(event); }

void HeadlessPlatform::PushControllerButton(ControllerButton button, bool down) {
    // A controller button becomes the same KeyDown or KeyUp event with the key from
    // ControllerButtonKey, so tests drive it like a keyboard key.
    PushEvent({down ? WindowEventKind::KeyDown : WindowEventKind::KeyUp, ControllerButtonKey(button), 0, 0});
}

size_t HeadlessPlatform::PendingEventCount() const { return mEvents.size(); }

void HeadlessPlatform::AdvanceClock(uint32_t ms) { mClock.fetch_add(ms); }

void HeadlessPlatform::SetClock(uint32_t ms) { mClock.store(ms); }

void HeadlessPlatform::SetCursorPosition(int x, int y) {
    mCursorX = x;
    mCursorY = y;
}

std::vector<std::string> HeadlessPlatform::GetDebugLines() const {
    std::lock_guard lock(mDebugMutex);
    return mDebugLines;
}

uint32_t HeadlessPlatform::TickCount() { return mClock.load(); }

// The seed follows the virtual clock, so runs whose clock reads the same get the same seed.
uint32_t HeadlessPlatform::RandomSeed() { return mClock.load(); }

// Whole seconds only: a clock of 2500 ms adds 2 to the wall clock.
int64_t HeadlessPlatform::WallClockSeconds() { return mWallClock + mClock.load() / 1000; }

void HeadlessPlatform::GetLocalDate(int& yearsSince1900, int& dayOfYear) {
    const std::time_t now = std::time_t(WallClockSeconds());
    std::tm date{};
    // Read as UTC rather than local time, so the year and day a test sees do not depend on the
    // machine's time zone.
    gmtime_r(&now, &date);
    yearsSince1900 = date.tm_year;
    dayOfYear = date.tm_yday;
}

// Input is pushed by the test before a pass, so it never arrives while the loop waits.
void HeadlessPlatform::WaitForEvent(uint32_t ms) { Sleep(ms); }

void HeadlessPlatform::Sleep(uint32_t ms) {
    // Each call is counted, and the clock moves by exactly the time asked for.
    ++mSleepCalls;
    mSleptMs += ms;
    mClock.fetch_add(ms);
    // Lets a real worker thread (the loading thread) make progress while the main thread waits.
    std::this_thread::yield();
}

void HeadlessPlatform::BeginTimerPeriod() {}

void HeadlessPlatform::EndTimerPeriod() {}

void HeadlessPlatform::SetDesktop(int width, int height, int pixelsPerPoint) {
    mDesktopWidth = width;
    mDesktopHeight = height;
    mPixelsPerPoint = pixelsPerPoint;
}

void HeadlessPlatform::SetWindowGeometry(const WindowGeometry& geometry) { mRequestedGeometry = geometry; }

WindowGeometry HeadlessPlatform::GetWindowGeometry() { return mGeometry; }

bool HeadlessPlatform::CreateWindow(const std::string& title, int width, int height, bool windowed) {
    if (mNoDisplay)
        return false;
    // The same placement rule as the desktop back end, against the pretended desktop.
    const WindowGeometry& asked = mRequestedGeometry;
    // The asked geometry is kept only if it has a size and overlaps the desktop. On a 1920-wide
    // desktop x = 1900 with width 100 is kept, and x = -200 with width 100 is not, since it ends
    // at -100.
    if (asked.mWidth > 0 && asked.mHeight > 0 && asked.mX < mDesktopWidth && asked.mY < mDesktopHeight &&
        asked.mX + asked.mWidth > 0 && asked.mY + asked.mHeight > 0) {
        mGeometry = asked;
    } else {
        // The fallback scales the frame by the desktop's whole step in device pixels and converts
        // back to points. If that step is 2 for 640 x 480 on 1920 x 1080 at 1, the window is 1280
        // x 960 at (320, 60).
        const int scale = FrameScaler::LargestWholeScale(mDesktopWidth * mPixelsPerPoint,
                                                         mDesktopHeight * mPixelsPerPoint, width, height);
        mGeometry.mWidth = width * scale / mPixelsPerPoint;
        mGeometry.mHeight = height * scale / mPixelsPerPoint;
        mGeometry.mX = (mDesktopWidth - mGeometry.mWidth) / 2;
        mGeometry.mY = (mDesktopHeight - mGeometry.mHeight) / 2;
    }
    // Kept apart from mGeometry, which SetCurrentGeometry can later move, so tests can still read
    // what CreateWindow chose.
    mCreatedGeometry = mGeometry;
    ++mWindowCreates;
    mHasWindow = true;
    // A new window stays hidden until ShowWindow, as on the desktop back end.
    mShown = false;
    mTitle = title;
    mFullscreen = !windowed;
    return true;
}

void HeadlessPlatform::DestroyWindow() {
    mHasWindow = false;
    mShown = false;
}

bool HeadlessPlatform::HasWindow() const { return mHasWindow; }

// Without a window ShowWindow leaves it hidden.
void HeadlessPlatform::ShowWindow() { mShown = mHasWindow; }

void HeadlessPlatform::HideWindow() { mShown = false; }

void HeadlessPlatform::SetWindowTitle(const std::string& title) { mTitle = title; }

bool HeadlessPlatform::SetFullscreen(bool fullscreen) {
    if (!mHasWindow)
        return false;
    mFullscreen = fullscreen;
    return true;
}

bool HeadlessPlatform::IsMinimized() const { return mMinimized; }

int HeadlessPlatform::GetRefreshRate() { return mRefreshRate; }

bool HeadlessPlatform::PresentFrame(const uint32_t* xrgb, int width, int height, const std::vector<Rect>& changed) {
    // A refused present neither counts nor touches the kept picture.
    if (mDisplayLost || !mHasWindow || !xrgb || width <= 0 || height <= 0)
        return false;
    ++mPresentedFrames;
    mLastChanged = changed;
    // With no rectangles named, or a new size, the old picture cannot be patched and the whole
    // frame is copied.
    if (changed.empty() || width != mLastFrameWidth || height != mLastFrameHeight) {
        mLastFrame.assign(xrgb, xrgb + size_t(width) * size_t(height));
        mLastFrameWidth = width;
        mLastFrameHeight = height;
        return true;
    }
    // Only what the frame says changed: a rectangle left out keeps the older picture, and the tests'
    // frames show it.
    for (const Rect& rect : changed) {
        // Clipped to the frame so each copy stays inside both the source and the kept buffer.
        const Rect r = rect.Intersection(Rect(0, 0, width, height));
        for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
            // Row y starts y * width words into both buffers; the copy takes the rectangle's span
            // of that row.
            const size_t row = size_t(y) * size_t(width);
            std::copy(xrgb + row + size_t(r.mX), xrgb + row + size_t(r.mX + r.mWidth),
                      mLastFrame.begin() + ptrdiff_t(row + size_t(r.mX)));
        }
    }
    return true;
}

bool HeadlessPlatform::PollEvent(WindowEvent& event) {
    // A forwarded request is only counted here; nothing is raised.
    if (mTakesSignals && ForwardRequest::Take())
        ++mForwardRequests;
    // A pending quit signal comes before any queued event, as a Close that carries the signal
    // number.
    if (int signal = mTakesSignals ? QuitSignals::Take() : 0) {
        event = {WindowEventKind::Close, uint32_t(signal), 0, 0};
        return true;
    }
    if (mEvents.empty())
        return false;
    event = mEvents.front();
    mEvents.pop_front();
    return true;
}

void HeadlessPlatform::CaptureMouse(bool capture) { mCaptured = capture; }

void HeadlessPlatform::GetCursorPosition(int& x, int& y) {
    x = mCursorX;
    y = mCursorY;
}

bool HeadlessPlatform::IsCursorOverWindow() { return mCursorOver; }

bool HeadlessPlatform::IsActive() { return mActive; }

void HeadlessPlatform::SetCursorShape(CursorShape shape) { mCursorShape = shape; }

void HeadlessPlatform::ShowCursor(bool show) {
    ++mShowCursorCalls;
    mCursorShown = show;
}

void HeadlessPlatform::ShowMessageBox(const std::string& caption, const std::string& text) {
    mMessageBoxes.push_back({caption, text});
}

bool HeadlessPlatform::SetClipboardText(const std::string& text) {
    mClipboard = text;
    return true;
}

std::string HeadlessPlatform::GetClipboardText() { return mClipboard; }

bool HeadlessPlatform::OpenURL(const std::string& url) {
    mOpenedURLs.push_back(url);
    // The URL is recorded whatever result SetOpenURLResult chose.
    return mOpenURLResult;
}

bool HeadlessPlatform::ShowReportWindow(const std::string& title, const std::string& message, const std::string& report,
                                        const std::string& button) {
    mReportWindows.push_back({title, message, report, button});
    return true;
}

// The same CRLF-separated driver lines as the SDL back end, naming no library.
std::string HeadlessPlatform::GetLibraryVersions() { return "Video Driver: headless\r\nAudio Driver: headless\r\n"; }

bool HeadlessPlatform::StartThread(std::function<void()> body) {
    std::lock_guard lock(mThreadMutex);
    // The thread object is placed in the list before it starts, and list elements never move. If
    // Start fails, the entry is removed again.
    mThreads.emplace_back();
    if (mThreads.back().Start(std::move(body)))
        return true;
    mThreads.pop_back();
    return false;
}

// Atomic, so any thread may set it while the test reads it.
void HeadlessPlatform::SetCurrentThreadPriority(ThreadPriority priority) { mLastPriority.store(priority); }

void HeadlessPlatform::DebugOutput(const std::string& text) {
    // Worker threads may write here while the test calls GetDebugLines, which copies the lines
    // under the same lock.
    std::lock_guard lock(mDebugMutex);
    mDebugLines.push_back(text);
}

} // namespace Lumo
