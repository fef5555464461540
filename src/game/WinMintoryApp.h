// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <memory>
#include <string>

#include "framework/LumoApp.h"

namespace Lumo {

class Board;
class ButtonListener;
class Widget;

/// The game's application object. It holds the game type and skill, the flags that live for one run
/// of the program, and the calls the board makes into the rest of the game (sounds by name, the
/// host, music, floating texts, buttons). Subsystems that are not there yet make those calls do
/// nothing, so the board behaves the same with or without them.
class WinMintoryApp : public LumoApp {
public:
    static constexpr int kNumSounds = 48;
    /// The sound file names; the index is the sound id.
    static const std::array<const char*, kNumSounds> kSoundNames;

    /// Font roles the board asks for when it makes texts.
    enum FontRole { FONT_MAIN = 0, FONT_FLOAT = 1, FONT_TITLE = 2 };

    WinMintoryApp();
    explicit WinMintoryApp(std::unique_ptr<Platform> platform);
    ~WinMintoryApp() override;

    using LumoApp::PlaySample;
    /// Plays a sound by file name; unknown names play nothing.
    void PlaySample(const std::string& name);
    /// The id of a sound name, -1 when unknown.
    static int SoundId(const std::string& name);

    void ButtonPress(int id) override;

    // The host character.
    virtual void Say(int phrase);
    virtual void SetHostTarget(int x, int y);

    // Music by game type: the mode's game track, its paused variant, the level end, the game over.
    virtual void PlayGameMusic(int gameType);
    virtual void PlayPausedMusic(int gameType);
    virtual void PlayLevelEndMusic(int gameType);
    virtual void PlayGameOverMusic(int gameType);

    /// A floating text at screen (x, y); the board keeps it alive and hands it back for deletion.
    /// Null when no text widget can be made.
    virtual Widget* MakePointsText(FontRole font, const std::string& text, int x, int y, int count,
                                   int justification);
    /// The board advanced a floating text: its count (life) and hue.
    virtual void SetPointsState(Widget* text, int count, int hue);
    /// The "CLICK HERE" button with the board as listener; null when none can be made.
    virtual Widget* MakeClickHereButton(ButtonListener* listener, const std::string& label);
    /// Whether a dialog is open (the pause text hides behind it).
    virtual bool IsDialogOpen();

    /// Removes the board and starts a new one for mGameType and mSkillLevel.
    virtual void StartGame();
    virtual void RemoveBoard();

    /// Milliseconds of the platform clock (a steady clock without a platform).
    uint32_t NowMs() const;

    int mGameType = 0;   ///< 0 Action, 1 Strategy, 2 Puzzle
    int mSkillLevel = 1; ///< 1..3
    Board* mBoard = nullptr;
    bool mHelpShownForGame = false; ///< the running game was started through the help pages

    // Once per run of the program.
    bool mGroupCollectedOnce = false;
    bool mBagGrabbedOnce = false;
    bool mBombSetOffOnce = false;
    bool mTopHintShownOnce = false;
};

} // namespace Lumo
