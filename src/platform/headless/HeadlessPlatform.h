// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/WorkerThread.h"

namespace Lumo {

/// The back end without display or audio device, used by every test. Input comes from a queue the
/// test fills, time from a virtual clock the test (or Sleep) advances, presented frames are kept in
/// memory and message boxes are recorded instead of shown. The test hooks below are main-thread only
/// unless noted.
class HeadlessPlatform : public Platform {
public:
    /// A message box that would have been shown.
    struct MessageBox {
        std::string mCaption;
        std::string mText;
    };
    /// A report window that would have been shown.
    struct ReportWindow {
        std::string mTitle;
        std::string mMessage;
        std::string mReport;
        std::string mButton;
    };

    HeadlessPlatform();
    ~HeadlessPlatform() override;

    // --- test hooks ---
    /// Appends an event to the input queue; PollEvent hands them out in order.
    void PushEvent(const WindowEvent& event);
    /// A game controller's button going down or up, as the SDL back end reports it.
    void PushControllerButton(ControllerButton button, bool down);
    /// Number of events still waiting.
    size_t PendingEventCount() const;
    /// For an application running inside another: the quit signals and forwarded requests are left for
    /// the host's window to take.
    void LeaveSignalsToHost() { mTakesSignals = false; }
    /// Moves the virtual clock forward by ms milliseconds (any thread).
    void AdvanceClock(uint32_t ms);
    /// Sets the virtual clock (any thread).
    void SetClock(uint32_t ms);
    /// Calls made to Sleep, and the milliseconds they added to the clock.
    int GetSleepCallCount() const { return mSleepCalls; }
    uint64_t GetSleptMilliseconds() const { return mSleptMs; }
    /// Sets the wall clock (seconds since 1970, read as UTC) that GetLocalDate reports; the virtual
    /// clock's milliseconds are added to it. It starts at the real time of construction.
    void SetWallClock(int64_t secondsSince1970) { mWallClock = secondsSince1970 - mClock.load() / 1000; }
    /// Frames presented so far (PresentFrame calls that succeeded).
    int GetPresentedFrameCount() const { return mPresentedFrames; }
    /// The presented picture (words 0x00RRGGBB, row by row): each frame's changed rectangles copied over
    /// the ones before, as a window keeps it; empty before the first.
    const std::vector<uint32_t>& GetLastFrame() const { return mLastFrame; }
    /// The rectangles the last present named as changed (none: all of it).
    const std::vector<Rect>& GetLastChangedRects() const { return mLastChanged; }
    int GetLastFrameWidth() const { return mLastFrameWidth; }
    int GetLastFrameHeight() const { return mLastFrameHeight; }
    /// Makes PresentFrame report a lost display (false) while set.
    void SetDisplayLost(bool lost) { mDisplayLost = lost; }
    /// Makes CreateWindow fail (no display available) while set.
    void SetNoDisplay(bool noDisplay) { mNoDisplay = noDisplay; }
    const std::vector<MessageBox>& GetMessageBoxes() const { return mMessageBoxes; }
    /// Requests from another copy to bring the window forward, taken by PollEvent.
    int GetForwardRequestCount() const { return mForwardRequests; }
    const std::vector<ReportWindow>& GetReportWindows() const { return mReportWindows; }
    /// URLs handed to OpenURL, in order; SetOpenURLResult chooses what OpenURL reports.
    const std::vector<std::string>& GetOpenedURLs() const { return mOpenedURLs; }
    void SetOpenURLResult(bool result) { mOpenURLResult = result; }
    /// Where the cursor is (game pixels) and whether it is over the window.
    void SetCursorPosition(int x, int y);
    void SetCursorOverWindow(bool over) { mCursorOver = over; }
    void SetActive(bool active) { mActive = active; }
    void SetMinimized(bool minimized) { mMinimized = minimized; }
    /// The display's frames a second that GetRefreshRate reports; 0 (nothing limits presenting) until set.
    void SetRefreshRate(int framesPerSecond) { mRefreshRate = framesPerSecond; }
    /// The desktop CreateWindow sizes a new window for: its usable area in points and the device pixels
    /// per point (2 on a HiDPI screen). 1920 x 1080 at 1 until set.
    void SetDesktop(int width, int height, int pixelsPerPoint);
    /// The geometry CreateWindow gave the window (the last one made).
    const WindowGeometry& GetCreatedGeometry() const { return mCreatedGeometry; }
    /// Moves or resizes the window as the user would.
    void SetCurrentGeometry(const WindowGeometry& geometry) { mGeometry = geometry; }
    CursorShape GetCursorShape() const { return mCursorShape; }
    bool IsCursorShown() const { return mCursorShown; }
    int GetShowCursorCallCount() const { return mShowCursorCalls; }
    bool IsMouseCaptured() const { return mCaptured; }
    bool IsWindowShown() const { return mShown; }
    bool IsFullscreen() const { return mFullscreen; }
    const std::string& GetWindowTitle() const { return mTitle; }
    int GetWindowCreateCount() const { return mWindowCreates; }
    /// Lines written through DebugOutput.
    std::vector<std::string> GetDebugLines() const;
    /// The priority last asked for by any thread.
    ThreadPriority GetLastPriority() const { return mLastPriority; }

