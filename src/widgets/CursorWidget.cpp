// SPDX-License-Identifier: MIT
#include "widgets/CursorWidget.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Lumo {

CursorWidget::CursorWidget() { mMouseVisible = false; }

void CursorWidget::Draw(Graphics* g) {
    if (mImage)
        g->DrawImage(mImage, 0, 0);
}

void CursorWidget::SetImage(Image* image) {
    mImage = image;
    // A null image keeps the old size; a new image resizes the widget in place, keeping mX and mY.
    if (mImage)
        Resize(mX, mY, mImage->GetWidth(), mImage->GetHeight());
}

Point CursorWidget::GetHotspot() {
    if (!mImage)
        return Point(0, 0);
    // The hotspot is the image's centre: a 32x24 image gives (16, 12).
    return Point(mImage->GetWidth() / 2, mImage->GetHeight() / 2);
}

} // namespace Lumo
