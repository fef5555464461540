// SPDX-License-Identifier: MIT
// The update check from program start, through window messages only: the question after loading, the
// check against a local update server, and its three outcomes (a new version, up to date, and a check
// that fails or gets no readable answer and says so); the options' "Check Updates" button; the offers' files fetched
// into the user's data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "GameHarness.h"
#include "game/OptionsDialog.h"
#include "internet/InternetManager.h"
#include "internet/TestServer.h"
#include "platform/SettingsStore.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"

namespace Lumo::test {
namespace {

// The ids the tests look dialogs up by through GetDialog: the start-up question, the check in
// progress, and one id for each of the check's three answers.
constexpr int kAskDialog = 6;
constexpr int kCheckDialog = 7;
constexpr int kNewVersionDialog = 10007;
constexpr int kUpToDateDialog = 20007;
constexpr int kFailedDialog = 30007;

/// Settings as a first run leaves them (no check made yet, so one is due), pointing the check at the
/// local server.
void PrepareSettings(const std::string& updateHost) {
    // The settings file is derived from the current GameFolder's config folder, so this must run
    // after the test's GameFolder is made and before its GameRun starts, or the program reads
    // other settings.
    SettingsStore store(
        SettingsStore::FileForKey(GameFolder::Current().GetConfigFolder(), "SOFTWARE\\Quillon\\Mintory"));
    // A last check time of 0 makes a check due, and that is what brings up the question after
    // loading.
    store.WriteDword("LastVerCheckQueryTime", 0);
    store.WriteString("UpdateHost", updateHost);
    // An ASSERT failing in this void helper only returns from the helper; the calling test goes on
    // with the failure recorded.
    ASSERT_TRUE(store.Save());
}

/// Runs the program (real time passing too, for the network) until done says stop; bounded.
template <class Done>
bool RunUntil(GameRun& run, Done done) {
    // At most 1000 rounds of 30 steps, each followed by a 5 ms sleep (about 5 s of sleeping in
    // all), so the network worker and the test server get real time to answer.
    for (int i = 0; i < 1000 && !done(); ++i) {
        run.Run(30);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The condition is checked once more after the loop, so one that came true in the last round
    // still counts.
    return done();
}

/// Starts the program, answers YES to the question and returns once the check dialog is up.
void AskAndStartCheck(GameRun& run) {
    // Unlike Start, which answers the start-up question no, StartWithQuestions leaves the question
    // up for the test to answer.
    ASSERT_TRUE(run.StartWithQuestions());
    WinMintoryApp& app = *run.mApp;
    Dialog* ask = app.GetDialog(kAskDialog);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->mDialogHeader, "Updates");
    EXPECT_EQ(ask->mDialogLines, "Do you want to check for updates to Mintory? New versions may offer new features "
                                 "and bug fixes.  This requires an active Internet connection.");
    // The question and the check dialog share the position 146,50; the new-version answer is
    // expected 32 to the right and 32 higher.
    EXPECT_EQ(ask->mX, 146);
    EXPECT_EQ(ask->mY, 50);
    EXPECT_EQ(ask->mWidth, 348);
    // YES closes the question and opens the check dialog within this one click, before any frames
    // run.
    run.ClickWidget(ask->mYesButton);
    EXPECT_EQ(app.GetDialog(kAskDialog), nullptr);
    Dialog* check = app.GetDialog(kCheckDialog);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->mDialogHeader, "Update Check");
    EXPECT_EQ(check->mX, 146);
    EXPECT_EQ(check->mY, 50);
}

TEST(UpdateCheckEndToEnd, NewVersionOpensTheUpdatePage) {
    GameFolder folder;
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    const std::string host = "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/";
    // These tests pair a first body line of 0 with the new-version answer and 1 with up to date;
    // the second line is the page that YES opens.
    server.SetDefaultReply("HTTP/1.0 200 OK\r\n\r\n0\r\n" + host + "new.html\r\n");
    PrepareSettings(host);
    GameRun run;
    AskAndStartCheck(run);
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(RunUntil(run, [&] { return app.GetDialog(kNewVersionDialog) != nullptr; }));
    Dialog* answer = app.GetDialog(kNewVersionDialog);
    EXPECT_EQ(answer->mDialogHeader, "New Version");
    EXPECT_EQ(answer->mDialogLines,
              "There is an update available for this product. Would you like to visit the web site to download it?");
    // Mode 1 carries YES and NO (the options test clicks NO on it); the mode 3 answers are checked
    // to show a single yes button labelled OK.
    EXPECT_EQ(answer->mButtonMode, 1);
    EXPECT_EQ(answer->mX, 146 + 32);
    EXPECT_EQ(answer->mY, 50 - 32);
    ASSERT_EQ(server.GetRequests().size(), 1u);
    const std::string request = server.GetRequests()[0];
    // rfind(prefix, 0) == 0 is a starts-with test, so only the request line is pinned and the
    // headers after it may vary.
    EXPECT_EQ(request.rfind(
                  "GET /win32updatecheck.php?prod=Mintory&ver=" + app.mProductVersion + "&referid= HTTP/1.0\r\n", 0),
              0u)
        << request;
    // YES closes the answer and the check dialog together and hands the reply's URL to the
    // platform, which records it.
    run.ClickWidget(answer->mYesButton);
    EXPECT_EQ(app.GetDialog(kNewVersionDialog), nullptr);
    EXPECT_EQ(app.GetDialog(kCheckDialog), nullptr);
    ASSERT_EQ(run.mPlatform->GetOpenedURLs().size(), 1u);
    EXPECT_EQ(run.mPlatform->GetOpenedURLs()[0], host + "new.html");
}

TEST(UpdateCheckEndToEnd, UpToDateSaysSo) {
    GameFolder folder;
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    // This host has no trailing slash, and this body ends lines with a bare newline where the
    // first test used carriage return and newline.
    server.SetDefaultReply("HTTP/1.0 200 OK\r\n\r\n1\n");
    PrepareSettings("http://127.0.0.1:" + std::to_string(server.GetPort()));
    GameRun run;
    AskAndStartCheck(run);
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(RunUntil(run, [&] { return app.GetDialog(kUpToDateDialog) != nullptr; }));
    Dialog* answer = app.GetDialog(kUpToDateDialog);
    EXPECT_EQ(answer->mDialogHeader, "Up to Date");
    EXPECT_EQ(answer->mDialogLines, "There are no updates available for this product at this time.");
    EXPECT_EQ(answer->mButtonMode, 3);
    EXPECT_EQ(answer->mYesButton->mLabel, "OK");
    run.ClickWidget(answer->mYesButton);
    EXPECT_EQ(app.GetDialog(kUpToDateDialog), nullptr);
    EXPECT_EQ(app.GetDialog(kCheckDialog), nullptr);
    EXPECT_TRUE(run.mPlatform->GetOpenedURLs().empty());
}

TEST(UpdateCheckEndToEnd, AFailedCheckSaysItCouldNotCheck) {
    // A server is opened and destroyed only to learn a port that nothing listens on afterwards,
    // which gives the refused case a connection that fails.
    int closedPort = 0;
    {
        TestServer closed;
        ASSERT_TRUE(closed.IsListening());
        closedPort = closed.GetPort();
    }
    // The body is kMaxReplyBytes plus 2 bytes, so it is over the limit even before the headers are
    // counted.
    const std::string tooLarge = "1\n" + std::string(HTTPTransfer::kMaxReplyBytes, 'x');
    struct Case {
        const char* mName;
        std::string mReply; ///< empty: nothing listens
        const char* mWhy;
    } cases[] = {
        {"refused", "", "the update server could not be reached"},
        {"garbage", "HTTP/1.0 200 OK\r\n\r\n<html>portal login</html>\n",
         "the update server's answer could not be read"},
        {"odd status", "HTTP/1.1 2x0 OK\r\n\r\n1\n", "the update server's answer could not be read"},
        {"too large", "HTTP/1.0 200 OK\r\n\r\n" + tooLarge, "the update server's answer could not be read"},
    };
    // Each case gets its own GameFolder, server and run, so no settings or dialogs carry over;
    // SCOPED_TRACE names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        GameFolder folder;
        TestServer server;
        ASSERT_TRUE(server.IsListening());
        server.SetDefaultReply(c.mReply);
        // An empty reply points the check at the closed port; the server made for that case still
        // listens but is never asked.
        PrepareSettings("http://127.0.0.1:" + std::to_string(c.mReply.empty() ? closedPort : server.GetPort()) + "/");
        GameRun run;
        AskAndStartCheck(run);
        WinMintoryApp& app = *run.mApp;
        ASSERT_TRUE(RunUntil(run, [&] { return app.GetDialog(kFailedDialog) != nullptr; }));
        Dialog* failed = app.GetDialog(kFailedDialog);
        EXPECT_EQ(failed->mDialogHeader, "Update Check Failed");
        EXPECT_EQ(failed->mDialogLines,
                  std::string("Could not check for updates: ") + c.mWhy + ". Please try again later.");
        EXPECT_EQ(failed->mButtonMode, 3);
        EXPECT_EQ(failed->mYesButton->mLabel, "OK");
        EXPECT_EQ(app.GetDialog(kNewVersionDialog), nullptr);
        EXPECT_EQ(app.GetDialog(kUpToDateDialog), nullptr);
        run.ClickWidget(failed->mYesButton);
        // After OK no dialog at all is left, so the failed answer also took the check dialog down.
        EXPECT_EQ(app.GetDialogCount(), 0);
        EXPECT_TRUE(run.mPlatform->GetOpenedURLs().empty());
    }
}

