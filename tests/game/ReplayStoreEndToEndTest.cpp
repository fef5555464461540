// SPDX-License-Identifier: MIT
// Every finished game leaves its replay, from program start by window events: the stored replay plays to the
// same end as the game did, and the score tables play it over the window until a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DailyPlay.h"
#include "GameHarness.h"
#include "game/ClaimRecorder.h"
#include "game/DailyGame.h"
#include "game/HighScoreDialog.h"
#include "game/HighScoreWidget.h"
#include "game/OptionsDialog.h"
#include "game/RecordScoreDialog.h"
#include "game/ReplayFile.h"
#include "game/ReplaySession.h"
#include "game/ReplayStore.h"
#include "game/RunOutcome.h"
#include "game/TitleDemo.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"

namespace Lumo::test {
namespace {

/// Types name (small letters) into the open name dialog of a top score and presses Enter.
void NameTheGame(GameRun& run, const std::string& name) {
    for (char c : name) {
        const uint32_t key = uint32_t(c - 'a' + 'A');
        run.mPlatform->PushEvent({WindowEventKind::KeyDown, key, 0, 0});
        run.mPlatform->PushEvent({WindowEventKind::Char, uint32_t(uint8_t(c)), 0, 0});
        run.mPlatform->PushEvent({WindowEventKind::KeyUp, key, 0, 0});
        run.Pass();
    }
    run.PressKey(Key::RETURN);
}

/// The program as its entry makes it: every finished game leaves its replay.
void KeepReplays(GameRun& run) { run.mApp->mKeepReplays = true; }

ReplayStore StoreOf(const GameFolder& folder) {
    return ReplayStore(folder.DataFolder() + "/" + ReplayStore::kFolderName);
}

/// A game of mode (skill 1) from the title or the selector to its end, and half a second on, in which its
/// replay is stored; its score, or -1 when no game ended.
int32_t PlayAGame(GameRun& run, int mode) {
    if (!run.ToBoard(mode, 1) || !run.PlayToGameOver())
        return -1;
    run.Run(500);
    return run.mApp->mBoard->mScore;
}

/// A Puzzle game (skill 1) from the title to its end, named at the top score's dialog, which comes a moment
/// into the game-over summary; its score, or -1 when no game ended or no name was asked.
int32_t PlayANamedGame(GameRun& run, const std::string& name) {
    WinMintoryApp& app = *run.mApp;
    if (!run.ToBoard(Board::PUZZLE, 1) || !run.PlayToGameOver())
        return -1;
    const int32_t score = app.mBoard->mScore;
    if (!run.RunUntil([&] { return app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE) != nullptr; }, 10000))
        return -1;
    NameTheGame(run, name);
    return score;
}

/// The stored replay of entry (a failure of the test when it cannot be read).
ReplayFile LoadStored(const GameFolder& folder, const ReplayStore::Entry& entry) {
    ReplayFile replay;
    std::string error;
    EXPECT_TRUE(replay.Load(StoreOf(folder).PathOf(entry), error)) << error;
    return replay;
}

/// Plays the stored game as mintory --replay plays it, and as the score service checks it; both must find the
/// game where the run left it (its score, over, and the board's state as the run had it, kept in the file).
void ExpectReplaysTo(const std::string& path, int mode, int32_t score) {
    ReplayFile replay;
    std::string error;
    ASSERT_TRUE(replay.Load(path, error)) << error;
    ASSERT_TRUE(replay.mCut.has_value());
    EXPECT_EQ(replay.mCut->mScore, score);
    std::string report;
    EXPECT_EQ(ReplaySession::Replay(LUMO_GAME_DIR, path, false, report), 0) << report;
    EXPECT_NE(report.find("\ngame at the end: score " + std::to_string(score) + ", board fnv1a64 " +
                          RunOutcome::HashText(replay.mCut->mStateHash) + "\n"),
              std::string::npos)
        << report;
    RunOutcome checked;
    ASSERT_TRUE(ReplaySession::Check(LUMO_GAME_DIR, replay, checked, error)) << error;
    EXPECT_EQ(checked.mMode, mode);
    EXPECT_EQ(checked.mScore, score);
    EXPECT_TRUE(checked.mFinished);
    EXPECT_EQ(checked.mStateHash, replay.mCut->mStateHash);
}

TEST(ReplayStoreEndToEnd, AFinishedGamesStoredReplayPlaysAsReplayPlaysItToTheSameEnd) {
    GameFolder folder;
    GameRun run;
    KeepReplays(run);
    // A fresh start asks about updates; the answer is left out of the recording (a replay never asks).
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ToBoard(Board::PUZZLE, 1));
    const uint32_t firstFrom = app.mBoardFromMs;
    ASSERT_TRUE(run.PlayToGameOver());
    run.Run(500);
    const int32_t firstScore = app.mBoard->mScore;
    std::vector<ReplayStore::Entry> stored = StoreOf(folder).List();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].mSequence, 1u);
    EXPECT_EQ(stored[0].mMode, Board::PUZZLE);
    EXPECT_EQ(stored[0].mScore, firstScore);
    EXPECT_EQ(stored[0].mFrom, firstFrom);
    EXPECT_FALSE(stored[0].mDaily);

    // A second game of the run, after the first one's name was asked and declined.
    run.ClickSideButton(WinMintoryApp::SIDE_NEW_GAME);
    if (Dialog* name = app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE))
        run.ClickWidget(name->mNoButton);
    const int32_t secondScore = PlayAGame(run, Board::PUZZLE);
    ASSERT_GE(secondScore, 0);
    stored = StoreOf(folder).List();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].mSequence, 2u);
    EXPECT_EQ(stored[1].mScore, secondScore);
    EXPECT_GT(stored[1].mFrom, stored[0].mFrom);
    run.End();

    // Each replays to its own game's end (the second one's replay holds the first game too).
    ExpectReplaysTo(StoreOf(folder).PathOf(stored[0]), Board::PUZZLE, firstScore);
    ExpectReplaysTo(StoreOf(folder).PathOf(stored[1]), Board::PUZZLE, secondScore);
}

