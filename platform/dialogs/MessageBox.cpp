// Message boxes: a captioned popup owned by the given window, with the text and an OK button,
// run in a modal loop of its own. The owner is disabled meanwhile, so it takes no input, while
// the thread's other messages (timers, paints, sent messages) are dispatched as usual.

#include <algorithm>

#include "platform/controls/ControlCommon.h"
#include "platform/controls/ControlClasses.h"
#include "platform/dialogs.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/kernel.h"
#include "platform/windows/FrameGeometry.h"
#include "platform/windows/ScreenHooks.h"

namespace platform {
namespace {

constexpr int boxMargin = 12;
constexpr int boxButtonWidth = 75;
constexpr int boxButtonHeight = 23;
// The widest the text may be, in pixels, before it wraps.
constexpr int widest = 420;

// Lives on MessageBoxW's stack, with its address in the box's GWLP_USERDATA; done ends runModal's
// loop.
struct BoxState {
    bool done = false;
};

BoxState *boxState(HWND box) {
    return reinterpret_cast<BoxState *>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

void finish(HWND box) {
    // Before the state is attached, boxState gives null and close requests are ignored.
    if (BoxState *state = boxState(box)) {
        state->done = true;
    }
}

LRESULT CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // OK or Cancel end the box; other commands are swallowed.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            finish(box);
        }
        return 0;
    case WM_CLOSE:
        finish(box);
        return 0;
    default:
        return DefWindowProcW(box, message, wParam, lParam);
    }
}

// Enter and Escape close the box, as its one button does.
bool boxKeys(HWND box, HWND, WPARAM key) {
    if (key != VK_RETURN && key != VK_ESCAPE) {
        return false;
    }
    finish(box);
    return true;
}

} // namespace

WNDPROC messageBoxWindowProc() { return boxProc; }

} // namespace platform

using namespace platform;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    DWORD screenThread = screenHooks.screenThread();
    // Works only on the screen thread; otherwise it returns 0 and shows nothing.
    if (screenThread == 0 || screenThread != GetCurrentThreadId()) {
        return 0;
    }
    registerStandardControls();
    std::wstring body = text ? text : L"";
    HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    int textWidth = 0;
    // The widest line when wrapped at width 0 sets the text width, capped at widest; the text is
    // then wrapped at that width to count lines. Lines of 300 and 500 pixels give 420.
    for (const std::wstring &line : wrapLines(font, body, 0)) {
        textWidth = std::max<int>(textWidth, textExtent(font, line).cx);
    }
    textWidth = std::min(textWidth, widest);
    int lines = static_cast<int>(wrapLines(font, body, textWidth).size());
    int textHeight = lines * fontHeight(font);
    // The box is never narrower than the button plus margins and 60 pixels: 75 + 24 + 60 = 159.
    int clientWidth = std::max(textWidth + 2 * boxMargin, boxButtonWidth + 2 * boxMargin + 60);
    int clientHeight = boxMargin + textHeight + boxMargin + boxButtonHeight + boxMargin;

    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = WS_EX_DLGMODALFRAME | ((type & MB_TOPMOST) ? WS_EX_TOPMOST : 0u);
    // Adds the frame of this style to the client size to get the window size.
    Insets in = frameInsets(style, exStyle, false);
    int width = clientWidth + in.left + in.right;
    int height = clientHeight + in.top + in.bottom;
    // The screen centres the box over its owner.
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    HWND box = CreateWindowExW(exStyle, messageBoxClass, caption ? caption : L"", style, x, y,
                               width, height, owner, nullptr, nullptr, nullptr);
    if (!box) {
        return 0;
    }
    BoxState state;
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    HWND label =
        CreateWindowExW(0, L"static", body.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, boxMargin,
                        boxMargin, textWidth, textHeight, box, nullptr, nullptr, nullptr);
    HWND ok = CreateWindowExW(
        0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
        (clientWidth - boxButtonWidth) / 2, clientHeight - boxMargin - boxButtonHeight,
        boxButtonWidth, boxButtonHeight, box, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDOK)),
        nullptr, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // runModal's result is not used: the box returns IDOK however it was closed, even when a quit
    // message ended it.
    runModal(box, owner, ok, state.done, boxKeys);
    return IDOK;
}
