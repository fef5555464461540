// SPDX-License-Identifier: MIT
// The crash reporter's window: drawn by hand into one frame buffer, since the program has no widget
// library of its own left to trust after a crash, and SDL has no text boxes.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontRasterizer.h"
#include "platform/sdl/SdlPlatform.h"

namespace Lumo {

namespace {

// The window's layout, in pixels: everything 8 from the left and 384 wide.
constexpr int kWindowX = 64;
constexpr int kWindowY = 64;
// The client area the canvas covers; the window and texture are made this size too, so each canvas
// pixel lands on one window pixel.
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 300;
constexpr int kLeft = 8;
constexpr int kWidth = 384;
// The bands stack down the window: message 8 to 78, report box 78 to 260, button 268 to 292,
// leaving 8 pixels below it within the 300.
constexpr int kMessageTop = 8;
constexpr int kMessageHeight = 70;
constexpr int kReportTop = 78;
constexpr int kReportHeight = 182;
constexpr int kButtonTop = 268;
constexpr int kButtonHeight = 24;
constexpr int kScrollBarWidth = 16;
constexpr int kTextPadding = 3;

// Colours are 0x00RRGGBB words, the layout the RGB888 texture reads row by row.
constexpr uint32_t kFace = 0xF0F0F0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kShadow = 0xA0A0A0;
constexpr uint32_t kDarkShadow = 0x696969;
constexpr uint32_t kThumb = 0xCDCDCD;

struct Point2 {
    int mX;
    int mY;
};

// Half-open test: a point at x + width or y + height is outside, matching the pixels Fill covers.
bool Inside(Point2 point, int x, int y, int width, int height) {
    return point.mX >= x && point.mX < x + width && point.mY >= y && point.mY < y + height;
}

/// The window's pixels and the few drawing operations it needs.
class Canvas {
public:
    Canvas() : mPixels(size_t(kClientWidth) * kClientHeight, kFace) {}

    // Clips to the canvas with max on the left and top and min on the right and bottom, so a
    // rectangle partly off the canvas draws its visible part and a zero or negative size draws
    // nothing.
    void Fill(int x, int y, int width, int height, uint32_t color) {
        const int right = std::min(x + width, kClientWidth);
        const int bottom = std::min(y + height, kClientHeight);
        for (int row = std::max(y, 0); row < bottom; ++row)
            for (int column = std::max(x, 0); column < right; ++column)
                mPixels[size_t(row) * kClientWidth + size_t(column)] = color;
    }

    // One-pixel outline along the rectangle's inner edge; each corner is written twice.
    void Frame(int x, int y, int width, int height, uint32_t color) {
        Fill(x, y, width, 1, color);
        Fill(x, y + height - 1, width, 1, color);
        Fill(x, y, 1, height, color);
        Fill(x + width - 1, y, 1, height, color);
    }

    /// Text with its line cell's top left at (x, y), clipped to the rectangle.
    void Text(FontRasterizer* font, const std::string& text, int x, int y, uint32_t color, int clipX, int clipY,
              int clipWidth, int clipHeight) {
        if (!font || text.empty())
            return;
        // The coverage's rows and columns are offset from the cell's corner by its mTop and mLeft;
        // each pixel is kept only inside both the clip rectangle and the canvas.
        FontRasterizer::Coverage coverage;
        font->RenderText(text, coverage);
        for (int row = 0; row < coverage.mHeight; ++row) {
            const int py = y + coverage.mTop + row;
            if (py < clipY || py >= clipY + clipHeight || py < 0 || py >= kClientHeight)
                continue;
            for (int column = 0; column < coverage.mWidth; ++column) {
                const int px = x + coverage.mLeft + column;
                if (px < clipX || px >= clipX + clipWidth || px < 0 || px >= kClientWidth)
                    continue;
                const uint32_t alpha = coverage.mAlpha[size_t(row) * size_t(coverage.mWidth) + size_t(column)];
                uint32_t& pixel = mPixels[size_t(py) * kClientWidth + size_t(px)];
                uint32_t blended = 0;
                // Blends red, green and blue separately by the glyph's alpha and leaves the top
                // byte 0; for alpha 128, black over white gives (0 * 128 + 255 * 127) / 255 = 127
                // per channel, 0x7F7F7F.
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t under = (pixel >> shift) & 0xFF;
                    const uint32_t over = (color >> shift) & 0xFF;
                    blended |= ((over * alpha + under * (255 - alpha)) / 255) << shift;
                }
                pixel = blended;
            }
        }
    }