TEST(UpdateCheckEndToEnd, AQuestionAnsweredNoWaitsAWeek) {
    GameFolder folder;
    {
        // The first run ends at the closing brace, before the second starts in the same
        // GameFolder.
        GameRun first;
        ASSERT_TRUE(first.StartWithQuestions());
        Dialog* ask = first.mApp->GetDialog(kAskDialog);
        ASSERT_NE(ask, nullptr); // nothing was ever checked
        // NO makes no request and leaves the manager idle, and the next start in this folder shows
        // no question.
        first.ClickWidget(ask->mNoButton);
        EXPECT_EQ(first.mApp->GetDialogCount(), 0);
        EXPECT_EQ(first.mApp->mInternetManager->GetCheckState(), InternetManager::CHECK_IDLE);
    }
    GameRun second;
    ASSERT_TRUE(second.StartWithQuestions());
    EXPECT_EQ(second.mApp->GetDialog(kAskDialog), nullptr);
}

TEST(UpdateCheckEndToEnd, OptionsCheckAtOnceWithoutTheQuestion) {
    GameFolder folder;
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    const std::string host = "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/";
    server.SetDefaultReply("HTTP/1.0 200 OK\r\n\r\n0\n" + host + "new.html\n");
    PrepareSettings(host);
    GameRun run;
    // The options button below is then the only thing that can start a check.
    ASSERT_TRUE(run.Start()); // the question of the start is answered no
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ClickPlayLink());
    run.ClickSideButton(WinMintoryApp::SIDE_OPTIONS);
    auto* options = dynamic_cast<OptionsDialog*>(app.GetDialog(WinMintoryApp::DIALOG_OPTIONS));
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->mUpdatesButton, nullptr);
    // No request yet proves that the start made none.
    EXPECT_TRUE(server.GetRequests().empty());
    // The options button skips the question and opens the check dialog at once.
    run.ClickWidget(options->mUpdatesButton);
    EXPECT_EQ(app.GetDialog(kAskDialog), nullptr);
    Dialog* check = app.GetDialog(kCheckDialog);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->mDialogHeader, "Update Check");
    ASSERT_TRUE(RunUntil(run, [&] { return app.GetDialog(kNewVersionDialog) != nullptr; }));
    ASSERT_EQ(server.GetRequests().size(), 1u);
    // NO closes the answer and the check; the options stay, and no page is opened.
    run.ClickWidget(app.GetDialog(kNewVersionDialog)->mNoButton);
    EXPECT_EQ(app.GetDialog(kNewVersionDialog), nullptr);
    EXPECT_EQ(app.GetDialog(kCheckDialog), nullptr);
    // The same options object is still open: NO closed only the answer and the check.
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_OPTIONS), options);
    EXPECT_TRUE(run.mPlatform->GetOpenedURLs().empty());
}

