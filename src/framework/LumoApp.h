// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/ChangedArea.h"
#include "base/Rect.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "widgets/WidgetHost.h"

namespace Lumo {

class AudioDevice;
class DDImage;
class InstanceLock;
class DDInterface;
class Dialog;
class HTTPTransfer;
class Image;
class InputJournal;
class InternetManager;
class MemoryImage;
class MusicInterface;
class SettingsStore;
class SoundManager;
class Widget;
class WidgetManager;

/// The application object: owns the platform, the window, the display, the widget manager, the sound
/// manager, the music interface and the dialogs, and runs the main loop (100 updates per second,
/// draws when something is dirty and at least once a second). A game derives from it. Main thread
/// only, except LoadingThreadProc and the loading counters. The lower layers reach it only through the
/// services it gives them (WidgetHost, FontHost, ImageRegistry).
class LumoApp : public WidgetHost {
public:
    uint8_t mSaturationTable[512]; ///< entry i is min(i, 255): clamps a sum of two 8-bit channels
    bool mExitedForURL = false;    ///< shut down because an opened URL came up
    bool mDontUpdate = false;
    bool mTransferSucceeded = false;             ///< the application's own transfer ended in success ("ITSuccess")
    InternetManager* mInternetManager = nullptr; ///< the update check and the offers; made by Init, owned
    HTTPTransfer* mHTTPTransfer = nullptr;       ///< the application's own transfer; aborted at Shutdown, owned
    WidgetManager* mWidgetManager = nullptr;
    std::map<int, Dialog*> mDialogMap;
    std::thread::id mPrimaryThreadId;
    uint32_t mPrimaryThreadNumber = 0; ///< the kernel's number for the primary thread (crash reports)
    bool mExceptionOccurred = false;   ///< while set, queued input and timer messages are ignored
    bool mShutdown = false;
    int mWidth = 640;
    int mHeight = 480;
    bool mWindowed = true;
    bool mForceFullscreen = false;  ///< the display could not run windowed, so we went full screen
    bool mFullscreenFailed = false; ///< full screen failed, so we stay windowed
    bool mInitialized = false;
    uint32_t mTimeLoaded = 0;
    std::list<WindowEvent> mDeferredMessages; ///< window messages waiting for the main loop
    DDInterface* mDDInterface = nullptr;
    MusicInterface* mMusicInterface = nullptr;
    std::string mProdName = "Product";
    std::string mProductVersion;
    std::string mTitle = "LumoApp";
    std::string mRegKey;
    /// Where this run finds its content and keeps the player's files, chosen before the application is made.
    /// One that cannot be written makes a run that keeps nothing (Init says so once).
    Profile mProfile;
    /// The files the program keeps in the user's data folder; older versions kept them beside the program (in
    /// its content folder), and Init moves those over once.
    std::vector<std::string> mUserFileNames;
    Image* mCursorImages[NUM_CURSORS] = {};
    bool mIsOpeningURL = false;
    bool mShutdownOnURLOpen = false;
    std::string mOpeningURL;
    uint32_t mOpeningURLTime = 0;
    uint32_t mLastTimerTime = 0;
    uint32_t mLastBigDelayTime = 0;
    int mLastVerCheckQueryTime = 0;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    bool mMuted = false;
    std::set<MemoryImage*> mMemoryImageSet; ///< live images, restored after the display was lost
    /// The loading thread makes and frees images while the main thread may restore them; recursive because a
    /// restore may itself make or free an image.
    std::recursive_mutex mMemoryImageSetMutex;
    int mUpdatesInARow = 0;
    int mFrameTime = 10; ///< ms per update
    uint32_t mLastUpdateTime = 0;
    int mSleepCount = 0;
    int mDrawCount = 0;
    int mUpdateCount = 0;
    int mLoopCount = 0; ///< main loop passes of Start
    uint32_t mLastDrawTime = 0;
    /// Drawn but not yet presented (a present skipped while loading): goes out with the next one.
    ChangedArea mUnpresented;
    uint32_t mNextDrawTime = 0; ///< draws before this time are skipped (while loading)
    int mCursorNum = CURSOR_POINTER;
    SoundManager* mSoundManager = nullptr;
    std::unique_ptr<AudioDevice> mAudioDevice;
    std::list<Widget*> mSafeDeleteList;
    bool mMouseIn = false;
    bool mRunning = false;
    bool mActive = true;
    int mDrawTime = 0;      ///< ms spent drawing, summed
    int mScreenBltTime = 0; ///< ms spent presenting, summed
    std::atomic<bool> mLoadingThreadStarted{false};
    std::atomic<bool> mLoadingThreadCompleted{false};
    bool mLoadingCompletedHandled = false;
    bool mShutdownRequested = false; ///< game code asks for Shutdown; done at the next Process
    bool mCursorShown = true;
    bool mCustomCursorsEnabled = false;
    bool mCleanExit = true;
    std::atomic<int> mNumLoadingThreadTasks{0};
    std::atomic<int> mCompletedLoadingThreadTasks{0};
    bool mKeyboardInUse = false; ///< keys were pressed since the mouse last moved: the pointer hides
    int mExitCode = 0;           ///< what the program returns: 1 after a fatal window or display failure
    int mShutdownCount = 0;      ///< how often Shutdown did its work (0 or 1)
    /// The application this one runs inside (a demo shown by the game), or null. Set before Init. A guest
    /// leaves what belongs to the whole process to its host: the global application, the quit signals and
    /// forwarded requests, the crash handler's notes and rescue, the exit offer; and it plays its sound on
    /// the host's audio device.
    LumoApp* mHost = nullptr;
    /// Only one copy may run on the user's data folder at a time (InstanceLock); a second one says so
    /// and ends with exit code 1 before it reads or writes anything.
    bool mSingleInstance = false;
    /// A run that must repeat exactly however busy the machine is (a replay, a recording made to order, a
    /// score check): the loading work runs before the main loop instead of beside it (the window shows once it
    /// is done), and the loop runs one update a pass. A player's own run that is recorded is not one: it runs
    /// as any other, and its input journal notes what a replay needs to meet the same updates.
    bool mRepeatable = false;
    /// A run played only for where it ends (a score check): no audio device is opened, so no sound is loaded
    /// or mixed, and nothing is drawn or presented. The rules do not depend on either.
    bool mOutcomeOnly = false;

