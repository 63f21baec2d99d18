// Device contexts of windows: BeginPaint hands out one clipped to the update region (erasing first
// when the region asks for it), GetDC one for the whole client area. Each draws into the image the
// screen keeps for the window; a window that never reaches a screen gets one that draws nothing.
// GetDC of no window gives a device context for measuring text.

#include <algorithm>

#include "platform/gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/windows/FrameGeometry.h"
#include "platform/windows/ScreenHooks.h"

using namespace platform;

namespace {

constexpr LONG unbounded = 0x7FFFFFFF;

// A device context for the window's client area cut to area (client coordinates).
DeviceContext *windowContext(HWND window, RECT area) {
    PaintTarget target;
    {
        WindowsLock lock;
        WindowRecord *record = lookupWindow(window);
        if (!record) {
            return nullptr;
        }
        SIZE size = clientSize(*record);
        area.left = std::max<LONG>(area.left, 0);
        area.top = std::max<LONG>(area.top, 0);
        area.right = std::min<LONG>(area.right, size.cx);
        area.bottom = std::min<LONG>(area.bottom, size.cy);
        target = screenHooks.paintTarget(*record);
    }
    POINT origin = target.clientOrigin;
    RECT clip = {area.left + origin.x, area.top + origin.y, area.right + origin.x,
                 area.bottom + origin.y};
    DeviceContext *dc = createDeviceContext(target.surface, origin, clip);
    dc->window = window;
    return dc;
}

// Takes the window's update region away: the area to paint and whether to erase it first.
bool takeUpdateRegion(HWND window, RECT &area, bool &erase) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (!record) {
        return false;
    }
    screenHooks.paintTarget(*record); // a new image asks to be painted whole
    if (record->updatePending) {
        area = record->updateRect;
        erase = record->updateErase;
    }
    record->updatePending = false;
    record->updateErase = false;
    record->updateRect = RECT{0, 0, 0, 0};
    return true;
}

void finish(HDC hdc) {
    DeviceContext *dc = toDc(hdc);
    bool drewOnScreen = dc->surface != nullptr;
    deleteDeviceContext(dc);
    if (drewOnScreen) {
        screenHooks.imagesChanged();
    }
}

} // namespace

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (!paint) {
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    RECT area = {0, 0, 0, 0};
    bool erase = false;
    if (!takeUpdateRegion(window, area, erase)) {
        return nullptr;
    }
    DeviceContext *dc = windowContext(window, area);
    if (!dc) {
        return nullptr;
    }
    // The paint rectangle is what the device context can reach.
    paint->rcPaint = RECT{dc->clip.left - dc->origin.x, dc->clip.top - dc->origin.y,
                          dc->clip.right - dc->origin.x, dc->clip.bottom - dc->origin.y};
    paint->hdc = toHdc(dc);
    paint->fErase = FALSE;
    if (erase) {
        paint->fErase =
            SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT *paint) {
    if (!paint || !paint->hdc) {
        return FALSE;
    }
    finish(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND window) {
    if (window == nullptr) {
        return toHdc(createDeviceContext(nullptr, POINT{0, 0}, RECT{0, 0, 0, 0}));
    }
    DeviceContext *dc = windowContext(window, RECT{0, 0, unbounded, unbounded});
    return dc ? toHdc(dc) : nullptr;
}

int ReleaseDC(HWND, HDC hdc) {
    if (!hdc) {
        return 0;
    }
    finish(hdc);
    return 1;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext *dc = toDc(hdc);
    if (!dc) {
        return 0;
    }
    RECT &clip = dc->clip;
    clip.left = std::max<LONG>(clip.left, dc->origin.x + left);
    clip.top = std::max<LONG>(clip.top, dc->origin.y + top);
    clip.right = std::min<LONG>(clip.right, dc->origin.x + right);
    clip.bottom = std::min<LONG>(clip.bottom, dc->origin.y + bottom);
    clip.right = std::max(clip.right, clip.left);
    clip.bottom = std::max(clip.bottom, clip.top);
    return clip.right > clip.left && clip.bottom > clip.top ? SIMPLEREGION : NULLREGION;
}
