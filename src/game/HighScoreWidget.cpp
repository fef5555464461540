// SPDX-License-Identifier: MIT
#include "game/HighScoreWidget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fonts/ImageFont.h"
#include "game/Board.h"
#include "game/ClaimRecorder.h"
#include "game/DailyGame.h"
#include "game/GameIds.h"
#include "game/Points.h"
#include "game/RunOutcome.h"
#include "game/ScoreSubmission.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "internet/JsonWriter.h"
#include "platform/Files.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {

constexpr Color kButtonText(224, 183, 40);
/// The online tables take names of up to 16 characters; a player who never typed one is sent as this.
constexpr size_t kMaxOnlineName = 16;
constexpr const char* kDefaultOnlineName = "Player";
constexpr Color kDisabledText(92, 86, 68);
constexpr Color kWhite(255, 255, 255);
constexpr int kTitleY = 48;
constexpr int kFirstEntryY = 70;
constexpr int kEntrySpacing = 20;
constexpr int kPlaceX = 65;
constexpr int kNameX = 83;
constexpr int kScoreRight = 333;
constexpr int kTodayTitleY = 176;
constexpr int kTodayY = 198;

/// The claim's replay as the server gets it: the run's start without the local score tables, which hold the
/// names typed on this computer and cannot steer a game before its end (they only decide at the end whether a
/// name is asked for).
ReplayFile ToSend(ReplayFile replay) {
    replay.mFiles.erase(HighScoreTable::kFileName);
    return replay;
}
constexpr int kScoreLightness = 150;
/// The submit button in the widget's drawing: below the day's best, above the board's own button.
constexpr int kSubmitX = 40;
constexpr int kSubmitY = 212;
constexpr int kSubmitHeight = 27;
constexpr int kNameLightness = 96;

void DrawRightAligned(Graphics* g, const std::string& text, int right, int y) {
    const int width = g->GetFont() != nullptr ? g->GetFont()->StringWidth(text) : 0;
    g->DrawString(text, right - width, y);
}

} // namespace

HighScoreWidget::HighScoreWidget(WinMintoryApp* app) : mApp(app) {
    Image* box = app->GetGameImage(IMAGE_DIALOGBUTTON);
    mSubmitButton = new DialogButton(box, BUTTON_SUBMIT, this);
    mSubmitButton->mLabel = "Click Here to Submit to Internet High Score List";
    mNewGameButton = new DialogButton(box, BUTTON_NEW_GAME, this);
    mNewGameButton->mLabel = "Click Here to Start a New Game";
    for (DialogButton* button : {mSubmitButton, mNewGameButton}) {
        button->SetFont(app->mTitleFont);
        button->SetColor(0, kButtonText);
    }
    // Without a score server to send the game to, the button stays greyed out. A daily game's practice is
    // not sent: the server's check plays it as the day's first attempt, which it is not.
    if (!CanSubmit())
        DisableSubmit();
    if (!mApp->mScoreServer.empty() && IsPractice())
        mSubmitButton->mLabel = "Practice games are not sent";
    Load();
}

bool HighScoreWidget::CanSubmit() const {
    return !mApp->mScoreServer.empty() && mApp->mClaimRecorder != nullptr && mApp->mBoard != nullptr &&
           !mApp->mBoard->mContinued && !IsPractice();
}

bool HighScoreWidget::IsPractice() const {
    return mApp->mBoard != nullptr && mApp->mBoard->IsDaily() && !mApp->mBoard->mDailyCounts;
}

HighScoreWidget::~HighScoreWidget() {
    delete mSubmitButton;
    delete mNewGameButton;
    Save();
}

int32_t HighScoreWidget::Today() const {
    int year = 0;
    int day = 0;
    if (Platform* platform = mApp->GetPlatform())
        platform->GetLocalDate(year, day);
    return HighScoreTable::DayNumber(year, day);
}

void HighScoreWidget::Load() {
    const std::string path = mApp->mProfile.DataPath(HighScoreTable::kFileName);
    // A directory reads as missing (writing then says what is wrong); a file too large for any tables, or one
    // that cannot be read, is damage like one whose contents fail.
    const auto bytes = ReadWholeFile(path, HighScoreTable::kMaxFileBytes);
    if (!bytes && !FileExists(path))
        return;
    HighScoreTable::ReadResult result = HighScoreTable::ReadResult::FILE_REFUSED;
    if (bytes)
        result = mTable.Read(bytes->data(), bytes->size(), Today());
    if (result == HighScoreTable::ReadResult::WHOLE)
        return;
    // The damaged file is kept for whoever wants to look at it, and what could be read is written anew.
    const std::string aside = SetFileAside(path);
    Save();
    if (mApp->mHighScoreDamageShown)
        return;
    mApp->mHighScoreDamageShown = true;
    std::string lines = result == HighScoreTable::ReadResult::FILE_REFUSED
                            ? "The high score file was damaged and could not be read; the tables start anew."
                            : "The high score file was damaged; the scores that could not be read were left out.";
    lines += aside.empty() ? "" : "\nThe damaged file was kept as " + aside + ".";
    mApp->TellPlayer(WinMintoryApp::DIALOG_SCORES_DAMAGED, "High Scores", lines);
}

