// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Rect.h"

namespace Lumo {

/// What the window reports, in the order the desktop produced it. The application's window procedure
/// turns these into its deferred message queue.
enum class WindowEventKind {
    Paint,      ///< the window needs its last frame again
    Close,      ///< the window's close button (mWParam 0) or a quit signal (mWParam its number, see QuitSignals)
    Activate,   ///< mWParam 1: the program became active, 0: it lost activation
    SysKeyDown, ///< a key with Alt held; mWParam is the virtual key code (13 = Enter)
    KeyDown,    ///< mWParam is the virtual key code (Windows numbering: 9 Tab, 13 Enter, 16 Shift, 'A'..)
    KeyUp,      ///< mWParam is the virtual key code
    Char,       ///< mWParam is the character (8-bit)
    MouseMove,  ///< mX, mY client coordinates (game pixels, signed); mWParam bit 1 set while the left button is held
    LeftDown,   ///< single press
    LeftDoubleClick,
    RightDown,
    RightDoubleClick,
    LeftUp,
    RightUp,
    Timer, ///< the application's own 10 ms window timer; back ends never produce it
};

struct WindowEvent {
    WindowEventKind mKind = WindowEventKind::Paint;
    uint32_t mWParam = 0;
    int mX = 0; ///< game pixels relative to the 640x480 frame's top left, negative left of/above it
    int mY = 0;
};

/// The game controller buttons the program uses. A controller plays like the keyboard: its presses
/// arrive as KeyDown/KeyUp of the keys they stand for (ControllerButtonKey).
enum class ControllerButton { DPadUp, DPadDown, DPadLeft, DPadRight, A, B, Start };

/// The key a controller button stands for: the d-pad the arrow keys, A Enter, B Esc, Start P.
uint32_t ControllerButtonKey(ControllerButton button);

/// A window's place on the desktop in desktop units (points: pixels, or on a HiDPI desktop its scaled
/// units). A width of 0 means not known.
struct WindowGeometry {
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

/// Cursor shapes of the system cursor.
enum class CursorShape { Arrow, Hand, Dragging, IBeam };

/// The desktop services the framework needs: time, window, input, cursor, message box, clipboard,
/// browser, threads. One implementation talks to SDL2, one is headless (tests). All calls are made from
/// the main thread unless a comment says otherwise. The choice of back end is made once, at start-up,
/// by CreatePlatform.
class Platform {
public:
    virtual ~Platform() = default;

    // --- time (any thread) ---
    /// Milliseconds since an arbitrary start, wrapping at 2^32 (the loop's clock).
    virtual uint32_t TickCount() = 0;
    /// A seed for the game's shared random generator: different on every run on a desktop (the loop's
    /// clock is only a few milliseconds old at start-up, too few seeds for varied games); the headless
    /// twin gives its virtual clock, so that a test repeats.
    virtual uint32_t RandomSeed() = 0;
    /// Blocks the calling thread for ms milliseconds (headless: advances the virtual clock instead).
    virtual void Sleep(uint32_t ms) = 0;
    /// Blocks the main thread until a window event waits or ms milliseconds went by, whichever comes first
    /// (headless: advances the virtual clock by ms, as Sleep does, so that a test repeats).
    virtual void WaitForEvent(uint32_t ms) = 0;
    /// Asks for 1 ms timer resolution for the rest of the run (may be a no-op).
    virtual void BeginTimerPeriod() = 0;
    virtual void EndTimerPeriod() = 0;
    /// Today's local calendar date: years since 1900 and the day of the year counted from 0
    /// (headless: the date of a settable wall clock).
    virtual void GetLocalDate(int& yearsSince1900, int& dayOfYear) = 0;
    /// Seconds since 1970-01-01 00:00 UTC (headless: the settable wall clock GetLocalDate reads).
    virtual int64_t WallClockSeconds() = 0;

