// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ClaimRecorder.h"
#include "game/ReplayFile.h"
#include "platform/Platform.h"

namespace Lumo {

class WinMintoryApp;

/// Records a run of the program into a replay file (ReplayFile) and plays one back. Both run on a fresh,
/// temporary set of user folders (saved game, scores, settings and caches), removed at the end, with the
/// update check off and the loading done before the loop, so that a replay starts where its recording
/// started and repeats exactly; the player's own files are neither read nor changed. A run's calendar starts
/// where its recording's did (ReplayFile::mClock).
class ReplaySession {
public:
    /// Called at the start of each pass of a recorded run's loop, before its events are taken: a scripted
    /// player puts its input into the platform here.
    using Feeder = std::function<void(WinMintoryApp& app, uint32_t loopMs)>;

    /// Exit codes of Replay besides the program's own.
    static constexpr int kRefused = 2;  ///< the file could not be read or is not a replay
    static constexpr int kDiverged = 3; ///< the replay ended otherwise than the recording

    /// What every recorded or replayed run changes in the application before Init: no files of older
    /// versions are looked for, the run is repeatable, and no update server may steer it.
    static void Prepare(WinMintoryApp& app);
    /// The same, and the profile then holds what start gives of the start of its run (settings, texts and
    /// data files; ReplayFile).
    static void Prepare(WinMintoryApp& app, const ReplayFile& start);

    /// Runs the program on platform with its content from contentFolder, recording every window event with
    /// its loop time, and writes the replay to path (atomically) when it ends. The generator's seed is the
    /// clock's unless seed is given. A headless platform's wall clock is set as a replay's is. report gets
    /// the run's final state as Replay reports it, so that the two can be compared. Returns the program's
    /// exit code, or 1 (with a message on stderr) when the replay could not be written.
    static int Record(const std::string& contentFolder, std::unique_ptr<Platform> platform, const std::string& path,
                      std::string& report, const Feeder& feeder = {}, std::optional<uint32_t> seed = std::nullopt);
    /// Plays the replay at path: headless with the virtual clock, or in the window in real time. report
    /// gets the final state, three lines: the run, the saved game's size and hash (or none), the last
    /// frame's size and hash (headless only); and for a cut recording (a finished game's replay) a fourth,
    /// the game's score and board hash at the recorded end, which must be the recorded ones. Faults go to stderr.
    /// Returns 0, the program's exit code when it failed, kRefused or kDiverged. afterInit, when given, may change the
    /// application once Init ran (a test turns a drawing option on).
    static int Replay(const std::string& contentFolder, const std::string& path, bool inWindow, std::string& report,
                      const std::function<void(WinMintoryApp&)>& afterInit = {});
    /// Plays replay headless for its outcome only (no sound, nothing drawn) and takes the outcome at the
    /// moment a ClaimRecorder took it: the first pass past the recorded end. False, with a one-line reason in
    /// why, when the program failed or ended before that moment (the replay went another way).
    static bool Check(const std::string& contentFolder, const ReplayFile& replay, RunOutcome& outcome,
                      std::string& why);
    /// Plays the program headless from its start as Record does, with the game's claim recorder on (as a
    /// player with a score server has it) and a scripted player (feeder), which may ask the recorder for a
    /// claim and ends the run. The last claim taken (TakeClaim), or nothing. outcomeOnly as for Check; clock
    /// is where the run's calendar starts.
    static std::optional<ClaimRecorder::Claim> PlayForClaim(const std::string& contentFolder, const Feeder& feeder,
                                                            uint32_t seed, bool outcomeOnly,
                                                            int64_t clock = ReplayFile::kDefaultClock);
};

} // namespace Lumo