bool HighScoreWidget::Save() {
    // A run that keeps nothing keeps its scores for as long as it runs.
    if (!mApp->mProfile.IsWritable())
        return true;
    const std::vector<uint8_t> bytes = mTable.Write(Today());
    const std::string path = mApp->mProfile.DataPath(HighScoreTable::kFileName);
    std::string whyNot;
    if (WriteFileAtomically(path, bytes.data(), bytes.size(), &whyNot))
        return true;
    if (!mApp->mHighScoreFailureShown) {
        mApp->mHighScoreFailureShown = true;
        // The reason comes after the file's name.
        const size_t colon = whyNot.find(": ");
        const std::string reason = colon == std::string::npos ? whyNot : whyNot.substr(colon + 2);
        mApp->TellPlayer(WinMintoryApp::DIALOG_SCORES_NOT_SAVED, "High Scores",
                         "Failed to create high score file!\n" + path + ": " + reason +
                             "\nNew scores are not kept until it can be written.");
    }
    return false;
}

void HighScoreWidget::DisableSubmit() {
    mSubmitButton->SetDisabled(true);
    mSubmitButton->SetColor(0, kDisabledText);
}

void HighScoreWidget::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->AddWidget(mSubmitButton);
    manager->AddWidget(mNewGameButton);
}

void HighScoreWidget::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    manager->RemoveWidget(mSubmitButton);
    manager->RemoveWidget(mNewGameButton);
}

void HighScoreWidget::ButtonPress(int id) {
    mApp->PlaySample(SOUND_BUTTONCLICK);
    // The replay is cut at the press, so the release is not in it: the server plays the game without a
    // score server of its own, where this button is out of sight and the click would reach what lies
    // below it (the board's play-again button).
    if (id == BUTTON_SUBMIT && CanSubmit() && !mClaimAsked && mSubmission.empty()) {
        // The replay up to this moment and the board where it ends: taken at the start of the next pass.
        mApp->mClaimRecorder->RequestClaim();
        mClaimAsked = true;
    }
}

void HighScoreWidget::ButtonDepress(int id) {
    if (id != BUTTON_SUBMIT || !CanSubmit() || mSendWanted ||
        (mSending != nullptr && mSending->GetStage() != ScoreSubmission::Stage::Unreachable))
        return;
    // A press dragged off the button took the claim but sent nothing; this click sends it.
    if (!mClaimAsked && !mSubmission.empty())
        mSending = std::make_unique<ScoreSubmission>(mApp->mScoreServer, mSubmission);
    mSendWanted = mSending == nullptr;
    ShowSubmission();
}

void HighScoreWidget::ShowSubmission() {
    const bool sending = mSendWanted || mSending == nullptr || mSending->GetStage() == ScoreSubmission::Stage::Sending;
    const std::string text = sending ? ScoreSubmission::kSendingText : mSending->GetText();
    if (text != mSubmitButton->mLabel) {
        mSubmitButton->mLabel = text;
        mSubmitButton->MarkDirty();
    }
    // Only a server that could not be reached may be asked again.
    const bool retry = !sending && mSending->GetStage() == ScoreSubmission::Stage::Unreachable;
    mSubmitButton->SetDisabled(!retry);
    mSubmitButton->SetColor(0, retry ? kButtonText : kDisabledText);
}

void HighScoreWidget::TakeClaim() {
    auto claim = mApp->mClaimRecorder->TakeClaim();
    if (!claim) {
        // Cut short by its event limit, the run cannot be replayed.
        if (!mApp->mClaimRecorder->IsClaimRequested()) {
            mClaimAsked = false;
            mSubmitButton->mLabel = "This game is too long to send";
            DisableSubmit();
        }
        return;
    }
    mClaimAsked = false;
    std::string name;
    for (const char c : mApp->mLastScoreName.substr(0, kMaxOnlineName))
        name += c >= ' ' && c <= '~' ? c : '?';
    if (name.find_first_not_of(' ') == std::string::npos)
        name = kDefaultOnlineName;
    JsonWriter submission;
    submission.Member("name", name)
        .Member("version", mApp->mProductVersion)
        .Member("score", claim->mOutcome.mScore)
        .Member("state", RunOutcome::HashText(claim->mOutcome.mStateHash))
        .Member("replay", ToSend(claim->mReplay).ToText());
    if (claim->mOutcome.mDailyCounts)
        submission.Member("daily", DailyGame::DateText(claim->mOutcome.mDailyDay));
    mSubmission = submission.Text();
    if (!mSendWanted)
        return;
    mSendWanted = false;
    mSending = std::make_unique<ScoreSubmission>(mApp->mScoreServer, mSubmission);
    ShowSubmission();
}

