// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "base/EditListener.h"
#include "game/MoneyDialog.h"

namespace Lumo {

class EditWidget;

/// Asks for the name to record a high score under: the message, an edit box holding the name used
/// last time (selected, so typing replaces it), "OK" and "CANCEL". The application takes the name
/// from the edit box when "OK" (or Enter) answers.
class RecordScoreDialog : public MoneyDialog, public EditListener {
public:
    /// Room below the plain dialog's text for the edit box.
    static constexpr int kEditRoom = 56;
    /// The widest name, in pixels of the title font.
    static constexpr int kMaxNamePixels = 140;

    EditWidget* mEditWidget = nullptr; ///< owned

    RecordScoreDialog(WinMintoryApp* app, const std::string& message);
    ~RecordScoreDialog() override;

    int GetPreferredHeight(int width) override;
    using Dialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    /// Enter in the edit box answers as "OK" does.
    void EditWidgetText(int id, const std::string& text) override;
};

} // namespace Lumo
