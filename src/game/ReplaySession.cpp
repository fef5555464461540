// SPDX-License-Identifier: MIT
#include "game/ReplaySession.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/Fnv1a.h"
#include "framework/InputPlayer.h"
#include "framework/InputRecorder.h"
#include "game/Board.h"
#include "game/ReplayFile.h"
#include "game/RunOutcome.h"
#include "game/WinMintoryApp.h"
#include "graphics/FrameHash.h"
#include "platform/Files.h"
#include "platform/TemporaryProfile.h"
#include "platform/headless/HeadlessPlatform.h"

namespace Lumo {

namespace {

/// The largest saved game read back for the report.
constexpr size_t kMaxSaveBytes = size_t(16) << 20;

// Formats the value as exactly 16 lowercase hexadecimal digits, zero-padded, so 255 gives
// "00000000000000ff"; the buffer holds those 16 digits and the terminating nul.
std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

/// The recorder with a scripted player in front: the player's input for a pass goes into the platform
/// before the recorder takes the pass's events.
class FedRecorder : public InputJournal {
public:
    // Holds references only, so the recorder, app and feeder must outlive this object; the callers
    // keep all of them as locals in the same scope.
    FedRecorder(InputJournal& recorder, WinMintoryApp& app, const ReplaySession::Feeder& feeder)
        : mRecorder(recorder), mApp(app), mFeeder(feeder) {}

    // Calls the feeder once per pass, at that pass's first event request, and before the recorder
    // looks at the platform. That way the scripted input is already queued when the recorder takes
    // it. For a pass with two events the calls return true, true and then false, and the feeder
    // runs only before the first of them.
    bool NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) override {
        if (mPassStart) {
            mPassStart = false;
            mFeeder(mApp, loopMs);
        }
        const bool taken = mRecorder.NextEvent(platform, loopMs, event);
        // A false answer ends the pass, so the next request starts a new one and feeds again.
        mPassStart = !taken;
        return taken;
    }
    bool PointerOverWindow(Platform& platform, int& x, int& y) override {
        return mRecorder.PointerOverWindow(platform, x, y);
    }
    void LoopEnded(uint32_t loopMs) override { mRecorder.LoopEnded(loopMs); }
    bool TakeLoadingDone(uint32_t loopMs) override { return mRecorder.TakeLoadingDone(loopMs); }

private:
    InputJournal& mRecorder;
    WinMintoryApp& mApp;
    const ReplaySession::Feeder& mFeeder;
    // Starts true so that the very first request of the run also feeds.
    bool mPassStart = true;
};

/// The replay's player with the outcome taken just before it closes the program at the recorded end.
class OutcomeTaker : public InputJournal {
public:
    OutcomeTaker(InputPlayer& player, const ReplayFile& replay, WinMintoryApp& app, RunOutcome& outcome)
        : mPlayer(player), mReplay(replay), mApp(app), mOutcome(outcome) {}

    // Takes the outcome only once. That happens when every recorded event has been handed out and
    // the loop time has passed mEndTime (strictly: at loopMs equal to mEndTime it waits). The
    // outcome is taken before the player is asked, because the player closes the program at the
    // recorded end.
    bool NextEvent(Platform& platform, uint32_t loopMs, WindowEvent& event) override {
        if (!mTaken && mPlayer.GetPlayedCount() == mReplay.mEvents.size() && loopMs > mReplay.mEndTime) {
            mTaken = true;
            mOutcome = RunOutcome::Of(mApp);
        }
        return mPlayer.NextEvent(platform, loopMs, event);
    }
    bool PointerOverWindow(Platform& platform, int& x, int& y) override {
        return mPlayer.PointerOverWindow(platform, x, y);
    }
    void LoopEnded(uint32_t loopMs) override { mPlayer.LoopEnded(loopMs); }
    bool TakeLoadingDone(uint32_t loopMs) override { return mPlayer.TakeLoadingDone(loopMs); }

