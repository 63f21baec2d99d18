// Input: SDL events turned into messages on the UI thread's queue, and the clipboard and input
// method of the screen. Mouse messages go to the
// deepest visible window under the pointer (or to the window holding the capture), keys and
// characters to the focus window, drops to the top-level window that accepts files (Drops.cpp).
// Input for a disabled window, or one inside a disabled window, is dropped.

#include <cwchar>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/kernel/Utf8.h"
#include "platform/sdl/ScreenWindow.h"
#include "platform/windows/InputState.h"
#include "platform/windows/ThreadQueue.h"

namespace platform {
namespace {

// Screen-thread state, guarded by the windows lock.
WPARAM heldButtons = 0;
// heldButtons holds the MK_LBUTTON and MK_RBUTTON bits, set and cleared by the button events in
// translateEvent. keyMods changes only on key events, so mouse messages report shift and control
// as they were at the last key event, not at the mouse event.
Uint16 keyMods = 0; // modifiers of the last key event

// Turns a point in the client area of the top-level window's SDL window into screen coordinates.
// The result is used as each message's pt and as the lParam of non-client messages.
POINT screenPointOf(WindowRecord &top, POINT clientPoint) {
    POINT p = clientPoint;
    HWND handle = toHandle(&top);
    ClientToScreen(handle, &p);
    return p;
}

// Each input message is stamped with SDL_GetTicks as its time and the given screen point as its
// pt.
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen) {
    MSG msg = {window, message, wParam, lParam, SDL_GetTicks(), screen};
    postInputMessage(msg);
}

// Combines the held mouse buttons with shift and control. For example, the left button held with
// shift on at the last key gives MK_LBUTTON | MK_SHIFT. Alt has no mouse-message flag and is left
// out.
WPARAM modifierFlags() {
    WPARAM flags = heldButtons;
    if (keyMods & KMOD_SHIFT) {
        flags |= MK_SHIFT;
    }
    if (keyMods & KMOD_CTRL) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// Only the left and right buttons map to a flag. Every other button gives 0, and translateEvent
// then ignores its event entirely.
WPARAM buttonFlag(Uint8 button) {
    return button == SDL_BUTTON_LEFT ? MK_LBUTTON : button == SDL_BUTTON_RIGHT ? MK_RBUTTON : 0;
}

// message: the client message; the non-client one follows from it.
void routeMouse(Uint32 windowId, POINT point, UINT message) {
    // Events for an unknown SDL window, or for one whose record is being destroyed, go nowhere.
    WindowRecord *top = recordForSdlWindow(windowId);
    if (!top) {
        return;
    }
    POINT screen = screenPointOf(*top, point);
    HWND capture = captureWindow();
    // A capture handle whose window no longer exists counts as no capture, so the hit test below
    // routes the event instead.
    WindowRecord *captured = capture ? lookupWindow(capture) : nullptr;
    if (captured) {
        // A disabled capture window swallows the event; it does not fall through to the window
        // under the pointer.
        if (!acceptsInput(*captured)) {
            return;
        }
        // In non-client capture, every event is posted with HTVSCROLL as its hit code and screen
        // coordinates. Right-button events are dropped in this mode.
        if (captureIsNonClient()) {
            UINT nc = message == WM_MOUSEMOVE     ? WM_NCMOUSEMOVE
                      : message == WM_LBUTTONUP   ? WM_NCLBUTTONUP
                      : message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN
                                                  : 0;
            if (nc) {
                post(capture, nc, HTVSCROLL, MAKELPARAM(screen.x, screen.y), screen);
            }
            return;
        }
        // The capture window gets the point in its own client coordinates. A pointer outside that
        // window therefore gives negative values or values past its size.
        POINT local = screen;
        ScreenToClient(capture, &local);
        post(capture, message, modifierFlags(), MAKELPARAM(local.x, local.y), screen);
        return;
    }
    // hitTest finds the deepest visible window under the point; hit.point is in that window's
    // client coordinates.
    HitResult hit = hitTest(*top, point);
    if (!hit.window || !acceptsInput(*hit.window)) {
        return;
    }
    HWND target = toHandle(hit.window);
    if (hit.hit == HTCLIENT) {
        post(target, message, modifierFlags(), MAKELPARAM(hit.point.x, hit.point.y), screen);
        return;
    }
    // A hit outside the client area becomes the matching non-client message. Its wParam is the hit
    // code and its lParam holds screen coordinates. Messages with no non-client form are dropped.
    UINT nc = message == WM_MOUSEMOVE     ? WM_NCMOUSEMOVE
              : message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN
              : message == WM_LBUTTONUP   ? WM_NCLBUTTONUP
              : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
              : message == WM_RBUTTONUP   ? WM_NCRBUTTONUP
                                          : 0;
    if (nc) {
        post(target, nc, static_cast<WPARAM>(hit.hit), MAKELPARAM(screen.x, screen.y), screen);
    }
}

// Wheel events with no vertical movement are ignored. A wheel event goes to the window under the
// pointer, never to the capture or focus window.
void routeWheel(const SDL_MouseWheelEvent &wheel) {
    WindowRecord *top = recordForSdlWindow(wheel.windowID);
    if (!top || wheel.y == 0) {
        return;
    }
    POINT point = {wheel.mouseX, wheel.mouseY};
    POINT screen = screenPointOf(*top, point);
    HitResult hit = hitTest(*top, point);
    if (!hit.window || !acceptsInput(*hit.window)) {
        return;
    }
    // Each notch counts as WHEEL_DELTA. For example, y = 2 gives 240, or -240 when the wheel is
    // flipped. The delta is narrowed to a signed 16-bit value in the high word of wParam, and the
    // low word carries the modifier flags.
    int delta = wheel.y * WHEEL_DELTA;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        delta = -delta;
    }
    post(toHandle(hit.window), WM_MOUSEWHEEL,
         MAKEWPARAM(modifierFlags(), static_cast<WORD>(static_cast<SHORT>(delta))),
         MAKELPARAM(screen.x, screen.y), screen);
}

// Builds the shift, control and alt bits that routeKey ORs into the lParam of key messages.
LPARAM modifierBits(Uint16 mod) {
    LPARAM bits = 0;
    if (mod & KMOD_SHIFT) {
        bits |= keyShiftBit;
    }
    if (mod & KMOD_CTRL) {
        bits |= keyControlBit;
    }
    if (mod & KMOD_ALT) {
        bits |= keyAltBit;
    }
    return bits;
}

// The window that keys of an SDL window go to: the focus when it lies in that window.
WindowRecord *keyTarget(Uint32 windowId) {
    WindowRecord *top = recordForSdlWindow(windowId);
    WindowRecord *focus = lookupWindow(GetFocus());
    // The focus window wins when it lies inside this SDL window, or when the event names no known
    // window. Otherwise the top-level window itself takes the keys.
    if (focus && (!top || topLevelOf(focus) == top)) {
        return focus;
    }
    return top;
}

void routeKey(const SDL_KeyboardEvent &key) {
    // keyMods is updated before any early return, so keys that are unmapped or aimed at a disabled
    // window still change the modifiers that mouse messages report.
    keyMods = key.keysym.mod;
    WindowRecord *target = keyTarget(key.windowID);
    int vk = virtualKeyOf(key.keysym);
    if (!target || !vk || !acceptsInput(*target)) {
        return;
    }
    bool up = key.type == SDL_KEYUP;
    // The low bits hold a repeat count of 1. Bit 30 is the key's previous state and bit 31 the
    // transition: key-up sets both, and a repeated key-down sets bit 30 only.
    LPARAM lParam = 1 | modifierBits(key.keysym.mod);
    if (up) {
        lParam |= static_cast<LPARAM>(3u) << 30;
    } else if (key.repeat) {
        lParam |= static_cast<LPARAM>(1u) << 30;
    }
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // A key pressed while alt is held becomes a system key message.
    UINT message = up ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
    post(toHandle(target), message, static_cast<WPARAM>(vk), lParam, POINT{0, 0});
}

void routeText(const SDL_TextInputEvent &text) {
    WindowRecord *target = keyTarget(text.windowID);
    if (!target || !acceptsInput(*target)) {
        return;
    }
    // Each wchar_t of the converted text is posted as its own WM_CHAR, with a repeat count of 1.
    for (wchar_t c : fromUtf8(text.text)) {
        post(toHandle(target), WM_CHAR, static_cast<WPARAM>(c), 1, POINT{0, 0});
    }
}

} // namespace

