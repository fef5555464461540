// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "platform/FrameScaler.h"
#include "platform/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct SDL_Surface;
struct _SDL_GameController;

namespace Lumo {

/// The desktop back end on SDL2: one resizable window showing the 640x480 frame scaled with its aspect
/// kept (whole steps, crisp, when one fits; full screen at the desktop resolution, no mode change),
/// mouse positions mapped back to frame pixels, SDL keys turned into Windows virtual-key codes, game
/// controllers (opened as they are plugged in) turned into the keys their buttons stand for, the
/// browser started through xdg-open.
class SdlPlatform : public Platform {
public:
    /// How frames reach the window: through the renderer (GL scales them), or our own whole-step scale
    /// of the changed rectangles straight into the window's pixels, which a renderer that is itself
    /// software (Mesa's llvmpipe or softpipe, SDL's own) gets automatically. Sizes that are no whole step
    /// are scaled smooth by a renderer either way.
    enum class Presenter { Automatic, Renderer, OwnScaler };

    SdlPlatform();
    ~SdlPlatform() override;

    /// A press of the left or right button as the game hears it: the second, third and every later click of
    /// a quick run is a double click (a triple click in an edit box still selects the word).
    static WindowEventKind ButtonDownKind(bool left, int clicks);

    uint32_t TickCount() override;
    uint32_t RandomSeed() override;
    void GetLocalDate(int& yearsSince1900, int& dayOfYear) override;
    int64_t WallClockSeconds() override;
    void Sleep(uint32_t ms) override;
    void WaitForEvent(uint32_t ms) override;
    void BeginTimerPeriod() override;
    void EndTimerPeriod() override;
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
    bool IsHeadless() const override { return false; }

    // --- for the tests of the presenters ---
    /// Chooses the presenter of the next window (Automatic unless set).
    void SetPresenter(Presenter presenter) { mPresenter = presenter; }
    /// Whether the window made last scales frames itself.
    bool IsOwnScaling() const { return mOwnScaling; }
    /// Resizes the window (in points) as the user would.
    void ResizeWindow(int width, int height);
    /// The window's picture (words 0x00RRGGBB, row by row) as the renderer reads it back; empty when it
    /// cannot. A GL renderer's picture is gone once presented: meant for SDL's software renderer.
    std::vector<uint32_t> ReadWindowPixels(int& width, int& height);

private:
    /// Window points to frame pixels (signed, outside the frame when the point is in the bars).
    void WindowToFrame(int windowX, int windowY, int& x, int& y);
    bool InitVideo();
    /// Where the frame lies in the window's drawable now.
    FrameViewport CurrentViewport();
    /// Sizes and places the new (hidden) window: the remembered geometry when it is on a screen, else
    /// the largest whole multiple of the frame that fits the usable desktop.
    void PlaceNewWindow();
    /// Notes the window's size and position while it is not full screen.
    void RememberGeometry();
    /// Moves the window to where ShowWindow put it, once its frame is known (see mPlacedX).
    void CheckPlacement();
    /// Our own whole-step scale of the changed rectangles into the window's pixels (shown: whether the
    /// window took them); false when the window's size or format asks for the renderer.
    bool PresentOwnScaled(const uint32_t* xrgb, const std::vector<Rect>& changed, bool& shown);
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId);

    /// Events made from one SDL event wait here (a key press gives a key and a character).
    std::deque<WindowEvent> mPending;
    bool mVideoReady = false;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    Presenter mPresenter = Presenter::Automatic;
    bool mOwnScaling = false;
    bool mTextureCurrent = false;        ///< the texture holds the last presented frame
    const void* mShownSurface = nullptr; ///< the window surface our own scale drew last, if it did
    int mShownWidth = 0;
    int mShownHeight = 0;
    SDL_Cursor* mCursors[4] = {};
    int mWidth = 640;
    int mHeight = 480;
    bool mLeftHeld = false;
    WindowGeometry mGeometry; ///< asked for before the window, then kept up to date while windowed
    static constexpr int kNoPosition = -1000000;
    int mPendingX = kNoPosition; ///< where the new window goes once it is shown
    int mPendingY = kNoPosition;
    /// Where the shown window was put, until its frame is known and the place is checked once: a place
    /// asked for before the window manager framed it lands the frame, not the window, there, and the
    /// window would creep down by its title bar on every start.
    int mPlacedX = kNoPosition;
    int mPlacedY = kNoPosition;
    uint32_t mPlacementDeadline = 0;
    std::map<int32_t, _SDL_GameController*> mControllers; ///< by joystick instance id
    bool mControllersReady = false;
    bool mShowStatistics = false;
    uint64_t mPresentedFrames = 0; ///< reported on request (PresentReport)
};

} // namespace Lumo
