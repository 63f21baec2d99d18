// Internal to the layer: the frames the layer draws around client areas, where a window's client
// area lies in its image and in its top-level window, and which window a point falls on. Pure
// arithmetic on the window records; call these with the windows lock held.
#pragma once

#include "platform/input.h"
#include "platform/windows/WindowRecord.h"

namespace platform {

// Frame metrics: how far the client area lies inside the window rectangle on each side.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Insets frameInsets(DWORD style, DWORD exStyle, bool child);
inline bool isChild(const WindowRecord &record) { return record.parent != nullptr; }
Insets frameInsets(const WindowRecord &record);
constexpr int scrollBarWidth = 16;
constexpr int captionHeight = 19;

// Where a window's client origin lies in its own image: the whole window rectangle for a child,
// the client area for a top-level window (whose frame and caption belong to the window manager).
POINT clientOriginInSurface(const WindowRecord &record);
// The client size of a window.
SIZE clientSize(const WindowRecord &record);
// The top-level window a window belongs to.
WindowRecord *topLevelOf(WindowRecord *record);
// Where a window's client origin lies in its top-level window's client area.
POINT clientOriginInTop(const WindowRecord &record);
// The vertical scroll bar's rectangle in the window's image (empty without WS_VSCROLL).
RECT vscrollRectInSurface(const WindowRecord &record);

// The window under a point of a top-level client area: the deepest visible child, with the point
// turned into its client coordinates and the hit code (HTCLIENT, HTVSCROLL, HTBORDER).
struct HitResult {
    WindowRecord *window = nullptr;
    POINT point = {};
    int hit = HTNOWHERE;
};
HitResult hitTest(WindowRecord &top, POINT point);
// True when the window and its ancestors are all enabled.
bool acceptsInput(const WindowRecord &record);

} // namespace platform
