// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/ReplayFile.h"
#include "platform/TemporaryProfile.h"
#include "widgets/Widget.h"

namespace Lumo {

class HeadlessPlatform;
class InputPlayer;
class MemoryImage;
class WinMintoryApp;

/// The title screen's demo, and a stored game the player watches from the score tables (ReplayStore): a
/// recorded game (shipped with the content, or kept by the player's own run), played over the whole window by a
/// second copy of the game (the guest) that runs headless inside this one, in step with our updates, and
/// whose frames are shown here under a "DEMO - press any key" line. The guest is a replay as the program's
/// own --replay makes it: its own temporary profile (the player's saved game, scores and settings are
/// neither read nor written), its own seed, the game clock of its loop. Everything the guest does happens
/// with its random state in the process-wide generator; ours is put back after each step, so the game
/// around the demo goes on as if there had been none. Its sound plays on our audio
/// device at a lower level.
class TitleDemo : public Widget {
public:
    /// The demo's music and effects, as a share of the player's own volumes.
    static constexpr double kSoundLevel = 0.5;
    /// The first word of the line under the board: the title's demo, or a stored game the player watches.
    static constexpr const char* kDemoWord = "DEMO";
    static constexpr const char* kReplayWord = "REPLAY";

    explicit TitleDemo(WinMintoryApp* app, const char* word = kDemoWord);
    ~TitleDemo() override;

    /// Loads the replay at path and plays it on, silent and unseen, to the start of its game: the first
    /// board that came at loop time from or later (a replay of a run with several games shows its last one
    /// when from is where that one began). False (and nothing to show) when the file cannot be read, the
    /// guest cannot start or the run ends before.
    bool Begin(const std::string& path, uint32_t from = 0);
    /// Whether the recorded game has ended (the guest shut down).
    bool IsOver() const;
    /// The guest, for what the tests look at; null before Begin.
    WinMintoryApp* GetGuest() const { return mGuest.get(); }

    /// The guest's loop catches up with our updates since the game was first shown.
    void Update() override;
    void Draw(Graphics* g) override;

private:
    /// Runs fn with the guest's random state in the generator.
    template <class Fn>
    void AsGuest(Fn fn);
    /// Copies the guest's last presented frame into mFrame.
    void TakeFrame();

    WinMintoryApp* mApp; ///< not owned
    const char* mWord;
    TemporaryProfile mProfile;
    ReplayFile mReplay;
    std::unique_ptr<InputPlayer> mPlayer;
    HeadlessPlatform* mPlatform = nullptr; ///< owned by mGuest
    std::unique_ptr<WinMintoryApp> mGuest;
    uint32_t mGuestRand = 0;
    uint32_t mShownFrom = 0; ///< the guest's loop time when its game first showed
    uint32_t mShownMs = 0;   ///< our time since then
    int mFramesTaken = 0;    ///< the guest's presented frames when mFrame was last copied
    std::unique_ptr<MemoryImage> mFrame;
};

} // namespace Lumo
