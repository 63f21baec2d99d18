// Dropped files: the SDL events of one drop gathered into one drop handle, with the point where
// the files were let go. A drop on a window that takes no input (a modal box of it is open) is
// held and delivered when the window is enabled again, since the file manager has already seen it
// accepted.

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/Utf8.h"
#include "platform/sdl/ScreenWindow.h"
#include "platform/windows/DropHandles.h"
#include "platform/windows/ThreadQueue.h"

namespace platform {
namespace {

// Screen-thread state, guarded by the windows lock.
struct PendingDrop {
    bool active = false;
    POINT point = {};
    std::vector<std::wstring> files;
} pendingDrop;

struct HeldDrop {
    HWND window;
    HDROP drop;
};
std::vector<HeldDrop> heldDrops;

// The last pointer position the screen reported, in the client area of its SDL window.
Uint32 pointerWindow = 0;
POINT pointerPoint = {};

bool pointerIsQueried() {
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// Where the pointer is in the client area of an SDL window. While a drag is on, the pointer
// belongs to the drag source and the window gets no motion, so the last motion seen is stale:
// the display is asked where the pointer is now, where it can be asked.
POINT pointerIn(Uint32 windowId) {
    SDL_Window *window = SDL_GetWindowFromID(windowId);
    if (window != nullptr && pointerIsQueried()) {
        int x = 0, y = 0, left = 0, top = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window, &left, &top);
        return POINT{x - left, y - top};
    }
    return pointerWindow == windowId ? pointerPoint : POINT{0, 0};
}

bool postDrop(HWND window, HDROP drop) {
    POINT point = {};
    DragQueryPoint(drop, &point);
    MSG msg = {window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0, SDL_GetTicks(), point};
    return postInputMessage(msg);
}

void beginDrop(Uint32 windowId) {
    pendingDrop = PendingDrop{};
    pendingDrop.active = true;
    pendingDrop.point = pointerIn(windowId);
}

} // namespace

void notePointer(Uint32 windowId, POINT point) {
    pointerWindow = windowId;
    pointerPoint = point;
}

// Frees the paths SDL allocated for the events.
void translateDropEvent(const SDL_DropEvent &event) {
    switch (event.type) {
    case SDL_DROPBEGIN:
        beginDrop(event.windowID);
        break;
    case SDL_DROPFILE:
        if (!pendingDrop.active) {
            beginDrop(event.windowID);
        }
        if (event.file != nullptr) {
            pendingDrop.files.push_back(fromUtf8(event.file));
            SDL_free(event.file);
        }
        break;
    case SDL_DROPTEXT:
        SDL_free(event.file);
        break;
    case SDL_DROPCOMPLETE: {
        PendingDrop done = std::move(pendingDrop);
        pendingDrop = PendingDrop{};
        WindowRecord *top = recordForSdlWindow(event.windowID);
        if (done.files.empty() || top == nullptr || !(top->exStyle & WS_EX_ACCEPTFILES)) {
            break;
        }
        HDROP drop = createDrop(std::move(done.files), done.point);
        if (!acceptsInput(*top)) {
            heldDrops.push_back(HeldDrop{toHandle(top), drop});
        } else if (!postDrop(toHandle(top), drop)) {
            DragFinish(drop);
        }
        break;
    }
    default:
        break;
    }
}

void deliverHeldDrops() {
    std::vector<HeldDrop> waiting;
    for (const HeldDrop &held : heldDrops) {
        WindowRecord *record = lookupWindow(held.window);
        if (record == nullptr) {
            DragFinish(held.drop);
        } else if (!acceptsInput(*record)) {
            waiting.push_back(held);
        } else if (!postDrop(held.window, held.drop)) {
            DragFinish(held.drop);
        }
    }
    heldDrops = std::move(waiting);
}

void forgetDropsFor(HWND window) {
    std::erase_if(heldDrops, [window](const HeldDrop &held) {
        if (held.window != window) {
            return false;
        }
        DragFinish(held.drop);
        return true;
    });
}

void releaseDrops() {
    for (const HeldDrop &held : heldDrops) {
        DragFinish(held.drop);
    }
    heldDrops.clear();
    pendingDrop = PendingDrop{};
    pointerWindow = 0;
}

} // namespace platform
