// Window state kept in the record: visibility, enabled state, text, geometry, focus, and the
// default window procedure.
#include <algorithm>
#include <atomic>
#include <cwchar>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/gdi/Brushes.h"
#include "platform/input.h"
#include "platform/windows/ScreenHooks.h"
#include "platform/windows/WindowRecord.h"
#include "platform/windows/WindowScrollBar.h"

using namespace platform;

namespace {

// Atomic so GetFocus reads it without the windows lock. It can hold the handle of a destroyed
// window, which GetFocus filters out with IsWindow.
std::atomic<HWND> focusWindow{nullptr};

void notifyChanged(WindowRecord *record) { screenHooks.windowChanged(*record); }

// Follows parent links to the root; a null record gives null.
WindowRecord *topOf(WindowRecord *record) {
    while (record != nullptr && record->parent != nullptr) {
        record = record->parent;
    }
    return record;
}

// True when the window can take the focus: alive, and it and its ancestors enabled and shown.
bool focusable(const WindowRecord *record) {
    for (; record != nullptr; record = record->parent) {
        // The mask test needs WS_VISIBLE set and WS_DISABLED clear together. A style with both
        // bits set masks to more than WS_VISIBLE and fails.
        if ((record->style & (WS_DISABLED | WS_VISIBLE)) != WS_VISIBLE || record->destroying) {
            return false;
        }
    }
    return true;
}

// Sets or clears style bits; returns the previous style, or nothing when the window is gone.
bool changeStyle(HWND window, DWORD set, DWORD clear, DWORD &previous) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr) {
        return false;
    }
    previous = record->style;
    // clear is applied before set, so a bit named in both ends up set. Listeners are told only
    // when the style actually changed.
    record->style = (record->style & ~clear) | set;
    if (record->style != previous) {
        notifyChanged(record);
    }
    return true;
}