    bool IsTaken() const { return mTaken; }

private:
    InputPlayer& mPlayer;
    const ReplayFile& mReplay;
    WinMintoryApp& mApp;
    RunOutcome& mOutcome;
    bool mTaken = false;
};

// Every complaint goes to standard error as one line prefixed "mintory: ".
void Complain(const std::string& text) { std::fprintf(stderr, "mintory: %s\n", text.c_str()); }

/// The first line of a final state: the run as its file names it, the events handed over and the end.
std::string RunLine(const ReplayFile& replay, size_t played, uint32_t endTime) {
    // For example: "mode Action, skill 1, seed 1234: 3 of 3 events, ended at 61230 ms". The played
    // count and end time are passed in so a replay can show how far it got against the file's
    // totals.
    return std::string("mode ") + ReplayFile::ModeName(replay.mMode) + ", skill " + std::to_string(replay.mSkill) +
           ", seed " + std::to_string(replay.mSeed) + ": " + std::to_string(played) + " of " +
           std::to_string(replay.mEvents.size()) + " events, ended at " + std::to_string(endTime) + " ms\n";
}

/// The last presented frame's line (only the headless back end keeps it).
std::string FrameLine(const HeadlessPlatform* headless) {
    // A null pointer means a windowed platform, which keeps no frame.
    if (headless == nullptr)
        return "frame not kept in the window\n";
    if (headless->GetLastFrame().empty())
        return "frame none\n";
    const int width = headless->GetLastFrameWidth();
    const int height = headless->GetLastFrameHeight();
    // The hash covers the width, the height and the pixels, so the same pixels at another size
    // give another hash.
    return "frame " + std::to_string(width) + "x" + std::to_string(height) + ", fnv1a64 " +
           Hex(FrameHash(width, height, headless->GetLastFrame())) + "\n";
}

/// The saved game's line: what the run left in its data folder once the program was gone.
std::string SaveLine(const Profile& profile) {
    // Callers run this after the app is destroyed, so the save includes what the destructor
    // settled.
    const std::string path = Board::SaveFilePath(profile);
    if (!FileExists(path))
        return "save none\n";
    const auto bytes = ReadWholeFile(path, kMaxSaveBytes);
    // Reached when ReadWholeFile gives nothing for the path, with kMaxSaveBytes as its limit.
    if (!bytes)
        return "save unreadable\n";
    return "save " + std::to_string(bytes->size()) + " bytes, fnv1a64 " + Hex(Fnv1a(*bytes)) + "\n";
}

} // namespace

// A default ReplayFile is the start of a fresh recording: no settings, texts or files.
void ReplaySession::Prepare(WinMintoryApp& app) { Prepare(app, ReplayFile()); }

// Must run before Init. The flags and start settings are set first, and then the start's data
// files are written into this run's profile so Init finds them.
void ReplaySession::Prepare(WinMintoryApp& app, const ReplayFile& start) {
    // Files an older version left beside the program stay there: this run's data folder is thrown away.
    app.mUserFileNames.clear();
    app.mRepeatable = true;
    // No answer from a server may steer the run. The run's settings file starts empty, so nothing read at Init
    // undoes this, nor what the start gives.
    app.mDontUpdate = true;
    app.TakeStartSettings(start);
    for (const auto& [name, bytes] : start.mFiles) {
        std::string whyNot;
        // A file that cannot be written is reported but does not stop the run, so the run then
        // starts without it.
        if (!WriteFileAtomically(app.mProfile.DataPath(name), bytes.data(), bytes.size(), &whyNot))
            Complain("the replay's " + name + " could not be written: " + whyNot);
    }
}

int ReplaySession::Record(const std::string& contentFolder, std::unique_ptr<Platform> platform, const std::string& path,
                          std::string& report, const Feeder& feeder, std::optional<uint32_t> seed) {
    std::error_code error;
    // The path is made absolute before anything else, against the current folder at call time. Its
    // error is checked together with the profile's.
    const std::string target = std::filesystem::absolute(path, error).string();
    TemporaryProfile profile(WinMintoryApp::kFolderName, contentFolder);
    if (error || !profile.IsReady()) {
        Complain("cannot make the temporary folders of a recording");
        return 1;
    }
    auto* headless = dynamic_cast<HeadlessPlatform*>(platform.get());
    // A headless recording starts at kDefaultClock; any other platform records its real wall
    // clock, read before the app takes the platform.
    if (headless)
        headless->SetWallClock(ReplayFile::kDefaultClock);
    const int64_t clock = platform->WallClockSeconds();
    auto app = std::make_unique<WinMintoryApp>(std::move(platform), profile.Get());
    Prepare(*app);
    // Without a seed the app keeps its own. The seed stored is read back after the run with
    // GetRandSeed.
    if (seed)
        app->SetRandSeed(*seed);
    InputRecorder recorder(ReplayFile::kMaxEvents);
    FedRecorder fed(recorder, *app, feeder);
    // The FedRecorder is put in front only when a feeder is given; otherwise the recorder takes
    // the platform's events directly.
    app->SetInputJournal(feeder ? static_cast<InputJournal*>(&fed) : &recorder);
    app->Init();
    app->Start();
    app->Shutdown();
    // mCut is left empty: a recorded run ends by itself, so its file has no cut.
    ReplayFile replay;
    replay.mMode = app->mGameType;
    replay.mSkill = app->mSkillLevel;
    replay.mSeed = app->GetRandSeed();
    replay.mClock = clock;
    replay.mEvents = recorder.GetEvents();
    replay.mEndTime = recorder.GetEndTime();
    replay.mLoadedTime = recorder.GetLoadedTime();
    const int exitCode = app->mExitCode;
    // The frame is read while the app, and with it the platform, still exists.
    const std::string frameLine = FrameLine(headless);
    // The destructor settles a game still in progress, as the program's end does.
    app.reset();
    // The report is built even when the checks below refuse to write the file.
    report = RunLine(replay, replay.mEvents.size(), replay.mEndTime) + SaveLine(profile.Get()) + frameLine;
    if (recorder.IsIncomplete()) {
        Complain("the recording is too long (more than " + std::to_string(ReplayFile::kMaxEvents) +
                 " events); nothing was written");
        return 1;
    }
    if (replay.mEndTime > ReplayFile::kMaxTime) {
        // kMaxTime / 3600000 is 8, the hour count in the message.
        Complain("the recording is too long (more than " + std::to_string(ReplayFile::kMaxTime / 3600000) +
                 " hours); nothing was written");
        return 1;
    }
    std::string whyNot;
    if (!replay.Save(target, whyNot)) {
        Complain("the replay could not be written: " + whyNot);
        return 1;
    }
    // After a successful save the program's own exit code is returned, so a failing run still
    // gives its code.
    return exitCode;
}

