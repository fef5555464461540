// SPDX-License-Identifier: MIT
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

#include "TestServer.h"
#include "base/Rand.h"
#include "internet/InternetManager.h"
#include "platform/headless/HeadlessPlatform.h"

namespace Lumo {
namespace {

namespace fs = std::filesystem;
using test::TestServer;

/// A temporary folder: "data" for the manager, with room beside it for files that must never appear.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/mintory_internet_XXXXXX";
        // mkdtemp fills in the XXXXXX of pattern in place, so on success pattern holds the created
        // folder's path.
        mRoot = mkdtemp(pattern) != nullptr ? pattern : "";
        // The manager is given only the "data" subfolder. Files that appear elsewhere under mRoot
        // show it wrote outside its folder.
        fs::create_directories(mRoot + "/data");
    }
    ~TempFolder() {
        // The error_code overload keeps teardown from throwing while a test is already failing.
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    // Copying is refused so that exactly one object removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Data() const { return mRoot + "/data"; }
    std::string mRoot;
};

std::string ReadText(const std::string& path) {
    // Binary mode keeps "\r\n" as written, so saved files are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every regular file below root, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), root).string());
    // Sorting makes the result independent of the order in which the directory is walked.
    std::sort(files.begin(), files.end());
    return files;
}

/// Waits (bounded) until the check is over.
bool FinishCheck(InternetManager& manager) {
    // Same bound as the transfer helper: at most 2000 polls, 5 ms apart.
    for (int i = 0; i < 2000 && manager.GetCheckState() == InternetManager::CHECK_RUNNING; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return manager.GetCheckState() != InternetManager::CHECK_RUNNING;
}

/// Waits (bounded) until the worker ended by itself.
bool FinishWorker(InternetManager& manager) {
    // Returns whether the worker thread ended by itself; it does not stop the worker.
    for (int i = 0; i < 2000 && manager.IsWorkerRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !manager.IsWorkerRunning();
}

TEST(InternetManager, ReadsTheReply) {
    struct Case {
        const char* mBody;
        bool mUpToDate;
        const char* mURL;
        size_t mAds;
    } cases[] = {
        {"0\nhttp://h.test/new\n400 300 | ads/p.html ads/p.gif | 1\n", false, "http://h.test/new", 1},
        {"0\r\nhttp://h.test/new\r\n400 300 | ads/p.html ads/p.gif | 1\r\n", false, "http://h.test/new", 1},
        {"\n\n0  \n\nhttp://h.test/new \n", false, "http://h.test/new", 0},
        {"1\nhttp://h.test/new\n", true, "http://h.test/new", 0},
        {"12abc\n", true, "", 0},
        {"", true, "", 0},
        {"0\njavascript:alert(1)\n", false, "", 0},
        {"0\nhttp://h.test/a b\n", false, "", 0},
    };
    // First pass: the text goes straight to ParseReplyText with no server, and only the ad count
    // is compared.
    for (const Case& c : cases) {
        TempFolder folder;
        InternetManager manager(nullptr, folder.Data());
        // In the cases shown, the first line decides the update. Only "0" asks for one, while "1",
        // "12abc" and an empty reply leave the manager up to date. Blank lines, "\r\n" endings and
        // trailing spaces are tolerated. An update URL that is not http (javascript:) or contains
        // a space is dropped, but the first line still counts.
        ASSERT_TRUE(manager.ParseReplyText(c.mBody)) << c.mBody;
        EXPECT_EQ(manager.IsUpToDate(), true) << "nothing fetched, so nothing processed";
        ASSERT_EQ(manager.GetAdList().size(), c.mAds) << c.mBody;
    }
    // Second pass: the same bodies come through a real check, and the outcome fields are compared.
    for (const Case& c : cases) {
        TempFolder folder;
        TestServer server;
        ASSERT_TRUE(server.IsListening());
        server.SetDefaultReply(std::string("HTTP/1.0 200 OK\r\n\r\n") + c.mBody);
        InternetManager manager(nullptr, folder.Data());
        EXPECT_EQ(manager.GetCheckState(), InternetManager::CHECK_IDLE);
        manager.StartCheck("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/check.php?prod=M");
        ASSERT_TRUE(FinishCheck(manager));
        EXPECT_EQ(manager.GetCheckState(), InternetManager::CHECK_DONE);
        EXPECT_EQ(manager.IsUpToDate(), c.mUpToDate) << c.mBody;
        EXPECT_EQ(manager.GetUpdateURL(), c.mURL) << c.mBody;
        EXPECT_EQ(manager.GetAdList().size(), c.mAds) << c.mBody;
    }
}

TEST(InternetManager, AnOverLongLineIsRefusedInItsPlace) {
    // One character over kMaxLineLength.
    const std::string tooLong(InternetManager::kMaxLineLength + 1, 'x');
    const std::string offer = "400 300 | ads/p.html | 1";
    struct Case {
        std::string mBody;
        bool mRead;
        bool mUpToDate;
        const char* mURL;
        size_t mAds;
    } cases[] = {
        // The first line says nothing readable: the reply is not read at all.
        {tooLong + "\n0\nhttp://h.test/new\n", false, true, "", 0},
        // No update page, and the offer stays an offer.
        {"0\n" + tooLong + "\n" + offer + "\n", true, false, "", 1},
        {"0\nhttp://h.test/new\n" + tooLong + "\n" + offer + "\n", true, false, "http://h.test/new", 1},
        // Trailing spaces do not make a line over-long, and a line of spaces is still empty.
        {"0\nhttp://h.test/new" + std::string(InternetManager::kMaxLineLength, ' ') + "\n" +
             std::string(InternetManager::kMaxLineLength * 2, ' ') + "\n" + offer + "\n",
         true, false, "http://h.test/new", 1},
    };
    for (const Case& c : cases) {
        // The bodies can be thousands of characters, so only their first 40 identify the case in
        // failure messages.
        SCOPED_TRACE(c.mBody.substr(0, 40));
        TempFolder folder;
        TestServer server;
        ASSERT_TRUE(server.IsListening());
        server.SetDefaultReply("HTTP/1.0 200 OK\r\n\r\n" + c.mBody);
        InternetManager manager(nullptr, folder.Data());
        manager.StartCheck("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/check.php");
        ASSERT_TRUE(FinishCheck(manager));
        // ProcessReply reports whether the reply was read. A refused first line makes it false.
        EXPECT_EQ(manager.ProcessReply(), c.mRead);
        EXPECT_EQ(manager.IsUpToDate(), c.mUpToDate);
        EXPECT_EQ(manager.GetUpdateURL(), c.mURL);
        EXPECT_EQ(manager.GetAdList().size(), c.mAds);
    }
}

TEST(InternetManager, APageThatIsNoReplyMeansNoUpdate) {
    TempFolder folder;
    InternetManager manager(nullptr, folder.Data());
    ASSERT_TRUE(manager.ParseReplyText("1\nhttp://h.test/\n10 20 | a.html | 1\n"));
    // A page whose first line is not a readable flag, such as a portal's HTML, is refused. The
    // list from the earlier reply stays as it was.
    EXPECT_FALSE(manager.ParseReplyText("<html>portal login</html>\nhttp://h.test/\n"));
    EXPECT_EQ(manager.GetAdList().size(), 1u);
}

TEST(InternetManager, FailedChecksCountAsNoUpdate) {
    TempFolder folder;
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    // The body would be a valid update reply. Only the 404 status makes this check fail.
    server.SetReply("/check", "HTTP/1.0 404 Not Found\r\n\r\n0\nhttp://h.test/new\n");
    InternetManager manager(nullptr, folder.Data());
    manager.StartCheck("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/check");
    ASSERT_TRUE(FinishCheck(manager));
    EXPECT_EQ(manager.GetCheckState(), InternetManager::CHECK_FAILED);
    // A failed check leaves the manager up to date with no update URL, so an unreachable server
    // never reports an update.
    EXPECT_FALSE(manager.ProcessReply());
    EXPECT_TRUE(manager.IsUpToDate());
    EXPECT_EQ(manager.GetUpdateURL(), "");
}

TEST(InternetManager, AdLinesRoundTrip) {
    TempFolder folder;
    InternetManager manager(nullptr, folder.Data());
    // An ad line is "width height | files | show", with files separated by spaces.
    ASSERT_TRUE(manager.ParseAdLine("400 300 | ads/p.html ads/p.gif | 0"));
    ASSERT_TRUE(manager.ParseAdLine("640 480 | ads/q.html | 7"));
    // A line with only the size is accepted, with no files and a show flag of false.
    ASSERT_TRUE(manager.ParseAdLine("5 6"));
    const AdEntry& first = manager.GetAdList()[0];
    EXPECT_EQ(first.mWidth, 400);
    EXPECT_EQ(first.mHeight, 300);
    EXPECT_EQ(first.mFiles, (std::vector<std::string>{"ads/p.html", "ads/p.gif"}));
    EXPECT_FALSE(first.mShow);
    // Any non-zero show value counts as true, and it is saved back as 1, as the formatted list
    // below shows.
    EXPECT_TRUE(manager.GetAdList()[1].mShow);
    EXPECT_FALSE(manager.GetAdList()[2].mShow);
    // Every entry is written with all three parts, so "5 6" comes back as "5 6 | | 0".
    EXPECT_EQ(manager.FormatAdList(), "400 300 | ads/p.html ads/p.gif | 0\n640 480 | ads/q.html | 1\n5 6 | | 0\n");
}

TEST(InternetManager, ShowFlagComesFromThePreviousListUnlessTheLineSetsIt) {
    TempFolder folder;
    InternetManager manager(nullptr, folder.Data());
    ASSERT_TRUE(manager.ParseReplyText("1\nhttp://h.test/\n1 1 | a.html | 0\n1 1 | b.html | 1\n"));
    // Lines without a flag take it from the entry of the previous list with the same page.
    // "a.html" takes false and "b.html" takes true, while the new "c.html" is shown. The last
    // line's explicit 0 overrides.
    ASSERT_TRUE(manager.ParseReplyText("1\nhttp://h.test/\n2 2 | a.html x.gif\n2 2 | b.html\n2 2 | c.html\n"
                                       "2 2 | b.html | 0\n"));
    const std::vector<AdEntry>& list = manager.GetAdList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[0].mShow);
    EXPECT_TRUE(list[1].mShow);
    EXPECT_TRUE(list[2].mShow);
    EXPECT_FALSE(list[3].mShow);
    // A file named by two entries is fetched once.
    EXPECT_EQ(manager.GetDownloadList(), (std::deque<std::string>{"a.html", "x.gif", "b.html", "c.html"}));
}

TEST(InternetManager, RefusesNamesThatLeaveTheDownloadsFolder) {
    TempFolder folder;
    InternetManager manager(nullptr, folder.Data());
    // Each line carries one name that leaves downloads/: parent steps, absolute paths,
    // backslashes, empty segments, a URL, a control character or ".". One bad name refuses the
    // whole line, even beside "ok.html".
    for (const char* line :
         {"1 1 | ../../x | 1", "1 1 | /etc/x | 1", "1 1 | a\\b | 1", "1 1 | ok.html ../x | 1", "1 1 | a/../../x | 1",
          "1 1 | a//b | 1", "1 1 | http://evil.test/x | 1", "1 1 | a\x01 | 1", "1 1 | . | 1"})
        EXPECT_FALSE(manager.ParseAdLine(line)) << line;
    // Refused lines add nothing to either list.
    EXPECT_TRUE(manager.GetAdList().empty());
    EXPECT_TRUE(manager.GetDownloadList().empty());
}

TEST(InternetManager, BoundsWhatAReplyCanAsk) {
    TempFolder folder;
    InternetManager manager(nullptr, folder.Data());
    // The 5000-digit width is refused as a line. That is why entry 0 is f0.html.
    std::string body = "1\nhttp://h.test/\n" + std::string(5000, '9') + " 1 | long.html | 1\n";
    for (int i = 0; i < 100; ++i)
        body += "1 1 | f" + std::to_string(i) + ".html g" + std::to_string(i) + ".gif | 1\n";
    ASSERT_TRUE(manager.ParseReplyText(body));
    // Of the 100 valid lines, only kMaxAds enter the list, and the download list stops at
    // kMaxDownloads.
    EXPECT_EQ(manager.GetAdList().size(), InternetManager::kMaxAds);
    EXPECT_EQ(manager.GetAdList()[0].mFiles[0], "f0.html");
    EXPECT_EQ(manager.GetDownloadList().size(), InternetManager::kMaxDownloads);
    std::string manyFiles = "1 1 |";
    // The loop runs kMaxFilesPerAd + 1 times, one name over the limit.
    for (size_t i = 0; i <= InternetManager::kMaxFilesPerAd; ++i)
        manyFiles += " f" + std::to_string(i);
    InternetManager other(nullptr, folder.Data());
    EXPECT_FALSE(other.ParseAdLine(manyFiles));
}

TEST(InternetManager, DownloadsOffersAndWritesNothingOutsideItsFolder) {
    TempFolder folder;
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    // The server answers every path, so only the manager's checks keep files out of other folders.
    server.SetDefaultReply("HTTP/1.0 200 OK\r\n\r\nfile");
    server.SetReply("/dir/check.php?prod=M", "HTTP/1.0 200 OK\r\n\r\n1\nhttp://h.test/\n"
                                             "400 300 | ads/p.html ads/p.gif | 1\n"
                                             "10 10 | ../../x | 1\n"
                                             "10 10 | /etc/x | 1\n"
                                             "20 20 | ads/p.gif other.html | 1\n"
                                             "30 30 | | 1\n");
    InternetManager manager(nullptr, folder.Data());
    // Ad files are fetched relative to the check URL, so they are requested under /dir/.
    manager.StartCheck("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/dir/check.php?prod=M");
    ASSERT_TRUE(FinishCheck(manager));
    // The worker starts only after the check is over. It downloads the entries the check's reply
    // left in the list.
    manager.StartAdWorker();
    ASSERT_TRUE(FinishWorker(manager));
    // Two lines were refused for their names. The shared p.gif is written once, and the entry with
    // no files writes nothing.
    EXPECT_EQ(FilesBelow(folder.mRoot),
              (std::vector<std::string>{"data/downloads/ads/p.gif", "data/downloads/ads/p.html",
                                        "data/downloads/other.html"}));
    EXPECT_EQ(ReadText(folder.Data() + "/downloads/ads/p.html"), "file");
    EXPECT_FALSE(fs::exists("/etc/x"));
    std::vector<std::string> paths;
    // Cutting each request line at " HTTP/1.0" leaves the method and path.
    for (const std::string& request : server.GetRequests())
        paths.push_back(request.substr(0, request.find(" HTTP/1.0")));
    // The four slots fetch side by side, so the files arrive in any order.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"GET /dir/ads/p.gif", "GET /dir/ads/p.html", "GET /dir/check.php?prod=M",
                                               "GET /dir/other.html"}));
    // Three of the five lines were accepted: the two with escaping names are missing.
    ASSERT_EQ(manager.GetAdList().size(), 3u);
    EXPECT_TRUE(manager.HasAdReady());
    manager.UpdateDownloadedFlags();
    EXPECT_TRUE(manager.GetAdList()[0].mDownloaded);
    EXPECT_TRUE(manager.GetAdList()[1].mDownloaded);
    // Entry 1 counts as downloaded even though its p.gif was fetched for entry 0. All of its files
    // exist on disk, whoever fetched them.
    EXPECT_FALSE(manager.GetAdList()[2].mDownloaded) << "an entry with no files is never downloaded";
}