std::string HighScoreWidget::Ordinal(int n) {
    const char* suffix = "th";
    if ((n / 10) % 10 != 1) {
        switch (n % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(n) + suffix;
}

std::string HighScoreWidget::RecordMessage(bool daysBest, int place) {
    if (daysBest && place > 0)
        return "You got the highest score of the day and " + Ordinal(place) + " place of all time!";
    if (daysBest)
        return "You got the highest score of the day!";
    if (place > 0)
        return "You got " + Ordinal(place) + " place of all time!";
    return "";
}

void HighScoreWidget::CheckHighScore() {
    if (mApp->mBoard == nullptr || mScoreChecked)
        return;
    mScoreChecked = true;
    const int mode = mApp->mGameType;
    const int32_t score = mApp->mBoard->mScore;
    if (mode < 0 || mode >= HighScoreTable::kNumModes)
        return;
    const bool daysBest = score > mTable.mToday[size_t(mode)].mScore;
    const int place = GetPlace(mode, score);
    if (!daysBest && place == 0)
        return;
    mApp->PlaySample(SOUND_ANEWHIGHSCORE);
    mApp->Say(PHRASE_NEW_HIGH_SCORE);
    mApp->ShowRecordScore(RecordMessage(daysBest, place));
}

void HighScoreWidget::SubmitName(const std::string& name) {
    if (mApp->mBoard == nullptr || name.empty())
        return;
    mTable.Record(mApp->mGameType, name, mApp->mBoard->mScore);
    // Written at once, so that the tables shown elsewhere (and a crash) keep the new score.
    Save();
    MarkDirty();
}

void HighScoreWidget::Update() {
    Widget::Update();
    // With a score server the submit button shows below the day's best, moving with the widget's slide;
    // without one it stays out of sight, as the game always had it.
    if (!mApp->mScoreServer.empty())
        mSubmitButton->Resize(mX + kSubmitX, 2 * mY - kDrawTop + kSubmitY, mWidth - 2 * kSubmitX, kSubmitHeight);
    if (mClaimAsked)
        TakeClaim();
    else if (mSending != nullptr)
        ShowSubmission();
    ++mFrameCount;
    if (mFrameCount == kCheckUpdate)
        CheckHighScore();
    if (mFrameCount % kAnimTicks == 0) {
        ++mAnimCount;
        MarkDirty();
    }
}

void HighScoreWidget::Draw(Graphics* g) {
    g->Translate(0, mY - kDrawTop);
    g->DrawTiledBox(Rect(0, 0, mWidth, mHeight), mApp->GetGameImage(IMAGE_OLDDIALOG));
    const int mode = std::clamp(mApp->mGameType, 0, HighScoreTable::kNumModes - 1);
    char number[32];

    g->SetFont(mApp->mMainFont);
    g->SetColor(kWhite);
    WriteCenteredLine(g, kTitleY, "HIGH SCORES");
    g->SetFont(mApp->mTitleFont);
    for (int i = 0; i < HighScoreTable::kNumEntries; ++i) {
        const HighScoreTable::Entry& entry = mTable.mEntries[size_t(mode)][size_t(i)];
        const int y = kFirstEntryY + kEntrySpacing * i;
        const int hue = std::abs(((mAnimCount + i) * 10) % 170 - 85);
        g->SetColor(Points::HslColor(hue, 255, kScoreLightness));
        std::snprintf(number, sizeof number, "%d.", i + 1);
        g->DrawString(number, kPlaceX, y);
        std::snprintf(number, sizeof number, "%d", entry.mScore);
        DrawRightAligned(g, number, kScoreRight, y);
        g->SetColor(Points::HslColor(hue, 255, kNameLightness));
        g->DrawString(entry.mName, kNameX, y);
    }
    g->SetFont(mApp->mMainFont);
    g->SetColor(kWhite);
    WriteCenteredLine(g, kTodayTitleY, "Today's High Score");
    g->SetFont(mApp->mTitleFont);
    const HighScoreTable::Entry& today = mTable.mToday[size_t(mode)];
    WriteCenteredLine(g, kTodayY, today.mName);
    std::snprintf(number, sizeof number, "%d", today.mScore);
    DrawRightAligned(g, number, kScoreRight, kTodayY);
}

} // namespace Lumo
