// "scrollbar": a scroll bar control (SBS_HORZ or SBS_VERT) that reports to its parent with
// WM_HSCROLL or WM_VSCROLL and its own handle. Its range and position are set with the SBM_
// messages, which SetScrollRange, SetScrollPos and GetScrollPos with SB_CTL send.

#include <algorithm>

#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlCommon.h"
#include "platform/controls/ScrollBarParts.h"

namespace platform {
namespace {

// Per-window state of the control: `scroll` holds the range, the position and the arrows-disabled
// flag that the SBM_ messages set, and `track` holds the current mouse press and thumb drag.
struct ScrollBarState : ControlState {
    ScrollState scroll;
    ScrollTrack track;
};

// The direction is read from the SBS_VERT style bit on each call rather than being stored, so
// geometry and notifications follow the style the window has now.
bool isVertical(HWND window) { return (windowStyle(window) & SBS_VERT) != 0; }

ScrollGeometry geometryOf(HWND window, const ScrollBarState &s) {
    SIZE size = clientSizeOf(window);
    // While the thumb is dragged it is drawn at the position the drag stands for, so it follows
    // the pointer even before the parent has sent SBM_SETPOS. The client size is re-read on each
    // call, so a resized bar needs no extra step.
    int thumbPos = s.track.dragging ? s.track.thumbPos : s.scroll.pos;
    return scrollGeometry(RECT{0, 0, size.cx, size.cy}, isVertical(window), s.scroll, thumbPos);
}

void paintScrollBar(HWND window, ScrollBarState &s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // The pressed part is passed so that a held arrow or page area is drawn down. Glyphs are
    // greyed when the window is disabled or when the arrows are disabled by SBM_ENABLE_ARROWS.
    drawScrollBar(dc, geometryOf(window, s), s.scroll, s.track.pressed, IsWindowEnabled(window));
    EndPaint(window, &ps);
}

// Each mapped key sends one request followed by SB_ENDSCROLL, as a click and release on an arrow
// would. Unmapped keys return before the disabled check. Nothing moves here: the parent must set
// the new position itself.
void keyRequest(HWND window, ScrollBarState &s, WPARAM key) {
    int request = -1;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        request = SB_LINEUP;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        request = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        request = SB_PAGEUP;
        break;
    case VK_NEXT:
        request = SB_PAGEDOWN;
        break;
    case VK_HOME:
        request = SB_TOP;
        break;
    case VK_END:
        request = SB_BOTTOM;
        break;
    default:
        return;
    }
    if (s.scroll.disabled) {
        return;
    }
    HWND parent = parentOf(window);
    sendScroll(parent, window, isVertical(window), request, 0);
    sendScroll(parent, window, isVertical(window), SB_ENDSCROLL, 0);
}

// Adapts sendScroll to the ScrollSink signature, so the shared parts code reports its requests as
// WM_HSCROLL or WM_VSCROLL to the parent.
void sink(HWND target, HWND source, bool vertical, int request, int pos) {
    sendScroll(target, source, vertical, request, pos);
}

LRESULT scrollBarMessage(HWND window, ScrollBarState &state, UINT message, WPARAM wParam,
                         LPARAM lParam) {
    ScrollBarState *s = &state;
    // Decoded for every message but only meaningful for mouse messages. The signed extraction
    // keeps negative coordinates when a captured pointer is left of or above the bar.
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        paintScrollBar(window, *s);
        return 0;
    case WM_ENABLE:
        // Repaint because the glyph colours depend on IsWindowEnabled.
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        // Focus is taken on any left press, including one that hits no part, so the keys work
        // after a click.
        SetFocus(window);
        if (scrollPress(s->track, geometryOf(window, *s), s->scroll, p, parentOf(window), window,
                        sink)) {
            // Capture is taken only when tracking started, so that WM_MOUSEMOVE and WM_LBUTTONUP
            // still arrive when the pointer leaves the bar.
            SetCapture(window);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (s->track.dragging) {
            scrollDrag(s->track, geometryOf(window, *s), s->scroll, p, parentOf(window), window,
                       sink);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->track.pressed != partNone) {
            // Capture is released before the final requests are sent, so it is already gone when
            // the parent handles them.
            ReleaseCapture();
            scrollRelease(s->track, parentOf(window), window, isVertical(window), sink);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_RBUTTONDOWN:
        // Only the arrows react to a right press. No tracking state or capture is involved.
        scrollRightPress(geometryOf(window, *s), s->scroll, p, parentOf(window), window, sink);
        return 0;
    case WM_KEYDOWN:
        keyRequest(window, *s, wParam);
        return 0;
    case SBM_SETPOS: {
        int previous = s->scroll.pos;
        // The upper bound max(min, max) keeps clamp's bounds ordered when max < min; the position
        // then becomes min. For example, with range 0..100 and wParam 150 the position becomes 100
        // and the old value is returned. A nonzero lParam requests a redraw.
        s->scroll.pos = std::clamp(static_cast<int>(wParam), s->scroll.min,
                                   std::max(s->scroll.min, s->scroll.max));
        if (lParam) {
            InvalidateRect(window, nullptr, FALSE);
        }
        return previous;
    }
    case SBM_GETPOS:
        return s->scroll.pos;
    case SBM_SETRANGE:
        // The range is stored as given, even if reversed, and the position is re-clamped into it.
        s->scroll.min = static_cast<int>(wParam);
        s->scroll.max = static_cast<int>(lParam);
        s->scroll.pos =
            std::clamp(s->scroll.pos, s->scroll.min, std::max(s->scroll.min, s->scroll.max));
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    case SBM_GETRANGE:
        // Either pointer may be null, and that side is then skipped.
        if (wParam) {
            *reinterpret_cast<int *>(wParam) = s->scroll.min;
        }
        if (lParam) {
            *reinterpret_cast<int *>(lParam) = s->scroll.max;
        }
        return 0;
    case SBM_ENABLE_ARROWS:
        // Only ESB_DISABLE_BOTH disables. Any other value enables both arrows, because no separate
        // per-arrow state is kept.
        s->scroll.disabled = wParam == ESB_DISABLE_BOTH;
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK scrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProcedure<ScrollBarState>(window, message, wParam, lParam, scrollBarMessage);
}

} // namespace

// Exposes the procedure, which is private to this file, as a WNDPROC.
WNDPROC scrollBarWindowProc() { return scrollBarProc; }

} // namespace platform