    // --- window ---
    /// Makes the window for a frame of width x height game pixels; false when no display is available
    /// (the caller reports and exits). The frame is scaled to the window (and in full screen to the
    /// desktop) with its aspect kept: in whole steps when one fits, else smoothly; bars fill the rest.
    [[nodiscard]] virtual bool CreateWindow(const std::string& title, int width, int height, bool windowed) = 0;
    virtual void DestroyWindow() = 0;
    /// Where the next CreateWindow puts a window (the size and position remembered from the last run);
    /// ignored when it lies off every screen. Without one, the window gets the largest whole multiple
    /// of the frame that fits the desktop's usable area (in device pixels, so HiDPI screens get more),
    /// centred.
    virtual void SetWindowGeometry(const WindowGeometry& geometry) = 0;
    /// The window's size and position out of full screen (in full screen: the last ones it had).
    virtual WindowGeometry GetWindowGeometry() = 0;
    virtual bool HasWindow() const = 0;
    virtual void ShowWindow() = 0;
    /// Hides the window without destroying it (after a crash, while the report is made).
    virtual void HideWindow() = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    /// Switches the existing window between windowed and full screen (no display mode change).
    virtual bool SetFullscreen(bool fullscreen) = 0;
    virtual bool IsMinimized() const = 0;
    /// How many frames a second the display shows: presenting more often shows nothing more. 0 when
    /// nothing limits it (headless).
    virtual int GetRefreshRate() = 0;
    /// Shows a finished frame: width x height words 0x00RRGGBB (the top byte is ignored), rows without gaps.
    /// Only the changed rectangles (inside the frame) differ from the frame presented before; none means
    /// all of it (a new window, a repaint). False when the window cannot show it (the display was lost).
    virtual bool PresentFrame(const uint32_t* xrgb, int width, int height, const std::vector<Rect>& changed) = 0;

    // --- input ---
    /// Takes the next waiting window event without blocking; false when none is waiting.
    virtual bool PollEvent(WindowEvent& event) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    /// The cursor position in game pixels relative to the frame (may be outside it).
    virtual void GetCursorPosition(int& x, int& y) = 0;
    /// Whether the cursor is over our window's frame area right now.
    virtual bool IsCursorOverWindow() = 0;
    /// Whether the window has the keyboard focus (the program is the active one).
    virtual bool IsActive() = 0;

    // --- cursor ---
    virtual void SetCursorShape(CursorShape shape) = 0;
    virtual void ShowCursor(bool show) = 0;

    // --- dialogs, clipboard, browser ---
    /// A modal message box with an OK button and an error icon (headless: recorded, see HeadlessPlatform).
    virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0;
    /// Clipboard and typed text are 8-bit Latin-1 on our side; the SDL back end converts from and to UTF-8.
    virtual bool SetClipboardText(const std::string& text) = 0;
    /// The clipboard's text, empty when there is none.
    virtual std::string GetClipboardText() = 0;
    /// Asks the desktop to open url in the browser; false when that cannot even be started.
    [[nodiscard]] virtual bool OpenURL(const std::string& url) = 0;
    /// The crash reporter's window: title, a message above, the scrollable report in a fixed-pitch
    /// font below, and one button; returns when the button is pressed or the window closed (headless:
    /// recorded, returns at once). False when no window can be shown.
    virtual bool ShowReportWindow(const std::string& title, const std::string& message, const std::string& report,
                                  const std::string& button) = 0;

    /// The versions of the libraries and drivers in use, one "Name: value" line each ending in "\r\n"
    /// (for the crash report).
    virtual std::string GetLibraryVersions() = 0;

    // --- threads (any thread) ---
    enum class ThreadPriority { Normal, AboveNormal };
    /// Runs body on a new detached thread; false when the thread cannot be made.
    [[nodiscard]] virtual bool StartThread(std::function<void()> body) = 0;
    /// Hint for the calling thread's scheduling priority (may be a no-op).
    virtual void SetCurrentThreadPriority(ThreadPriority priority) = 0;

    /// Writes diagnostics (loop statistics, loading time) to the debug output (any thread). The SDL back
    /// end writes them to stderr only when LUMO_STATS is set or in a debug build; headless records them.
    virtual void DebugOutput(const std::string& text) = 0;

    virtual bool IsHeadless() const = 0;
};

/// Makes the back end: headless when the environment variable LUMO_HEADLESS is set to a non-empty
/// value other than "0", otherwise SDL2.
std::unique_ptr<Platform> CreatePlatform();

} // namespace Lumo
