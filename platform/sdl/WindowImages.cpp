// Window images: each window on the screen thread paints into its own surface (through the GDI's
// BeginPaint and GetDC, which ask for it with the paintTarget hook). A top-level window's image is
// its surface with its children's surfaces on top, each with the frame the layer draws around it
// and cut to its parent's client area, later siblings above earlier ones.

#include <SDL2/SDL_image.h>

#include "platform/gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/screen.h"
#include "platform/sdl/ScreenWindow.h"
#include "platform/windows/WindowScrollBar.h"

namespace platform {

// Returns null off the screen thread or while the window is being destroyed. A child's surface
// covers its whole window rectangle and a top-level window's only its client area. An existing
// surface of the right size is returned untouched, pixels and pending update included. Any other
// size discards the old pixels, so a child resized from 100x40 to 100x50 is refilled and repainted
// from scratch.
SDL_Surface *ensureSurface(WindowRecord &record) {
    if (!onScreenThread(record) || record.destroying) {
        return nullptr;
    }
    ScreenWindow &data = screenData(record);
    int w, h;
    if (isChild(record)) {
        w = record.rect.right - record.rect.left;
        h = record.rect.bottom - record.rect.top;
    } else {
        SIZE size = clientSize(record);
        w = size.cx;
        h = size.cy;
    }
    // A window of zero or negative size still gets a surface of at least one pixel on each side.
    w = std::max(1, w);
    h = std::max(1, h);
    if (data.surface && data.surface->w == w && data.surface->h == h) {
        return data.surface;
    }
    if (data.surface) {
        SDL_FreeSurface(data.surface);
    }
    data.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!data.surface) {
        return nullptr;
    }
    // With no blending, blitting this surface onto a parent copies its pixels outright.
    SDL_SetSurfaceBlendMode(data.surface, SDL_BLENDMODE_NONE);
    // The fill colour starts as the button-face colour and is handed to brushColour together with
    // the class background.
    COLORREF background = GetSysColor(COLOR_BTNFACE);
    brushColour(record.cls.background, background);
    SDL_FillRect(data.surface, nullptr, mapColour(data.surface, background));
    // A new image has to be painted whole.
    SIZE client = clientSize(record);
    // Only a non-empty client area is queued for painting. A 4x4 child with a 3-pixel frame has a
    // 0x0 client area (clientSize clamps it), so nothing is pending for it.
    record.updatePending = client.cx > 0 && client.cy > 0;
    record.updateRect = RECT{0, 0, client.cx, client.cy};
    record.updateErase = true;
    // The image changed, so the screen thread has to show it again.
    screenChanged();
    return data.surface;
}

namespace {

// An empty overlap collapses to zero width or height instead of going negative. For example,
// {0,0,10,10} and {20,0,30,10} give {20,0,20,10}.
RECT intersect(const RECT &a, const RECT &b) {
    RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

// An empty clip draws nothing. The clip is reset afterwards so later fills and blits on dest are
// not limited by it.
void blitClipped(SDL_Surface *source, SDL_Surface *dest, POINT at, const RECT &clip) {
    SDL_Rect clipRect = {clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top};
    if (clipRect.w <= 0 || clipRect.h <= 0) {
        return;
    }
    SDL_SetClipRect(dest, &clipRect);
    SDL_Rect to = {at.x, at.y, source->w, source->h};
    SDL_BlitSurface(source, nullptr, dest, &to);
    SDL_SetClipRect(dest, nullptr);
}

// Children are drawn in list order, so later siblings land on top. A child's rect is taken
// relative to its parent's client origin in dest. Its grandchildren are cut to clip narrowed by
// the child's own client area.
void composeChildren(WindowRecord &parent, SDL_Surface *dest, POINT clientOrigin,
                     const RECT &clip) {
    for (WindowRecord *child : parent.children) {
        if (!(child->style & WS_VISIBLE) || child->destroying) {
            continue;
        }
        SDL_Surface *image = ensureSurface(*child);
        if (!image) {
            continue;
        }
        // The frame is redrawn into the child's surface on every compose, over the whole image
        // from (0,0), since painting fills only the client area.
        DeviceContext *frame =
            createDeviceContext(image, POINT{0, 0}, RECT{0, 0, image->w, image->h});
        drawNonClient(*child, toHdc(frame));
        deleteDeviceContext(frame);
        POINT at = {clientOrigin.x + child->rect.left, clientOrigin.y + child->rect.top};
        blitClipped(image, dest, at, clip);
        POINT inner = clientOriginInSurface(*child);
        SIZE size = clientSize(*child);
        // For example, with the parent's client origin at (10,30), a child at rect (5,5) and a
        // 2-pixel client edge, the child is blitted at (15,35) and its client origin is at
        // (17,37).
        POINT childOrigin = {at.x + inner.x, at.y + inner.y};
        RECT childClient = {childOrigin.x, childOrigin.y, childOrigin.x + size.cx,
                            childOrigin.y + size.cy};
        composeChildren(*child, dest, childOrigin, intersect(clip, childClient));
    }
}

} // namespace

// dest is filled grey first, so a window with no surface shows as plain grey. The top-level
// surface is client-only and goes at (0,0).
void composeWindow(WindowRecord &top, SDL_Surface *dest) {
    SDL_Surface *image = ensureSurface(top);
    SDL_FillRect(dest, nullptr, SDL_MapRGB(dest->format, 192, 192, 192));
    if (!image) {
        return;
    }
    RECT all = {0, 0, dest->w, dest->h};
    blitClipped(image, dest, POINT{0, 0}, all);
    composeChildren(top, dest, POINT{0, 0}, all);
}

void flushPaints() {
    DWORD self = screenThread();
    // Painting can leave windows pending again. Rounds repeat until none are pending, up to 16, so
    // a window that keeps invalidating itself cannot loop forever.
    for (int round = 0; round < 16; ++round) {
        std::vector<HWND> pending;
        {
            WindowsLock lock;
            for (WindowRecord *record : allWindows()) {
                if (record->threadId != self || !isShownOnScreen(record) || record->destroying) {
                    continue;
                }
                // This gives new or resized windows their surface, which marks them pending.
                ensureSurface(*record);
                if (record->updatePending) {
                    pending.push_back(toHandle(record));
                }
            }
        }
        if (pending.empty()) {
            return;
        }
        // UpdateWindow runs only after the lock is released.
        for (HWND window : pending) {
            UpdateWindow(window);
        }
    }
}

// Paints are flushed before the lock is taken, so the composed image is current. Returns null for
// an unknown handle or a failed surface.
SDL_Surface *composeImage(HWND window) {
    flushPaints();
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (!record) {
        return nullptr;
    }
    WindowRecord *top = topLevelOf(record);
    SIZE size = clientSize(*top);
    SDL_Surface *image = SDL_CreateRGBSurfaceWithFormat(
        0, std::max<int>(1, size.cx), std::max<int>(1, size.cy), 32, SDL_PIXELFORMAT_RGB888);
    if (image) {
        composeWindow(*top, image);
    }
    return image;
}

// Returns false when no image could be composed or the PNG could not be written. The composed
// surface is freed either way.
bool saveWindowImage(HWND window, const char *pngPath) {
    SDL_Surface *image = composeImage(window);
    if (!image) {
        return false;
    }
    bool saved = IMG_SavePNG(image, pngPath) == 0;
    SDL_FreeSurface(image);
    return saved;
}

} // namespace platform