    /// Uses the given back end (tests hand in a HeadlessPlatform; none: the one CreatePlatform chooses) and
    /// the given folders (by default none: content from the working folder, and nothing kept).
    explicit LumoApp(std::unique_ptr<Platform> platform, Profile profile = Profile());
    LumoApp(const LumoApp&) = delete;
    LumoApp& operator=(const LumoApp&) = delete;
    ~LumoApp() override;

    virtual void Process(bool allowSleep = true);
    virtual void UpdateFrames();
    virtual bool DrawDirtyStuff();
    virtual void MakeWindow();
    virtual void EnforceCursor();
    /// Presents the whole frame again (a new window, a repaint).
    virtual void Redraw();
    virtual void ReInitImages();
    /// Runs on the loading thread; the game loads its resources here.
    virtual void LoadingThreadProc();
    /// Runs once on the main thread after the loading thread ended.
    virtual void LoadingThreadCompleted();
    /// A fatal-error message box ("FATAL ERROR"), unless shutting down.
    void Popup(const std::string& text) override;
    /// Deletes widget at the end of the current loop step; the application owns it until then.
    virtual void SafeDeleteWidget(Widget* widget);
    virtual void URLOpenFailed(const std::string& url);
    virtual void URLOpenSucceeded(const std::string& url);
    /// Starts the browser on url; the outcome is decided later (losing activation is success,
    /// 8 s without it a failure). Asking again for the URL being opened returns true at once.
    virtual bool OpenURL(const std::string& url, bool shutdownWhenOpened = false);
    virtual std::string GetProductVersion(const std::string& path);
    virtual void WriteToRegistry();
    virtual void ReadFromRegistry();
    /// Whether an update check is due: never with "DontUpdate", else when none was ever made, the
    /// previous run did not end cleanly, or more than seven days passed since the last one.
    bool ShouldCheckForUpdate();
    /// The same rule at now (seconds since 1970).
    bool ShouldCheckForUpdateAt(int64_t now) const;
    /// Records that a check was asked for now (saved at the next WriteToRegistry).
    void UpdateCheckQueried();
    virtual void SEHOccured();
    /// Product, version, time since construction, screen mode and primary thread, one line each.
    virtual std::string GetGameSEHInfo();
    /// What to write if the program crashes now: a file name (relative to the working folder) and
    /// its bytes (an up-to-date saved game). False when there is nothing to rescue.
    virtual bool GetCrashRescue(std::string& fileName, std::vector<uint8_t>& bytes);
    virtual void Shutdown();
    /// The window's close button (signal 0) or a quit signal (QuitSignals) asked the program to end;
    /// here it simply shuts down, a game saves first.
    virtual void CloseRequested(int signal);
    /// BeginLoop, the loop's passes until Shutdown, EndLoop.
    virtual void Start();
    /// What Start does before its loop: the loading work (beside the loop, or before it in a repeatable run),
    /// the window shown, the loop's clock started. False when the program is shutting down already.
    bool BeginLoop();
    /// One pass of the main loop: the window's events, the 10 ms timer, the queued messages, the due updates
    /// and a draw.
    void LoopPass();
    /// What Start does after its loop: waits for the loading work, writes the statistics, may offer a page.
    void EndLoop();
    /// At the end of Start: may show one of the internet manager's offer pages.
    void OfferAd();
    virtual void Init();
    virtual void PlaySample(int id, double pan);
    virtual void PlaySample(int id);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void SetMuted(bool muted);
    /// 0..1 while the loading thread runs; 1 once its completion was handled.
    virtual double GetLoadingThreadProgress();
    virtual void SwitchScreenMode(bool windowed);
    /// Makes a dialog; null here, the game builds its own.
    virtual Dialog* NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode);
    virtual Dialog* DoDialog(int id, bool modal, const std::string& header, const std::string& lines,
                             const std::string& footer, int buttonMode);
    virtual Dialog* GetDialog(int id);
    /// Takes ownership of dialog (replacing any open one with that id) and shows it.
    virtual void AddDialog(int id, Dialog* dialog);
    /// Closes the dialog; false when no dialog with that id is open.
    virtual bool KillDialog(int id);
    virtual int GetDialogCount();
    virtual void ModalOpen();
    virtual void ModalClose();
    /// Keys the application acts on before the focus widget sees them; true when keyCode was used.
    /// Here: Esc answers the top dialog as its no button (or its only button) would.
    virtual bool HandleKeyShortcut(int keyCode);
    /// The program became active or inactive (after the widget manager was told).
    virtual void ActivationChanged(bool active);
    /// Sees each queued input message (keys, characters, the mouse) before the shortcuts and the widgets
    /// do; true when it took the message and nobody else may see it. Here none is taken.
    virtual bool InterceptInput(const WindowEvent& message);
    /// The dialog highest in the widget list; null when none is open.
    Dialog* GetTopDialog();
    /// Whether F11 and Alt+Enter may switch the screen mode now.
    bool CanSwitchScreenMode() const;

