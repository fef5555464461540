// SPDX-License-Identifier: MIT
#include "game/HighScoreDialog.h"

#include <cstdio>

#include "fonts/ImageFont.h"
#include "game/GameIds.h"
#include "game/HighScoreWidget.h"
#include "game/OnlineTables.h"
#include "game/WinMintoryApp.h"
#include "graphics/Graphics.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace Lumo {

namespace {
// Each mode's table fills a block of this height from the dialog's top, and the title and entry
// offsets below are measured inside a block. Resize uses the same values to put the watch links on
// the entry lines, so changing one moves both.
constexpr int kBlockHeight = 94;
constexpr int kTitleY = 48;
constexpr int kFirstEntryY = 67;
constexpr int kEntrySpacing = 15;
constexpr int kSideMargin = 48;
constexpr Color kTitleColor(255, 255, 255);
constexpr Color kEntryColor(32, 255, 32);
/// Today's online entries, in the gold of the game's buttons.
constexpr Color kOnlineColor(224, 183, 40);
/// The gap between the local half and the online half.
constexpr int kColumnGap = 12;
constexpr const char* kOnlineHeading = "Online today";
/// Where a watch link starts, from the dialog's left: after the longest name the name dialog takes (140
/// pixels from the side margin), before the scores.
constexpr int kWatchX = kSideMargin + 150;
constexpr Color kWatchColor(224, 183, 40);
constexpr Color kWatchOverColor(255, 255, 255);
// Indexed by mode, in the order of HighScoreTable's modes.
constexpr const char* kTitles[HighScoreTable::kNumModes] = {"Action High Scores", "Strategy High Scores",
                                                            "Puzzle High Scores"};
} // namespace

HighScoreDialog::HighScoreDialog(WinMintoryApp* app)
    : MoneyDialog(app, app->GetGameImage(IMAGE_DIALOG), app->GetGameImage(IMAGE_DIALOGBUTTON),
                  WinMintoryApp::DIALOG_HIGH_SCORES, true, "", "", "DONE", 3),
      mHighScoreWidget(new HighScoreWidget(app)) {
    // Online tables exist only with a score server. Without one the pointer stays null and the
    // local tables span the full width.
    if (!app->mScoreServer.empty())
        mOnlineTables = std::make_unique<OnlineTables>(app->mScoreServer);
    SetButtonFont(app->mTitleFont);
    SetHeaderFont(app->mMainFont);
    SetLinesFont(app->mTitleFont);
    // With online tables no watch links are made, so mWatchLinks stays empty and the loops in
    // Resize and the manager hooks do nothing.
    if (mOnlineTables != nullptr)
        return;
    const std::vector<ReplayStore::Entry> stored = ReplayStore::OfPlayer(app->mProfile).List();
    for (int mode = 0; mode < HighScoreTable::kNumModes; ++mode)
        for (int place = 0; place < HighScoreTable::kNumEntries; ++place) {
            const int32_t score = mHighScoreWidget->mTable.mEntries[size_t(mode)][size_t(place)].mScore;
            // The newest game with the entry's score: the one that put it there.
            for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
                // Only the mode and the score are matched, not the name, so two entries of one
                // mode with equal scores can both link to the same stored game.
                if (it->mMode != mode || it->mScore != score)
                    continue;
                WatchLink watch;
                // An id is kWatchIdBase plus mode times five plus place. For example, mode 2 at
                // place 1 gives 5011, so every entry's id is distinct.
                watch.mLink =
                    std::make_unique<HyperlinkWidget>(kWatchIdBase + mode * HighScoreTable::kNumEntries + place, this);
                watch.mLink->SetFont(app->mTitleFont);
                watch.mLink->mLabel = kWatchText;
                watch.mLink->mColor = kWatchColor;
                watch.mLink->mOverColor = kWatchOverColor;
                watch.mEntry = *it;
                watch.mMode = mode;
                watch.mPlace = place;
                mWatchLinks.push_back(std::move(watch));
                // The first match ends the search, so an entry gets at most one link.
                break;
            }
        }
}

// Deleting the hidden widget runs its destructor, which saves the tables to the high-score file.
HighScoreDialog::~HighScoreDialog() { delete mHighScoreWidget; }

void HighScoreDialog::Resize(int x, int y, int width, int height) {
    MoneyDialog::Resize(x, y, width, height);
    for (WatchLink& watch : mWatchLinks) {
        HyperlinkWidget& link = *watch.mLink;
        const int textWidth = link.mFont != nullptr ? link.mFont->StringWidth(kWatchText) : 0;
        const int ascent = link.mFont != nullptr ? link.mFont->GetAscent() : 0;
        // The link writes its text at (ascent + height) / 2 - 1 from its top: on the entry's baseline.
        const int baseline = kBlockHeight * watch.mMode + kFirstEntryY + kEntrySpacing * watch.mPlace;
        // The links sit in the manager in window coordinates, hence mX and mY. With an ascent of
        // 11 at mode 1, place 2, the baseline is 94 + 67 + 30 = 191 and the top is 191 - ((11 +
        // 15) / 2 - 1) = 179, so the text lands back on 191.
        link.Resize(mX + kWatchX, mY + baseline - ((ascent + kEntrySpacing) / 2 - 1), textWidth, kEntrySpacing);
    }
}

