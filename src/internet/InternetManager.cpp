// SPDX-License-Identifier: MIT
#include "internet/InternetManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "base/Rand.h"
#include "platform/Files.h"
#include "platform/FolderFiles.h"
#include "platform/Platform.h"

namespace Lumo {

namespace {

constexpr auto kWorkerStep = std::chrono::milliseconds(20);
/// "adlist.txt" holds at most kMaxAds lines of kMaxLineLength; anything much larger is not ours.
constexpr size_t kMaxAdListBytes = size_t(1) << 20;
/// Enough digits for any width, height or flag, few enough never to overflow.
constexpr size_t kMaxNumberDigits = 9;

/// The value of the leading decimal digits of word (0 without any).
int LeadingNumber(const std::string& word) {
    int value = 0;
    for (size_t i = 0; i < word.size() && i < kMaxNumberDigits && word[i] >= '0' && word[i] <= '9'; ++i)
        value = value * 10 + (word[i] - '0');
    return value;
}

/// The line without the carriage returns and spaces at its end.
std::string TrimLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

/// The lines of text (split at line feeds), each trimmed at its end, empty ones left out. An over-long line
/// keeps its place, so the lines after it keep their meaning; it is cut to one character more than
/// kMaxLineLength, which every reader of a line refuses.
std::vector<std::string> ReadLines(const std::string& text, size_t maxLines) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size() && lines.size() < maxLines) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t trimmedEnd = end;
        while (trimmedEnd > start && (text[trimmedEnd - 1] == '\r' || text[trimmedEnd - 1] == ' '))
            --trimmedEnd;
        if (trimmedEnd > start)
            lines.push_back(text.substr(start, std::min(trimmedEnd - start, InternetManager::kMaxLineLength + 1)));
        start = end + 1;
    }
    return lines;
}

/// Only a web page may be handed to the browser as the update page.
bool IsWebURL(const std::string& url) {
    if (url.size() > InternetManager::kMaxURLLength)
        return false;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return false;
    return std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 127; });
}

/// A file path as the path part of a "file://" URL.
std::string FileURLPath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

} // namespace

InternetManager::InternetManager(Platform* platform, const std::string& folder)
    : mPlatform(platform), mFolder(folder), mDownloadsFolder(folder + "/" + kDownloadsFolder) {
    if (auto bytes = ReadWholeFile(mFolder + "/" + kAdListFile, kMaxAdListBytes))
        ParseAdListText(std::string(bytes->begin(), bytes->end()));
}

InternetManager::~InternetManager() {
    Shutdown();
    if (mAdList.empty())
        return;
    const std::string text = FormatAdList();
    std::string whyNot;
    // The program is ending: nobody is left to show it to. The next run fetches the list again.
    if (!WriteFileAtomically(mFolder + "/" + kAdListFile, text.data(), text.size(), &whyNot))
        std::fprintf(stderr, "The offer list could not be kept: %s\n", whyNot.c_str());
}

void InternetManager::StartCheck(const std::string& url) {
    // The worker fetches relative to the check's URL; it must be done before that changes.
    StopAdWorker();
    mReplyProcessed = false;
    mReplyValid = false;
    mCheckTransfer.Get(url);
}

InternetManager::CheckState InternetManager::GetCheckState() const {
    if (mCheckTransfer.IsPending())
        return CHECK_RUNNING;
    switch (mCheckTransfer.GetResultCode()) {
        case HTTPTransfer::RESULT_NOT_STARTED:
            return CHECK_IDLE;
        case HTTPTransfer::RESULT_IN_PROGRESS:
            return CHECK_RUNNING;
        case HTTPTransfer::RESULT_DONE:
            return CHECK_DONE;
        default:
            return CHECK_FAILED;
    }
}

bool InternetManager::ProcessReply() {
    if (mReplyProcessed)
        return mReplyValid;
    if (GetCheckState() != CHECK_DONE)
        return false;
    mCheckTransfer.WaitFor();
    mReplyProcessed = true;
    mReplyValid = ParseReplyText(mCheckTransfer.GetContent());
    return mReplyValid;
}

bool InternetManager::ParseReplyText(const std::string& body) {
    // Two lines of their own, then one line per offer: ParseAdLine takes at most kMaxAds of them.
    const std::vector<std::string> lines = ReadLines(body, kMaxReplyLines);
    // A page that is not an answer of the update server (a proxy's or a portal's) says nothing about versions.
    if (!lines.empty() && (lines[0][0] < '0' || lines[0][0] > '9' || lines[0].size() > kMaxLineLength))
        return false;
    mPrevAdList = mAdList;
    mAdList.clear();
    mDownloadList.clear();
    mUpToDate = true;
    mUpdateURL.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            mUpToDate = LeadingNumber(lines[i]) != 0;
        else if (i == 1)
            mUpdateURL = IsWebURL(lines[i]) ? lines[i] : std::string();
        else
            ParseAdLine(lines[i]);
    }
    return true;
}

void InternetManager::ParseAdListText(const std::string& text) {
    for (const std::string& line : ReadLines(text, kMaxReplyLines))
        ParseAdLine(line);
}

