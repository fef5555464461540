// SPDX-License-Identifier: MIT
#pragma once
#include "base/Point.h"
#include "widgets/Widget.h"

namespace Lumo {

/// The custom mouse cursor, drawn as a widget kept on top of the manager's list. It never takes
/// the mouse itself.
class CursorWidget : public Widget {
public:
    Image* mImage = nullptr; ///< not owned

    CursorWidget();
    void Draw(Graphics* g) override;
    /// Stores the image and, when not null, sizes the widget to it.
    virtual void SetImage(Image* image);
    /// The point of the image that marks the mouse position: its centre, (0, 0) without an image.
    virtual Point GetHotspot();
};

} // namespace Lumo
