// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/LumoApp.h"
#include "game/DailyTable.h"
#include "game/GameIds.h"
#include "game/ReplayFile.h"

namespace Lumo {

class Board;
class ButtonListener;
class ClaimRecorder;
class ButtonWidget;
class Dialog;
class GameSelector;
class HelpWidget;
class Image;
class ImageFont;
class MemoryImage;
class MrMoney;
class TitleDemo;
class TitleScreen;
class Widget;

/// The game's application object. It holds the game type and skill, the flags that live for one run
/// of the program, and the calls the board makes into the rest of the game (sounds by name, the
/// host, music, floating texts, buttons). Subsystems that are not there yet make those calls do
/// nothing, so the board behaves the same with or without them.
class WinMintoryApp : public LumoApp {
public:
    /// Font roles the board asks for when it makes texts.
    enum FontRole { FONT_MAIN = 0, FONT_FLOAT = 1, FONT_TITLE = 2 };

    /// The program's folder name under the data and cache homes.
    static constexpr const char* kFolderName = "mintory";

    /// As LumoApp's: the back end (none: CreatePlatform's) and the run's folders.
    explicit WinMintoryApp(std::unique_ptr<Platform> platform, Profile profile = Profile());
    ~WinMintoryApp() override;

    using LumoApp::PlaySample;
    /// Plays a sound by file name; unknown names play nothing. Game code plays sounds by SoundId.
    void PlaySample(const std::string& name);
    /// The id of a sound name, -1 when unknown.
    static int SoundId(const std::string& name);

    using LumoApp::ButtonPress;
    void ButtonPress(int id) override;

    // The host character.
    virtual void Say(int phrase); ///< a HostPhrase
    virtual void SetHostTarget(int x, int y);

    // Music by game type: the mode's game track, its paused variant, the level end, the game over.
    virtual void PlayGameMusic(int gameType);
    virtual void PlayPausedMusic(int gameType);
    virtual void PlayLevelEndMusic(int gameType);
    virtual void PlayGameOverMusic(int gameType);

    /// A floating text at screen (x, y); the board keeps it alive and hands it back for deletion.
    /// Null when no text widget can be made.
    virtual Widget* MakePointsText(FontRole font, const std::string& text, int x, int y, int count, int justification);
    /// The board advanced a floating text: its count (life) and hue.
    virtual void SetPointsState(Widget* text, int count, int hue);
    /// The "CLICK HERE" button with the board as listener; null when none can be made.
    virtual Widget* MakeClickHereButton(ButtonListener* listener, const std::string& label);
    /// Whether a dialog is open (the pause text hides behind it).
    virtual bool IsDialogOpen();

    /// Removes the board and starts a new one for mGameType and mSkillLevel.
    virtual void StartGame();
    virtual void RemoveBoard();
    /// The selector's start: the help page first when it is due for this game type, else the game.
    virtual void StartChosenGame();
    /// The help page of the current game type, over the board (paused) when one exists.
    virtual void ShowHelp();
    virtual void HideHelp();
    /// The selector has slid away: it leaves the screen and is deleted.
    void RemoveGameSelector();
    /// The side buttons and the host stay over every screen.
    void RaiseSideButtonsAndHost();
    /// Whether some compressed sound has no decoded cache file yet (the first run on this computer).
    bool SoundsNeedUnpacking() const;

    /// Milliseconds of the game clock (GetGameClock; a steady clock without a platform).
    uint32_t NowMs() const;

    // The daily game (WinMintoryAppDaily.cpp)
    /// The next StartGame deals today's daily game of mGameType (the daily control chose it, or the board
    /// that is played again was one).
    bool mNextGameDaily = false;
    bool mDailyDamageShown = false;  ///< a damaged daily file was set aside (told once)
    bool mDailyFailureShown = false; ///< the daily file could not be written (told once)
    /// Seconds added to the platform's wall clock for the calendar: a replay in the window runs on the day
    /// its recording began.
    int64_t mCalendarShift = 0;
    /// The calendar's time, seconds since 1970 (UTC): the platform's wall clock, shifted.
    int64_t CalendarSeconds() const;
    /// Today, as DailyGame numbers days, from the calendar.
    int64_t DailyToday() const;
    /// The daily control: today's game of gameType at Medium, after its help page when that is due.
    void StartDailyGame(int gameType);
    /// The daily results from the data folder: none when there is no file; a damaged file is set aside, what
    /// could be read is written anew, and the player is told once.
    DailyTable ReadDailyTable();
    /// Writes the daily results atomically; a failure leaves the old file and is told once.
    bool WriteDailyTable(const DailyTable& table);
    /// A counting daily game of mode ended with score: the day's result, when that day still counts.
    void RecordDailyResult(int mode, int64_t day, int32_t score);

