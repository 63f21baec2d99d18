// The classic three-dimensional drawing: bevelled edges, etched and dotted frames, embossed text.

#include "platform/controls/ClassicDrawing.h"

#include "platform/messages.h"

namespace platform {

// Draws the classic three-dimensional look with GDI fills, frames and pixels in system colours,
// always in the coordinates of the given device context and with no state kept between calls.
// fillSolid underlies most of the helpers: it creates a solid brush for a single fill and deletes
// it straight afterwards, so callers pass colours rather than brushes. The two-pixel edges are
// built from two bevels, the outer one on the given rectangle and the inner one shrunk by a pixel.
void fillSolid(HDC dc, RECT area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

namespace {

// Top and left lines in one colour, bottom and right lines in another, just inside area.
void bevel(HDC dc, RECT a, COLORREF topLeft, COLORREF bottomRight) {
    // Top and left lines stop one pixel short, so the bottom-right colour owns both far corners.
    fillSolid(dc, RECT{a.left, a.top, a.right - 1, a.top + 1}, topLeft);
    fillSolid(dc, RECT{a.left, a.top, a.left + 1, a.bottom - 1}, topLeft);
    fillSolid(dc, RECT{a.left, a.bottom - 1, a.right, a.bottom}, bottomRight);
    fillSolid(dc, RECT{a.right - 1, a.top, a.right, a.bottom}, bottomRight);
}

RECT shrink(RECT a, int by) { return RECT{a.left + by, a.top + by, a.right - by, a.bottom - by}; }

} // namespace

void raisedEdge(HDC dc, RECT area) {
    bevel(dc, area, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    bevel(dc, shrink(area, 1), GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void sunkenEdge(HDC dc, RECT area) {
    bevel(dc, area, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    bevel(dc, shrink(area, 1), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
}

void pressedEdge(HDC dc, RECT area) {
    FrameRect(dc, &area, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner = shrink(area, 1);
    FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNSHADOW));
}

void etchedFrame(HDC dc, RECT area) {
    RECT dark = {area.left, area.top, area.right - 1, area.bottom - 1};
    RECT light = {area.left + 1, area.top + 1, area.right, area.bottom};
    // The light frame, offset down and right by one, goes first and the dark frame over it,
    // leaving a grooved line.
    FrameRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    FrameRect(dc, &dark, GetSysColorBrush(COLOR_BTNSHADOW));
}

void dottedFrame(HDC dc, RECT a) {
    COLORREF black = 0;
    // Sets every second pixel from the top-left corner, always in black whatever the system
    // colours are.
    for (int x = a.left; x < a.right; x += 2) {
        SetPixel(dc, x, a.top, black);
        SetPixel(dc, x, a.bottom - 1, black);
    }
    for (int y = a.top; y < a.bottom; y += 2) {
        SetPixel(dc, a.left, y, black);
        SetPixel(dc, a.right - 1, y, black);
    }
}

void drawLabel(HDC dc, HFONT font, int x, int y, const std::wstring &text, bool enabled,
               COLORREF colour) {
    if (text.empty()) {
        return;
    }
    HGDIOBJ old = SelectObject(dc, font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    int count = static_cast<int>(text.size());
    if (enabled) {
        SetTextColor(dc, colour);
        TextOutW(dc, x, y, text.c_str(), count);
    } else {
        // Disabled text is drawn twice: a highlight copy one pixel down and right, then grey on
        // top, which gives the embossed look.
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        TextOutW(dc, x + 1, y + 1, text.c_str(), count);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        TextOutW(dc, x, y, text.c_str(), count);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
}

} // namespace platform