// A linear scan of all windows. Records being destroyed are skipped, so late events for a closing
// window are dropped. Callers in this file hold the windows lock.
WindowRecord *recordForSdlWindow(Uint32 id) {
    for (WindowRecord *record : allWindows()) {
        auto *data = static_cast<ScreenWindow *>(record->screen);
        if (data && data->sdl && data->sdlId == id && !record->destroying) {
            return record;
        }
    }
    return nullptr;
}

void translateEvent(const SDL_Event &event) {
    // Wake and marker events are handled without the windows lock. Acknowledging a wake clears the
    // pending flag, so pushWake may push again.
    if (event.type == wakeEventType()) {
        acknowledgeWake();
        return;
    }
    if (event.type == inputMarkerEventType()) {
        // The event owns the MSG that pushInputMarker allocated; it is posted and then freed here.
        MSG *msg = static_cast<MSG *>(event.user.data1);
        postInputMessage(*msg);
        delete msg;
        return;
    }
    WindowsLock lock;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        // A close request is ignored while the window takes no input, such as while a modal box of
        // it is open.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            WindowRecord *top = recordForSdlWindow(event.window.windowID);
            if (top && acceptsInput(*top)) {
                post(toHandle(top), WM_CLOSE, 0, 0, POINT{0, 0});
            }
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            // The display activated the window: its focus goes back where it was.
            WindowRecord *top = recordForSdlWindow(event.window.windowID);
            if (top && acceptsInput(*top)) {
                post(toHandle(top), WM_ACTIVATE, WA_ACTIVE, 0, POINT{0, 0});
            }
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SHOWN) {
            // Marks the images as changed, so the next wait of the pump presents them again.
            screenChanged();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        WPARAM flag = buttonFlag(event.button.button);
        if (!flag) {
            break;
        }
        // The held buttons are updated before routing. A button-down message therefore includes
        // its own button in the flags, and a button-up message excludes it.
        if (down) {
            heldButtons |= flag;
        } else {
            heldButtons &= ~flag;
        }
        UINT message = flag == MK_LBUTTON ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                                          : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
        // The position is noted for Drops.cpp, which places a drop at the pointer.
        notePointer(event.button.windowID, POINT{event.button.x, event.button.y});
        routeMouse(event.button.windowID, POINT{event.button.x, event.button.y}, message);
        break;
    }
    case SDL_MOUSEMOTION:
        notePointer(event.motion.windowID, POINT{event.motion.x, event.motion.y});
        routeMouse(event.motion.windowID, POINT{event.motion.x, event.motion.y}, WM_MOUSEMOVE);
        break;
    case SDL_MOUSEWHEEL:
        routeWheel(event.wheel);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        routeKey(event.key);
        break;
    case SDL_TEXTINPUT:
        routeText(event.text);
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        translateDropEvent(event.drop);
        break;
    default:
        break;
    }
}

