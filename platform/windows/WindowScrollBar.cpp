// The scroll bar of a window with WS_VSCROLL: part of the window's frame, drawn by the layer beside
// the client area, pressed through the non-client mouse messages that the default window
// procedure hands here, reporting WM_VSCROLL to the window itself. Also the scroll bar calls for
// both kinds of scroll bar, and the drawing of the layer's frames around client areas.

#include "platform/windows/WindowScrollBar.h"

#include <algorithm>

#include "platform/controls/ClassicDrawing.h"
#include "platform/controls/ScrollBarParts.h"
#include "platform/input.h"
#include "platform/windows/FrameGeometry.h"
#include "platform/windows/InputState.h"
#include "platform/windows/ScreenHooks.h"

namespace platform {
namespace {

// Tracking of a window scroll bar; one press at a time on the screen thread.
ScrollTrack windowTrack;
// The window whose scroll bar holds the current press, or null when there is none. It is set only
// when scrollPress reports a press to track, and cleared on button up. Drag and button-up messages
// for any other window are declined by comparing against it.
HWND trackedWindow = nullptr;

// While the tracked window's thumb is being dragged, the geometry is built from the track's thumb
// position rather than record.vscroll.pos, so the drawn thumb follows the mouse before any
// position is stored. In every other case the stored position is used.
ScrollGeometry windowGeometry(WindowRecord &record) {
    int thumbPos = trackedWindow == toHandle(&record) && windowTrack.dragging ? windowTrack.thumbPos
                                                                              : record.vscroll.pos;
    return scrollGeometry(vscrollRectInSurface(record), true, record.vscroll, thumbPos);
}

// A screen point in the window's surface coordinates.
POINT surfacePoint(HWND window, LPARAM lParam) {
    // lParam carries screen coordinates. ScreenToClient makes them client-relative, and the client
    // origin within the surface is then added so the point matches vscrollRectInSurface. Example:
    // client point (10,5) with client origin (2,2) gives (12,7). If the window is gone, the point
    // stays client-relative.
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window, &p);
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record) {
        POINT origin = clientOriginInSurface(*record);
        p.x += origin.x;
        p.y += origin.y;
    }
    return p;
}

// Report callback for the scroll code; the unnamed handle and flag are ignored. The position is
// cut to 16 bits for the high word of wParam, so 70000 arrives as 4464 and -1 as 65535. lParam is
// 0 because the bar belongs to the window, not to a control.
void sink(HWND target, HWND, bool, int request, int pos) {
    SendMessageW(target, WM_VSCROLL, MAKEWPARAM(request, static_cast<WORD>(pos)), 0);
}

// Copies the geometry and state out under the lock, so the callers run the press and drag code,
// which sends WM_VSCROLL, after the lock is released. It returns false when the window is gone or
// lacks WS_VSCROLL.
bool withState(HWND window, ScrollGeometry &g, ScrollState &state) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (!record || !(record->style & WS_VSCROLL)) {
        return false;
    }
    g = windowGeometry(*record);
    state = record->vscroll;
    return true;
}

} // namespace

// Returns true when the message was taken for the scroll bar. Capture is set only when scrollPress
// reports a press to track. imagesChanged is still called for an untracked press so the pressed
// look is redrawn.
bool windowScrollBarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollGeometry g;
    ScrollState state;
    switch (message) {
    case WM_NCLBUTTONDOWN:
        if (wParam != HTVSCROLL || !withState(window, g, state)) {
            return false;
        }
        if (scrollPress(windowTrack, g, state, surfacePoint(window, lParam), window, nullptr,
                        sink)) {
            trackedWindow = window;
            setNonClientCapture(window);
        }
        screenHooks.imagesChanged();
        return true;
    case WM_NCMOUSEMOVE:
        // If WS_VSCROLL is cleared in the middle of a drag, the move is declined here, but the
        // track stays until button up.
        if (trackedWindow != window || !withState(window, g, state)) {
            return false;
        }
        scrollDrag(windowTrack, g, state, surfacePoint(window, lParam), window, nullptr, sink);
        screenHooks.imagesChanged();
        return true;
    case WM_NCLBUTTONUP:
        if (trackedWindow != window) {
            return false;
        }
        // Capture and trackedWindow are cleared before scrollRelease, so any redraw it causes
        // draws the bar unpressed, at the stored position rather than the drag position.
        ReleaseCapture();
        trackedWindow = nullptr;
        scrollRelease(windowTrack, window, nullptr, true, sink);
        screenHooks.imagesChanged();
        return true;
    case WM_NCRBUTTONDOWN:
        if (wParam != HTVSCROLL || !withState(window, g, state)) {
            return false;
        }
        // A right press is handled immediately and is not tracked, so no capture is taken and no
        // redraw is requested here.
        scrollRightPress(g, state, surfacePoint(window, lParam), window, nullptr, sink);
        return true;
    default:
        return false;
    }
}