TEST(InternetManager, DoesNotWriteThroughALinkedFolder) {
    TempFolder folder;
    fs::create_directories(folder.mRoot + "/outside");
    fs::create_directories(folder.Data() + "/downloads");
    // downloads/ads is a symbolic link to a folder outside data, so a write to
    // downloads/ads/p.html would land there.
    fs::create_directory_symlink(folder.mRoot + "/outside", folder.Data() + "/downloads/ads");
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetDefaultReply("HTTP/1.0 200 OK\r\n\r\nfile");
    server.SetReply("/check", "HTTP/1.0 200 OK\r\n\r\n1\nhttp://h.test/\n400 300 | ads/p.html | 1\n");
    InternetManager manager(nullptr, folder.Data());
    manager.StartCheck("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/check");
    ASSERT_TRUE(FinishCheck(manager));
    manager.StartAdWorker();
    ASSERT_TRUE(FinishWorker(manager));
    EXPECT_TRUE(fs::is_empty(folder.mRoot + "/outside"));
    // The file was not written, so no entry is ready to show.
    EXPECT_FALSE(manager.HasAdReady());
}

TEST(InternetManager, KeepsTheListInAdListTxt) {
    TempFolder folder;
    {
        // The saved list uses "\r\n", a blank line and a line with "../evil", to test how loading
        // treats each.
        std::ofstream out(folder.Data() + "/adlist.txt", std::ios::binary);
        out << "400 300 | ads/p.html ads/p.gif | 0\r\n\r\n200 100 | q.html | 1\n1 1 | ../evil | 1\n";
    }
    {
        InternetManager manager(nullptr, folder.Data());
        // The escaping line is dropped on load, leaving two entries.
        ASSERT_EQ(manager.GetAdList().size(), 2u);
        EXPECT_FALSE(manager.GetAdList()[0].mShow);
        EXPECT_TRUE(manager.GetAdList()[1].mShow);
    }
    // The list is saved when the manager is destroyed, with "\n" endings and only the accepted
    // entries.
    EXPECT_EQ(ReadText(folder.Data() + "/adlist.txt"), "400 300 | ads/p.html ads/p.gif | 0\n200 100 | q.html | 1\n");
}

