// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

namespace Lumo {

/// The desktop back end on SDL2: one resizable window showing the 640x480 frame scaled with its aspect
/// kept (full screen at the desktop resolution, no mode change), mouse positions mapped back to frame
/// pixels, SDL keys turned into Windows virtual-key codes, the browser started through xdg-open.
class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
    void BeginTimerPeriod() override;
    void EndTimerPeriod() override;
    bool CreateWindow(const std::string& title, int width, int height, bool windowed) override;
    void DestroyWindow() override;
    bool HasWindow() const override;
    void ShowWindow() override;
    void HideWindow() override;
    void SetWindowTitle(const std::string& title) override;
    bool SetFullscreen(bool fullscreen) override;
    bool IsMinimized() const override;
    bool PresentFrame(const uint32_t* xrgb, int width, int height) override;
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

private:
    /// Window pixels to frame pixels (signed, outside the frame when the point is in the bars).
    void WindowToFrame(int windowX, int windowY, int& x, int& y);
    bool InitVideo();

    /// Events made from one SDL event wait here (a key press gives a key and a character).
    std::deque<WindowEvent> mPending;
    bool mVideoReady = false;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    SDL_Cursor* mCursors[4] = {};
    int mWidth = 640;
    int mHeight = 480;
    bool mLeftHeld = false;
    bool mShowStatistics = false;
};

} // namespace Lumo
