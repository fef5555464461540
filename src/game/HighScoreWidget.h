// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "base/ButtonListener.h"
#include "game/HighScoreTable.h"
#include "widgets/Widget.h"

namespace Lumo {

class DialogButton;
class ScoreSubmission;
class WinMintoryApp;

/// The score tables of the three game types, read from the high-score file when made and written
/// back when destroyed. The board shows one below its game-over panel: it slides in with the board's
/// panel, ripples the colours of the current mode's table and, 280 updates in, asks for the player's
/// name when the final score made the day's best or an all-time place. With a score server, its submit button
/// sends the finished game to the online tables (ScoreSubmission) and then shows how that went.
class HighScoreWidget : public Widget, public ButtonListener {
public:
    enum ButtonId { BUTTON_SUBMIT = 0, BUTTON_NEW_GAME = 1 };
    /// The update at which the final score is compared with the tables.
    static constexpr int kCheckUpdate = 280;
    /// Updates per step of the colour ripple.
    static constexpr int kAnimTicks = 10;
    /// The drawing is moved up by this row minus the widget's top, so that at the end of its slide
    /// (top 226) the table and the day's best sit between the board's panel and its button.
    static constexpr int kDrawTop = 252;

    WinMintoryApp* mApp;
    HighScoreTable mTable;
    DialogButton* mSubmitButton = nullptr;  ///< owned
    DialogButton* mNewGameButton = nullptr; ///< owned
    int mFrameCount = 0;
    int mAnimCount = 0;
    bool mScoreChecked = false; ///< the final score was compared once; it is never offered twice
    bool mClaimAsked = false;   ///< submit was pressed: the recorder's claim is awaited
    bool mSendWanted = false;   ///< submit was clicked before its claim was there: sent once it is
    /// The game as sent to the score server; kept while the widget lives, so that a retry sends it again.
    std::string mSubmission;
    std::unique_ptr<ScoreSubmission> mSending;

    explicit HighScoreWidget(WinMintoryApp* app);
    ~HighScoreWidget() override;

    /// Compares the board's final score with the current mode's tables and asks for a name.
    virtual void CheckHighScore();
    /// Records the board's final score under name and writes the file.
    virtual void SubmitName(const std::string& name);
    /// Greys out the submit button.
    virtual void DisableSubmit();
    /// Whether this game may be sent to the online tables: a score server is set and the game was played
    /// in this run from its start (a continued game's beginning is in no replay), and it is no practice.
    bool CanSubmit() const;
    /// Whether the game is a daily game played again on its day, for practice.
    bool IsPractice() const;
    /// The submit button's text and state from where the submission stands.
    void ShowSubmission();
    int GetPlace(int mode, int score) const { return mTable.GetPlace(mode, score); }

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    /// The claim the recorder took after submit was pressed, sent on its way once it is there.
    void TakeClaim();

    /// Reads the file (a missing or damaged file keeps the defaults for what cannot be read).
    void Load();
    /// Writes the file atomically; a failure leaves the old file and is shown once per run.
    bool Save();
    /// Today's day number from the platform's calendar.
    int32_t Today() const;

    /// "1st", "2nd", "3rd", "4th", "11th", "21st", ...
    static std::string Ordinal(int n);
    /// The message of the name dialog; empty when the score made neither the day's best nor a place.
    static std::string RecordMessage(bool daysBest, int place);
};

} // namespace Lumo
