// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include "internet/AdEntry.h"
#include "internet/HTTPTransfer.h"
#include "platform/WorkerThread.h"

namespace Lumo {

class Platform;

/// The update check and the list of offer pages. It owns the check's transfer, reads its reply (up to
/// date or not, the update page, the offers), keeps the offers in "adlist.txt", fetches their files on
/// a worker thread through four download slots into one downloads folder, and may show one offer page
/// in the browser at exit. The reply and "adlist.txt" are untrusted: lines, offers, files and names are
/// bounded and checked. Main thread only, except the worker, which alone uses the pending downloads and
/// the slots while it runs.
class InternetManager {
public:
    enum CheckState { CHECK_IDLE = 0, CHECK_RUNNING = 1, CHECK_DONE = 2, CHECK_FAILED = 3 };
    static constexpr int kNumSlots = 4;
    static constexpr size_t kMaxLineLength = 4096;
    /// Lines of a reply or of "adlist.txt" looked at (refused ones too); the offers taken are fewer.
    static constexpr size_t kMaxReplyLines = 1024;
    static constexpr size_t kMaxAds = 32;
    static constexpr size_t kMaxFilesPerAd = 16;
    static constexpr size_t kMaxDownloads = 64;
    static constexpr size_t kMaxURLLength = 2048;
    static constexpr const char* kAdListFile = "adlist.txt";
    static constexpr const char* kDownloadsFolder = "downloads";

    /// folder holds "adlist.txt" and the downloads folder; the list is read from it here.
    InternetManager(Platform* platform, const std::string& folder);
    /// Stops the worker and every transfer, then writes the list when it is not empty.
    virtual ~InternetManager();
    InternetManager(const InternetManager&) = delete;
    InternetManager& operator=(const InternetManager&) = delete;

    /// Starts the check with url (stopping a worker of an earlier check first).
    void StartCheck(const std::string& url);
    CheckState GetCheckState() const;
    /// Reads the check's reply once; whether a reply was read.
    bool ProcessReply();
    /// True when the reply could not be read, else what it says.
    bool IsUpToDate();
    /// The page the reply names for the new version; empty when it named none usable.
    std::string GetUpdateURL();
    /// Reads the reply and starts fetching the offers' files.
    void StartAdWorker();
    /// Asks the worker to end and waits for it.
    void StopAdWorker();
    /// Whether some offer has all its files and may be shown.
    bool HasAdReady();
    /// Opens one downloaded offer page in the browser and marks it shown.
    void ShowAd();
    /// Ends the worker and every transfer at once (at program exit); the list is kept.
    void Shutdown();

    /// Reads reply lines as the check's reply does (tests and fuzzing reach the parser here); false, with
    /// nothing changed, when the first line does not start with a number or is longer than kMaxLineLength.
    /// Every line is counted, an over-long one too: it is refused in its place.
    bool ParseReplyText(const std::string& body);
    /// Reads the lines of an "adlist.txt".
    void ParseAdListText(const std::string& text);
    /// Parses one offer line and appends its entry; false when the line was refused.
    bool ParseAdLine(const std::string& line);
    /// The list in the form "adlist.txt" holds.
    std::string FormatAdList() const;
    /// Recomputes each entry's downloaded flag from the files on disk.
    void UpdateDownloadedFlags();

    const std::vector<AdEntry>& GetAdList() const { return mAdList; }
    const std::deque<std::string>& GetDownloadList() const { return mDownloadList; }
    const std::string& GetDownloadsFolder() const { return mDownloadsFolder; }
    bool IsWorkerRunning() const { return mThreadRunning; }
    const HTTPTransfer& GetCheckTransfer() const { return mCheckTransfer; }

private:
    void WorkerProc();
    /// Writes a finished slot's content to its file.
    void SaveSlot(int slot);

    Platform* mPlatform;
    std::string mFolder;
    std::string mDownloadsFolder;
    std::atomic<bool> mThreadRunning{false};
    std::atomic<bool> mExitRequested{false};
    HTTPTransfer mCheckTransfer;
    std::array<HTTPTransfer, kNumSlots> mSlots;
    std::array<bool, kNumSlots> mSlotSaved{}; ///< the slot's finished download was written
    bool mReplyProcessed = false;             ///< the reply of the current check was looked at
    bool mReplyValid = false;                 ///< ... and it was a reply of the expected form
    bool mUpToDate = true;
    std::string mUpdateURL;
    std::vector<AdEntry> mAdList;
    std::vector<AdEntry> mPrevAdList;
    std::deque<std::string> mDownloadList;
    WorkerThread mWorker;
};

} // namespace Lumo