// Fills the client area with the class background; 0 when the class has none (or a hollow one).
LRESULT eraseWithClassBackground(HWND window, HDC dc) {
    // The brush is read under the lock, which is dropped before GetClientRect (which takes the
    // lock itself) and FillRect. brushColour serves only as a test of whether the brush can be
    // painted; the colour it returns is unused.
    HBRUSH background = nullptr;
    {
        WindowsLock lock;
        WindowRecord *record = lookupWindow(window);
        if (record == nullptr) {
            return 0;
        }
        background = record->cls.background;
    }
    COLORREF colour = 0;
    if (!brushColour(background, colour)) {
        return 0;
    }
    RECT client = {};
    GetClientRect(window, &client);
    FillRect(dc, &client, background);
    return 1;
}

} // namespace

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // TRUE lets window creation continue.
    case WM_NCCREATE:
        return TRUE;
    case WM_ACTIVATE:
        // Any activation other than WA_INACTIVE hands the focus back into the window's tree
        // through restoreFocusTo.
        if (LOWORD(wParam) != WA_INACTIVE) {
            restoreFocusTo(window);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Nothing is drawn; the BeginPaint and EndPaint pair only answers the paint request.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETTEXT: {
        WindowsLock lock;
        WindowRecord *record = lookupWindow(window);
        if (record == nullptr) {
            return FALSE;
        }
        auto *text = reinterpret_cast<const wchar_t *>(lParam);
        // Null text is stored as an empty string.
        record->text = text != nullptr ? text : L"";
        notifyChanged(record);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto *buffer = reinterpret_cast<wchar_t *>(lParam);
        if (buffer == nullptr || wParam == 0) {
            return 0;
        }
        WindowsLock lock;
        WindowRecord *record = lookupWindow(window);
        if (record == nullptr) {
            buffer[0] = L'\0';
            return 0;
        }
        // At most wParam-1 characters are copied, leaving room for the terminator. Example: text
        // "Hello" with wParam 4 copies "Hel" and returns 3.
        size_t count = std::min<size_t>(record->text.size(), wParam - 1);
        wmemcpy(buffer, record->text.data(), count);
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: {
        WindowsLock lock;
        WindowRecord *record = lookupWindow(window);
        return record != nullptr ? static_cast<LRESULT>(record->text.size()) : 0;
    }
    case WM_ERASEBKGND:
        return eraseWithClassBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_MOUSEWHEEL: {
        // Unhandled wheel turns go to the parent, which may scroll.
        HWND parent = GetParent(window);
        return parent != nullptr ? SendMessageW(parent, message, wParam, lParam) : 0;
    }
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
        // The scroll bar's answer is ignored and 0 is always returned. WM_NCRBUTTONUP is passed
        // along but is not taken there.
        windowScrollBarMessage(window, message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

BOOL ShowWindow(HWND window, int command) {
    DWORD previous = 0;
    // Every command except SW_HIDE shows the window. WM_SHOWWINDOW and invalidation happen only
    // when visibility really changes, and the previous visibility is returned.
    bool show = command != SW_HIDE;
    if (!changeStyle(window, show ? WS_VISIBLE : 0, show ? 0 : WS_VISIBLE, previous)) {
        return FALSE;
    }
    bool wasVisible = (previous & WS_VISIBLE) != 0;
    if (show != wasVisible) {
        SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (show) {
            InvalidateRect(window, nullptr, TRUE);
        } else if (HWND parent = GetParent(window);
                   parent != nullptr && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0) {
            // The parent repaints what the hidden child covered.
            InvalidateRect(parent, nullptr, TRUE);
        }
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr) {
        return FALSE;
    }
    // The window and each of its ancestors must have WS_VISIBLE set.
    for (; record != nullptr; record = record->parent) {
        if ((record->style & WS_VISIBLE) == 0) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    DWORD previous = 0;
    if (!changeStyle(window, enable ? 0 : WS_DISABLED, enable ? WS_DISABLED : 0, previous)) {
        return FALSE;
    }
    bool wasDisabled = (previous & WS_DISABLED) != 0;
    // Equality here means the state flips. Example: it was disabled and enable is TRUE. A window
    // that loses its enabled state gives up the focus before WM_ENABLE is sent. The previous
    // disabled state is returned.
    if (wasDisabled == (enable != FALSE)) {
        if (!enable && GetFocus() == window) {
            SetFocus(nullptr);
        }
        SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
        InvalidateRect(window, nullptr, TRUE);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    // Only the window's own flag is checked, unlike IsWindowVisible, which walks the ancestors.
    return record != nullptr && (record->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (!IsWindow(window)) {
        return FALSE;
    }
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR text, int maxCount) {
    if (text == nullptr || maxCount <= 0) {
        return 0;
    }
    // The buffer is emptied first so it holds an empty string if WM_GETTEXT writes nothing.
    text[0] = L'\0';
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) {
    return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr || rect == nullptr) {
        return FALSE;
    }
    // The result is the client size with its origin at (0,0).
    RECT client = clientAreaOf(*record);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr || rect == nullptr) {
        return FALSE;
    }
    // Children are placed in their parent's client area; walk up to the screen.
    RECT result = record->rect;
    // Each ancestor adds its own origin plus its client offset. Example: child left/top (10,10) in
    // a parent at (100,50) with client offset (2,2) gives (112,62).
    for (WindowRecord *parent = record->parent; parent != nullptr; parent = parent->parent) {
        RECT client = clientAreaOf(*parent);
        OffsetRect(&result, parent->rect.left + client.left, parent->rect.top + client.top);
    }
    *rect = result;
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    {
        WindowsLock lock;
        WindowRecord *record = lookupWindow(window);
        if (record == nullptr) {
            return FALSE;
        }
        // Width and height are not checked, so negative values give a rect with right below left.
        record->rect = RECT{x, y, x + width, y + height};
        record->defaultPosition = false;
        notifyChanged(record);
    }
    // The messages are sent after the lock is dropped. WM_SIZE carries the client size from
    // GetClientRect, not the width and height passed in.
    SendMessageW(window, WM_MOVE, 0, MAKELPARAM(x, y));
    RECT client = {};
    GetClientRect(window, &client);
    SendMessageW(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    if (repaint) {
        InvalidateRect(window, nullptr, TRUE);
        if (HWND parent = GetParent(window);
            parent != nullptr && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0) {
            InvalidateRect(parent, nullptr, TRUE);
        }
    }
    return TRUE;
}

// A null window clears the focus. An unknown handle returns null and changes nothing. Otherwise
// the window is recorded as its top-level's lastFocus for restoreFocusTo. WM_KILLFOCUS goes to the
// previous window only if it still exists, and the previous window is returned.
HWND SetFocus(HWND window) {
    {
        WindowsLock lock;
        WindowRecord *record = window != nullptr ? lookupWindow(window) : nullptr;
        if (window != nullptr && record == nullptr) {
            return nullptr;
        }
        if (record != nullptr) {
            topOf(record)->lastFocus = window;
        }
    }
    HWND previous = focusWindow.exchange(window);
    if (previous == window) {
        return previous;
    }
    if (previous != nullptr && IsWindow(previous)) {
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (window != nullptr) {
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    HWND window = focusWindow.load();
    return IsWindow(window) ? window : nullptr;
}

// Acts only on a live, focusable top-level window whose tree does not already hold the focus. The
// target is its lastFocus if that is still in the tree and focusable, otherwise the top-level
// itself. SetFocus runs after the lock is released.
void platform::restoreFocusTo(HWND top) {
    HWND target = nullptr;
    {
        WindowsLock lock;
        WindowRecord *record = lookupWindow(top);
        if (record == nullptr || record->parent != nullptr || !focusable(record)) {
            return;
        }
        WindowRecord *focus = lookupWindow(focusWindow.load());
        if (focus != nullptr && topOf(focus) == record) {
            return;
        }
        WindowRecord *last = lookupWindow(record->lastFocus);
        target =
            last != nullptr && topOf(last) == record && focusable(last) ? record->lastFocus : top;
    }
    SetFocus(target);
}
