// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include "platform/CrashSignals.h"
#include "platform/ForwardRequest.h"
#include "platform/PresentReport.h"
#include "platform/QuitSignals.h"
#include "platform/WholeStepScaler.h"
#include "platform/WorkerThread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Lumo {

namespace {

/// How often a waiting message box looks for a quit signal, and how long an ended box may take to close.
constexpr int kMessageBoxPollMs = 20;
constexpr int kMessageBoxEndMs = 1000;

/// Asks every child process that the thread started to end (the kernel lists them by thread).
void EndChildProcessesOf(pid_t thread) {
    if (thread == 0)
        return;
    const std::string list = "/proc/self/task/" + std::to_string(thread) + "/children";
    FILE* file = std::fopen(list.c_str(), "r");
    if (file == nullptr)
        return;
    long child = 0;
    while (std::fscanf(file, "%ld", &child) == 1)
        if (child > 0)
            ::kill(pid_t(child), SIGTERM);
    std::fclose(file);
}

/// Points kept free above a new window for the title bar while the window manager's frame is unknown.
constexpr int kAssumedTitleBar = 32;
/// How long a new window waits for the window manager to frame it before its place is taken as final.
constexpr uint32_t kPlacementCheckMs = 2000;
/// Frames a second of a display that does not tell (a virtual one).
constexpr int kAssumedRefreshRate = 60;

/// SDL key to the Windows virtual-key numbering the widgets use; 0 for keys we do not report.
uint32_t VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return uint32_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return uint32_t('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return uint32_t(112 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return uint32_t(97 + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        case SDLK_KP_0:
            return 96;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PERIOD:
            return 110;
        case SDLK_KP_DIVIDE:
            return 111;
        case SDLK_SEMICOLON:
            return 0xBA;
        case SDLK_EQUALS:
            return 0xBB;
        case SDLK_COMMA:
            return 0xBC;
        case SDLK_MINUS:
            return 0xBD;
        case SDLK_PERIOD:
            return 0xBE;
        case SDLK_SLASH:
            return 0xBF;
        case SDLK_BACKQUOTE:
            return 0xC0;
        case SDLK_LEFTBRACKET:
            return 0xDB;
        case SDLK_BACKSLASH:
            return 0xDC;
        case SDLK_RIGHTBRACKET:
            return 0xDD;
        case SDLK_QUOTE:
            return 0xDE;
        default:
            return 0;
    }
}

/// The control character a key gives on its own (Backspace, Tab, Enter, Escape) or with Ctrl
/// (Ctrl+C is 3, Ctrl+V 22); 0 when it gives none that way. Printable text comes from text input.
uint32_t ControlChar(SDL_Keycode key, uint16_t mod) {
    switch (key) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_ESCAPE:
            return 27;
        default:
            break;
    }
    if ((mod & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z)
        return uint32_t(1 + (key - SDLK_a));
    return 0;
}

/// Our text is 8-bit Latin-1; the desktop's is UTF-8. Characters beyond Latin-1 are dropped.
std::string Utf8ToLatin1(const char* text) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (*p < 0x80) {
            out += char(*p++);
        } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
            unsigned code = unsigned((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
            if (code >= 0x80 && code <= 0xFF)
                out += char(code);
            p += 2;
        } else {
            ++p;
            while ((*p & 0xC0) == 0x80)
                ++p;
        }
    }
    return out;
}

std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            out += c;
        } else {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

/// The GL name of a renderer's drawing strings (GL_RENDERER).
constexpr unsigned kGlRendererString = 0x1F01;

/// Whether the renderer draws with the processor: SDL's software renderer, or GL that is Mesa's software
/// rasteriser (no GPU: virtual machines, remote desktops, Xvfb).
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0)
        return false;
    if (info.flags & SDL_RENDERER_SOFTWARE)
        return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's context is the current one.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRendererString)) : nullptr;
    if (!name)
        return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, software))
            return true;
    return false;
}