int ReplaySession::Replay(const std::string& contentFolder, const std::string& path, bool inWindow, std::string& report,
                          const std::function<void(WinMintoryApp&)>& afterInit) {
    ReplayFile replay;
    std::string error;
    // A file that fails to load is refused before any folder is made.
    if (!replay.Load(path, error)) {
        Complain(error);
        return kRefused;
    }
    TemporaryProfile profile(WinMintoryApp::kFolderName, contentFolder);
    if (!profile.IsReady()) {
        Complain("cannot make the temporary folders of a replay");
        return 1;
    }
    HeadlessPlatform* headless = nullptr;
    std::unique_ptr<Platform> platform;
    if (inWindow) {
        // In a window, headless stays null, so the frame line says the frame was not kept.
        platform = CreatePlatform();
    } else {
        auto owned = std::make_unique<HeadlessPlatform>();
        owned->SetWallClock(replay.mClock);
        headless = owned.get();
        platform = std::move(owned);
    }
    // The desktop's clock cannot be set: the calendar is shifted to the recording's instead.
    const int64_t shift = inWindow ? replay.mClock - platform->WallClockSeconds() : 0;
    auto app = std::make_unique<WinMintoryApp>(std::move(platform), profile.Get());
    Prepare(*app, replay);
    // For example, a recording clock of 1767225600 and a desktop clock of 1767312000 give a shift
    // of -86400 seconds.
    app->mCalendarShift = shift;
    app->SetRandSeed(replay.mSeed);
    InputPlayer player(replay.mEvents, replay.mEndTime, replay.mLoadedTime);
    RunOutcome outcome;
    OutcomeTaker taker(player, replay, *app, outcome);
    // The outcome taker is used only for a cut recording, the only kind whose end must match a
    // score and a board hash.
    app->SetInputJournal(replay.mCut ? static_cast<InputJournal*>(&taker) : &player);
    app->Init();
    // The hook runs after Init and before Start, so it sees the app set up but not yet playing.
    if (afterInit)
        afterInit(*app);
    app->Start();
    app->Shutdown();
    const std::string frameLine = FrameLine(headless);
    // Mode, skill and exit code are read before the app is destroyed.
    const int mode = app->mGameType;
    const int skill = app->mSkillLevel;
    const int exitCode = app->mExitCode;
    // The destructor settles a game still in progress, as the program's end does.
    app.reset();
    report = RunLine(replay, player.GetPlayedCount(), player.GetEndTime()) + SaveLine(profile.Get()) + frameLine;
    if (replay.mCut)
        report += taker.IsTaken() ? "game at the end: score " + std::to_string(outcome.mScore) + ", board fnv1a64 " +
                                        RunOutcome::HashText(outcome.mStateHash) + "\n"
                                  : "game at the end: not reached\n";
    // A failing program's exit code wins over the divergence check.
    if (exitCode != 0)
        return exitCode;
    // A whole run's program ends by itself at the recorded end; a cut one is still running there and is closed,
    // and its game must stand where the recorded one did.
    const bool endedAsRecorded = replay.mCut ? taker.IsTaken() && outcome.mScore == replay.mCut->mScore &&
                                                   outcome.mStateHash == replay.mCut->mStateHash
                                             : !player.ClosedAtEnd() && player.GetEndTime() == replay.mEndTime;
    // Even a run that ended as recorded diverges if it finished in another mode or skill than the
    // file names.
    if (!endedAsRecorded || mode != replay.mMode || skill != replay.mSkill) {
        Complain(std::string("the replay went another way than its recording: it ended at ") +
                 std::to_string(player.GetEndTime()) + " ms" + (player.ClosedAtEnd() ? " (closed by the replay)" : "") +
                 " in " + ReplayFile::ModeName(mode) + " skill " + std::to_string(skill) + ", the recording at " +
                 std::to_string(replay.mEndTime) + " ms in " + ReplayFile::ModeName(replay.mMode) + " skill " +
                 std::to_string(replay.mSkill) +
                 (replay.mCut ? ", its game there with " + std::to_string(replay.mCut->mScore) + " points, board " +
                                    RunOutcome::HashText(replay.mCut->mStateHash)
                              : std::string()));
        return kDiverged;
    }
    return 0;
}

} // namespace Lumo