    // --- Platform ---
    uint32_t TickCount() override;
    uint32_t RandomSeed() override;
    void Sleep(uint32_t ms) override;
    void WaitForEvent(uint32_t ms) override;
    void BeginTimerPeriod() override;
    void EndTimerPeriod() override;
    void GetLocalDate(int& yearsSince1900, int& dayOfYear) override;
    int64_t WallClockSeconds() override;
    bool CreateWindow(const std::string& title, int width, int height, bool windowed) override;
    void DestroyWindow() override;
    void SetWindowGeometry(const WindowGeometry& geometry) override;
    WindowGeometry GetWindowGeometry() override;
    bool HasWindow() const override;
    void ShowWindow() override;
    void HideWindow() override;
    void SetWindowTitle(const std::string& title) override;
    bool SetFullscreen(bool fullscreen) override;
    bool IsMinimized() const override;
    int GetRefreshRate() override;
    bool PresentFrame(const uint32_t* xrgb, int width, int height, const std::vector<Rect>& changed) override;
    bool PollEvent(WindowEvent& event) override;
    void CaptureMouse(bool capture) override;
    void GetCursorPosition(int& x, int& y) override;
    bool IsCursorOverWindow() override;
    bool IsActive() override;
    void SetCursorShape(CursorShape shape) override;
    void ShowCursor(bool show) override;
    void ShowMessageBox(const std::string& caption, const std::string& text) override;
    bool SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() override;
    bool OpenURL(const std::string& url) override;
    bool ShowReportWindow(const std::string& title, const std::string& message, const std::string& report,
                          const std::string& button) override;
    std::string GetLibraryVersions() override;
    bool StartThread(std::function<void()> body) override;
    void SetCurrentThreadPriority(ThreadPriority priority) override;
    void DebugOutput(const std::string& text) override;
    bool IsHeadless() const override { return true; }

private:
    std::atomic<uint32_t> mClock{0};
    int64_t mWallClock = 0; ///< seconds since 1970 when the virtual clock read 0
    std::deque<WindowEvent> mEvents;
    int mSleepCalls = 0;
    uint64_t mSleptMs = 0;
    bool mTakesSignals = true;
    int mPresentedFrames = 0;
    std::vector<uint32_t> mLastFrame;
    std::vector<Rect> mLastChanged;
    int mLastFrameWidth = 0;
    int mLastFrameHeight = 0;
    bool mDisplayLost = false;
    bool mNoDisplay = false;
    std::vector<MessageBox> mMessageBoxes;
    int mForwardRequests = 0;
    std::vector<ReportWindow> mReportWindows;
    std::vector<std::string> mOpenedURLs;
    bool mOpenURLResult = true;
    int mCursorX = 0;
    int mCursorY = 0;
    bool mCursorOver = false;
    bool mActive = true;
    bool mMinimized = false;
    int mRefreshRate = 0;
    CursorShape mCursorShape = CursorShape::Arrow;
    bool mCursorShown = true;
    int mShowCursorCalls = 0;
    bool mCaptured = false;
    bool mHasWindow = false;
    bool mShown = false;
    bool mFullscreen = false;
    int mDesktopWidth = 1920;
    int mDesktopHeight = 1080;
    int mPixelsPerPoint = 1;
    WindowGeometry mRequestedGeometry;
    WindowGeometry mCreatedGeometry;
    WindowGeometry mGeometry;
    std::string mTitle;
    int mWindowCreates = 0;
    std::string mClipboard;
    mutable std::mutex mDebugMutex;
    std::vector<std::string> mDebugLines;
    std::atomic<ThreadPriority> mLastPriority{ThreadPriority::Normal};
    /// Threads started through StartThread; joined by the destructor so none outlives the test.
    std::mutex mThreadMutex;
    std::list<WorkerThread> mThreads;
};

} // namespace Lumo
