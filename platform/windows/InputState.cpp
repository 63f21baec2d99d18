// The mouse capture and the key state of the message being handled: SetCapture, ReleaseCapture,
// GetCapture and GetKeyState.

#include "platform/windows/InputState.h"

#include "platform/input.h"
#include "platform/windows/KeyMessages.h"
#include "platform/windows/ScreenHooks.h"
#include "platform/windows/WindowRecord.h"

namespace platform {
namespace {

// Guarded by the windows lock.
HWND capture = nullptr;
// True only after setNonClientCapture with a non-null window; SetCapture, resetCapture and a null
// setNonClientCapture clear it.
bool captureNonClient = false;

// The high bit of the SHORT, the bit that GetKeyState callers test for a held key.
constexpr SHORT keyHeld = static_cast<SHORT>(0x8000);
// Each thread keeps its own copy, so GetKeyState reports the modifiers of the message that thread
// dispatched last, and 0 before its first dispatch.
thread_local SHORT shiftState = 0, controlState = 0, altState = 0;

} // namespace

HWND captureWindow() {
    WindowsLock lock;
    return capture;
}

bool captureIsNonClient() {
    WindowsLock lock;
    return captureNonClient;
}

void setNonClientCapture(HWND window) {
    WindowsLock lock;
    capture = window;
    captureNonClient = window != nullptr;
}

void resetCapture() {
    WindowsLock lock;
    capture = nullptr;
    captureNonClient = false;
}

// The key range also covers WM_CHAR, which TranslateMessage builds with the key's lParam. Mouse
// messages carry no Alt flag, so altState keeps whatever the last key message set.
void setDispatchKeyState(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) {
        shiftState = (lParam & keyShiftBit) != 0 ? keyHeld : 0;
        controlState = (lParam & keyControlBit) != 0 ? keyHeld : 0;
        altState = (lParam & keyAltBit) != 0 ? keyHeld : 0;
    } else if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) {
        shiftState = (wParam & MK_SHIFT) != 0 ? keyHeld : 0;
        controlState = (wParam & MK_CONTROL) != 0 ? keyHeld : 0;
    }
}

} // namespace platform

using namespace platform;

SHORT GetKeyState(int virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
        return shiftState;
    case VK_CONTROL:
        return controlState;
    case VK_MENU:
        return altState;
    default:
        return 0;
    }
}

HWND SetCapture(HWND window) {
    WindowsLock lock;
    HWND previous = capture;
    WindowRecord *record = lookupWindow(window);
    // A window of any other thread, or a vanished handle, leaves the capture as it was, but the
    // previous holder is still returned.
    if (record == nullptr || record->threadId != screenHooks.screenThread()) {
        return previous;
    }
    capture = window;
    captureNonClient = false;
    return previous;
}

BOOL ReleaseCapture() {
    resetCapture();
    return TRUE;
}

HWND GetCapture() {
    WindowsLock lock;
    // eraseRecord does not touch the capture, so a destroyed holder's handle is dropped here the
    // first time the capture is asked for.
    if (capture != nullptr && lookupWindow(capture) == nullptr) {
        capture = nullptr;
    }
    return capture;
}
