// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "base/ButtonListener.h"
#include "fonts/FontHost.h"

namespace Lumo {

class DDInterface;

/// The application as its widgets see it: the mouse cursor's shape, the clipboard, the clock the
/// game's rules measure with, the display that layer images live on, and the listener that dialogs
/// answer. Their fonts reach the application through FontHost. Main thread only.
class WidgetHost : public FontHost, public ButtonListener {
public:
    /// Cursor shapes for SetCursor.
    enum { CURSOR_POINTER = 0, CURSOR_HAND = 1, CURSOR_DRAGGING = 2, CURSOR_TEXT = 3, NUM_CURSORS = 4 };

    /// cursorNum: one of the CURSOR_ shapes.
    virtual void SetCursor(int cursorNum) = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
    /// The clipboard's text; empty when it holds none.
    virtual std::string GetClipboard() = 0;
    /// Milliseconds, wrapping at 2^32; only differences mean anything.
    virtual uint32_t GetGameClock() const = 0;
    /// The display that images made by widgets live on; null when there is none (yet).
    virtual DDInterface* GetDisplay() = 0;
};

} // namespace Lumo
