// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Lumo {

/// A numbered box with a header, lines and a footer, kept by the application in its dialog map.
/// A modal dialog becomes the manager's base modal widget while open.
class Dialog : public Widget, public ButtonListener {
public:
    Image* mComponentImage = nullptr;       ///< not owned
    Image* mButtonComponentImage = nullptr; ///< not owned
    std::string mDialogHeader;
    std::string mDialogFooter;
    std::string mDialogLines;
    int mButtonMode = 0; ///< 0 no buttons, 1 YES/NO, 2 OK/CANCEL, 3 one button labelled with the footer
    int mId = 0;
    bool mIsModal = false;

    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool modal, const std::string& header,
           const std::string& lines, const std::string& footer, int buttonMode);

    virtual bool IsModal();
};

} // namespace Lumo