void placeTextInput(HWND window, RECT area) {
    // Ignored except on the UI thread while the screen is open.
    if (screenThread() == 0 || screenThread() != GetCurrentThreadId()) {
        return;
    }
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (!record) {
        return;
    }
    // SDL wants the rectangle relative to the top-level SDL window. For example, area
    // {10,20,110,40} with origin (5,30) gives {15,50,100,20}.
    POINT origin = clientOriginInTop(*record);
    SDL_Rect rect = {area.left + origin.x, area.top + origin.y, area.right - area.left,
                     area.bottom - area.top};
    SDL_SetTextInputRect(&rect);
}

std::wstring sdlClipboardText() {
    // SDL returns an allocated copy that must be released with SDL_free; a null result gives empty
    // text.
    char *clip = SDL_GetClipboardText();
    if (!clip) {
        return std::wstring();
    }
    std::wstring text = fromUtf8(clip);
    SDL_free(clip);
    return text;
}

void setSdlClipboardText(const std::wstring &text) {
    SDL_SetClipboardText(toUtf8(text.c_str(), static_cast<int>(text.size())).c_str());
}

// Called by shutdownScreen after the screen is closed. It resets capture, the held buttons and
// modifiers, and finishes every held drop.
void releaseScreenInput() {
    WindowsLock lock;
    resetCapture();
    heldButtons = 0;
    keyMods = 0;
    releaseDrops();
}

} // namespace platform
