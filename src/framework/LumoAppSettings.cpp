// SPDX-License-Identifier: MIT
#include "framework/LumoApp.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/SettingsStore.h"

namespace Lumo {

namespace {

constexpr int64_t kUpdateCheckInterval = 604800; // seven days, in seconds
/// Larger remembered window sizes are taken as damage to the file, not as a real window.
constexpr int kMaxWindowSide = 16384;
/// Volumes are stored as percentages.
constexpr int32_t kMaxPercent = 100;

/// A stored percentage as a volume; a value out of 0..100 (damage, or a hand-edited file) is taken as the
/// nearer end, so that what is written back is in range again.
double StoredVolume(uint32_t stored) { return std::clamp(int32_t(stored), 0, kMaxPercent) / 100.0; }

} // namespace

// The program carries no version resource: the version is the one the build was made with.
std::string LumoApp::GetProductVersion(const std::string& path) {
    (void)path;
    return LUMO_PRODUCT_VERSION;
}

void LumoApp::ReadFromRegistry() {
    if (mRegKey.empty() || !mProfile.IsWritable())
        return;
    // A key that cannot be read (a first run has none yet) leaves every default, including a check time of 0, so
    // a fresh installation asks about updates at once. The run is still marked as in progress below, so a first
    // run that crashes is seen too.
    SettingsStore store(SettingsStore::FileForKey(mProfile.GetConfigFolder(), "SOFTWARE\\" + mRegKey));
    const bool opened = store.Load();
    if (auto v = store.ReadDword("MusicVolume"))
        mMusicVolume = StoredVolume(*v);
    if (auto v = store.ReadDword("SfxVolume"))
        mSfxVolume = StoredVolume(*v);
    if (auto v = store.ReadDword("Muted"))
        mMuted = *v != 0;
    if (auto v = store.ReadDword("ScreenMode"))
        mWindowed = *v == 0;
    if (auto v = store.ReadDword("CustomCursors"))
        mCustomCursorsEnabled = *v != 0;
    if (auto v = store.ReadDword("DontUpdate"))
        mDontUpdate = *v != 0;
    if (auto v = store.ReadDword("ITSuccess"))
        mTransferSucceeded = *v != 0;
    // A check time before 1970 or after now (damage, or a clock set back) is taken as now: the next check comes
    // within the week instead of never.
    const auto now = int32_t(std::time(nullptr));
    if (auto v = store.ReadDword("LastVerCheckQueryTime"))
        mLastVerCheckQueryTime = int32_t(*v) < 0 || int32_t(*v) > now ? now : int32_t(*v);
    else if (opened)
        mLastVerCheckQueryTime = now;
    if (auto v = store.ReadDword("InProgress"))
        mCleanExit = *v == 0;
    // The window's size and position from the last run (the platform ignores a place off every screen).
    auto x = store.ReadDword("WindowX");
    auto y = store.ReadDword("WindowY");
    auto width = store.ReadDword("WindowWidth");
    auto height = store.ReadDword("WindowHeight");
    if (x && y && width && height && *width >= 1 && *width <= kMaxWindowSide && *height >= 1 &&
        *height <= kMaxWindowSide)
        mPlatform->SetWindowGeometry({int32_t(*x), int32_t(*y), int(*width), int(*height)});
    // Left at 1 until Shutdown writes 0, so a run that never gets there shows at the next start.
    store.WriteDword("InProgress", 1);
    SaveSettings(store);
}

void LumoApp::WriteToRegistry() {
    if (mRegKey.empty() || !mProfile.IsWritable())
        return;
    SettingsStore store(SettingsStore::FileForKey(mProfile.GetConfigFolder(), "SOFTWARE\\" + mRegKey));
    // Values this run never touches (the game's, "DontUpdate") stay as they were; a file that is missing or
    // cannot be read leaves the store empty (Save sets a damaged one aside).
    (void)store.Load();
    store.WriteDword("MusicVolume", uint32_t(int(mMusicVolume * 100)));
    store.WriteDword("SfxVolume", uint32_t(int(mSfxVolume * 100)));
    store.WriteDword("Muted", mMuted ? 1 : 0);
    store.WriteDword("ScreenMode", mWindowed ? 0 : 1);
    store.WriteDword("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
    store.WriteDword("ITSuccess", mTransferSucceeded ? 1 : 0);
    store.WriteDword("LastVerCheckQueryTime", uint32_t(mLastVerCheckQueryTime));
    store.WriteDword("InProgress", 0);
    const WindowGeometry window = mPlatform->GetWindowGeometry();
    if (window.mWidth > 0 && window.mHeight > 0) {
        store.WriteDword("WindowX", uint32_t(window.mX));
        store.WriteDword("WindowY", uint32_t(window.mY));
        store.WriteDword("WindowWidth", uint32_t(window.mWidth));
        store.WriteDword("WindowHeight", uint32_t(window.mHeight));
    }
    SaveSettings(store);
}

void LumoApp::SaveSettings(const SettingsStore& store) {
    if (store.Save() || mSettingsFailureSaid)
        return;
    mSettingsFailureSaid = true;
    std::fprintf(stderr, "Settings could not be saved to %s\n", store.GetFilePath().c_str());
}

bool LumoApp::ShouldCheckForUpdate() { return ShouldCheckForUpdateAt(int64_t(std::time(nullptr))); }

bool LumoApp::ShouldCheckForUpdateAt(int64_t now) const {
    if (mDontUpdate)
        return false;
    return mLastVerCheckQueryTime == 0 || !mCleanExit || now - mLastVerCheckQueryTime > kUpdateCheckInterval;
}

void LumoApp::UpdateCheckQueried() { mLastVerCheckQueryTime = int(std::time(nullptr)); }

} // namespace Lumo