// Recording must not change how the program runs for its player: the loading ends while the title shows it,
// and a machine that stalls catches up several updates in one pass. Its replay loads before its loop and runs
// one update a pass, and still meets every event, and the loading's end, at the same update.
TEST(ReplayStoreEndToEnd, ARecordedRunGoesAsAnyRunAndItsGameStillReplays) {
    GameFolder folder;
    GameRun run;
    KeepReplays(run);
    run.mStallEvery = 7;
    run.mStallMs = 45;
    constexpr uint32_t kLoadingMs = 1230;
    ASSERT_TRUE(run.Start(kLoadingMs));
    WinMintoryApp& app = *run.mApp;
    EXPECT_FALSE(app.mRepeatable);
    ASSERT_NE(app.mClaimRecorder, nullptr);
    // The loop's first update came at its time 0 or 10, so the loading was taken as done within one update
    // of its end.
    const uint32_t loadedTime = app.mClaimRecorder->GetRecorder().GetLoadedTime();
    EXPECT_GE(loadedTime, kLoadingMs - 10);
    const uint32_t beforeStall = app.GetLoopTime();
    run.mPlatform->AdvanceClock(45);
    run.Pass();
    EXPECT_GE(app.GetLoopTime() - beforeStall, 40u) << "a stalled loop catches up in one pass";

    const int32_t score = PlayAGame(run, Board::PUZZLE);
    ASSERT_GE(score, 0);
    run.End();

    const std::vector<ReplayStore::Entry> stored = StoreOf(folder).List();
    ASSERT_EQ(stored.size(), 1u);
    ReplayFile replay = LoadStored(folder, stored[0]);
    EXPECT_EQ(replay.mLoadedTime, loadedTime);
    ExpectReplaysTo(StoreOf(folder).PathOf(stored[0]), Board::PUZZLE, score);
}