TEST(InternetManager, ShowAdOpensTheLocalPageAndClearsItsFlag) {
    TempFolder folder;
    fs::create_directories(folder.Data() + "/downloads/ads");
    for (const char* name : {"ads/a.html", "b.html"})
        std::ofstream(folder.Data() + "/downloads/" + name) << "page";
    HeadlessPlatform platform;
    {
        InternetManager manager(&platform, folder.Data());
        // a.html is on disk but flagged 0, and missing.html is flagged but absent. Only b.html is
        // both flagged and present.
        manager.ParseAdListText("1 1 | ads/a.html | 0\n1 1 | missing.html | 1\n1 1 | b.html | 1\n");
        EXPECT_TRUE(manager.HasAdReady());
        manager.ShowAd();
        ASSERT_EQ(platform.GetOpenedURLs().size(), 1u);
        EXPECT_EQ(platform.GetOpenedURLs()[0], "file://" + folder.Data() + "/downloads/b.html");
        // The shown entry's flag is cleared, so nothing else is ready.
        EXPECT_FALSE(manager.HasAdReady());
    }
    // The cleared flag of b.html is what gets saved.
    EXPECT_EQ(ReadText(folder.Data() + "/adlist.txt"),
              "1 1 | ads/a.html | 0\n1 1 | missing.html | 1\n1 1 | b.html | 0\n");
}

