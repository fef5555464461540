// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "game/MoneyDialog.h"
#include "game/ReplayStore.h"

namespace Lumo {

class HighScoreWidget;
class HyperlinkWidget;
class OnlineTables;

/// The three all-time tables, opened from the options dialog. It reads them through a high-score
/// widget of its own that is never shown and writes them back when it goes. With a score server each
/// table is drawn in the left half and today's online table of its mode beside it, in the right half.
/// Without the online half, an entry whose game the player's replay store keeps has a "watch" link between
/// its name and its score, which plays that game over the window.
class HighScoreDialog : public MoneyDialog {
public:
    static constexpr int kPreferredHeight = 396;
    static constexpr const char* kWatchText = "watch";
    /// The watch links' ids: this plus the mode's first entry plus the entry's place.
    static constexpr int kWatchIdBase = 5000;

    /// A watch link and the stored game it plays.
    struct WatchLink {
        std::unique_ptr<HyperlinkWidget> mLink;
        ReplayStore::Entry mEntry;
        int mMode = 0;
        int mPlace = 0; ///< from 0, best first
    };
    std::vector<WatchLink> mWatchLinks;

    HighScoreWidget* mHighScoreWidget;           ///< owned
    std::unique_ptr<OnlineTables> mOnlineTables; ///< null without a score server
    bool mOnlineDrawn = false; ///< the online tables were drawn ready (no more redraws needed for them)

    explicit HighScoreDialog(WinMintoryApp* app);
    ~HighScoreDialog() override;

    int GetPreferredHeight(int width) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using Dialog::Resize;
    /// Also lays out the watch links beside their entries.
    void Resize(int x, int y, int width, int height) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    using Dialog::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

private:
    /// The watch link of id, or null.
    WatchLink* FindWatchLink(int id);
};

} // namespace Lumo