    DDImage* LoadDisplayImage(const std::string& path) override;
    DDImage* CopyImage(Image* src, const Rect& rect);
    DDImage* CopyImage(Image* src);
    DDImage* MirrorImage(Image* src, const Rect& rect);
    DDImage* MirrorImage(Image* src);

    /// h, s, l in 0..255; returns the word (first, second, third value of the hue sector's triple in
    /// bits 0-7, 8-15, 16-23; 255 in bits 24-31).
    static uint32_t HSLToRGB(int h, int s, int l);
    /// c0, c1, c2 in 0..255; returns hue | saturation << 8 | lightness << 16 | 255 << 24.
    static uint32_t RGBToHSL(int c0, int c1, int c2);
    /// Converts count words of source into dest; each word's bits 24-31 are kept.
    static void HSLToRGB(const uint32_t* source, uint32_t* dest, int count);
    static void RGBToHSL(const uint32_t* source, uint32_t* dest, int count);

    void CopyToClipboard(const std::string& text) override;
    std::string GetClipboard() override;
    void SetCursor(int cursorNum) override;
    void SetCustomCursorsEnabled(bool enabled);

    /// The live memory images (MemoryImage registers itself when made with an application).
    void AddMemoryImage(MemoryImage* image) override;
    void RemoveMemoryImage(MemoryImage* image) override;
    DDInterface* GetDisplay() override { return mDDInterface; }