TEST(InternetManager, ShowAdWithNothingToShowChoosesByRand) {
    TempFolder folder;
    fs::create_directories(folder.Data() + "/downloads");
    for (const char* name : {"a.html", "b.html"})
        std::ofstream(folder.Data() + "/downloads/" + name) << "page";
    // Seed 0: the first draw is (2531011 >> 16) & 0x7FFF = 38, even: the first downloaded entry.
    // Seed 1: (214013 + 2531011) >> 16 = 41, odd: the second.
    struct Case {
        uint32_t mSeed;
        const char* mPage;
    } cases[] = {{0, "/downloads/a.html"}, {1, "/downloads/b.html"}};
    for (const Case& c : cases) {
        HeadlessPlatform platform;
        InternetManager manager(&platform, folder.Data());
        // All flags are 0, so nothing is ready. ShowAd still picks one of the entries whose file
        // is on disk; none.html is not.
        manager.ParseAdListText("1 1 | a.html | 0\n1 1 | none.html | 0\n1 1 | b.html | 0\n");
        EXPECT_FALSE(manager.HasAdReady());
        // Seeding fixes which draw ShowAd gets, so the chosen page is known in advance.
        SeedRand(c.mSeed);
        manager.ShowAd();
        ASSERT_EQ(platform.GetOpenedURLs().size(), 1u);
        EXPECT_EQ(platform.GetOpenedURLs()[0], "file://" + folder.Data() + c.mPage);
    }
    // The managers above left their list behind; this one starts without.
    fs::remove(folder.Data() + "/adlist.txt");
    HeadlessPlatform platform;
    InternetManager empty(&platform, folder.Data());
    // One entry has no files and the other's file is absent. With nothing on disk to open, ShowAd
    // opens nothing, whatever the flags.
    empty.ParseAdListText("1 1 | | 1\n1 1 | none.html | 1\n");
    empty.ShowAd();
    EXPECT_TRUE(platform.GetOpenedURLs().empty());
}

