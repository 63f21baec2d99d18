// The layer's own dialogs: a captioned popup over its owner, its controls in the dialog font,
// and the modal loop that keeps the owner disabled while the thread's other messages go on.

#include "platform/dialogs/ModalDialog.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD dialogExStyle = WS_EX_DLGMODALFRAME;
// Where a dialog without an owner appears.
constexpr int unownedPosition = 100;
constexpr SHORT keyHeld = static_cast<SHORT>(0x8000);
constexpr const wchar_t *cancelText = L"キャンセル";
// The identifiers of a dialog's controls lie in 1..highestControlId.
constexpr int highestControlId = 255;

HFONT dialogFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

bool isChildWindow(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0; }

// The top-level window a window lies in.
HWND topLevel(HWND window) {
    while (window && isChildWindow(window)) {
        window = GetParent(window);
    }
    return window;
}

// The dialog's controls that take the focus by Tab, in creation order.
std::vector<HWND> tabStops(HWND dialog) {
    std::vector<HWND> stops;
    for (int id = 1; id <= highestControlId; ++id) {
        HWND child = GetDlgItem(dialog, id);
        if (!child) {
            continue;
        }
        auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && IsWindowEnabled(child)) {
            stops.push_back(child);
        }
    }
    return stops;
}

void moveFocus(HWND dialog, bool backwards) {
    std::vector<HWND> stops = tabStops(dialog);
    if (stops.empty()) {
        return;
    }
    auto at = std::find(stops.begin(), stops.end(), GetFocus());
    std::ptrdiff_t index = at == stops.end() ? -1 : at - stops.begin();
    auto size = static_cast<std::ptrdiff_t>(stops.size());
    index = backwards ? (index <= 0 ? size - 1 : index - 1) : (index + 1) % size;
    SetFocus(stops[static_cast<size_t>(index)]);
}

bool isDialogKey(WPARAM key) { return key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB; }

// Keys for the dialog's windows that the dialog itself answers; true when used up.
bool filterKey(HWND dialog, const MSG &msg, DialogKeys keys) {
    if (topLevel(msg.hwnd) != dialog) {
        return false;
    }
    if (msg.message == WM_CHAR) {
        // Enter, Escape and Tab were answered at their key-down.
        return isDialogKey(msg.wParam) || msg.wParam == L'\r' || msg.wParam == 0x1B;
    }
    if (msg.message != WM_KEYDOWN) {
        return false;
    }
    if (msg.wParam == VK_TAB) {
        // GetKeyState tells the modifiers of the message being handled: the dialog handles this
        // one (its window procedure leaves keys alone), so that Shift is known.
        MSG own = msg;
        own.hwnd = dialog;
        DispatchMessageW(&own);
        moveFocus(dialog, (GetKeyState(VK_SHIFT) & keyHeld) != 0);
        return true;
    }
    return keys(dialog, msg.hwnd, msg.wParam);
}

} // namespace

HWND createDialog(const wchar_t *cls, const wchar_t *caption, HWND owner, int clientWidth,
                  int clientHeight) {
    HWND dialog = CreateWindowExW(dialogExStyle, cls, caption, dialogStyle, 0, 0, clientWidth,
                                  clientHeight, owner, nullptr, nullptr, nullptr);
    if (!dialog) {
        return nullptr;
    }
    // The frame's size follows from what the client area came out as.
    RECT outer = {}, client = {};
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    int width = clientWidth + (outer.right - outer.left) - client.right;
    int height = clientHeight + (outer.bottom - outer.top) - client.bottom;
    int x = unownedPosition, y = unownedPosition;
    RECT ownerRect = {};
    if (owner && GetWindowRect(owner, &ownerRect)) {
        x = std::max(0, static_cast<int>(ownerRect.left + ownerRect.right - width) / 2);
        y = std::max(0, static_cast<int>(ownerRect.top + ownerRect.bottom - height) / 2);
    }
    MoveWindow(dialog, x, y, width, height, FALSE);
    return dialog;
}

HWND addControl(HWND dialog, const wchar_t *cls, const wchar_t *text, DWORD style, RECT area,
                int id, DWORD exStyle) {
    HWND control =
        CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, area.left, area.top,
                        area.right - area.left, area.bottom - area.top, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (control) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont()), FALSE);
    }
    return control;
}

void addOkCancel(HWND dialog, int clientWidth, int clientHeight) {
    int top = clientHeight - dialogMargin - buttonHeight;
    int cancelLeft = clientWidth - dialogMargin - buttonWidth;
    addControl(dialog, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON,
               box(cancelLeft - dialogGap - buttonWidth, top, buttonWidth, buttonHeight), IDOK);
    addControl(dialog, L"BUTTON", cancelText, WS_TABSTOP | BS_PUSHBUTTON,
               box(cancelLeft, top, buttonWidth, buttonHeight), IDCANCEL);
}

SIZE dialogTextSize(HWND dialog, const std::wstring &text) {
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, dialogFont());
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    return size;
}

int dialogLineHeight(HWND dialog) { return dialogTextSize(dialog, L"Ag").cy; }

std::wstring textOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(0, copied)));
    return text;
}

bool runModal(HWND dialog, HWND owner, HWND firstFocus, const bool &done, DialogKeys keys) {
    HWND previousFocus = GetFocus();
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
    }
    ShowWindow(dialog, SW_SHOW);
    SetFocus(firstFocus ? firstFocus : dialog);

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    while (!done) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (filterKey(dialog, msg, keys)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    // The owner is enabled again before the dialog goes, so that it is what the user returns to.
    if (ownerWasEnabled) {
        EnableWindow(owner, TRUE);
    }
    DestroyWindow(dialog);
    if (previousFocus && IsWindow(previousFocus)) {
        SetFocus(previousFocus);
    }
    if (quit) {
        PostQuitMessage(static_cast<int>(quitCode));
    }
    return !quit;
}

} // namespace platform
