// Drawing through a device context: rectangles, lines, pixels and text. Coordinates are logical
// (client) coordinates; everything is moved by the context's origin and cut to its clip.

#include <cstdlib>

#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"

using namespace platform;

namespace {

// Logical to surface coordinates. For example, with origin (10, 20), the rectangle (0, 0, 5, 5)
// becomes (10, 20, 15, 25).
RECT toSurface(const DeviceContext &dc, int left, int top, int right, int bottom) {
    return RECT{left + dc.origin.x, top + dc.origin.y, right + dc.origin.x, bottom + dc.origin.y};
}

// No pen, or a PS_NULL pen, means outlines and lines draw nothing.
bool penDraws(const DeviceContext &dc) { return dc.pen && dc.pen->style != PS_NULL; }

// A dot of the current pen: one pixel, or a square of the pen's width centred on the point.
void penDot(DeviceContext &dc, int x, int y) {
    int width = dc.pen->width;
    if (width <= 1) {
        putSurfacePixel(dc, x, y, dc.pen->colour);
        return;
    }
    // For an odd width the square is centred: width 3 covers x-1..x+1. For an even width it leans
    // up and left: width 4 covers x-2..x+1.
    int half = width / 2;
    fillSurfaceRect(dc, RECT{x - half, y - half, x - half + width, y - half + width},
                    dc.pen->colour);
}

} // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext *dc = toDc(hdc);
    if (!dc) {
        return FALSE;
    }
    // An empty or inverted rectangle draws nothing but still succeeds.
    if (right <= left || bottom <= top) {
        return TRUE;
    }
    RECT r = toSurface(*dc, left, top, right, bottom);
    // The outline is four bands of the pen's width, each clamped to the rectangle so that a wide
    // pen cannot spill out. The fill then starts inside them: (0, 0, 10, 10) with width 1 fills
    // (1, 1, 9, 9).
    if (penDraws(*dc)) {
        int w = dc->pen->width;
        COLORREF c = dc->pen->colour;
        fillSurfaceRect(*dc, RECT{r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, c);
        fillSurfaceRect(*dc, RECT{r.left, std::max(r.bottom - w, r.top), r.right, r.bottom}, c);
        fillSurfaceRect(*dc, RECT{r.left, r.top, std::min(r.left + w, r.right), r.bottom}, c);
        fillSurfaceRect(*dc, RECT{std::max(r.right - w, r.left), r.top, r.right, r.bottom}, c);
        r = RECT{r.left + w, r.top + w, r.right - w, r.bottom - w};
    } else {
        // With no outline, the fill loses one pixel on the right and bottom edges.
        r.right -= 1;
        r.bottom -= 1;
    }
    // A hollow brush, or an inside eaten up by a wide pen, leaves the fill out.
    if (dc->brush && !dc->brush->hollow && r.right > r.left && r.bottom > r.top) {
        fillSurfaceRect(*dc, r, dc->brush->colour);
    }
    return TRUE;
}

int FillRect(HDC hdc, const RECT *rect, HBRUSH brush) {
    DeviceContext *dc = toDc(hdc);
    COLORREF colour = 0;
    if (!dc || !rect) {
        return 0;
    }
    // A null or hollow brush fills nothing but still returns 1. fillSurfaceRect drops empty
    // rectangles.
    if (brushColour(brush, colour)) {
        fillSurfaceRect(*dc, toSurface(*dc, rect->left, rect->top, rect->right, rect->bottom),
                        colour);
    }
    return 1;
}

int FrameRect(HDC hdc, const RECT *rect, HBRUSH brush) {
    DeviceContext *dc = toDc(hdc);
    COLORREF c = 0;
    if (!dc || !rect) {
        return 0;
    }
    if (!brushColour(brush, c) || rect->right <= rect->left || rect->bottom <= rect->top) {
        return 1;
    }
    RECT r = toSurface(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // Four one-pixel bands on the rectangle's edges. A rectangle one pixel wide gets the same
    // column twice.
    fillSurfaceRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, c);
    fillSurfaceRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
    fillSurfaceRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, c);
    fillSurfaceRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, c);
    return 1;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext *dc = toDc(hdc);
    if (!dc) {
        return FALSE;
    }
    if (previous) {
        *previous = dc->position;
    }
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext *dc = toDc(hdc);
    if (!dc) {
        return FALSE;
    }
    // Bresenham's dx and dy carry opposite signs so that one error term covers both axes. For
    // example, (0, 0) to (3, 1) starts with err = 2 and dots (0, 0), (1, 0) and (2, 1).
    if (penDraws(*dc)) {
        // Bresenham from the current position, leaving out the end point.
        int x0 = dc->position.x + dc->origin.x, y0 = dc->position.y + dc->origin.y;
        int x1 = x + dc->origin.x, y1 = y + dc->origin.y;
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        // The loop stops on reaching the end point, so that point is never drawn and a zero-length
        // line draws nothing. The current position moves even when the pen draws nothing.
        while (x0 != x1 || y0 != y1) {
            penDot(*dc, x0, y0);
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    dc->position = POINT{x, y};
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    DeviceContext *dc = toDc(hdc);
    if (!dc || !dc->surface) {
        return CLR_INVALID;
    }
    // putSurfacePixel clips the point. The returned colour is the requested 24-bit colour, whether
    // or not the pixel landed.
    putSurfacePixel(*dc, x + dc->origin.x, y + dc->origin.y, colour & 0xFFFFFF);
    return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext *dc = toDc(hdc);
    if (!dc || !dc->surface) {
        return CLR_INVALID;
    }
    int sx = x + dc->origin.x, sy = y + dc->origin.y;
    // Points outside the clip read as CLR_INVALID, matching what putSurfacePixel refuses to write.
    if (sx < dc->clip.left || sx >= dc->clip.right || sy < dc->clip.top || sy >= dc->clip.bottom) {
        return CLR_INVALID;
    }
    // Rows are stepped by pitch and pixels read as 32-bit values, the layout putSurfacePixel
    // writes.
    auto *row = static_cast<Uint8 *>(dc->surface->pixels) + sy * dc->surface->pitch;
    return unmapColour(dc->surface, reinterpret_cast<Uint32 *>(row)[sx]);
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    DeviceContext *dc = toDc(hdc);
    // A null text with count 0 is accepted; drawText then draws nothing.
    if (!dc || (!text && count > 0) || count < 0) {
        return FALSE;
    }
    drawText(*dc, x + dc->origin.x, y + dc->origin.y, text, count, dc->textColour);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE *size) {
    DeviceContext *dc = toDc(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0)) {
        return FALSE;
    }
    *size = measureText(dc->font, text, count);
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW *metrics) {
    DeviceContext *dc = toDc(hdc);
    if (!dc || !metrics || !dc->font) {
        return FALSE;
    }
    int ascent = 0, descent = 0;
    fontMetrics(dc->font, ascent, descent);
    *metrics = TEXTMETRICW{};
    metrics->tmAscent = ascent;
    metrics->tmDescent = descent;
    // The empty string gives the cell height. The average and maximum widths are taken from "x"
    // and "W". A font whose face cannot be opened yields zeros, and a weight of 0 is reported as
    // FW_NORMAL.
    metrics->tmHeight = measureText(dc->font, L"", 0).cy;
    metrics->tmAveCharWidth = measureText(dc->font, L"x", 1).cx;
    metrics->tmMaxCharWidth = measureText(dc->font, L"W", 1).cx;
    metrics->tmWeight = dc->font->spec.lfWeight ? dc->font->spec.lfWeight : FW_NORMAL;
    return TRUE;
}
