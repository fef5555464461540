// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "base/ButtonListener.h"
#include "base/Insets.h"
#include "widgets/Widget.h"

namespace Lumo {

class DialogButton;
class Font;

/// A numbered, draggable box with a header, word-wrapped lines, an optional footer and zero, one or
/// two buttons, kept by the application in its dialog map. The yes button reports mId + 2000 and the
/// no button mId + 3000; both reach the application's ButtonListener operations. A modal dialog
/// becomes the manager's base modal widget while open. The images are not owned; buttons and fonts are.
class Dialog : public Widget, public ButtonListener {
public:
    /// Ids reported by the buttons are the dialog's id plus these.
    static constexpr int kYesIdOffset = 2000;
    static constexpr int kNoIdOffset = 3000;
    /// The dialog may leave the screen by at most this many pixels on each side while dragged.
    static constexpr int kDragMargin = 8;

    Image* mComponentImage = nullptr;       ///< 3 x 3 cells: frame corners, edges, centre
    Image* mButtonComponentImage = nullptr; ///< the buttons' box; its height is the buttons' height
    DialogButton* mYesButton = nullptr;     ///< owned; "YES", "OK" or the footer, by button mode
    DialogButton* mNoButton = nullptr;      ///< owned; "NO" or "CANCEL", by button mode
    std::string mDialogHeader;
    std::string mDialogFooter;
    std::string mDialogLines;
    int mButtonMode = 0;         ///< 0 no buttons, 1 YES/NO, 2 OK/CANCEL, 3 one button labelled with the footer
    Font* mHeaderFont = nullptr; ///< owned; made on first draw when missing
    Font* mLinesFont = nullptr;  ///< owned; made on first draw when missing
    int mTextAlign = 0;          ///< lines: 0 centred, 1 right, other left
    Insets mContentInsets{24, 24, 24, 24}; ///< margins of the text and buttons, pixels
    bool mDragging = false;
    int mDragMouseX = 0; ///< grab point inside the dialog
    int mDragMouseY = 0;
    int mId = 0;
    bool mIsModal = false;

    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool modal, const std::string& header,
           const std::string& lines, const std::string& footer, int buttonMode);
    ~Dialog() override;

    /// Each keeps a duplicate of font (deleting the old one).
    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    /// The height in pixels that fits the header, the lines wrapped to width, the footer and the buttons.
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal();
    /// The keyboard's way out (Esc): answers as the no button would, or as the only button when there
    /// is no no button; false when the dialog has no button.
    virtual bool Cancel();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    /// Index 3 (button text) also sets colour 0 of both buttons.
    void SetColor(int index, const Color& color) override;
    using Widget::Resize;
    /// Also lays out the buttons along the bottom inset.
    void Resize(int x, int y, int width, int height) override;
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y) override;
    void MouseDrag(int x, int y) override;

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonDownTick(int id) override;

private:
    /// Makes the default header and lines fonts where none was given.
    void EnsureFonts();
    void DrawFrame(Graphics* g);
    /// Whether id belongs to one of this dialog's buttons.
    bool IsOwnButtonId(int id) const;
    /// The application behind the manager; null outside a manager.
    ButtonListener* GetApplication();
};

} // namespace Lumo
