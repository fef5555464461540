// SPDX-License-Identifier: MIT
// Every finished game leaves its replay: cut from the run's recording when the game ends, kept in the
// player's replay store, and watched from the score tables.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/ClaimRecorder.h"
#include "game/HighScoreTable.h"
#include "game/ReplayStore.h"
#include "game/TitleDemo.h"
#include "game/WinMintoryApp.h"
#include "platform/Files.h"

namespace Lumo {

void WinMintoryApp::TakeRunStart() {
    mRunStart = ReplayFile();
    // As ReadFromRegistry took them: a replay writes them into its own settings, which it reads the same.
    mRunStart.mSettings["GameType"] = uint32_t(mGameType);
    mRunStart.mSettings["SkillLevel"] = uint32_t(mSkillLevel);
    for (size_t type = 0; type < mDontShowHelp.size(); ++type)
        mRunStart.mSettings["DontShowHelp" + std::to_string(type)] = mDontShowHelp[type] ? 1 : 0;
    if (!mLastScoreName.empty())
        mRunStart.mTexts["LastScoreName"] = mLastScoreName.substr(0, ReplayFile::kMaxStartText);
    // A file the game would refuse as too large is left out: the replay then finds none.
    for (const char* name : ReplayFile::kStartFiles)
        if (auto bytes = ReadWholeFile(mProfile.DataPath(name), ReplayFile::kMaxStartFileBytes); bytes)
            mRunStart.mFiles[name] = std::move(*bytes);
}

void WinMintoryApp::TakeStartSettings(const ReplayFile& start) {
    // Within the bounds ReadFromRegistry keeps a settings file's values to.
    const auto setting = [&](const std::string& name) -> std::optional<uint32_t> {
        const auto it = start.mSettings.find(name);
        return it == start.mSettings.end() ? std::nullopt : std::optional<uint32_t>(it->second);
    };
    if (auto v = setting("SkillLevel"); v && *v >= 1 && *v <= 3)
        mSkillLevel = int(*v);
    if (auto v = setting("GameType"); v && *v <= 2)
        mGameType = int(*v);
    for (size_t type = 0; type < mDontShowHelp.size(); ++type)
        if (auto v = setting("DontShowHelp" + std::to_string(type)))
            mDontShowHelp[type] = *v != 0;
    if (const auto it = start.mTexts.find("LastScoreName"); it != start.mTexts.end())
        mLastScoreName = it->second.substr(0, size_t(HighScoreTable::kMaxNameLength));
}

void WinMintoryApp::KeepReplayOfGame(int mode, int32_t score, bool daily) {
    if (!mKeepReplays || mClaimRecorder == nullptr)
        return;
    mFinishedGame = FinishedGame{mode, score, daily, mBoardFromMs};
    mClaimRecorder->RequestClaim();
}

void WinMintoryApp::StoreFinishedGame() {
    if (!mFinishedGame || mClaimRecorder == nullptr || mClaimRecorder->IsClaimRequested())
        return;
    const FinishedGame game = *std::exchange(mFinishedGame, std::nullopt);
    // Empty when the run outgrew the recorder's bound: no replay could end where the game did.
    auto claim = mClaimRecorder->TakeClaim();
    if (!claim)
        return;
    claim->mReplay.mCut = ReplayFile::CutEnd{claim->mOutcome.mScore, claim->mOutcome.mStateHash};
    std::string whyNot;
    if (!ReplayStore::OfPlayer(mProfile).Add(claim->mReplay, game.mMode, game.mScore, game.mFrom, game.mDaily, whyNot))
        GetPlatform()->DebugOutput("The replay of a finished game was not kept: " + whyNot + "\r\n");
}

void WinMintoryApp::WatchReplay(const std::string& path, uint32_t from) {
    if (mTitleDemo != nullptr)
        return;
    auto watched = std::make_unique<TitleDemo>(this, TitleDemo::kReplayWord);
    if (!watched->Begin(path, from)) {
        TellPlayer(DIALOG_REPLAY_NOT_PLAYED, "Replay", "This game's replay could not be played:\n" + path);
        return;
    }
    ShowTitleDemo(watched.release());
}

} // namespace Lumo