/// Whether the machine has a graphics device a hardware GL could draw with (the kernel's DRM nodes, or
/// NVIDIA's own). Without one GL can only be Mesa's software rasteriser, and asking it what it is would
/// load it (some 70 MB of libraries kept for the program's life) just to put it away again.
bool MayHaveGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
            return true;
    }
    return access("/dev/nvidiactl", F_OK) == 0;
}

} // namespace

SdlPlatform::SdlPlatform() {
    const char* stats = std::getenv("LUMO_STATS");
#ifndef NDEBUG
    mShowStatistics = true;
#else
    mShowStatistics = stats && *stats && stats[0] != '0';
#endif
    (void)stats;
}

SdlPlatform::~SdlPlatform() {
    DestroyWindow();
    for (auto& [id, controller] : mControllers)
        SDL_GameControllerClose(controller);
    mControllers.clear();
    if (mControllersReady)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    for (SDL_Cursor*& cursor : mCursors) {
        if (cursor)
            SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    if (mVideoReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlPlatform::TickCount() { return SDL_GetTicks(); }

uint32_t SdlPlatform::RandomSeed() {
    uint32_t seed = 0;
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == ssize_t(sizeof seed))
        return seed;
    // Without the kernel's pool: the time of day to the nanosecond is varied enough for a game.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return uint32_t(now.tv_nsec) ^ uint32_t(now.tv_sec) ^ uint32_t(getpid());
}

int64_t SdlPlatform::WallClockSeconds() { return int64_t(std::time(nullptr)); }

void SdlPlatform::GetLocalDate(int& yearsSince1900, int& dayOfYear) {
    const std::time_t now = std::time(nullptr);
    std::tm date{};
    localtime_r(&now, &date);
    yearsSince1900 = date.tm_year;
    dayOfYear = date.tm_yday;
}

void SdlPlatform::Sleep(uint32_t ms) { SDL_Delay(ms); }

void SdlPlatform::WaitForEvent(uint32_t ms) {
    if (!mPending.empty())
        return;
    // Without the video subsystem no event can come.
    if (!mVideoReady) {
        SDL_Delay(ms);
        return;
    }
    // A null event leaves the one that arrived in the queue for PollEvent.
    SDL_WaitEventTimeout(nullptr, int(ms));
}

// SDL_Delay already sleeps with millisecond precision on this desktop.
void SdlPlatform::BeginTimerPeriod() {}

void SdlPlatform::EndTimerPeriod() {}

bool SdlPlatform::InitVideo() {
    if (mVideoReady)
        return true;
    // The quit signals are ours (QuitSignals): they must also save the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The OpenGL driver's shader cache is a memory-mapped file in the user's cache folder: on a full disk
    // touching it kills the program with SIGBUS before any window shows. Our few shaders compile in no
    // time, so the cache is off (under both names the drivers have read it by).
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("MESA_GLSL_CACHE_DISABLE", "true", 1);
    // A window's surface is its own pixels (shared memory with the X server), never a texture of a GL
    // renderer in disguise: our own scale and the software renderer draw there. SDL decides this once,
    // at the first window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a display SDL falls back to drivers that show nothing, and the program would run unseen
    // forever. Those are taken only when asked for by name.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    mVideoReady = true;
    PresentReport::Install();
    mCursors[int(CursorShape::Arrow)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    mCursors[int(CursorShape::Hand)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    mCursors[int(CursorShape::Dragging)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEALL);
    mCursors[int(CursorShape::IBeam)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    // Without controller support the game still plays with mouse and keys. Controllers already plugged
    // in arrive as "added" events like the ones plugged in later.
    mControllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
}

void SdlPlatform::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (mControllers.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    mControllers[id] = controller;
}

void SdlPlatform::CloseController(int32_t instanceId) {
    auto it = mControllers.find(instanceId);
    if (it == mControllers.end())
        return;
    SDL_GameControllerClose(it->second);
    mControllers.erase(it);
}

void SdlPlatform::SetWindowGeometry(const WindowGeometry& geometry) { mGeometry = geometry; }

WindowGeometry SdlPlatform::GetWindowGeometry() {
    RememberGeometry();
    return mGeometry;
}

void SdlPlatform::RememberGeometry() {
    if (!mWindow ||
        (SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return;
    SDL_GetWindowPosition(mWindow, &mGeometry.mX, &mGeometry.mY);
    SDL_GetWindowSize(mWindow, &mGeometry.mWidth, &mGeometry.mHeight);
}

void SdlPlatform::PlaceNewWindow() {
    const WindowGeometry asked = mGeometry;
    if (asked.mWidth > 0 && asked.mHeight > 0) {
        // Only where at least a corner of 64 x 64 points can be grabbed on some screen.
        const SDL_Rect wanted{asked.mX, asked.mY, asked.mWidth, asked.mHeight};
        for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
            SDL_Rect bounds;
            SDL_Rect overlap;
            if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap) &&
                overlap.w >= 64 && overlap.h >= 64) {
                SDL_SetWindowSize(mWindow, std::min(asked.mWidth, bounds.w), std::min(asked.mHeight, bounds.h));
                mPendingX = asked.mX;
                mPendingY = asked.mY;
                return;
            }
        }
    }
    const int display = std::max(0, SDL_GetWindowDisplayIndex(mWindow));
    SDL_Rect usable{0, 0, mWidth, mHeight};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return;
    // Room for the title bar and frame the window manager adds (unknown until the window is shown).
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) != 0)
        top = kAssumedTitleBar;
    // Device pixels per point: more than 1 on a HiDPI desktop that scales its windows.
    int points = 0;
    int pixels = 0;
    int unused = 0;
    SDL_GetWindowSize(mWindow, &points, &unused);
    SDL_GetWindowSizeInPixels(mWindow, &pixels, &unused);
    const double ratio = points > 0 && pixels > 0 ? double(pixels) / points : 1.0;
    const int scale = FrameScaler::LargestWholeScale(int((usable.w - left - right) * ratio),
                                                     int((usable.h - top - bottom) * ratio), mWidth, mHeight);
    const int width = int(mWidth * scale / ratio);
    const int height = int(mHeight * scale / ratio);
    SDL_SetWindowSize(mWindow, width, height);
    mPendingX = usable.x + (usable.w - width) / 2;
    mPendingY = usable.y + top + std::max(0, (usable.h - top - bottom - height) / 2);
}

FrameViewport SdlPlatform::CurrentViewport() {
    int width = 0;
    int height = 0;
    if (!mRenderer || SDL_GetRendererOutputSize(mRenderer, &width, &height) != 0)
        return FrameScaler::Place(mWidth, mHeight, mWidth, mHeight);
    return FrameScaler::Place(width, height, mWidth, mHeight);
}

bool SdlPlatform::CreateWindow(const std::string& title, int width, int height, bool windowed) {
    DestroyWindow();
    if (width <= 0 || height <= 0 || !InitVideo())
        return false;
    mWidth = width;
    mHeight = height;
    // Made windowed and hidden, placed, then switched to full screen if asked: leaving full screen
    // later returns to this placement.
    mWindow = SDL_CreateWindow(title.c_str(), 64, 64, width, height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow)
        return false;
    PlaceNewWindow();
    if (!windowed)
        SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    const bool ownScalerFirst =
        mPresenter == Presenter::OwnScaler || (mPresenter == Presenter::Automatic && !MayHaveGraphicsDevice());
    mRenderer = ownScalerFirst ? nullptr : SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
    mOwnScaling = ownScalerFirst || (mPresenter == Presenter::Automatic && (!mRenderer || IsSoftware(mRenderer)));
    if (mRenderer && mOwnScaling) {
        // The processor draws either way: our whole-step scale of the changed rectangles straight into
        // the window's pixels costs a fraction of a software GL's upload, scale and copy of every frame.
        SDL_DestroyRenderer(mRenderer);
        mRenderer = nullptr;
    }
    if (mOwnScaling) {
        SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
        mOwnScaling = surface && surface->format->format == SDL_PIXELFORMAT_RGB888;
    }
    // Also the smooth scale of other sizes when we scale ourselves: a software renderer on the window's pixels.
    if (!mRenderer)
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    mShownSurface = nullptr;
    if (mRenderer)
        mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!mRenderer || !mTexture) {
        DestroyWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(mWindow, width / 4, height / 4);
    SDL_StartTextInput();
    return true;
}

void SdlPlatform::DestroyWindow() {
    RememberGeometry();
    mShownSurface = nullptr;
    mTextureCurrent = false;
    if (mTexture)
        SDL_DestroyTexture(mTexture);
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    mTexture = nullptr;
    mRenderer = nullptr;
    mWindow = nullptr;
    mLeftHeld = false;
}

bool SdlPlatform::HasWindow() const { return mWindow != nullptr; }

void SdlPlatform::ShowWindow() {
    if (!mWindow)
        return;
    SDL_ShowWindow(mWindow);
    // Some window managers place a hidden window on their own when it is first shown; ours wins.
    if (mPendingX != kNoPosition) {
        SDL_SetWindowPosition(mWindow, mPendingX, mPendingY);
        mPlacedX = mPendingX;
        mPlacedY = mPendingY;
        mPlacementDeadline = SDL_GetTicks() + kPlacementCheckMs;
        mPendingX = kNoPosition;
    }
    SDL_RaiseWindow(mWindow);
}

void SdlPlatform::CheckPlacement() {
    if (mPlacedX == kNoPosition || !mWindow)
        return;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    const bool framed = SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) == 0 && (top > 0 || left > 0);
    if (!framed) {
        // Some window managers draw no frame at all: then the place was right from the start.
        if (int32_t(SDL_GetTicks() - mPlacementDeadline) > 0)
            mPlacedX = kNoPosition;
        return;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(mWindow, &x, &y);
    if ((x != mPlacedX || y != mPlacedY) &&
        !(SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        SDL_SetWindowPosition(mWindow, mPlacedX, mPlacedY);
    mPlacedX = kNoPosition;
}

void SdlPlatform::HideWindow() {
    if (mWindow)
        SDL_HideWindow(mWindow);
}

void SdlPlatform::SetWindowTitle(const std::string& title) {
    if (mWindow)
        SDL_SetWindowTitle(mWindow, title.c_str());
}

bool SdlPlatform::SetFullscreen(bool fullscreen) {
    if (!mWindow)
        return false;
    if (fullscreen)
        RememberGeometry();
    return SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

int SdlPlatform::GetRefreshRate() {
    SDL_DisplayMode mode{};
    if (!mWindow || SDL_GetWindowDisplayMode(mWindow, &mode) != 0 || mode.refresh_rate <= 0)
        return kAssumedRefreshRate;
    return mode.refresh_rate;
}

bool SdlPlatform::IsMinimized() const { return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) != 0; }

bool SdlPlatform::PresentOwnScaled(const uint32_t* xrgb, const std::vector<Rect>& changed, bool& shown) {
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (!surface)
        return false;
    const FrameViewport viewport = FrameScaler::Place(surface->w, surface->h, mWidth, mHeight);
    if (!viewport.mWholeStep || surface->format->format != SDL_PIXELFORMAT_RGB888)
        return false;
    // A new surface (the window was resized) or one the renderer drew last holds nothing of ours.
    const bool fresh =
        changed.empty() || surface != mShownSurface || surface->w != mShownWidth || surface->h != mShownHeight;
    if (fresh)
        SDL_FillRect(surface, nullptr, 0);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    const std::vector<Rect> all{Rect(0, 0, mWidth, mHeight)};
    std::vector<SDL_Rect> areas;
    for (const Rect& rect : fresh ? all : changed) {
        const Rect out = WholeStepScaler::Get().Scale(xrgb, mWidth, mHeight, rect, viewport.mWidth / mWidth,
                                                      static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                                                      surface->pitch / int(sizeof(uint32_t)), viewport.mX, viewport.mY);
        if (out.mWidth > 0 && out.mHeight > 0)
            areas.push_back({out.mX, out.mY, out.mWidth, out.mHeight});
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    shown = (fresh ? SDL_UpdateWindowSurface(mWindow)
                   : SDL_UpdateWindowSurfaceRects(mWindow, areas.data(), int(areas.size()))) == 0;
    mShownSurface = surface;
    mShownWidth = surface->w;
    mShownHeight = surface->h;
    mTextureCurrent = false;
    return true;
}

bool SdlPlatform::PresentFrame(const uint32_t* xrgb, int width, int height, const std::vector<Rect>& changed) {
    if (!mTexture || !xrgb || width != mWidth || height != mHeight)
        return false;
    bool shown = false;
    if (mOwnScaling && PresentOwnScaled(xrgb, changed, shown)) {
        if (shown)
            ++mPresentedFrames;
        return shown;
    }
    mShownSurface = nullptr;
    // Only the changed rectangles go up to the texture, which keeps the rest of the last frame; after
    // frames that our own scale showed it holds none of them.
    const bool whole = changed.empty() || !mTextureCurrent;
    mTextureCurrent = true;
    const std::vector<Rect> all{Rect(0, 0, width, height)};
    for (const Rect& rect : whole ? all : changed) {
        const Rect r = rect.Intersection(Rect(0, 0, width, height));
        if (r.mWidth <= 0 || r.mHeight <= 0)
            continue;
        const SDL_Rect area{r.mX, r.mY, r.mWidth, r.mHeight};
        if (SDL_UpdateTexture(mTexture, &area, xrgb + size_t(r.mY) * size_t(width) + size_t(r.mX), width * 4) != 0)
            return false;
    }
    const FrameViewport viewport = CurrentViewport();
    // Whole steps keep every game pixel a crisp square; other sizes are filtered smooth.
    SDL_SetTextureScaleMode(mTexture, viewport.mWholeStep ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
    const SDL_Rect target{viewport.mX, viewport.mY, viewport.mWidth, viewport.mHeight};
    if (SDL_RenderCopy(mRenderer, mTexture, nullptr, &target) != 0)
        return false;
    SDL_RenderPresent(mRenderer);
    ++mPresentedFrames;
    return true;
}

void SdlPlatform::ResizeWindow(int width, int height) {
    if (mWindow)
        SDL_SetWindowSize(mWindow, width, height);
}

std::vector<uint32_t> SdlPlatform::ReadWindowPixels(int& width, int& height) {
    width = 0;
    height = 0;
    if (!mRenderer || SDL_GetRendererOutputSize(mRenderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return {};
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) != 0)
        return {};
    return pixels;
}

void SdlPlatform::WindowToFrame(int windowX, int windowY, int& x, int& y) {
    x = windowX;
    y = windowY;
    if (!mRenderer || !mWindow)
        return;
    // Mouse positions come in points; the frame is placed in device pixels.
    int points = 0;
    int pointsHigh = 0;
    int pixels = 0;
    int pixelsHigh = 0;
    SDL_GetWindowSize(mWindow, &points, &pointsHigh);
    if (SDL_GetRendererOutputSize(mRenderer, &pixels, &pixelsHigh) != 0 || points <= 0 || pointsHigh <= 0)
        return;
    const int px = int(std::floor(double(windowX) * pixels / points));
    const int py = int(std::floor(double(windowY) * pixelsHigh / pointsHigh));
    FrameScaler::ToFrame(CurrentViewport(), mWidth, mHeight, px, py, x, y);
}

bool SdlPlatform::PollEvent(WindowEvent& out) {
    if (int signal = QuitSignals::Take())
        mPending.push_back({WindowEventKind::Close, uint32_t(signal), 0, 0});
    CheckPlacement();
    if (PresentReport::Take())
        std::fprintf(stderr, "presented frames %llu\n", static_cast<unsigned long long>(mPresentedFrames));
    if (ForwardRequest::Take() && mWindow) {
        // Another copy was started: the player wants this window back.
        SDL_RestoreWindow(mWindow);
        SDL_RaiseWindow(mWindow);
    }
    SDL_Event event;
    while (mPending.empty() && mVideoReady && SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                mPending.push_back({WindowEventKind::Close, 0, 0, 0});
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        mPending.push_back({WindowEventKind::Close, 0, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        mPending.push_back({WindowEventKind::Activate, 1, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        mPending.push_back({WindowEventKind::Activate, 0, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        RememberGeometry();
                        mPending.push_back({WindowEventKind::Paint, 0, 0, 0});
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        RememberGeometry();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                uint32_t key = VirtualKey(event.key.keysym.sym);
                if (key == 0)
                    break;
                bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
                mPending.push_back({alt ? WindowEventKind::SysKeyDown : WindowEventKind::KeyDown, key, 0, 0});
                uint32_t ch = alt ? 0 : ControlChar(event.key.keysym.sym, event.key.keysym.mod);
                if (ch)
                    mPending.push_back({WindowEventKind::Char, ch, 0, 0});
                break;
            }
            case SDL_KEYUP: {
                uint32_t key = VirtualKey(event.key.keysym.sym);
                if (key)
                    mPending.push_back({WindowEventKind::KeyUp, key, 0, 0});
                break;
            }
            case SDL_TEXTINPUT:
                for (char c : Utf8ToLatin1(event.text.text))
                    if (static_cast<unsigned char>(c) >= 32)
                        mPending.push_back({WindowEventKind::Char, static_cast<unsigned char>(c), 0, 0});
                break;
            case SDL_MOUSEMOTION: {
                mLeftHeld = (event.motion.state & SDL_BUTTON_LMASK) != 0;
                int x = 0;
                int y = 0;
                WindowToFrame(event.motion.x, event.motion.y, x, y);
                mPending.push_back({WindowEventKind::MouseMove, mLeftHeld ? 1u : 0u, x, y});
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                OpenController(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                CloseController(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                ControllerButton button;
                switch (event.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        button = ControllerButton::DPadUp;
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        button = ControllerButton::DPadDown;
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        button = ControllerButton::DPadLeft;
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        button = ControllerButton::DPadRight;
                        break;
                    case SDL_CONTROLLER_BUTTON_A:
                        button = ControllerButton::A;
                        break;
                    case SDL_CONTROLLER_BUTTON_B:
                        button = ControllerButton::B;
                        break;
                    case SDL_CONTROLLER_BUTTON_START:
                        button = ControllerButton::Start;
                        break;
                    default:
                        continue;
                }
                const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
                mPending.push_back(
                    {down ? WindowEventKind::KeyDown : WindowEventKind::KeyUp, ControllerButtonKey(button), 0, 0});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                bool down = event.type == SDL_MOUSEBUTTONDOWN;
                bool left = event.button.button == SDL_BUTTON_LEFT;
                if (!left && event.button.button != SDL_BUTTON_RIGHT)
                    break;
                WindowEventKind kind;
                if (down)
                    kind = ButtonDownKind(left, event.button.clicks);
                else
                    kind = left ? WindowEventKind::LeftUp : WindowEventKind::RightUp;
                if (left)
                    mLeftHeld = down;
                int x = 0;
                int y = 0;
                WindowToFrame(event.button.x, event.button.y, x, y);
                mPending.push_back({kind, mLeftHeld ? 1u : 0u, x, y});
                break;
            }
            default:
                break;
        }
    }
    if (mPending.empty())
        return false;
    out = mPending.front();
    mPending.pop_front();
    return true;
}

WindowEventKind SdlPlatform::ButtonDownKind(bool left, int clicks) {
    if (left)
        return clicks >= 2 ? WindowEventKind::LeftDoubleClick : WindowEventKind::LeftDown;
    return clicks >= 2 ? WindowEventKind::RightDoubleClick : WindowEventKind::RightDown;
}

void SdlPlatform::CaptureMouse(bool capture) {
    if (mVideoReady)
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void SdlPlatform::GetCursorPosition(int& x, int& y) {
    // Over our window SDL knows the pointer from its motion events; the desktop is asked (a round trip
    // to the display server, 100 times a second from the loop's timer) only when it is elsewhere.
    if (mWindow && SDL_GetMouseFocus() == mWindow) {
        int windowX = 0;
        int windowY = 0;
        SDL_GetMouseState(&windowX, &windowY);
        WindowToFrame(windowX, windowY, x, y);
        return;
    }
    int globalX = 0;
    int globalY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    int windowX = 0;
    int windowY = 0;
    if (mWindow)
        SDL_GetWindowPosition(mWindow, &windowX, &windowY);
    WindowToFrame(globalX - windowX, globalY - windowY, x, y);
}

bool SdlPlatform::IsCursorOverWindow() {
    if (!mWindow || SDL_GetMouseFocus() != mWindow)
        return false;
    int x = 0;
    int y = 0;
    GetCursorPosition(x, y);
    return x >= 0 && y >= 0 && x < mWidth && y < mHeight;
}

bool SdlPlatform::IsActive() { return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void SdlPlatform::SetCursorShape(CursorShape shape) {
    SDL_Cursor* cursor = mCursors[int(shape)];
    if (cursor)
        SDL_SetCursor(cursor);
}

void SdlPlatform::ShowCursor(bool show) {
    if (mVideoReady)
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::ShowMessageBox(const std::string& caption, const std::string& text) {
    // Also on stderr: without a display the box cannot appear, and the message must not be lost.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // The box runs an event loop of its own that no quit signal reaches (a logout would leave the program
    // waiting for OK), so it runs on a thread of its own while this one watches for one. SDL can show a box
    // before the window exists (a second copy of the program has none); a box shown from another thread
    // has no parent window.
    std::atomic<bool> closed{false};
    std::atomic<pid_t> boxThread{0};
    WorkerThread box;
    const bool started = box.Start([&] {
        boxThread = pid_t(CurrentThreadNumber());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
        closed = true;
    });
    if (!started) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), mWindow);
        return;
    }
    while (!closed && QuitSignals::Pending() == 0)
        SDL_Delay(kMessageBoxPollMs);
    if (!closed) {
        // The box is a process of its own on X11: ending it returns the call. A box inside this process
        // cannot be ended, and then neither can the wait: the program ends as a fatal error does.
        for (int waited = 0; !closed && waited < kMessageBoxEndMs; waited += kMessageBoxPollMs) {
            EndChildProcessesOf(boxThread);
            SDL_Delay(kMessageBoxPollMs);
        }
        if (!closed) {
            std::fprintf(stderr, "%s: ended by %s\n", caption.c_str(), QuitSignals::Name(QuitSignals::Pending()));
            std::fflush(stderr);
            ::_exit(1);
        }
    }
    box.Join();
}

bool SdlPlatform::SetClipboardText(const std::string& text) {
    // The clipboard belongs to the video subsystem, which a program without a window (the crash
    // reporter) has not started yet.
    return InitVideo() && SDL_SetClipboardText(Latin1ToUtf8(text).c_str()) == 0;
}

std::string SdlPlatform::GetClipboardText() {
    if (!mVideoReady || !SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    if (!text)
        return {};
    std::string result = Utf8ToLatin1(text);
    SDL_free(text);
    return result;
}

bool SdlPlatform::OpenURL(const std::string& url) {
    // A leading '-' would be read as an option of xdg-open.
    if (url.empty() || url[0] == '-')
        return false;
    // The URL goes to xdg-open as one argument: no shell sees it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reap the helper in the background so no zombie stays behind. Without a thread for that the browser
    // was started all the same; the zombie then goes with the program.
    (void)StartDetachedThread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    });
    return true;
}

bool SdlPlatform::StartThread(std::function<void()> body) { return StartDetachedThread(std::move(body)); }

// The scheduler gives a normal user no higher priority; lowering the others is not worth it.
void SdlPlatform::SetCurrentThreadPriority(ThreadPriority priority) { (void)priority; }

std::string SdlPlatform::GetLibraryVersions() {
    SDL_version version{};
    SDL_GetVersion(&version);
    const char* video = SDL_GetCurrentVideoDriver();
    const char* audio = SDL_GetCurrentAudioDriver();
    return "SDL Ver: " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch) + "\r\nVideo Driver: " + (video ? video : "none") +
           "\r\nAudio Driver: " + (audio ? audio : "none") + "\r\n";
}

void SdlPlatform::DebugOutput(const std::string& text) {
    if (mShowStatistics)
        std::fputs(text.c_str(), stderr);
}

} // namespace Lumo