    int mGameType = 0;   ///< 0 Action, 1 Strategy, 2 Puzzle
    int mSkillLevel = 1; ///< 1..3
    Board* mBoard = nullptr;
    /// Where the player goes from a game that is over, held while the name dialog of its top score is open.
    enum class AfterTopScore { NOTHING, NEW_GAME, QUIT };
    AfterTopScore mAfterTopScore = AfterTopScore::NOTHING;
    bool mHelpShownForGame = false; ///< the running game was started through the help pages

    // Once per run of the program.
    bool mGroupCollectedOnce = false;
    bool mBagGrabbedOnce = false;
    bool mBombSetOffOnce = false;
    bool mTopHintShownOnce = false;

    // --- The application: resources, settings, screens and dialogs ---
    /// The loading thread's steps: the sounds, then the pictures it makes from the images.
    static constexpr int kLoadingTasks = NUM_SOUNDS + 24;

    enum DialogId {
        DIALOG_NEW_GAME = 0,
        DIALOG_OPTIONS = 1,
        DIALOG_RECORD_SCORE = 3,
        DIALOG_CONTINUE = 5,
        DIALOG_UPDATES = 6,
        DIALOG_UPDATE_CHECK = 7,
        DIALOG_OPENING_BROWSER = 10,
        DIALOG_OPEN_URL_FAILED = 11,
        DIALOG_QUIT = 12,
        DIALOG_HIGH_SCORES = 13,
        DIALOG_CREDITS = 14,
        DIALOG_DAILY_TABLE = 15,
        DIALOG_SAVE_FAILED = 30,       ///< the game could not be saved at exit: play on, or quit without saving
        DIALOG_SAVE_DAMAGED = 31,      ///< the saved game could not be read and was set aside
        DIALOG_SCORES_DAMAGED = 32,    ///< the high-score file was damaged and set aside
        DIALOG_SCORES_NOT_SAVED = 33,  ///< the high-score file could not be written
        DIALOG_DAILY_DAMAGED = 34,     ///< the daily file was damaged and set aside
        DIALOG_DAILY_NOT_SAVED = 35,   ///< the daily file could not be written
        DIALOG_REPLAY_NOT_PLAYED = 36, ///< a stored game to watch could not be played
    };
    /// Button ids by listener: the side buttons report to the application, the board's button to the board.
    enum ButtonId { SIDE_NEW_GAME = 0, SIDE_OPTIONS = 1, SIDE_QUIT = 2, BUTTON_CLICK_HERE = 0 };

    // LumoApp
    void Init() override;
    void LoadingThreadProc() override;
    void LoadingThreadCompleted() override;
    void ButtonDepress(int id) override;
    void URLOpenFailed(const std::string& url) override;
    void URLOpenSucceeded(const std::string& url) override;
    void CloseRequested(int signal) override;
    bool OpenURL(const std::string& url, bool shutdownWhenOpened = false) override;
    void WriteToRegistry() override;
    void ReadFromRegistry() override;
    /// The game in progress, as the saved game it would leave at exit.
    bool GetCrashRescue(std::string& fileName, std::vector<uint8_t>& bytes) override;
    Dialog* NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                      const std::string& footer, int buttonMode) override;
    bool KillDialog(int id) override;
    void ModalOpen() override;
    void ModalClose() override;
    /// Esc closes a dialog or asks to quit, P pauses or resumes, M mutes or unmutes, F1 shows help.
    /// While a dialog is open only Esc is taken here; the other keys go to the dialog's widgets.
    bool HandleKeyShortcut(int keyCode) override;
    /// Losing the focus pauses an Action game; the player resumes it (click, Space, Enter or P).
    void ActivationChanged(bool active) override;
    /// The title screen's play link: the side buttons, the host, the game selector, and the question
    /// whether to continue a saved game.
    virtual void TitleScreenIsFinished();
    /// Starts the title screen's demo when the title has waited long enough without input.
    void UpdateFrames() override;
    /// The title screen's idle time starts again at each input. While the demo shows, input is not the
    /// title's: a key or a button ends the demo (and the rest of that key or click goes nowhere). What the
    /// demo takes, and the answers to the questions about updates (which a replay never asks), are left
    /// out of a recording that keeps the games' replays: its replay sees the title stand idle instead.
    bool InterceptInput(const WindowEvent& message) override;
    /// Shows the next recorded game over the title screen, which stands still meanwhile, and silences the
    /// title music; nothing when it cannot be played (the wait starts again).
    void StartTitleDemo();
    /// Back to the title screen exactly as it was when the demo started.
    void EndTitleDemo();
    /// Shows demo (begun) over the whole window, in front of everything, until a key, a click or its end.
    void ShowTitleDemo(TitleDemo* demo);
    /// What InterceptInput does for the demo (and a watched game): whether it took the input.
    bool TakeDemoInput(const WindowEvent& message);

