// SPDX-License-Identifier: MIT
#include "framework/LumoApp.h"

#include <algorithm>
#include <cstdio>

#include "base/Rand.h"
#include "framework/CrashHandler.h"
#include "framework/InputJournal.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "internet/HTTPTransfer.h"
#include "internet/InternetManager.h"
#include "platform/AudioDevice.h"
#include "platform/CrashSignals.h"
#include "platform/Files.h"
#include "platform/ForwardRequest.h"
#include "platform/InstanceLock.h"
#include "platform/QuitSignals.h"
#include "platform/UserFolders.h"
#include "sound/DSoundManager.h"
#include "sound/MusicInterface.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"
#include "widgets/Dialog.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

LumoApp* gLumoApp = nullptr;

namespace {

constexpr const char* kInstanceLockName = "instance.lock";

/// Milliseconds from earlier to later on the wrapping 32-bit clock (negative when later is earlier).
int Elapsed(uint32_t later, uint32_t earlier) { return int32_t(later - earlier); }

} // namespace

LumoApp::LumoApp(std::unique_ptr<Platform> platform, Profile profile)
    : mProfile(std::move(profile)), mPlatform(std::move(platform)) {
    if (!mPlatform)
        mPlatform = CreatePlatform();
    for (int i = 0; i < 512; ++i)
        mSaturationTable[i] = uint8_t(std::min(i, 255));
    mHTTPTransfer = new HTTPTransfer();
    mProductVersion = GetProductVersion(ProgramFolder());
    mPrimaryThreadId = std::this_thread::get_id();
    mPrimaryThreadNumber = CurrentThreadNumber();
    uint32_t now = mPlatform->TickCount();
    mTimeLoaded = now;
    mLastDrawTime = now;
    mNextDrawTime = now;
}

LumoApp::~LumoApp() {
    // The loading thread runs our code; it must be done before anything it may touch goes away.
    while (mLoadingThreadStarted && !mLoadingThreadCompleted)
        mPlatform->Sleep(20);
    // Stops the offers' worker (which writes "adlist.txt") before anything it may reach goes away.
    delete mInternetManager;
    mInternetManager = nullptr;
    delete mHTTPTransfer;
    mHTTPTransfer = nullptr;
    DeleteDialogs();
    DeleteSafeDeleteList();
    delete mWidgetManager;
    mWidgetManager = nullptr;
    delete mDDInterface;
    mDDInterface = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
    mAudioDevice.reset();
    if (gLumoApp == this)
        gLumoApp = nullptr;
}

void LumoApp::Init() {
    if (mHost == nullptr) {
        gLumoApp = this;
        // Said once, here: every write of the run is left out, so none of them fails.
        if (!mProfile.IsWritable() && !mProfile.GetUnwritableReason().empty())
            std::fprintf(stderr, "%s: %s; settings, scores and saved games are not kept this run.\n", mProdName.c_str(),
                         mProfile.GetUnwritableReason().c_str());
        // Before the lock, which publishes our pid: a request must never meet the signal's default action.
        ForwardRequest::Install();
    }
    // Without a data folder there is nothing another copy could spoil, and no place for the lock.
    if (mSingleInstance && mProfile.IsWritable()) {
        mInstanceLock = std::make_unique<InstanceLock>();
        const std::string lockPath = mProfile.DataPath(kInstanceLockName);
        if (mInstanceLock->Acquire(lockPath) == InstanceLock::Result::HeldElsewhere) {
            // The running copy's window coming forward answers the player; the box is for when it cannot.
            if (ForwardRequest::Send(InstanceLock::HolderPid(lockPath)))
                std::fprintf(stderr, "%s is already running.\n", mProdName.c_str());
            else
                mPlatform->ShowMessageBox(mTitle, mProdName + " is already running.");
            mExitCode = 1;
            // The running copy owns the settings and the saved game: nothing may be written here.
            mShutdown = true;
            return;
        }
    }
    // After the lock: a refused copy has nothing to save, and a quit signal must end its message box.
    if (mHost == nullptr)
        QuitSignals::Install();
    if (mProfile.IsWritable()) {
        UserFolders::MoveOldFiles(mProfile.GetContentFolder().empty() ? "." : mProfile.GetContentFolder(), mProfile,
                                  mUserFileNames);
        // The offer list and its downloads are the user's files: the program's folder is only read. Without the
        // folder their writes fail and are reported where they happen.
        (void)UserFolders::MakeFolders(mProfile.GetDataFolder());
        mInternetManager = new InternetManager(mPlatform.get(), mProfile.GetDataFolder());
    }
    mRandSeed = mFixedRandSeed.value_or(mPlatform->RandomSeed());
    SeedRand(mRandSeed);
    ReadFromRegistry();
    mWidgetManager = new WidgetManager(this);
    mWidgetManager->Resize(mWidth, mHeight);
    mUnpresented.SetBounds(mWidth, mHeight);
    MakeWindow();
    if (mShutdown)
        return;
    if (!mOutcomeOnly && mHost == nullptr)
        mAudioDevice = CreateAudioDevice(mPlatform->IsHeadless());
    AudioDevice* audio = mHost != nullptr && !mOutcomeOnly ? mHost->mAudioDevice.get() : mAudioDevice.get();
    auto* soundManager = new DSoundManager(audio);
    soundManager->SetContentFolder(mProfile.GetContentFolder());
    if (mProfile.IsWritable())
        soundManager->SetCacheFolder(mProfile.GetCacheFolder());
    else
        soundManager->KeepNoCache();
    mSoundManager = soundManager;
    SetSfxVolume(mSfxVolume);
    mMusicInterface = new MusicInterface(audio);
    SetMusicVolume(mMusicVolume);
    mInitialized = true;
    if (mHost == nullptr)
        CrashHandler::Refresh(*this);
}