void HighScoreDialog::AddedToManager(WidgetManager* manager) {
    // The links are added to the manager beside the dialog but stay owned by their WatchLink.
    MoneyDialog::AddedToManager(manager);
    for (WatchLink& watch : mWatchLinks)
        manager->AddWidget(watch.mLink.get());
}

void HighScoreDialog::RemovedFromManager(WidgetManager* manager) {
    MoneyDialog::RemovedFromManager(manager);
    for (WatchLink& watch : mWatchLinks)
        manager->RemoveWidget(watch.mLink.get());
}

// This is a linear search by id. The ids of the dialog's own buttons find nothing and go to
// MoneyDialog.
HighScoreDialog::WatchLink* HighScoreDialog::FindWatchLink(int id) {
    for (WatchLink& watch : mWatchLinks)
        if (watch.mLink->mId == id)
            return &watch;
    return nullptr;
}

void HighScoreDialog::ButtonPress(int id) {
    // A press on a watch link only plays the click; the replay starts on release.
    if (FindWatchLink(id) != nullptr)
        mApp->PlaySample(SOUND_BUTTONCLICK);
    else
        MoneyDialog::ButtonPress(id);
}

void HighScoreDialog::ButtonDepress(int id) {
    if (WatchLink* watch = FindWatchLink(id))
        mApp->WatchReplay(ReplayStore::OfPlayer(mApp->mProfile).PathOf(watch->mEntry), watch->mEntry.mFrom);
    else
        MoneyDialog::ButtonDepress(id);
}

int HighScoreDialog::GetPreferredHeight(int width) {
    (void)width;
    return kPreferredHeight;
}

void HighScoreDialog::Update() {
    MoneyDialog::Update();
    // The online tables arrive from their worker: drawn again once they are there.
    if (mOnlineTables != nullptr && !mOnlineDrawn && mOnlineTables->GetStage() != OnlineTables::Stage::Loading)
        MarkDirty();
}

void HighScoreDialog::Draw(Graphics* g) {
    MoneyDialog::Draw(g);
    char score[32];
    // The name goes at left and the score is right-aligned to right; for example, a score 30
    // pixels wide with right at 300 starts at 270. Every call shares the score buffer.
    const auto drawEntry = [&](const std::string& name, int value, int left, int right, int y) {
        g->DrawString(name, left, y);
        std::snprintf(score, sizeof score, "%d", value);
        const int width = g->GetFont() != nullptr ? g->GetFont()->StringWidth(score) : 0;
        g->DrawString(score, right - width, y);
    };
    const int middle = mWidth / 2;
    // With the online half, the local scores end 6 pixels left of the middle; otherwise they end
    // at the side margin.
    const int localRight = mOnlineTables != nullptr ? middle - kColumnGap / 2 : mWidth - kSideMargin;
    // Without online tables the stage reads as Loading, so mOnlineDrawn stays false, which Update
    // never consults then.
    const OnlineTables::Stage stage =
        mOnlineTables != nullptr ? mOnlineTables->GetStage() : OnlineTables::Stage::Loading;
    for (int mode = 0; mode < HighScoreTable::kNumModes; ++mode) {
        // Mode 2's block starts at 188, with its title at 236 and its entries at 255 to 315.
        const int top = kBlockHeight * mode;
        g->SetFont(mApp->mTitleFontUnderlined);
        g->SetColor(kTitleColor);
        WriteCenteredLine(g, top + kTitleY, kTitles[mode]);
        g->SetFont(mApp->mTitleFont);
        g->SetColor(kEntryColor);
        for (int i = 0; i < HighScoreTable::kNumEntries; ++i) {
            const HighScoreTable::Entry& entry = mHighScoreWidget->mTable.mEntries[size_t(mode)][size_t(i)];
            drawEntry(entry.mName, entry.mScore, kSideMargin, localRight, top + kFirstEntryY + kEntrySpacing * i);
        }
        if (mOnlineTables == nullptr)
            continue;
        // The online column starts 6 pixels right of the middle, and its scores end at the right
        // side margin.
        const int left = middle + kColumnGap / 2;
        g->SetColor(kOnlineColor);
        g->DrawString(kOnlineHeading, left, top + kFirstEntryY);
        // Until the tables are Ready, one status line under the heading stands in place of the
        // entries.
        if (stage != OnlineTables::Stage::Ready) {
            g->DrawString(stage == OnlineTables::Stage::Loading ? OnlineTables::kLoadingText
                                                                : OnlineTables::kUnreachableText,
                          left, top + kFirstEntryY + kEntrySpacing);
            continue;
        }
        const std::vector<OnlineTables::Entry> entries = mOnlineTables->GetEntries(mode);
        // The heading takes the first line: four online entries fit beside the five local ones.
        for (size_t i = 0; i + 1 < size_t(HighScoreTable::kNumEntries) && i < entries.size(); ++i)
            drawEntry(entries[i].mName, entries[i].mScore, left, mWidth - kSideMargin,
                      top + kFirstEntryY + kEntrySpacing * int(i + 1));
    }
    // Set only after drawing, so the redraw that Update asked for is the one that stops further
    // redraws.
    mOnlineDrawn = stage != OnlineTables::Stage::Loading;
}

} // namespace Lumo