// Does nothing for windows that are not children, or for children with no client edge, border or
// scroll bar. Each side is at least 1 so a zero-sized window still gives a non-empty rect. The
// edge takes 2 pixels per side and the border is framed inside it. Example: a 100x50 window with
// both draws the edge on (0,0,100,50) and the border on (2,2,98,48).
void drawNonClient(WindowRecord &record, HDC hdc) {
    if (!isChild(record)) {
        return;
    }
    bool edge = (record.exStyle & WS_EX_CLIENTEDGE) != 0;
    bool border = (record.style & WS_BORDER) != 0;
    if (!edge && !border && !(record.style & WS_VSCROLL)) {
        return;
    }
    RECT all = {0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top};
    all.right = std::max<LONG>(all.right, 1);
    all.bottom = std::max<LONG>(all.bottom, 1);
    if (edge) {
        sunkenEdge(hdc, all);
        all = RECT{all.left + 2, all.top + 2, all.right - 2, all.bottom - 2};
    }
    if (border) {
        FrameRect(hdc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if (record.style & WS_VSCROLL) {
        bool tracked = trackedWindow == toHandle(&record);
        drawScrollBar(hdc, windowGeometry(record), record.vscroll,
                      tracked ? windowTrack.pressed : partNone, acceptsInput(record));
    }
}

} // namespace platform

using namespace platform;

namespace {

// The state of a window's own scroll bar, under the windows lock.
ScrollState *windowBar(WindowRecord *record, int bar) {
    // Only SB_VERT on a window with WS_VSCROLL has state. SB_HORZ and SB_BOTH give null, so the
    // calls below fail for them.
    if (!record || bar != SB_VERT || !(record->style & WS_VSCROLL)) {
        return nullptr;
    }
    return &record->vscroll;
}

// A max below min collapses the range to min. Example: min 10, max 5 clamps any position to 10.
// With min 0, max 100, a position of 150 becomes 100.
int clampPos(const ScrollState &s, int pos) {
    return std::clamp(pos, s.min, std::max(s.min, s.max));
}

} // namespace

// For a window bar, it returns the previous position, or 0 when there is no bar, which cannot be
// told apart from a previous position of 0. The redraw flag is ignored and a redraw is always
// requested.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    if (bar == SB_CTL) {
        return static_cast<int>(SendMessageW(window, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    }
    WindowsLock lock;
    ScrollState *s = windowBar(lookupWindow(window), bar);
    if (!s) {
        return 0;
    }
    int previous = s->pos;
    s->pos = clampPos(*s, pos);
    screenHooks.imagesChanged();
    return previous;
}

int GetScrollPos(HWND window, int bar) {
    if (bar == SB_CTL) {
        return static_cast<int>(SendMessageW(window, SBM_GETPOS, 0, 0));
    }
    WindowsLock lock;
    ScrollState *s = windowBar(lookupWindow(window), bar);
    return s ? s->pos : 0;
}

// The current position is re-clamped into the new range. Example: position 80 with a new range of
// 0..50 becomes 50. min above max is accepted as given; clampPos copes with it.
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
    if (bar == SB_CTL) {
        (void)redraw;
        return static_cast<BOOL>(SendMessageW(window, SBM_SETRANGE, static_cast<WPARAM>(min), max));
    }
    WindowsLock lock;
    ScrollState *s = windowBar(lookupWindow(window), bar);
    if (!s) {
        return FALSE;
    }
    s->min = min;
    s->max = max;
    s->pos = clampPos(*s, s->pos);
    screenHooks.imagesChanged();
    return TRUE;
}

// For SB_CTL, TRUE is returned whatever the control answers. For a window bar, a null out-pointer
// is simply skipped.
BOOL GetScrollRange(HWND window, int bar, int *min, int *max) {
    if (bar == SB_CTL) {
        SendMessageW(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(min),
                     reinterpret_cast<LPARAM>(max));
        return TRUE;
    }
    WindowsLock lock;
    ScrollState *s = windowBar(lookupWindow(window), bar);
    if (!s) {
        return FALSE;
    }
    if (min) {
        *min = s->min;
    }
    if (max) {
        *max = s->max;
    }
    return TRUE;
}

// Only ESB_DISABLE_BOTH disables the window bar. Any other value, including one that disables a
// single arrow, marks the bar enabled.
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
    if (bar == SB_CTL) {
        return static_cast<BOOL>(SendMessageW(window, SBM_ENABLE_ARROWS, arrows, 0));
    }
    WindowsLock lock;
    ScrollState *s = windowBar(lookupWindow(window), static_cast<int>(bar));
    if (!s) {
        return FALSE;
    }
    s->disabled = arrows == ESB_DISABLE_BOTH;
    screenHooks.imagesChanged();
    return TRUE;
}