void LumoApp::Start() {
    if (!BeginLoop())
        return;
    while (!mShutdown)
        LoopPass();
    EndLoop();
}

bool LumoApp::BeginLoop() {
    if (mShutdown)
        return false;
    if (!mLoadingThreadStarted) {
        mPlatform->SetCurrentThreadPriority(Platform::ThreadPriority::AboveNormal);
        mLoadingThreadStarted = true;
        auto body = [this] {
            LoadingThreadProc();
            char line[64];
            std::snprintf(line, sizeof line, "Resource Loading Time: %d\r\n",
                          Elapsed(mPlatform->TickCount(), mTimeLoaded) / 1000);
            mPlatform->DebugOutput(line);
            mLoadingThreadCompleted = true;
        };
        // Without a thread the resources are loaded here, before the loop starts.
        if (mRepeatable || !mPlatform->StartThread(body))
            body();
    }

    mPlatform->ShowWindow();
    mPlatform->BeginTimerPeriod();
    mLoopStartTime = mPlatform->TickCount();
    mRunning = true;
    mLastUpdateTime = mLoopStartTime;
    mLastTimerQueueTime = mLoopStartTime;
    return true;
}

void LumoApp::LoopPass() {
    WindowEvent event;
    while (!mShutdown && NextWindowEvent(event))
        HandleWindowEvent(event);
    uint32_t now = mPlatform->TickCount();
    if (Elapsed(now, mLastTimerQueueTime) >= mFrameTime) {
        mLastTimerQueueTime = now;
        HandleWindowEvent({WindowEventKind::Timer, 100, 0, 0});
    }
    ProcessDeferredMessages();
    if (!mShutdown) {
        ++mLoopCount;
        Process(true);
    }
}

void LumoApp::EndLoop() {
    mRunning = false;
    if (mInputJournal)
        mInputJournal->LoopEnded(GetLoopTime());
    while (mLoadingThreadStarted && !mLoadingThreadCompleted)
        mPlatform->Sleep(20);
    mPlatform->DebugOutput(GetStatistics(uint32_t(Elapsed(mPlatform->TickCount(), mLoopStartTime))));
    mPlatform->EndTimerPeriod();
    if (mHost == nullptr)
        OfferAd();
}

bool LumoApp::NextWindowEvent(WindowEvent& event) {
    return mInputJournal ? mInputJournal->NextEvent(*mPlatform, GetLoopTime(), event) : mPlatform->PollEvent(event);
}

void LumoApp::OfferAd() {
    if (mExitedForURL || mInternetManager == nullptr)
        return;
    // With an offer ready one is shown in 55 of 100 exits; without, a downloaded one in 10 of 100.
    if (mInternetManager->HasAdReady() && Rand() % 2 == 0)
        mInternetManager->ShowAd();
    else if (Rand() % 10 == 0)
        mInternetManager->ShowAd();
}

