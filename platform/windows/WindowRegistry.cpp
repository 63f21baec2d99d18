// Window classes and window records: registration, creation, destruction and lookup.
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <unordered_set>

#include "platform/controls/ControlClasses.h"
#include "platform/kernel.h"
#include "platform/windows/ScreenHooks.h"
#include "platform/windows/ThreadQueueInternal.h"
#include "platform/windows/WindowRecord.h"

namespace platform {

namespace {

// live answers handle checks quickly, and ordered keeps creation order for enumeration. The mutex
// is recursive because locked functions such as lookupWindow are called with the lock already
// held.
struct Registry {
    std::recursive_mutex mutex;
    std::vector<WindowClass> classes;
    std::unordered_set<WindowRecord *> live;
    std::vector<WindowRecord *> ordered;
};

// Allocated and never freed, so the registry stays usable during thread-exit cleanup late in
// shutdown.
Registry &registry() {
    static Registry *instance = new Registry;
    return *instance;
}

// Lengths are compared first, then each character after towlower, so "Button" matches "BUTTON".
bool sameName(const std::wstring &a, const wchar_t *b) {
    size_t length = wcslen(b);
    if (a.size() != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (towlower(static_cast<wint_t>(a[i])) != towlower(static_cast<wint_t>(b[i]))) {
            return false;
        }
    }
    return true;
}

const WindowClass *findClass(const wchar_t *name) {
    for (const WindowClass &cls : registry().classes) {
        if (sameName(cls.name, name)) {
            return &cls;
        }
    }
    return nullptr;
}

// The atom is 0xC000 plus the class count after insertion, so the first class registered gets
// 0xC001.
ATOM addClass(WindowClass cls) {
    WindowsLock lock;
    if (cls.name.empty() || cls.proc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (findClass(cls.name.c_str()) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    registry().classes.push_back(std::move(cls));
    return static_cast<ATOM>(0xC000 + registry().classes.size());
}

// Removes a record from the registry and its parent's children, and frees it.
void eraseRecord(WindowRecord *record) {
    Registry &reg = registry();
    if (record->parent != nullptr) {
        std::erase(record->parent->children, record);
    }
    for (WindowRecord *child : record->children) {
        child->parent = nullptr;
    }
    reg.live.erase(record);
    std::erase(reg.ordered, record);
    if (record->screen != nullptr && record->releaseScreen != nullptr) {
        record->releaseScreen(record->screen);
    }
    delete record;
}

// Reads or writes the pointer-sized value at a byte offset of the window's extra bytes; false
// when it does not lie wholly inside them.
bool extraSlot(WindowRecord &record, int offset, LONG_PTR &value, bool write) {
    // at is checked against the size before the subtraction so that it cannot wrap. With 16 extra
    // bytes and an 8-byte LONG_PTR, offset 8 fits (8 left), while offset 12 fails (4 left).
    auto at = static_cast<size_t>(offset);
    if (at > record.extra.size() || record.extra.size() - at < sizeof(LONG_PTR)) {
        return false;
    }
    if (write) {
        std::memcpy(record.extra.data() + at, &value, sizeof(LONG_PTR));
    } else {
        std::memcpy(&value, record.extra.data() + at, sizeof(LONG_PTR));
    }
    return true;
}

} // namespace

void lockWindows() { registry().mutex.lock(); }
void unlockWindows() { registry().mutex.unlock(); }

// A handle is a record pointer, checked against the live set before any use, so the handle of a
// freed record fails and sets ERROR_INVALID_WINDOW_HANDLE.
WindowRecord *lookupWindow(HWND window) {
    WindowsLock lock;
    auto *record = reinterpret_cast<WindowRecord *>(window);
    if (record == nullptr || registry().live.count(record) == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return record;
}

DWORD ownerThreadOf(HWND window) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    return record != nullptr ? record->threadId : 0;
}

const std::vector<WindowRecord *> &allWindows() { return registry().ordered; }

// Walks up through children to the first non-child window. A message-only or hidden window on the
// way, or a child whose parent is gone, means the window is not shown.
bool isShownOnScreen(const WindowRecord *record) {
    for (; record != nullptr; record = record->parent) {
        if (record->messageOnly || (record->style & WS_VISIBLE) == 0) {
            return false;
        }
        if ((record->style & WS_CHILD) == 0) {
            return true;
        }
    }
    return false;
}

RECT clientAreaOf(const WindowRecord &record) {
    RECT client = {};
    screenHooks.clientArea(record, client);
    return client;
}

bool findPaintMessage(DWORD threadId, HWND filter, MSG &msg) {
    WindowsLock lock;
    // The first window in creation order wins, and windows being destroyed or not shown are passed
    // over.
    for (WindowRecord *record : registry().ordered) {
        if (record->threadId != threadId || !record->updatePending || record->destroying) {
            continue;
        }
        if (filter != nullptr && toHandle(record) != filter) {
            continue;
        }
        if (!isShownOnScreen(record)) {
            continue;
        }
        msg = MSG{toHandle(record), WM_PAINT, 0, 0, static_cast<DWORD>(nowMs()), {0, 0}};
        return true;
    }
    return false;
}

// The windows of a thread that ended are torn down without WM_DESTROY or WM_NCDESTROY; only the
// backend hook runs before each record is freed.
void forgetThreadWindows(DWORD threadId) {
    WindowsLock lock;
    std::vector<WindowRecord *> owned;
    for (WindowRecord *record : registry().ordered) {
        if (record->threadId == threadId) {
            owned.push_back(record);
        }
    }
    // Children first, so that every erase finds its parent still alive.
    std::reverse(owned.begin(), owned.end());
    for (WindowRecord *record : owned) {
        screenHooks.windowDestroyed(*record);
        eraseRecord(record);
    }
}

} // namespace platform

using namespace platform;

ATOM RegisterClassW(const WNDCLASSW *wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative cbWndExtra becomes 0 extra bytes.
    return addClass(WindowClass{wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hInstance,
                                wc->hIcon, wc->hCursor, wc->hbrBackground,
                                std::max(0, wc->cbWndExtra)});
}

ATOM RegisterClassExW(const WNDCLASSEXW *wc) {
    // cbSize must equal the structure size.
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return addClass(WindowClass{wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hInstance,
                                wc->hIcon, wc->hCursor, wc->hbrBackground,
                                std::max(0, wc->cbWndExtra)});
}

// Windows already created keep their own copy of the class, so they are unaffected. The instance
// argument is ignored.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    WindowsLock lock;
    auto &classes = registry().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (sameName(it->name, className)) {
            classes.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    // The standard controls exist as classes from the first window on, with or without a screen.
    static std::once_flag standardClasses;
    // The standard controls are registered once, before the first lookup of any class.
    std::call_once(standardClasses, [] { registerStandardControls(); });
    auto *record = new WindowRecord;
    {
        WindowsLock lock;
        const WindowClass *cls = className != nullptr ? findClass(className) : nullptr;
        if (cls == nullptr) {
            delete record;
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        WindowRecord *parentRecord = nullptr;
        // HWND_MESSAGE leaves parentRecord null, so a message-only window cannot be a child, and a
        // non-child with a parent takes it as its owner.
        if (parent == HWND_MESSAGE) {
            record->messageOnly = true;
        } else if (parent != nullptr) {
            parentRecord = lookupWindow(parent);
            if (parentRecord == nullptr) {
                delete record;
                return nullptr;
            }
        }
        if ((style & WS_CHILD) != 0 && parentRecord == nullptr) {
            delete record;
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        record->cls = *cls;
        record->proc = cls->proc;
        record->extra.assign(static_cast<size_t>(cls->extraBytes), 0);
        record->threadId = GetCurrentThreadId();
        record->style = style;
        record->exStyle = exStyle;
        record->instance = instance;
        record->text = windowName != nullptr ? windowName : L"";
        if ((style & WS_CHILD) != 0) {
            record->parent = parentRecord;
            record->id = reinterpret_cast<UINT_PTR>(menu);
            parentRecord->children.push_back(record);
        } else {
            record->owner = parentRecord != nullptr ? toHandle(parentRecord) : nullptr;
        }
        // CW_USEDEFAULT in x places the window at 0,0 and marks it for the window manager; y is
        // then ignored. In width it gives 640 by 480. Otherwise, for example, x 10, y 20, width
        // 100 and height 50 give the rectangle 10,20,110,70.
        if (x == CW_USEDEFAULT) {
            record->defaultPosition = true;
            x = 0;
            y = 0;
        }
        if (width == CW_USEDEFAULT) {
            width = 640;
            height = 480;
        }
        record->rect = RECT{x, y, x + width, y + height};
        registry().live.insert(record);
        registry().ordered.push_back(record);
    }
    // Makes sure the creating thread has a queue, since posting to a window fails when its owner
    // thread has none.
    currentQueue();
    HWND hwnd = toHandle(record);
    {
        WindowsLock lock;
        screenHooks.windowCreated(*record);
    }
    CREATESTRUCTW create = {
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // WM_CREATE is sent only if WM_NCCREATE returned nonzero. Either refusal destroys the window
    // and returns null.
    if (SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0 ||
        SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The procedure may have destroyed the window during creation, so it is checked again.
    if (IsWindow(hwnd) && (style & WS_VISIBLE) != 0) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

namespace {

// True when the focus lies in the window or one of its descendants.
bool holdsFocus(WindowRecord *record) {
    for (WindowRecord *focus = lookupWindow(GetFocus()); focus != nullptr; focus = focus->parent) {
        if (focus == record) {
            return true;
        }
    }
    return false;
}

} // namespace

// Only the owning thread may destroy a window. The destroying flag turns re-entrant calls into
// no-ops that return TRUE.
BOOL DestroyWindow(HWND window) {
    std::vector<HWND> owned;
    std::vector<HWND> children;
    HWND focusReturnsTo = nullptr;
    {
        WindowsLock lock;
        WindowRecord *record = lookupWindow(window);
        if (record == nullptr) {
            return FALSE;
        }
        if (record->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (record->destroying) {
            return TRUE;
        }
        // An owned window that goes with the focus (a modal box) gives it back to its owner.
        if (record->parent == nullptr && record->owner != nullptr && holdsFocus(record)) {
            focusReturnsTo = record->owner;
        }
        record->destroying = true;
        // Handles are copied out because destroying a child erases it from record->children, which
        // a direct loop would be iterating.
        for (WindowRecord *other : registry().ordered) {
            if (other->owner == window) {
                owned.push_back(toHandle(other));
            }
        }
        for (WindowRecord *child : record->children) {
            children.push_back(toHandle(child));
        }
    }
    // Order: owned windows go first, then the focus is dropped, WM_DESTROY is sent, children are
    // destroyed, WM_NCDESTROY is sent, then timers are removed and the record is freed.
    for (HWND other : owned) {
        DestroyWindow(other);
    }
    if (GetFocus() == window) {
        SetFocus(nullptr);
    }
    SendMessageW(window, WM_DESTROY, 0, 0);
    for (HWND child : children) {
        DestroyWindow(child);
    }
    SendMessageW(window, WM_NCDESTROY, 0, 0);
    removeTimersOf(window);
    {
        WindowsLock lock;
        // Looked up again because the record may already be gone by now.
        WindowRecord *record = lookupWindow(window);
        if (record != nullptr) {
            screenHooks.windowDestroyed(*record);
            eraseRecord(record);
        }
    }
    if (focusReturnsTo != nullptr) {
        restoreFocusTo(focusReturnsTo);
    }
    return TRUE;
}

// Unlike lookupWindow, this sets no last error.
BOOL IsWindow(HWND window) {
    WindowsLock lock;
    return registry().live.count(reinterpret_cast<WindowRecord *>(window)) != 0 ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr) {
        return nullptr;
    }
    // A child yields its parent; a top-level window yields its owner, or null.
    return record->parent != nullptr ? toHandle(record->parent) : record->owner;
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (processId != nullptr) {
        *processId = record != nullptr ? 1 : 0;
    }
    return record != nullptr ? record->threadId : 0;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr) {
        return 0;
    }
    // A non-negative index addresses the class's extra bytes; negative indices select the GWL and
    // GWLP fields.
    if (index >= 0) {
        LONG_PTR value = 0;
        if (extraSlot(*record, index, value, false)) {
            return value;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_ID:
        return static_cast<LONG_PTR>(record->id);
    case GWLP_USERDATA:
        return record->userData;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr) {
        return 0;
    }
    LONG_PTR previous = 0;
    if (index >= 0) {
        // The slot is read first to check the range and to get the previous value, and only then
        // written.
        if (!extraSlot(*record, index, previous, false)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        extraSlot(*record, index, value, true);
        return previous;
    }
    // Only style and extended style changes reach windowChanged through the break; the other
    // fields return directly without notifying the backend.
    switch (index) {
    case GWL_STYLE:
        previous = static_cast<LONG_PTR>(record->style);
        record->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        previous = static_cast<LONG_PTR>(record->exStyle);
        record->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(record->proc);
        record->proc = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWLP_ID:
        previous = static_cast<LONG_PTR>(record->id);
        record->id = static_cast<UINT_PTR>(value);
        return previous;
    case GWLP_USERDATA:
        previous = record->userData;
        record->userData = value;
        return previous;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    screenHooks.windowChanged(*record);
    return previous;
}

int GetDlgCtrlID(HWND window) { return static_cast<int>(GetWindowLongPtrW(window, GWLP_ID)); }

HWND GetDlgItem(HWND parent, int id) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(parent);
    if (record == nullptr) {
        return nullptr;
    }
    // Searches direct children only and returns the first with that id.
    for (WindowRecord *child : record->children) {
        if (child->id == static_cast<UINT_PTR>(id)) {
            return toHandle(child);
        }
    }
    return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    WindowsLock lock;
    // Only top-level windows that are not message-only and not being destroyed are searched. A
    // null argument matches any window; the class name matches case-insensitively and the title
    // exactly.
    for (WindowRecord *record : registry().ordered) {
        if ((record->style & WS_CHILD) != 0 || record->messageOnly || record->destroying) {
            continue;
        }
        if (className != nullptr && !sameName(record->cls.name, className)) {
            continue;
        }
        if (windowName != nullptr && record->text != windowName) {
            continue;
        }
        return toHandle(record);
    }
    return nullptr;
}