    // The replays of finished games (WinMintoryAppReplays.cpp)
    /// Set by the program before Init: the run is recorded from its start (as for claims), and every
    /// finished game leaves its replay in the player's replay store (ReplayStore).
    bool mKeepReplays = false;
    /// The loop time when the current board was made: where a watcher of its replay starts.
    uint32_t mBoardFromMs = 0;
    /// What a replay of this run starts from besides its calendar (which the claim recorder keeps), taken at
    /// Init in a run recorded for claims, which carry it: the settings and texts that steer play, and the data
    /// files (saved game, score tables, daily results) as they were. Its events are empty.
    ReplayFile mRunStart;
    /// Fills mRunStart.
    void TakeRunStart();
    /// Before Init, in a replay: the settings and texts its run started with (what a settings file gives).
    void TakeStartSettings(const ReplayFile& start);
    /// A finished game waiting for its replay to be cut at the next pass (ClaimRecorder).
    struct FinishedGame {
        int mMode = 0;
        int32_t mScore = 0;
        bool mDaily = false;
        uint32_t mFrom = 0;
    };
    std::optional<FinishedGame> mFinishedGame;
    /// A game (not continued from a saved one) ended with score: its replay is cut at the next pass and
    /// kept. daily: it is the day's result of a daily game.
    void KeepReplayOfGame(int mode, int32_t score, bool daily);
    /// Writes the replay of the finished game once it was cut. A replay that cannot be written is lost,
    /// never the score: the score tables are written on their own.
    void StoreFinishedGame();
    /// Plays the stored game at path over the window (from its board's loop time), as the title's demo
    /// shows its games; a key or a click, or its end, returns to what was there.
    void WatchReplay(const std::string& path, uint32_t from);

    /// Loads image index into mImages; on failure shows the fatal message and returns false.
    [[nodiscard]] bool LoadImageByIndex(int index);
    /// The game selector, sliding in over the board when one exists.
    void ShowGameSelector();
    void AskContinueGame();
    void ConfirmNewGame();
    void ConfirmQuit();
    /// Every way out of a game that is over offers its top score first: the final score is compared (once)
    /// and, when the name dialog opens or is already open, the way out waits for its answer (OK or CANCEL).
    /// False when there is nothing to offer and the way out may go on at once.
    bool OfferTopScoreFirst(AfterTopScore then);
    /// The name dialog was answered: the way out that waited for it goes on.
    void GoOnAfterTopScore();
    /// Ends the program at the player's or the desktop's wish (signal 0: the player). A game in progress
    /// is saved first, while the window still exists. When that fails the player chooses between
    /// playing on and quitting without saving (DIALOG_SAVE_FAILED); after a quit signal nobody may be
    /// there to answer, so the program says why and ends with exit code 1. Any older saved game is kept.
    void ExitGame(int signal);
    /// Settles the current game with its saved game: a game in progress is written (false, with the
    /// reason, when that failed), a continued game that has ended lets go of its file. Done once per
    /// board; later calls report success.
    [[nodiscard]] bool SettleSavedGame(std::string* whyNot = nullptr);
    /// "Continue?" was answered yes: the saved game replaces the board, or, when it cannot be read, is
    /// set aside as "savegame.dat.bad" and the player is told so.
    void ContinueSavedGame();
    /// Opens the update-check dialog (7) and starts the check at once; the options dialog's
    /// "Check Updates" button comes here.
    void CheckForUpdates();
    /// The update server's address ("http://host/", ending in "/"): the build's, or the "UpdateHost"
    /// setting when that is a plain http address.
    const std::string& GetUpdateHost() const { return mUpdateHost; }
    /// The host name inside the update server's address, as the dialogs name the web site.
    std::string GetWebSiteName() const;
    /// The check's request: the update server, the page, the product, its version and the referrer.
    std::string GetUpdateCheckURL() const;
    /// The update server this build was made for (the LUMO_UPDATE_HOST build option).
    static std::string DefaultUpdateHost();
    /// mUpdateHost from a setting, when the setting is a usable address; false leaves it unchanged.
    bool SetUpdateHost(const std::string& host);
    void AddSideButton(int id, const Rect& rect, const Rect& overRect, const Rect& downRect);