std::string LumoApp::GetStatistics(uint32_t elapsedMs) const {
    char buffer[512];
    int length =
        std::snprintf(buffer, sizeof buffer,
                      "Seconds       = %g\r\n"
                      "Count         = %d\r\n"
                      "Sleep Count   = %d\r\n"
                      "Update Count  = %d\r\n"
                      "Draw Count    = %d\r\n"
                      "Draw Time     = %d\r\n"
                      "Screen Blt    = %d\r\n",
                      elapsedMs / 1000.0, mLoopCount, mSleepCount, mUpdateCount, mDrawCount, mDrawTime, mScreenBltTime);
    std::string text(buffer, size_t(std::clamp(length, 0, int(sizeof buffer) - 1)));
    if (mDrawTime + mScreenBltTime > 0) {
        std::snprintf(buffer, sizeof buffer, "Avg FPS       = %d\r\n",
                      mDrawCount * 1000 / (mDrawTime + mScreenBltTime));
        text += buffer;
    }
    return text;
}

void LumoApp::Process(bool allowSleep) {
    // The crash handler marks a crash on the thread that crashed, where nothing else may be done; when that
    // is another thread, it waits a moment for this one to hide the window and stop taking input.
    if (CrashHappened() && !mExceptionOccurred) {
        SEHOccured();
        AcknowledgeCrash();
    }
    if (mShutdownRequested)
        Shutdown();
    for (int repetition = 0; repetition < 10; ++repetition) {
        uint32_t now = mPlatform->TickCount();
        // Up to 5 ms early counts as due.
        // A repeatable run takes its input between any two updates, so it never runs two in one pass.
        const int updatesPerPass = mRepeatable ? 1 : kMaxUpdatesPerPass;
        if (Elapsed(now, mLastUpdateTime) >= mFrameTime - 5 && ++mUpdatesInARow <= updatesPerPass) {
            UpdateFrames();
            ++mLoopUpdates;
            mLastUpdateTime += uint32_t(mFrameTime);
            if (Elapsed(now, mLastUpdateTime) > 1000)
                mLastUpdateTime = now - 1000;
            continue;
        }
        mUpdatesInARow = 0;
        DrawDirtyStuff();
        int behind = Elapsed(now, mLastUpdateTime);
        if (behind < mFrameTime && allowSleep) {
            // Until the next update is due; input wakes the loop at once.
            ++mSleepCount;
            mPlatform->WaitForEvent(uint32_t(mFrameTime - behind));
        }
        break;
    }
    DeleteSafeDeleteList();
}

void LumoApp::DeleteSafeDeleteList() {
    // A destructor may hand further widgets over; they go in the same step.
    while (!mSafeDeleteList.empty()) {
        std::list<Widget*> doomed;
        doomed.swap(mSafeDeleteList);
        for (Widget* widget : doomed)
            delete widget;
    }
}

void LumoApp::UpdateFrames() {
    if (mLoadingThreadCompleted && !mLoadingCompletedHandled &&
        (mInputJournal == nullptr || mInputJournal->TakeLoadingDone(GetLoopTime()))) {
        mPlatform->SetCurrentThreadPriority(Platform::ThreadPriority::Normal);
        mLoadingCompletedHandled = true;
        LoadingThreadCompleted();
    }
    if (mMusicInterface)
        mMusicInterface->MusicUpdate();
    if (mWindowed || mActive) {
        ++mUpdateCount;
        if (mWidgetManager)
            mWidgetManager->UpdateFrame();
    }
    // Once a second the crash handler gets a fresh copy of what a crash report and a rescue need.
    if (++mUpdatesSinceCrashRefresh >= kUpdatesPerCrashRefresh && mHost == nullptr) {
        mUpdatesSinceCrashRefresh = 0;
        CrashHandler::Refresh(*this);
    }
}