TEST(InternetManager, ShutdownEndsASilentCheckAndItsDownloads) {
    TempFolder folder;
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    server.SetReply("/check", "HTTP/1.0 200 OK\r\n\r\n1\nhttp://h.test/\n1 1 | slow.html | 1\n");
    InternetManager manager(nullptr, folder.Data());
    manager.StartCheck("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/check");
    ASSERT_TRUE(FinishCheck(manager));
    // The check already finished, so only the download requests meet the silent server.
    server.SetMode(TestServer::Mode::Silent);
    manager.StartAdWorker();
    // The second recorded request is the worker's download of slow.html, so the worker is blocked
    // on it.
    for (int i = 0; i < 2000 && server.GetRequests().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.GetRequests().size(), 2u);
    EXPECT_TRUE(manager.IsWorkerRunning());
    // The worker waits for a download that never comes; Shutdown must not.
    manager.Shutdown();
    EXPECT_FALSE(manager.IsWorkerRunning());
    // A new check against the still-silent server is cut short by the second Shutdown.
    manager.StartCheck("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/check");
    manager.Shutdown();
    EXPECT_EQ(manager.GetCheckState(), InternetManager::CHECK_FAILED);
    // The check's own transfer reports the abort, while the check state shows a failure.
    EXPECT_EQ(manager.GetCheckTransfer().GetResultCode(), HTTPTransfer::RESULT_ABORTED);
}

} // namespace
} // namespace Lumo