    // The game's dialogs (each replaces an open one of its id).
    virtual void ShowOptions();
    virtual void ShowHighScores();
    virtual void ShowCredits();
    /// The player's daily results of a mode (the selector's daily table control).
    virtual void ShowDailyTable(int mode);
    /// The name dialog of a new high score, with message above the edit box.
    virtual void ShowRecordScore(const std::string& message);
    /// Asks whether to look for a newer version (dialog 6).
    virtual void AskCheckForUpdates();
    /// Switches to full screen or a window and custom cursors on or off, as the options ask.
    void ApplyOptions(bool fullscreen, bool customCursors);
    /// The fonts, colours, insets and place that every dialog of the game starts with.
    void StyleDialog(Dialog* dialog, int x, int y, int width);

    /// The maker's web site, as the options dialog's link names and opens it.
    static constexpr const char* kWebSiteName = "www.quillon.example";
    static constexpr const char* kWebSiteURL = "http://www.quillon.example/";
    /// The score server that finished games are sent to for the online tables (its address ending in '/');
    /// empty: none, the high-score widget's submit button is greyed. The build option LUMO_SCORE_SERVER
    /// gives the default, the "ScoreServer" setting overrides it.
    std::string mScoreServer;
    /// Takes url as the score server when HttpsClient may ask it; false (nothing changed) otherwise. An
    /// empty url turns the online tables off.
    bool SetScoreServer(const std::string& url);
    bool mHighScoreFailureShown = false; ///< the high-score file could not be written (told once)
    bool mHighScoreDamageShown = false;  ///< a damaged high-score file was set aside (told once)
    /// Tells the player about a problem the game goes on with: a dialog with OK while the window is there,
    /// else a message box (not a fatal one).
    void TellPlayer(int dialogId, const std::string& header, const std::string& lines);

    /// Records the run from its start so that a finished game can be claimed for the online tables, which
    /// replay it; null unless EnableClaims was called.
    std::unique_ptr<ClaimRecorder> mClaimRecorder;
    /// Before Init: records the run for claims (mClaimRecorder, the main loop's input journal). The run goes
    /// on as any other: the recorder notes the updates its events and its loading's end met (InputJournal).
    void EnableClaims();

    /// The images the board draws with; null entries for images not loaded.
    Image* GetGameImage(int id) const; ///< id: an ImageId
    /// A copy of a memory image with each colour channel c raised to min(255, c * 280 / 255 + 48),
    /// alpha kept: the look of highlighted coins. Null when src has no pixels in memory.
    static MemoryImage* MakeBrightImage(Image* src);
    /// What a game type's song is for.
    enum SongUse { SONG_USE_GAME = 0, SONG_USE_LEVEL_END = 1, SONG_USE_PAUSED = 2 };
    /// The song of a game type for a use.
    static int SongFor(int gameType, int use);
    /// The order that song starts from.
    static int SongOrderFor(int gameType, int use);