    Platform* GetPlatform() const { return mPlatform.get(); }
    /// Fixes the seed Init gives the process-wide generator (Rand), which otherwise is the clock's reading at
    /// Init. Call before Init; a recorded run keeps the seed so that its replay draws the same numbers.
    void SetRandSeed(uint32_t seed) { mFixedRandSeed = seed; }
    /// The seed Init gave the generator.
    uint32_t GetRandSeed() const { return mRandSeed; }
    /// The main loop takes its window events through journal (a recorder or a replay) instead of straight
    /// from the platform; null: from the platform. Not owned; it must outlive Start.
    void SetInputJournal(InputJournal* journal) { mInputJournal = journal; }
    /// The main loop's own clock: milliseconds of updates run since the application was made (the update
    /// period times the updates). Unlike the platform's clock it does not run ahead while the loop lags.
    uint32_t GetLoopTime() const { return mLoopUpdates * uint32_t(mFrameTime); }
    /// The milliseconds the game's rules measure with (idle time, a level's seconds): the platform's clock,
    /// or in a repeatable run and one with an input journal the loop's, so that a replay sees the very times its
    /// recording saw.
    uint32_t GetGameClock() const override {
        return mRepeatable || mInputJournal != nullptr ? GetLoopTime() : mPlatform->TickCount();
    }
    /// The next window event for the loop, through the input journal when there is one (the tests' harness
    /// runs the loop's passes itself).
    bool NextWindowEvent(WindowEvent& event);
    /// The window procedure: handles one window event at once or queues it for the loop.
    void HandleWindowEvent(const WindowEvent& event);
    /// Hands every queued window message to the widget manager, in arrival order.
    void ProcessDeferredMessages();
    /// The loop statistics, one line each, as written to the debug output when the loop ends.
    std::string GetStatistics(uint32_t elapsedMs) const;

protected:
    /// Deferred handling of one queued message.
    void ProcessDeferredMessage(const WindowEvent& message);
    void CheckTimer();
    void DeleteSafeDeleteList();
    /// Presents the frame, telling the window what changed (nothing: all of it); after a lost display,
    /// makes it again.
    void Present(const std::vector<Rect>& changed);
    /// Deletes every open dialog at once (at exit). A derived application calls it from its own destructor
    /// when its dialogs reach into its members, so that they go while those are still there.
    void DeleteDialogs();
    /// Writes the settings; the first failure of the run is said on stderr (the choices then last only
    /// this run, and the game goes on).
    void SaveSettings(const SettingsStore& store);

    std::unique_ptr<Platform> mPlatform;
    std::unique_ptr<InstanceLock> mInstanceLock;
    uint32_t mLastTimerQueueTime = 0; ///< when the 10 ms window timer last fired
    static constexpr int kUpdatesPerCrashRefresh = 100;
    /// Updates the loop runs in one pass when it is behind, before it draws and takes input again.
    static constexpr int kMaxUpdatesPerPass = 9;
    int mUpdatesSinceCrashRefresh = 0;
    std::optional<uint32_t> mFixedRandSeed;
    uint32_t mRandSeed = 0;
    InputJournal* mInputJournal = nullptr;
    uint32_t mLoopUpdates = 0; ///< UpdateFrames calls made by Process
    bool mSettingsFailureSaid = false;
    uint32_t mLoopStartTime = 0; ///< the platform's clock when BeginLoop started the loop
};

/// The one application object, set by LumoApp::Init (the crash reporter reaches it through this).
extern LumoApp* gLumoApp;

} // namespace Lumo