bool LumoApp::DrawDirtyStuff() {
    if (mOutcomeOnly)
        return false;
    uint32_t t0 = mPlatform->TickCount();
    // Never faster than the display shows frames: what changes meanwhile stays dirty for the next one.
    const int refreshRate = mPlatform->GetRefreshRate();
    if (refreshRate > 0 && Elapsed(t0, mLastDrawTime) < 1000 / refreshRate)
        return false;
    if (mWidgetManager && mWidgetManager->DrawScreen())
        mUnpresented.Add(mWidgetManager->mDrawnArea);
    // An unchanged frame is not presented: the window still shows it.
    if (mUnpresented.IsEmpty())
        return false;
    if (Elapsed(t0, mNextDrawTime) < 0)
        return false;
    ++mDrawCount;
    uint32_t t1 = mPlatform->TickCount();
    mDrawTime += Elapsed(t1, t0);
    Present(mUnpresented.GetRects());
    mUnpresented.Clear();
    uint32_t t2 = mPlatform->TickCount();
    mScreenBltTime += Elapsed(t2, t1);
    mLastDrawTime = t2;
    if (mLoadingThreadStarted && !mLoadingThreadCompleted) {
        // While loading, at most about one frame per 50 ms: the processor goes to the loader.
        mNextDrawTime += uint32_t(std::max(Elapsed(t2, t0), 15) + 35);
        if (Elapsed(mNextDrawTime, t2) <= 0)
            mNextDrawTime = t2;
    } else {
        mNextDrawTime = t2;
    }
    return true;
}

void LumoApp::Shutdown() {
    if (mShutdown)
        return;
    mShutdown = true;
    ++mShutdownCount;
    if (mMusicInterface)
        mMusicInterface->StopAllMusic();
    // No transfer may hold up the exit: each is aborted and its worker is gone before we go on.
    mHTTPTransfer->Abort();
    mHTTPTransfer->WaitFor();
    if (mHTTPTransfer->GetResultCode() == HTTPTransfer::RESULT_DONE)
        mTransferSucceeded = true;
    if (mInternetManager)
        mInternetManager->Shutdown();
    // A run that ends on a fatal error did not end cleanly: its settings (with "InProgress" still 1) stay as the
    // start left them, so the next run knows.
    if (mExitCode == 0)
        WriteToRegistry();
    if (mPlatform->HasWindow())
        mPlatform->DestroyWindow();
}

void LumoApp::CloseRequested(int signal) {
    (void)signal;
    Shutdown();
}

void LumoApp::ReInitImages() {
    std::lock_guard<std::recursive_mutex> lock(mMemoryImageSetMutex);
    for (MemoryImage* image : mMemoryImageSet)
        if (auto* displayImage = dynamic_cast<DDImage*>(image))
            displayImage->Restore();
}

void LumoApp::LoadingThreadProc() {}

void LumoApp::LoadingThreadCompleted() {}

double LumoApp::GetLoadingThreadProgress() {
    if (!mLoadingCompletedHandled && mLoadingThreadStarted && mNumLoadingThreadTasks > 0) {
        double ratio = double(mCompletedLoadingThreadTasks) / double(mNumLoadingThreadTasks);
        return std::min(ratio, 1.0);
    }
    return mLoadingCompletedHandled ? 1.0 : 0.0;
}

void LumoApp::Popup(const std::string& text) {
    if (!mShutdown)
        mPlatform->ShowMessageBox("FATAL ERROR", text);
}

void LumoApp::SafeDeleteWidget(Widget* widget) {
    if (widget && std::find(mSafeDeleteList.begin(), mSafeDeleteList.end(), widget) == mSafeDeleteList.end())
        mSafeDeleteList.push_back(widget);
}

void LumoApp::URLOpenFailed(const std::string& url) {
    (void)url;
    mIsOpeningURL = false;
}

void LumoApp::URLOpenSucceeded(const std::string& url) {
    (void)url;
    mIsOpeningURL = false;
    if (mShutdownOnURLOpen) {
        mExitedForURL = true;
        Shutdown();
    }
}

bool LumoApp::OpenURL(const std::string& url, bool shutdownWhenOpened) {
    if (mIsOpeningURL && url == mOpeningURL)
        return true;
    mShutdownOnURLOpen = shutdownWhenOpened;
    mIsOpeningURL = true;
    mOpeningURL = url;
    mOpeningURLTime = mPlatform->TickCount();
    if (mPlatform->OpenURL(url))
        return true;
    URLOpenFailed(url);
    return false;
}

void LumoApp::SEHOccured() {
    mExceptionOccurred = true;
    mPlatform->HideWindow();
}