    std::string mLastScoreName;
    std::string mReferId;
    std::string mUpdateHost = DefaultUpdateHost();
    std::array<bool, 3> mDontShowHelp{};
    bool mNoQuillonLink = false;
    /// The big movements (scattering coins, the banknote shower, sparkles, the title's slides and its
    /// strip) are drawn still or faded; what happens in the game, and when, stays the same.
    bool mReduceMotion = false;
    /// The player's own choice (the options' box, the "ReduceMotion" setting); without one the desktop's
    /// wish is followed.
    std::optional<bool> mReduceMotionChoice;
    /// The options' box: the player's choice, shown at once.
    void SetReduceMotion(bool on);
    bool mLoadingFailed = false; ///< an image, sound or font could not be loaded: start-up ends
    std::string mLoadingFailure; ///< what the loading thread could not load, shown once it is done
    bool mGameSettled = false;   ///< SettleSavedGame has dealt with the current board

    std::vector<Image*> mImages; ///< NUM_IMAGES entries once Init ran, indexed by ImageId; owned
    MemoryImage* mBrightCoinsImage = nullptr;
    std::array<std::array<MemoryImage*, 3>, 8> mCountdownImages{}; ///< [size step][digit cell]
    std::array<std::array<MemoryImage*, 3>, 3> mGameTypeImages{};  ///< [type][normal, over, selected]
    std::array<std::array<MemoryImage*, 3>, 3> mSkillImages{};     ///< [skill][normal, over, pressed]
    MemoryImage* mSelectorStripImage = nullptr;
    std::array<MemoryImage*, 2> mCheckboxImages{};
    MemoryImage* mStartArrowsImage = nullptr;
    std::array<MemoryImage*, 6> mHostFaceImages{};
    std::array<MemoryImage*, 4> mBillImages{};

    ImageFont* mMainFont = nullptr;
    ImageFont* mMainFontNoShadow = nullptr;
    ImageFont* mMainFontOutline = nullptr;
    ImageFont* mMainFontUnderlined = nullptr;
    ImageFont* mMainFontOutlineUnderlined = nullptr;
    ImageFont* mTitleFont = nullptr;
    ImageFont* mTitleFontOutline = nullptr;
    ImageFont* mTitleFontUnderlined = nullptr;
    ImageFont* mTitleFontOutlineUnderlined = nullptr;
    ImageFont* mScoreFont = nullptr;
    ImageFont* mScoreFontSmall = nullptr;
    ImageFont* mLevelFont = nullptr;
    ImageFont* mFloatFont = nullptr;

    TitleScreen* mTitleScreen = nullptr;
    /// The title screen's demo while it shows, else null; owned.
    TitleDemo* mTitleDemo = nullptr;
    /// How long the title screen waits without input before it shows its demo.
    static constexpr uint32_t kTitleDemoAfterMs = 30000;
    /// The wait of this run; 0: no demo.
    uint32_t mTitleDemoAfterMs = kTitleDemoAfterMs;
    /// The game clock when the title screen's wait began: its last input, or when it last could not show a
    /// demo (still loading, a dialog open, another screen, a demo showing).
    uint32_t mTitleIdleSince = 0;
    int mNextTitleDemo = 0; ///< the recorded game the next demo plays (Content::kDemoFiles)
    /// What is left of the key or click that ended the demo, and goes nowhere: the key's characters and its
    /// release, or the button's release.
    enum class DemoEndingInput { NONE, KEY, BUTTON };
    DemoEndingInput mDemoEndingInput = DemoEndingInput::NONE;
    GameSelector* mGameSelector = nullptr;
    HelpWidget* mHelpWidget = nullptr;
    MrMoney* mMrMoney = nullptr;
    bool mSelectorWelcomed = false;          ///< the selector's welcome was said in this run
    std::array<bool, 3> mHelpShownForType{}; ///< the help page was shown before a game, in this run
    std::vector<ButtonWidget*> mSideButtons;
    std::vector<Image*> mSideButtonImages;

private:
    /// The fonts every dialog of the game writes with.
    void SetDialogFonts(Dialog* dialog);
    void SetIdentity();
    /// False (after telling the player) when a font descriptor is missing or damaged.
    [[nodiscard]] bool CreateFonts();
    void MakeBrightCoins();
    void MakeCountdownImages();
    void MakeSelectorImages();
    void MakeHostFaces();
    void MakeBillImages();
    void FreeResources();
};

} // namespace Lumo
