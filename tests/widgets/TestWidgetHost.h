// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "widgets/WidgetHost.h"

namespace Lumo {

/// The application as widgets see it, without an application: it keeps the cursor shape last asked for
/// and a clipboard of its own, runs a clock the test sets, and has no display, images or pop-ups.
class TestWidgetHost : public WidgetHost {
public:
    int mCursorNum = CURSOR_POINTER;
    std::string mClipboard;
    uint32_t mClock = 0;

    void AddMemoryImage(MemoryImage*) override {}
    void RemoveMemoryImage(MemoryImage*) override {}
    DDImage* LoadDisplayImage(const std::string&) override { return nullptr; }
    void Popup(const std::string&) override {}
    void SetCursor(int cursorNum) override { mCursorNum = cursorNum; }
    void CopyToClipboard(const std::string& text) override { mClipboard = text; }
    std::string GetClipboard() override { return mClipboard; }
    uint32_t GetGameClock() const override { return mClock; }
    DDInterface* GetDisplay() override { return nullptr; }
};

} // namespace Lumo