bool InternetManager::ParseAdLine(const std::string& rawLine) {
    if (rawLine.size() > kMaxLineLength || mAdList.size() >= kMaxAds)
        return false;
    const std::string line = TrimLineEnd(rawLine);
    if (line.empty())
        return false;
    AdEntry entry;
    int section = 0;
    int sizeWords = 0;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string word = line.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        if (word == "|") {
            ++section;
            continue;
        }
        if (section == 0) {
            if (sizeWords == 0)
                entry.mWidth = LeadingNumber(word);
            else if (sizeWords == 1)
                entry.mHeight = LeadingNumber(word);
            ++sizeWords;
        } else if (section == 1) {
            // A name the server made up to reach outside the downloads folder spoils the whole offer.
            if (!IsPlainRelativeName(word) || entry.mFiles.size() >= kMaxFilesPerAd)
                return false;
            if (entry.mFiles.empty()) {
                entry.mShow = true;
                for (const AdEntry& previous : mPrevAdList)
                    if (!previous.mFiles.empty() && previous.mFiles[0] == word) {
                        entry.mShow = previous.mShow;
                        break;
                    }
            }
            entry.mFiles.push_back(word);
        } else if (section == 2) {
            entry.mShow = LeadingNumber(word) != 0;
        }
    }
    for (const std::string& file : entry.mFiles)
        if (mDownloadList.size() < kMaxDownloads &&
            std::find(mDownloadList.begin(), mDownloadList.end(), file) == mDownloadList.end())
            mDownloadList.push_back(file);
    mAdList.push_back(std::move(entry));
    return true;
}

std::string InternetManager::FormatAdList() const {
    std::string text;
    for (const AdEntry& entry : mAdList) {
        text += std::to_string(entry.mWidth) + " " + std::to_string(entry.mHeight) + " |";
        for (const std::string& file : entry.mFiles)
            text += " " + file;
        text += entry.mShow ? " | 1\n" : " | 0\n";
    }
    return text;
}

bool InternetManager::IsUpToDate() { return ProcessReply() ? mUpToDate : true; }

std::string InternetManager::GetUpdateURL() {
    ProcessReply();
    return mUpdateURL;
}

void InternetManager::StartAdWorker() {
    ProcessReply();
    if (mThreadRunning)
        return;
    mWorker.Join();
    mExitRequested = false;
    mThreadRunning = true;
    if (!mWorker.Start([this] { WorkerProc(); }))
        mThreadRunning = false;
}

void InternetManager::StopAdWorker() {
    mExitRequested = true;
    mWorker.Join();
}

void InternetManager::Shutdown() {
    StopAdWorker();
    mCheckTransfer.Abort();
    for (HTTPTransfer& slot : mSlots)
        slot.Abort();
    mCheckTransfer.WaitFor();
    for (HTTPTransfer& slot : mSlots)
        slot.WaitFor();
}

void InternetManager::SaveSlot(int slot) {
    const HTTPTransfer& transfer = mSlots[size_t(slot)];
    // An offer file that cannot be kept is not in the folder, so the next run's worker fetches it again.
    (void)WriteFileInFolder(mDownloadsFolder, transfer.mLink, transfer.GetContent().data(),
                            transfer.GetContent().size());
}

void InternetManager::WorkerProc() {
    std::erase_if(mDownloadList,
                  [this](const std::string& name) { return CanReadFileInFolder(mDownloadsFolder, name); });
    const std::string base = mCheckTransfer.mURL;
    while (!mExitRequested) {
        std::this_thread::sleep_for(kWorkerStep);
        for (int i = 0; i < kNumSlots; ++i) {
            HTTPTransfer& slot = mSlots[size_t(i)];
            if (!slot.IsPending() && slot.GetResultCode() == HTTPTransfer::RESULT_DONE && !mSlotSaved[size_t(i)]) {
                slot.WaitFor();
                SaveSlot(i);
                mSlotSaved[size_t(i)] = true;
            }
        }
        bool busy = false;
        for (int i = 0; i < kNumSlots; ++i) {
            HTTPTransfer& slot = mSlots[size_t(i)];
            if (slot.IsPending()) {
                busy = true;
            } else if (!mDownloadList.empty()) {
                busy = true;
                const std::string name = mDownloadList.front();
                mDownloadList.pop_front();
                mSlotSaved[size_t(i)] = false;
                slot.GetRelative(base, name);
            }
        }
        if (!busy)
            mExitRequested = true;
    }
    mThreadRunning = false;
}

void InternetManager::UpdateDownloadedFlags() {
    for (AdEntry& entry : mAdList)
        entry.mDownloaded = !entry.mFiles.empty() &&
                            std::all_of(entry.mFiles.begin(), entry.mFiles.end(), [this](const std::string& f) {
                                return CanReadFileInFolder(mDownloadsFolder, f);
                            });
}

bool InternetManager::HasAdReady() {
    UpdateDownloadedFlags();
    return std::any_of(mAdList.begin(), mAdList.end(), [](const AdEntry& e) { return e.mDownloaded && e.mShow; });
}

void InternetManager::ShowAd() {
    StopAdWorker();
    UpdateDownloadedFlags();
    auto chosen =
        std::find_if(mAdList.begin(), mAdList.end(), [](const AdEntry& e) { return e.mDownloaded && e.mShow; });
    if (chosen == mAdList.end()) {
        const int downloaded =
            int(std::count_if(mAdList.begin(), mAdList.end(), [](const AdEntry& e) { return e.mDownloaded; }));
        if (downloaded == 0)
            return;
        int pick = Rand() % downloaded;
        for (chosen = mAdList.begin(); !chosen->mDownloaded || pick-- > 0; ++chosen) {
        }
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(mDownloadsFolder, error);
    if (error)
        return;
    if (mPlatform != nullptr)
        mPlatform->OpenURL("file://" + FileURLPath(folder.lexically_normal().string() + "/" + chosen->mFiles[0]));
    chosen->mShow = false;
}

} // namespace Lumo
