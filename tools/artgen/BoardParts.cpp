// SPDX-License-Identifier: MIT
#include "BoardParts.h"

#include "Paint.h"

namespace Mintory::Art {

using namespace Paint;

// Everything is drawn inside save/restore. A fixed shadow comes first, then the rim and face,
// which shift one pixel right and down when state is 2 so the pressed button sinks toward its
// shadow. State 1 brightens the face and highlight and uses a flat pale label. Any value other
// than 1 or 2 draws as normal.
void SideButton(cairo_t* cr, double x, double y, const char* label, int state) {
    cairo_save(cr);
    const double press = state == 2 ? 1 : 0;
    RoundedRect(cr, x + 1.5, y + 2.5, 105, 25, 12.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    RoundedRect(cr, x + 1 + press, y + 1 + press, 105, 25, 12.5);
    cairo_pattern_t* rim = GoldGradient(y + 1, y + 26);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    const Rgb top = state == 1 ? Hex(0x3FA85A) : (state == 2 ? Hex(0x0A3318) : Hex(0x1F7A3A));
    const Rgb bottom = state == 1 ? Hex(0x13602B) : (state == 2 ? Hex(0x1B6230) : Hex(0x0A3E1B));
    RoundedRect(cr, x + 3 + press, y + 3 + press, 101, 21, 10.5);
    cairo_pattern_t* fill = VerticalGradient(y + 3, y + 24, top, bottom);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    if (state != 2) {
        // Glassy highlight over the upper half.
        RoundedRect(cr, x + 6, y + 4, 95, 8, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, state == 1 ? 0.28 : 0.16);
        cairo_fill(cr);
    }
    TextStyle style;
    style.size = 12;
    // Both branches create a new pattern, so the single destroy after FancyText balances either
    // one.
    cairo_pattern_t* text = state == 1 ? cairo_pattern_create_rgb(1.0, 0.97, 0.7) : GoldGradient(y + 7, y + 19);
    FancyText(cr, style, label, x + 54 + press, y + 18.5 + press, Align::Centre, text, {0.05, 0.12, 0.03}, 1.5, 0);
    cairo_pattern_destroy(text);
    cairo_restore(cr);
}

} // namespace Mintory::Art
