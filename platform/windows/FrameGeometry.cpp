// Window geometry: frames around client areas, where a window's client area lies in its image and
// in its top-level window, hit testing, screen coordinates.

#include "platform/windows/FrameGeometry.h"

#include "platform/input.h"

namespace platform {

// Children get no caption strip: a caption only adds a 3-pixel frame. For a top-level window the
// caption adds captionHeight on top. For example, WS_CAPTION with WS_THICKFRAME, WS_EX_CLIENTEDGE
// and WS_VSCROLL gives left 6, top 25, bottom 6 and right 22.
Insets frameInsets(DWORD style, DWORD exStyle, bool child) {
    Insets in;
    int frame = 0;
    if (child) {
        if (exStyle & WS_EX_CLIENTEDGE) {
            frame += 2;
        }
        if ((style & WS_CAPTION) == WS_DLGFRAME || (style & WS_CAPTION) == WS_CAPTION) {
            frame += 3;
        } else if (style & WS_BORDER) {
            frame += 1;
        }
    } else {
        if ((style & WS_CAPTION) == WS_CAPTION) {
            frame = (style & WS_THICKFRAME) ? 4 : 3;
            in.top = captionHeight;
        } else if (style & WS_DLGFRAME) {
            frame = 3;
        } else if (style & WS_BORDER) {
            frame = 1;
        }
        // For a top-level window the client edge adds to whichever frame was chosen, even none.
        if (exStyle & WS_EX_CLIENTEDGE) {
            frame += 2;
        }
    }
    in.left += frame;
    in.top += frame;
    in.right += frame;
    in.bottom += frame;
    if (style & WS_VSCROLL) {
        // The vertical bar sits inside the frame on the right, so it is taken out of the client
        // width.
        in.right += scrollBarWidth;
    }
    return in;
}

Insets frameInsets(const WindowRecord &record) {
    return frameInsets(record.style, record.exStyle, isChild(record));
}

// Sizes below zero are clamped to 0. For example, a 100x50 child with WS_BORDER and WS_VSCROLL has
// a client area of 100-1-17 = 82 by 50-2 = 48.
SIZE clientSize(const WindowRecord &record) {
    Insets in = frameInsets(record);
    LONG w = record.rect.right - record.rect.left - in.left - in.right;
    LONG h = record.rect.bottom - record.rect.top - in.top - in.bottom;
    return SIZE{w > 0 ? w : 0, h > 0 ? h : 0};
}

POINT clientOriginInSurface(const WindowRecord &record) {
    // A top-level surface holds only the client area, so its client starts at the surface origin.
    if (!isChild(record)) {
        return POINT{0, 0};
    }
    Insets in = frameInsets(record);
    return POINT{in.left, in.top};
}

// Walks parent links; a null record gives null.
WindowRecord *topLevelOf(WindowRecord *record) {
    while (record && record->parent) {
        record = record->parent;
    }
    return record;
}

// Adds, level by level, each child's rect offset and frame inset to its parent's client origin.
POINT clientOriginInTop(const WindowRecord &record) {
    if (!isChild(record)) {
        return POINT{0, 0};
    }
    POINT parent = clientOriginInTop(*record.parent);
    POINT inner = clientOriginInSurface(record);
    return POINT{parent.x + record.rect.left + inner.x, parent.y + record.rect.top + inner.y};
}

RECT vscrollRectInSurface(const WindowRecord &record) {
    if (!(record.style & WS_VSCROLL) || !isChild(record)) {
        return RECT{0, 0, 0, 0};
    }
    Insets in = frameInsets(record);
    // This holds only for children, which are the only windows that reach here and never get
    // captionHeight. A 100x50 child with a 1-pixel border gives {83,1,99,49}.
    int edge = in.top; // the frame is as thick on every side
    LONG w = record.rect.right - record.rect.left;
    LONG h = record.rect.bottom - record.rect.top;
    return RECT{w - edge - scrollBarWidth, edge, w - edge, h - edge};
}

bool acceptsInput(const WindowRecord &record) {
    // Any disabled or dying ancestor blocks input, not just the window itself.
    for (const WindowRecord *r = &record; r; r = r->parent) {
        if ((r->style & WS_DISABLED) || r->destroying) {
            return false;
        }
    }
    return true;
}

// Descends from the top-level window. At each level it scans children from last to first, so the
// sibling drawn on top wins, and steps into the child whose client area holds the point. A child's
// rect is tested in its parent's client coordinates, not cut to the parent's client area.
HitResult hitTest(WindowRecord &top, POINT point) {
    WindowRecord *current = &top;
    POINT p = point;
    for (;;) {
        WindowRecord *next = nullptr;
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) {
            WindowRecord *child = *it;
            if (!(child->style & WS_VISIBLE) || child->destroying) {
                continue;
            }
            const RECT &r = child->rect;
            if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) {
                continue;
            }
            POINT local = {p.x - r.left, p.y - r.top};
            POINT origin = clientOriginInSurface(*child);
            SIZE size = clientSize(*child);
            POINT inClient = {local.x - origin.x, local.y - origin.y};
            if (inClient.x >= 0 && inClient.y >= 0 && inClient.x < size.cx &&
                inClient.y < size.cy) {
                next = child;
                p = inClient;
                break;
            }
            // The bar rectangle is in surface coordinates, so it is compared with local, not
            // inClient.
            RECT bar = vscrollRectInSurface(*child);
            bool onBar = local.x >= bar.left && local.x < bar.right && local.y >= bar.top &&
                         local.y < bar.bottom;
            // A point on a child's frame ends the search. The returned point is in that child's
            // client coordinates and can be negative or past the client size.
            return HitResult{child, inClient, onBar ? HTVSCROLL : HTBORDER};
        }
        if (!next) {
            break;
        }
        current = next;
    }
    // No visible child holds the point, so it is in the current window's client area.
    return HitResult{current, p, HTCLIENT};
}

namespace {

// The screen position of a top-level window's client origin, as the records know it (a window
// that the window manager placed stands where the core put it).
POINT screenOrigin(const WindowRecord &top) {
    Insets in = frameInsets(top);
    return POINT{top.rect.left + in.left, top.rect.top + in.top};
}

// sign 1 turns client into screen coordinates and -1 the reverse. For example, a captioned
// top-level window at (100,50) (frame 3, top 22) has its client at (103,72). A child whose client
// lies at (10,20) in it maps client point (5,5) to (118,97). Fails for an unknown window or a null
// point.
bool convert(HWND window, LPPOINT point, int sign) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (!record || !point) {
        return false;
    }
    POINT inTop = clientOriginInTop(*record);
    POINT screen = screenOrigin(*topLevelOf(record));
    point->x += sign * (inTop.x + screen.x);
    point->y += sign * (inTop.y + screen.y);
    return true;
}

} // namespace

} // namespace platform

BOOL ClientToScreen(HWND window, LPPOINT point) { return platform::convert(window, point, 1); }
BOOL ScreenToClient(HWND window, LPPOINT point) { return platform::convert(window, point, -1); }
