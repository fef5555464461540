// SPDX-License-Identifier: MIT
// How the desktop's quick runs of clicks reach the game: every click after the first is a double click.
#include <gtest/gtest.h>

#include "platform/sdl/SdlPlatform.h"

namespace Lumo {
namespace {

TEST(MouseClicks, EveryClickAfterTheFirstOfARunIsADoubleClick) {
    struct Case {
        bool mLeft;
        int mClicks;
        WindowEventKind mKind;
    };
    const Case cases[] = {
        {true, 1, WindowEventKind::LeftDown},          {true, 2, WindowEventKind::LeftDoubleClick},
        {true, 3, WindowEventKind::LeftDoubleClick},   {true, 4, WindowEventKind::LeftDoubleClick},
        {true, 255, WindowEventKind::LeftDoubleClick}, {false, 1, WindowEventKind::RightDown},
        {false, 2, WindowEventKind::RightDoubleClick}, {false, 3, WindowEventKind::RightDoubleClick},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlPlatform::ButtonDownKind(c.mLeft, c.mClicks), c.mKind) << c.mLeft << " " << c.mClicks;
}

} // namespace
} // namespace Lumo