TEST(ReplayStoreEndToEnd, AReturningPlayersGamesReplayFromTheProfileTheirRunStartedWith) {
    GameFolder folder;
    GameRun run;
    KeepReplays(run);
    // A player who last chose Puzzle, turned its help page off, and whose tables no game here reaches: no
    // help page comes and no name is asked, where a fresh profile would show and ask both.
    SettingsStore settings(
        SettingsStore::FileForKey(folder.GetProfile().GetConfigFolder(), "SOFTWARE\\" + run.mApp->mRegKey));
    settings.WriteDword("GameType", Board::PUZZLE);
    settings.WriteDword("DontShowHelp2", 1);
    settings.WriteString("LastScoreName", "ann");
    ASSERT_TRUE(settings.Save());
    const std::vector<uint8_t> scores = folder.WriteUnreachableScores(Board::PUZZLE, *run.mPlatform);
    ASSERT_FALSE(scores.empty());

    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(run.ClickPlayLink());
    ASSERT_TRUE(run.RunUntil([&] { return !app.mGameSelector->mOpening; }, 3000));
    EXPECT_EQ(app.mGameSelector->mGameType, Board::PUZZLE);
    run.ClickWidget(app.mGameSelector->mStartButton.get());
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mHelpWidget, nullptr);
    ASSERT_TRUE(run.PlayToGameOver());
    // Not a top score: New Game goes straight to the selector, and the second game starts as the first.
    run.Run(4000);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE), nullptr);
    run.ClickSideButton(WinMintoryApp::SIDE_NEW_GAME);
    const int32_t score = PlayAGame(run, Board::PUZZLE);
    ASSERT_GE(score, 0);
    run.End();

    const std::vector<ReplayStore::Entry> stored = StoreOf(folder).List();
    ASSERT_EQ(stored.size(), 2u);
    ReplayFile replay = LoadStored(folder, stored[1]);
    EXPECT_EQ(replay.mSettings["GameType"], uint32_t(Board::PUZZLE));
    EXPECT_EQ(replay.mSettings["DontShowHelp2"], 1u);
    EXPECT_EQ(replay.mTexts["LastScoreName"], "ann");
    EXPECT_EQ(replay.mFiles[HighScoreTable::kFileName], scores);
    ExpectReplaysTo(StoreOf(folder).PathOf(stored[1]), Board::PUZZLE, score);
}

TEST(ReplayStoreEndToEnd, TheDaysResultOfADailyGameIsKeptAndReplaysAsThatDaysGame) {
    // 2026-02-10 07:30 UTC, day 20494: a replay without the run's own date would deal 2026-01-01's game.
    constexpr int64_t kFeb10th2026 = 1767225600 + 40 * 86400 + 7 * 3600 + 1800;
    GameFolder folder;
    GameRun run;
    KeepReplays(run);
    run.mPlatform->SetWallClock(kFeb10th2026);
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    ASSERT_TRUE(ToDailyBoard(run, Board::PUZZLE));
    EXPECT_EQ(app.mBoard->mDailyDay, 20494);
    EXPECT_TRUE(app.mBoard->mDailyCounts);
    ASSERT_TRUE(run.PlayToGameOver());
    run.Run(500);
    const int32_t score = app.mBoard->mScore;

    const std::vector<ReplayStore::Entry> stored = StoreOf(folder).List();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].mDaily);
    EXPECT_EQ(stored[0].mScore, score);
    ReplayFile replay = LoadStored(folder, stored[0]);
    EXPECT_EQ(DailyGame::DayOf(replay.mClock), 20494);
    run.End();
    ExpectReplaysTo(StoreOf(folder).PathOf(stored[0]), Board::PUZZLE, score);
}