TEST(UpdateCheckEndToEnd, OffersAreKeptInTheDataFolder) {
    GameFolder folder;
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    const std::string host = "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/";
    // A third line lists an offer; the test expects its two files, ads/p.html and ads/p.gif, to be
    // fetched from the paths that SetReply serves.
    server.SetDefaultReply("HTTP/1.0 200 OK\r\n\r\n1\n" + host + "\n400 300 | ads/p.html ads/p.gif | 1\n");
    server.SetReply("/ads/p.html", "HTTP/1.0 200 OK\r\n\r\n<html></html>");
    server.SetReply("/ads/p.gif", "HTTP/1.0 200 OK\r\n\r\nGIF89a");
    PrepareSettings(host);
    {
        GameRun run;
        AskAndStartCheck(run);
        WinMintoryApp& app = *run.mApp;
        ASSERT_TRUE(RunUntil(run, [&] { return app.GetDialog(kUpToDateDialog) != nullptr; }));
        // The files are fetched by a worker that may still be running when the up-to-date answer
        // shows, so the test waits for it to stop.
        ASSERT_TRUE(RunUntil(run, [&] { return !app.mInternetManager->IsWorkerRunning(); }));
        EXPECT_TRUE(app.mInternetManager->HasAdReady());
    }
    const std::string downloads = folder.DataFolder() + "/downloads/";
    EXPECT_TRUE(std::filesystem::is_regular_file(downloads + "ads/p.html"));
    EXPECT_TRUE(std::filesystem::is_regular_file(downloads + "ads/p.gif"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.DataFolder() + "/adlist.txt"));
    // The program's folder is only read.
    EXPECT_FALSE(std::filesystem::exists("downloads"));
    // These relative paths resolve against the working directory, which the test treats as the
    // program's folder.
    EXPECT_FALSE(std::filesystem::exists("adlist.txt"));
}