std::string LumoApp::GetGameSEHInfo() {
    const int seconds = Elapsed(mPlatform->TickCount(), mTimeLoaded) / 1000;
    char lines[512];
    std::snprintf(lines, sizeof lines,
                  "Product: %s\r\nVersion: %s\r\nTime Loaded: %02d:%02d:%02d\r\nFullscreen: %s\r\n"
                  "Primary ThreadId: %X\r\n",
                  mProdName.substr(0, 100).c_str(), mProductVersion.substr(0, 100).c_str(), seconds / 3600,
                  seconds / 60 % 60, seconds % 60, mWindowed ? "No" : "Yes", mPrimaryThreadNumber);
    return lines;
}

bool LumoApp::GetCrashRescue(std::string& fileName, std::vector<uint8_t>& bytes) {
    (void)fileName;
    (void)bytes;
    return false;
}

void LumoApp::PlaySample(int id, double pan) {
    if (!mSoundManager || id < 0)
        return;
    if (SoundInstance* instance = mSoundManager->GetSoundInstance(unsigned(id))) {
        instance->SetPan(int(pan));
        instance->Play(false, true);
    }
}

void LumoApp::PlaySample(int id) {
    if (!mSoundManager || id < 0)
        return;
    if (SoundInstance* instance = mSoundManager->GetSoundInstance(unsigned(id)))
        instance->Play(false, true);
}

double LumoApp::GetMasterVolume() { return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0; }

double LumoApp::GetMusicVolume() { return mMusicVolume; }

double LumoApp::GetSfxVolume() { return mSfxVolume; }

bool LumoApp::IsMuted() { return mMuted; }

void LumoApp::SetMasterVolume(double volume) {
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

void LumoApp::SetMusicVolume(double volume) {
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(mMuted ? 0.0 : volume);
}

void LumoApp::SetSfxVolume(double volume) {
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(mMuted ? 0.0 : volume);
}

void LumoApp::SetMuted(bool muted) {
    mMuted = muted;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

Dialog* LumoApp::NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                           const std::string& footer, int buttonMode) {
    (void)id;
    (void)modal;
    (void)header;
    (void)lines;
    (void)footer;
    (void)buttonMode;
    return nullptr;
}

Dialog* LumoApp::DoDialog(int id, bool modal, const std::string& header, const std::string& lines,
                          const std::string& footer, int buttonMode) {
    KillDialog(id);
    Dialog* dialog = NewDialog(id, modal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* LumoApp::GetDialog(int id) {
    auto it = mDialogMap.find(id);
    return it == mDialogMap.end() ? nullptr : it->second;
}

void LumoApp::AddDialog(int id, Dialog* dialog) {
    KillDialog(id);
    // A game whose NewDialog made nothing must not leave a hole in the map.
    if (!dialog)
        return;
    mDialogMap[id] = dialog;
    if (mWidgetManager)
        mWidgetManager->AddWidget(dialog);
    if (dialog->IsModal()) {
        if (mWidgetManager) {
            mWidgetManager->SetBaseModal(dialog);
            // The keyboard starts on the dialog's first button unless the dialog chose a focus itself.
            if (!mWidgetManager->mFocusWidget)
                mWidgetManager->FocusFirstTabStop();
        }
        ModalOpen();
    }
}

bool LumoApp::KillDialog(int id) {
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return false;
    Dialog* dialog = it->second;
    if (dialog->IsModal())
        ModalClose();
    if (mWidgetManager)
        mWidgetManager->RemoveWidget(dialog);
    SafeDeleteWidget(dialog);
    mDialogMap.erase(it);
    if (mWidgetManager && !mWidgetManager->mBaseModalWidget) {
        Dialog* lastModal = nullptr;
        for (auto& [otherId, other] : mDialogMap)
            if (other->IsModal())
                lastModal = other;
        if (lastModal)
            mWidgetManager->SetBaseModal(lastModal);
    }
    return true;
}

void LumoApp::DeleteDialogs() {
    for (auto& [id, dialog] : mDialogMap) {
        if (mWidgetManager)
            mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogMap.clear();
}

int LumoApp::GetDialogCount() { return int(mDialogMap.size()); }

void LumoApp::ModalOpen() {}

void LumoApp::ModalClose() {}

void LumoApp::AddMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mMemoryImageSetMutex);
    mMemoryImageSet.insert(image);
}

void LumoApp::RemoveMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mMemoryImageSetMutex);
    mMemoryImageSet.erase(image);
}

} // namespace Lumo