TEST(ReplayStoreEndToEnd, AReplayThatCannotBeWrittenCostsNotTheScore) {
    GameFolder folder;
    // A file where the replay store's folder would be: no replay can be written.
    std::filesystem::create_directories(folder.DataFolder());
    ASSERT_TRUE(WriteFileAtomically(folder.DataFolder() + "/" + ReplayStore::kFolderName, "x", 1));
    GameRun run;
    KeepReplays(run);
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    const int32_t score = PlayANamedGame(run, "bea");
    ASSERT_GE(score, 0);
    EXPECT_TRUE(StoreOf(folder).List().empty());
    // No word about it (the replay is the game's keepsake, not the player's work), and the score is kept.
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_SCORES_NOT_SAVED), nullptr);
    ASSERT_NE(app.mBoard->mHighScoreWidget, nullptr);
    EXPECT_EQ(app.mBoard->mHighScoreWidget->mTable.mToday[Board::PUZZLE].mScore, score);
    EXPECT_TRUE(FileExists(folder.DataFolder() + "/hiscores.dat"));
}

TEST(ReplayStoreEndToEnd, TheScoresDialogWatchesAStoredBestGameAndAKeyReturns) {
    GameFolder folder;
    GameRun run;
    KeepReplays(run);
    ASSERT_TRUE(run.Start());
    WinMintoryApp& app = *run.mApp;
    const int32_t score = PlayANamedGame(run, "ann");
    ASSERT_GE(score, 0);
    ASSERT_EQ(app.GetDialog(WinMintoryApp::DIALOG_RECORD_SCORE), nullptr);

    run.ClickSideButton(WinMintoryApp::SIDE_OPTIONS);
    auto* options = dynamic_cast<OptionsDialog*>(app.GetDialog(WinMintoryApp::DIALOG_OPTIONS));
    ASSERT_NE(options, nullptr);
    run.ClickWidget(options->mScoresButton);
    auto* scores = dynamic_cast<HighScoreDialog*>(app.GetDialog(WinMintoryApp::DIALOG_HIGH_SCORES));
    ASSERT_NE(scores, nullptr);
    int place = -1;
    for (int i = 0; i < HighScoreTable::kNumEntries; ++i)
        if (scores->mHighScoreWidget->mTable.mEntries[Board::PUZZLE][size_t(i)].mName == "ann")
            place = i;
    ASSERT_GE(place, 0) << "the game's " << score << " points are not among the Puzzle bests";
    // Only the named game has a stored replay: one link, beside its entry.
    ASSERT_EQ(scores->mWatchLinks.size(), 1u);
    const HighScoreDialog::WatchLink& watch = scores->mWatchLinks[0];
    EXPECT_EQ(watch.mMode, Board::PUZZLE);
    EXPECT_EQ(watch.mPlace, place);
    EXPECT_EQ(watch.mEntry.mScore, score);
    run.Run(500);
    EXPECT_TRUE(run.MatchesGolden("replays_scores_with_watch"));

    run.ClickWidget(watch.mLink.get());
    ASSERT_NE(app.mTitleDemo, nullptr);
    WinMintoryApp* guest = app.mTitleDemo->GetGuest();
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(guest->mBoard, nullptr);
    EXPECT_EQ(guest->mBoard->GameType(), Board::PUZZLE);
    run.Run(3000);
    ASSERT_NE(app.mTitleDemo, nullptr);
    EXPECT_GT(guest->mBoard->mScore, 0);
    EXPECT_TRUE(run.MatchesGolden("replays_watching"));

    // Any key returns to the dialog as it was (its lights and the host have moved on meanwhile); the rest of
    // the key goes nowhere.
    run.PressKey(Key::SPACE);
    EXPECT_EQ(app.mTitleDemo, nullptr);
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_HIGH_SCORES), scores);
    run.Run(500);
    EXPECT_TRUE(run.MatchesGolden("replays_scores_watch"));

    // Watched to its end, it returns by itself.
    run.ClickWidget(scores->mWatchLinks[0].mLink.get());
    ASSERT_NE(app.mTitleDemo, nullptr);
    EXPECT_TRUE(run.RunUntil([&] { return app.mTitleDemo == nullptr; }, 1800000));
    EXPECT_EQ(app.GetDialog(WinMintoryApp::DIALOG_HIGH_SCORES), scores);
}

} // namespace
} // namespace Lumo::test