TEST(UpdateCheckEndToEnd, QuittingEndsTheOffersDownloadsAtOnce) {
    GameFolder folder;
    TestServer server;
    ASSERT_TRUE(server.IsListening());
    const std::string host = "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/";
    server.SetDefaultReply("HTTP/1.0 200 OK\r\n\r\n1\n" + host + "\n400 300 | ads/p.html ads/p.gif | 1\n");
    // The offer's files trickle and never end.
    for (const char* path : {"/ads/p.html", "/ads/p.gif"}) {
        // Trickle mode sends the 100000-byte bodies slowly, so both downloads are still open when
        // the quit comes.
        server.SetReply(path, "HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'x'));
        server.SetPathMode(path, TestServer::Mode::Trickle);
    }
    PrepareSettings(host);
    GameRun run;
    AskAndStartCheck(run);
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(RunUntil(run, [&] { return app.GetDialog(kUpToDateDialog) != nullptr; }));
    run.ClickWidget(app.GetDialog(kUpToDateDialog)->mYesButton);
    // At least 20 trickled bytes shows that the downloads have begun.
    ASSERT_TRUE(RunUntil(run, [&] { return server.GetTrickledBytes() >= 20; }));
    ASSERT_TRUE(run.ClickPlayLink());
    run.Click(31 + 54, 444 + 14); // the "QUIT" side button
    Dialog* quit = app.GetDialog(WinMintoryApp::DIALOG_QUIT);
    ASSERT_NE(quit, nullptr);
    run.ClickWidget(quit->mYesButton);
    ASSERT_TRUE(app.mShutdown);
    // YES returned with every download ended: nothing is left for the program's end to wait for.
    EXPECT_FALSE(app.mInternetManager->IsWorkerRunning());
    // The server sees the client close on its own time, so it is polled for up to 100 rounds of 10
    // ms, about 1 s, until both connections are counted.
    for (int i = 0; i < 100 && server.GetClosedByClientCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.GetClosedByClientCount(), 2);
    const int trickled = server.GetTrickledBytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The byte count stays the same over the next 100 ms, so nothing is still reading from the
    // server after the quit.
    EXPECT_EQ(server.GetTrickledBytes(), trickled);
}

} // namespace
} // namespace Lumo::test