namespace Lumo {

// Succeeds exactly when the replay reaches its recorded end with every event played, and leaves
// the game's standing there in outcome. This uses the outcome taker even for a file without a cut.
bool ReplaySession::Check(const std::string& contentFolder, const ReplayFile& replay, RunOutcome& outcome,
                          std::string& why) {
    TemporaryProfile profile(WinMintoryApp::kFolderName, contentFolder);
    if (!profile.IsReady()) {
        why = "cannot make the temporary folders of a check";
        return false;
    }
    auto platform = std::make_unique<HeadlessPlatform>();
    platform->SetWallClock(replay.mClock);
    auto app = std::make_unique<WinMintoryApp>(std::move(platform), profile.Get());
    Prepare(*app, replay);
    // outcomeOnly is set before Init, like the other Prepare flags.
    app->mOutcomeOnly = true;
    app->SetRandSeed(replay.mSeed);
    InputPlayer player(replay.mEvents, replay.mEndTime, replay.mLoadedTime);
    OutcomeTaker taker(player, replay, *app, outcome);
    app->SetInputJournal(&taker);
    app->Init();
    app->Start();
    app->Shutdown();
    const int exitCode = app->mExitCode;
    app.reset();
    // Success depends only on the outcome being taken; an exit code after that is not looked at.
    if (taker.IsTaken())
        return true;
    if (exitCode != 0)
        why = "the program failed with exit code " + std::to_string(exitCode);
    else
        why = "the replay went another way than its recording: the program ended at " +
              std::to_string(player.GetEndTime()) + " ms, before the recorded end at " +
              std::to_string(replay.mEndTime) + " ms";
    return false;
}

} // namespace Lumo

namespace Lumo {

// Plays a scripted run headless with claims enabled and returns the last claim taken during it, or
// nothing when the profile folders cannot be made or no claim was ever taken.
std::optional<ClaimRecorder::Claim> ReplaySession::PlayForClaim(const std::string& contentFolder, const Feeder& feeder,
                                                                uint32_t seed, bool outcomeOnly, int64_t clock) {
    TemporaryProfile profile(WinMintoryApp::kFolderName, contentFolder);
    if (!profile.IsReady())
        return std::nullopt;
    auto platform = std::make_unique<HeadlessPlatform>();
    platform->SetWallClock(clock);
    auto app = std::make_unique<WinMintoryApp>(std::move(platform), profile.Get());
    Prepare(*app);
    app->mOutcomeOnly = outcomeOnly;
    app->SetRandSeed(seed);
    // EnableClaims comes before mClaimRecorder is dereferenced below.
    app->EnableClaims();
    std::optional<ClaimRecorder::Claim> last;
    // At each pass start, any claim the recorder holds is taken before the caller's feeder runs,
    // and a later claim replaces an earlier one.
    const Feeder taking = [&](WinMintoryApp& running, uint32_t loopMs) {
        if (auto claim = running.mClaimRecorder->TakeClaim())
            last = std::move(claim);
        feeder(running, loopMs);
    };
    // The claim recorder stands where the input recorder stands in Record, with the claim-taking
    // feeder in front; taking is a local, so the reference the FedRecorder keeps stays valid.
    FedRecorder fed(*app->mClaimRecorder, *app, taking);
    app->SetInputJournal(&fed);
    app->Init();
    app->Start();
    app->Shutdown();
    // The program's exit code is not looked at here.
    return last;
}

} // namespace Lumo
