// What the standard controls share: their registration as window classes, their state behind
// the handle, fonts, notifications, and the screen services the edit control uses.

#include "platform/controls/ControlCommon.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/controls/ControlClasses.h"
#include "platform/windows/ScreenHooks.h"

namespace platform {

namespace {

// The states of live controls, so that a state still hanging from a window whose thread ended
// without destroying it is freed when its handle is used again, or at exit.
std::mutex &statesLock() {
    // A function-local static, so the mutex exists before any control is created and whatever
    // order statics are built in does not matter.
    static std::mutex lock;
    return lock;
}
// Each entry owns the state that attachControlState hung from that handle; entries whose windows
// are no longer valid are dropped on the next attach, and the rest are destroyed with the map at
// exit.
std::map<HWND, std::unique_ptr<ControlState>> &ownedStates() {
    static std::map<HWND, std::unique_ptr<ControlState>> states;
    return states;
}

} // namespace

// The slot alone is not trusted: the pointer counts only when the map entry for the same handle
// holds that exact pointer, so a window of another class with extra bytes, or a handle whose entry
// was dropped, yields null.
ControlState *anyControlState(HWND window) {
    auto *state = reinterpret_cast<ControlState *>(GetWindowLongPtrW(window, controlStateSlot));
    if (state == nullptr) {
        return nullptr;
    }
    // Any window may carry extra bytes; only a state this file hung there is one.
    std::lock_guard<std::mutex> guard(statesLock());
    auto found = ownedStates().find(window);
    return found != ownedStates().end() && found->second.get() == state ? state : nullptr;
}

void attachControlState(HWND window, ControlState *state) {
    // Ownership is taken before the validity check, so when the window is already gone the state
    // is destroyed on return instead of being lost.
    std::unique_ptr<ControlState> owned(state);
    if (!IsWindow(window)) {
        return;
    }
    std::lock_guard<std::mutex> guard(statesLock());
    // Pruning happens here, under the lock, which is where states of windows destroyed without
    // WM_NCDESTROY reaching the control are finally freed.
    std::erase_if(ownedStates(), [](const auto &entry) { return !IsWindow(entry.first); });
    SetWindowLongPtrW(window, controlStateSlot, reinterpret_cast<LONG_PTR>(state));
    // Assigning over an existing entry for the same handle destroys the state it held.
    ownedStates()[window] = std::move(owned);
}

void releaseControlState(HWND window) {
    // The slot is cleared before the state is destroyed, so no later lookup can read a pointer to
    // freed memory.
    SetWindowLongPtrW(window, controlStateSlot, 0);
    std::lock_guard<std::mutex> guard(statesLock());
    ownedStates().erase(window);
}

bool handleFontMessage(HWND window, ControlState &state, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT &result) {
    if (message == WM_SETFONT) {
        // The font is only referenced, never deleted; a null wParam returns the control to the
        // default font through effectiveFont.
        state.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) {
            InvalidateRect(window, nullptr, TRUE);
        }
        result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(state.font);
        return true;
    }
    return false;
}

DWORD windowStyle(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

HWND parentOf(HWND window) { return GetParent(window); }

std::wstring windowText(HWND window) {
    // One extra character leaves room for the terminator GetWindowTextW writes; the result is then
    // cut to the count actually copied, so a failed call gives an empty string.
    std::wstring text(static_cast<size_t>(std::max(0, GetWindowTextLengthW(window))) + 1, L'\0');
    int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(0, length)));
    return text;
}

SIZE clientSizeOf(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

void notifyParent(HWND window, WORD code) {
    HWND parent = parentOf(window);
    if (!parent) {
        return;
    }
    // The identifier is cut to 16 bits because MAKEWPARAM keeps it in the low word next to the
    // notification code.
    WORD id = static_cast<WORD>(GetDlgCtrlID(window));
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window));
}

HFONT effectiveFont(const ControlState &state) {
    if (state.font) {
        return state.font;
    }
    // DEFAULT_GUI_FONT is a stock object, so it needs no deleting.
    return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SIZE textExtent(HFONT font, const std::wstring &text) {
    SIZE size = {};
    // Measured on the screen DC, so the result does not depend on any particular window; the
    // previous font is selected back before the DC is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

int fontHeight(HFONT font) { return textExtent(font, L"").cy; }

std::wstring clipboardText() { return screenHooks.clipboardText(); }

void setClipboardText(const std::wstring &text) { screenHooks.setClipboardText(text); }

void setTextInputArea(HWND window, RECT area) { screenHooks.textInputArea(window, area); }

// Dialog classes take the default of zero extra bytes, so reading controlStateSlot from them fails
// and yields 0, and anyControlState returns null for them.
bool registerStandardControls() {
    struct Entry {
        const wchar_t *name;
        WNDPROC proc;
        int extraBytes = 0;
    };
    const Entry entries[] = {
        {L"BUTTON", buttonWindowProc(), controlExtraBytes},
        {L"EDIT", editWindowProc(), controlExtraBytes},
        {L"static", staticWindowProc(), controlExtraBytes},
        {L"scrollbar", scrollBarWindowProc(), controlExtraBytes},
        {L"COMBOBOX", comboBoxWindowProc(), controlExtraBytes},
        {comboListClass, comboListWindowProc(), controlExtraBytes},
        {L"LISTBOX", listBoxWindowProc(), controlExtraBytes},
        {messageBoxClass, messageBoxWindowProc()},
        {folderBrowserClass, folderBrowserWindowProc()},
        {namePromptClass, namePromptWindowProc()},
    };
    for (const Entry &entry : entries) {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = entry.proc;
        cls.lpszClassName = entry.name;
        cls.cbWndExtra = entry.extraBytes;
        cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // COLOR_BTNFACE + 1 is the Win32 convention for naming a system colour as a class
        // background brush.
        cls.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
        // A second registration (an earlier start of the screen) fails harmlessly.
        RegisterClassW(&cls);
    }
    // The result of RegisterClassW is ignored, so this always reports success.
    return true;
}

} // namespace platform