    const uint32_t* Pixels() const { return mPixels.data(); }

private:
    std::vector<uint32_t> mPixels;
};

/// Splits text into lines that fit width, breaking at spaces (and at line breaks in the text).
std::vector<std::string> WrapWords(FontRasterizer* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    // Greedy fill at single spaces: a word joins the line while the joined line fits, and a word
    // wider than the width still gets a line of its own, unbroken. Two spaces in a row give an
    // empty word, which joins as an extra space. Running while at <= size also takes the empty
    // word after a trailing space; empty text gives no lines.
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(at, end - at);
        std::string candidate = line.empty() ? word : line + " " + word;
        // With no font nothing is measured and the whole text stays one line.
        if (!line.empty() && font && font->StringWidth(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        at = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

/// The report's lines, each wrapped to width like a multi-line text box without a horizontal scroll
/// bar: at the last space that fits, or anywhere in a word longer than the line.
std::vector<std::string> WrapLines(FontRasterizer* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    auto wrap = [&](std::string line) {
        // Each pass takes the longest prefix of at least one character that fits, then cuts after
        // the last space at or before the character following it, leaving the space at the line's
        // end: for "hello world" with "hello wor" fitting, fits is 9, the space is at 5 and the
        // cut at 6, giving "hello " and "world". Without a space past the first character the cut
        // falls at fits, inside the word. One character is never split, so each pass shortens the
        // line.
        while (font && line.size() > 1 && font->StringWidth(line) > width) {
            size_t fits = 1;
            while (fits < line.size() && font->StringWidth(line.substr(0, fits + 1)) <= width)
                ++fits;
            const size_t space = line.rfind(' ', fits);
            const size_t cut = space != std::string::npos && space > 0 ? space + 1 : fits;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
        lines.push_back(line);
    };
    std::string line;
    // Carriage returns are dropped and tabs become one space; each newline ends a line, so blank
    // lines stay as empty entries, while text ending in a newline adds no empty last line.
    for (char c : text) {
        if (c == '\n') {
            wrap(line);
            line.clear();
        } else if (c != '\r') {
            line += c == '\t' ? ' ' : c;
        }
    }
    if (!line.empty())
        wrap(line);
    return lines;
}

class ReportWindow {
public:
    ReportWindow(const std::string& message, const std::string& report, const std::string& button)
        : mMessageFont(CreateFontRasterizer("Arial", 13, 700, false, false)),
          mReportFont(CreateFontRasterizer("Courier New", 12, 400, false, false)),
          mButtonFont(CreateFontRasterizer("Arial", 13, 400, false, false)), mButton(button) {
        // The message wraps inside the box's padding, 384 - 6 = 378 pixels; report lines also
        // leave room for the scroll bar and border, 384 - 16 - 6 - 2 = 360. A font that could not
        // be made stays null and its text is simply not drawn.
        mMessageLines = WrapWords(mMessageFont.get(), message, kWidth - 2 * kTextPadding);
        mReportLines = WrapLines(mReportFont.get(), report, kWidth - kScrollBarWidth - 2 * kTextPadding - 2);
        // Kept at least 1 so VisibleLines never divides by zero; 14 serves when the report font is
        // missing.
        mLineHeight = mReportFont ? std::max(mReportFont->GetHeight(), 1) : 14;
    }

    // Whole lines that fit the box inside its padding, at least one: with 14-pixel lines, (182 -
    // 6) / 14 = 12.
    int VisibleLines() const { return std::max((kReportHeight - 2 * kTextPadding) / mLineHeight, 1); }
    int MaxTop() const { return std::max(int(mReportLines.size()) - VisibleLines(), 0); }
    // mTop, the first report line shown, stays within 0 to MaxTop, the count of lines beyond one
    // page; Home and End scroll by MaxTop and rely on this clamp.
    void Scroll(int lines) { mTop = std::clamp(mTop + lines, 0, MaxTop()); }

    // Repaints the whole canvas from the current state, so any change needs only another Draw.
    void Draw(Canvas& canvas) const {
        canvas.Fill(0, 0, kClientWidth, kClientHeight, kFace);
        const int messageLine = mMessageFont ? mMessageFont->GetHeight() : 15;
        for (size_t i = 0; i < mMessageLines.size(); ++i)
            canvas.Text(mMessageFont.get(), mMessageLines[i], kLeft + kTextPadding,
                        kMessageTop + kTextPadding + int(i) * messageLine, kBlack, kLeft, kMessageTop, kWidth,
                        kMessageHeight);

        // The report: a sunken white box with a vertical scroll bar.
        canvas.Fill(kLeft, kReportTop, kWidth, kReportHeight, kWhite);
        canvas.Frame(kLeft, kReportTop, kWidth, kReportHeight, kShadow);
        const int textWidth = kWidth - kScrollBarWidth - 2;
        // Lines from mTop on, clipped one pixel inside the frame and short of the scroll bar so
        // text covers neither.
        for (int i = 0; i < VisibleLines() && mTop + i < int(mReportLines.size()); ++i)
            canvas.Text(mReportFont.get(), mReportLines[size_t(mTop + i)], kLeft + kTextPadding,
                        kReportTop + kTextPadding + i * mLineHeight, kBlack, kLeft + 1, kReportTop + 1, textWidth,
                        kReportHeight - 2);
        // The bar sits inside the box's right border: x = 8 + 384 - 1 - 16 = 375.
        const int barX = kLeft + kWidth - 1 - kScrollBarWidth;
        canvas.Fill(barX, kReportTop + 1, kScrollBarWidth, kReportHeight - 2, kFace);
        const int track = kReportHeight - 2;
        const int total = std::max(int(mReportLines.size()), 1);
        // The thumb is the shown share of the 180-pixel track, at least 12 and at most the track:
        // with 100 lines and 12 visible it is 180 * 12 / 100 = 21, and at mTop 44 of MaxTop 88 its
        // top is (180 - 21) * 44 / 88 = 79. With nothing to scroll it sits at the top; total is at
        // least 1 so an empty report does not divide by zero.
        const int thumbHeight = std::clamp(track * VisibleLines() / total, 12, track);
        const int thumbTop = MaxTop() == 0 ? 0 : (track - thumbHeight) * mTop / MaxTop();
        canvas.Fill(barX + 2, kReportTop + 1 + thumbTop, kScrollBarWidth - 4, thumbHeight, kThumb);

        // The default button: a dark outer ring marks it as the one Enter presses.
        canvas.Fill(kLeft, kButtonTop, kWidth, kButtonHeight, kFace);
        canvas.Frame(kLeft, kButtonTop, kWidth, kButtonHeight, kBlack);
        canvas.Frame(kLeft + 1, kButtonTop + 1, kWidth - 2, kButtonHeight - 2, kDarkShadow);
        if (mButtonFont) {
            // Centred by halving the spare width and height, rounded down.
            const int labelX = kLeft + (kWidth - mButtonFont->StringWidth(mButton)) / 2;
            const int labelY = kButtonTop + (kButtonHeight - mButtonFont->GetHeight()) / 2;
            canvas.Text(mButtonFont.get(), mButton, labelX, labelY, kBlack, kLeft, kButtonTop, kWidth, kButtonHeight);
        }
    }

    /// Handles one event; false once the window is to close.
    bool Handle(const SDL_Event& event) {
        // Returning true keeps the window open; the caller repaints after every event either way.
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                // Only the close request ends the window; other window events, exposure among
                // them, just lead to a repaint.
                return event.window.event != SDL_WINDOWEVENT_CLOSE;
            case SDL_KEYDOWN:
                switch (event.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                    case SDLK_ESCAPE:
                    case SDLK_SPACE:
                        return false;
                    case SDLK_UP:
                        Scroll(-1);
                        break;
                    case SDLK_DOWN:
                        Scroll(1);
                        break;
                    case SDLK_PAGEUP:
                        Scroll(-VisibleLines());
                        break;
                    case SDLK_PAGEDOWN:
                        Scroll(VisibleLines());
                        break;
                    case SDLK_HOME:
                        Scroll(-MaxTop());
                        break;
                    case SDLK_END:
                        Scroll(MaxTop());
                        break;
                    default:
                        break;
                }
                return true;
            case SDL_MOUSEWHEEL:
                // Positive wheel y scrolls up, three lines per step.
                Scroll(-3 * event.wheel.y);
                return true;
            case SDL_MOUSEBUTTONUP: {
                const Point2 point{event.button.x, event.button.y};
                // Acts on the release, not the press, and only of the left button; a release over
                // the button closes the window.
                if (event.button.button != SDL_BUTTON_LEFT)
                    return true;
                if (Inside(point, kLeft, kButtonTop, kWidth, kButtonHeight))
                    return false;
                // A click on the scroll bar's track pages towards it.
                if (Inside(point, kLeft + kWidth - 1 - kScrollBarWidth, kReportTop, kScrollBarWidth, kReportHeight))
                    Scroll(point.mY < kReportTop + kReportHeight / 2 ? -VisibleLines() : VisibleLines());
                return true;
            }
            default:
                return true;
        }
    }

private:
    std::unique_ptr<FontRasterizer> mMessageFont;
    std::unique_ptr<FontRasterizer> mReportFont;
    std::unique_ptr<FontRasterizer> mButtonFont;
    std::string mButton;
    std::vector<std::string> mMessageLines;
    std::vector<std::string> mReportLines;
    int mLineHeight = 14;
    int mTop = 0;
};

} // namespace

bool SdlPlatform::ShowReportWindow(const std::string& title, const std::string& message, const std::string& report,
                                   const std::string& button) {
    // False, with nothing shown, when SDL video cannot start or the window, renderer or texture
    // cannot be made.
    if (!InitVideo())
        return false;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), kWindowX, kWindowY, kClientWidth, kClientHeight, SDL_WINDOW_SHOWN);
    if (!window)
        return false;
    // A software renderer and a streaming texture the whole canvas is copied into; on failure
    // whatever was made is destroyed before returning.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                        kClientWidth, kClientHeight)
                                    : nullptr;
    if (!texture) {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return false;
    }
    ReportWindow content(message, report, button);
    Canvas canvas;
    bool open = true;
    bool dirty = true;
    // Each pass repaints when dirty, then waits up to 250 ms for one event; both outcomes set
    // dirty, so the window is redrawn after every event and at least every quarter second.
    while (open) {
        if (dirty) {
            content.Draw(canvas);
            // The pitch is one canvas row: 400 words of 4 bytes.
            SDL_UpdateTexture(texture, nullptr, canvas.Pixels(), kClientWidth * int(sizeof(uint32_t)));
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            dirty = false;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250)) {
            open = content.Handle(event);
            dirty = true;
        } else {
            // Exposure after being covered arrives as nothing at all on some desktops: repaint now and then.
            dirty = true;
        }
    }
    // Reached only once Handle has returned false; the objects go in reverse order of making.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return true;
}

} // namespace Lumo
