// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "base/ButtonListener.h"
#include "widgets/Widget.h"

namespace Lumo {

class HyperlinkWidget;
class WinMintoryApp;

/// The instruction page of the current game type: three illustrated blocks with coloured words, a
/// link that starts (or continues) the game and one that stops showing the page for this type.
class HelpWidget : public Widget, public ButtonListener {
public:
    enum LinkId { LINK_START = 0, LINK_DONT_SHOW = 2 };
    static constexpr const char* kStartText = "Click Here to Start Game!";
    static constexpr const char* kContinueText = "Click Here to Continue Game";
    static constexpr const char* kDontShowText = "Don't Show This Screen Again";

    /// The page's texts for one game type, with their colour markup.
    struct Texts {
        const char* mTitle;
        const char* mLines[6]; ///< two lines for each of the three blocks
    };
    static const Texts& TextsFor(int gameType);

    WinMintoryApp* mApp = nullptr; ///< not owned
    std::unique_ptr<HyperlinkWidget> mStartLink;
    std::unique_ptr<HyperlinkWidget> mDontShowLink; ///< hidden over a running game

    explicit HelpWidget(WinMintoryApp* app);
    ~HelpWidget() override;

    void Draw(Graphics* g) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void OrderInManagerChanged() override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
};

} // namespace Lumo
