// Internal to the layer: what the standard controls share. Controls are built on the layer's
// public interface only: their state hangs from the window's extra bytes, they paint through
// BeginPaint and the GDI, and they reach the clipboard and the input method through the screen.
#pragma once

#include <string>
#include <type_traits>

#include "platform/controls/ClassicDrawing.h"
#include "platform/win32.h"

namespace platform {

// Every control's state starts with this.
struct ControlState {
    virtual ~ControlState() = default;
    HFONT font = nullptr; // WM_SETFONT; null: the system font
};

// The byte offset in the window's extra bytes that holds its state; the classes of the standard
// controls carry one pointer there.
constexpr int controlStateSlot = 0;
constexpr int controlExtraBytes = sizeof(LONG_PTR);

ControlState *anyControlState(HWND window);
// The state of a control window (null before WM_NCCREATE, after WM_NCDESTROY, or when the window
// is not a control of that kind).
template <class State> State *controlState(HWND window) {
    return dynamic_cast<State *>(anyControlState(window));
}
// Hangs state from the window (which takes it over), or frees it when the window is gone.
void attachControlState(HWND window, ControlState *state);
// Frees the state (WM_NCDESTROY).
void releaseControlState(HWND window);

// Handles WM_SETFONT and WM_GETFONT for any control; true when the message was one of them.
bool handleFontMessage(HWND window, ControlState &state, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT &result);

// What a control's procedure does with a message after the shared start.
template <class State>
using ControlHandler = LRESULT (*)(HWND window, State &state, UINT message, WPARAM wParam,
                                   LPARAM lParam);

// How a control's procedure treats the messages every control shares.
struct ControlTraits {
    // WM_SETFONT also reaches the handler (after the font is stored), for controls whose layout
    // follows the font; its result is the handler's.
    bool handlerSeesFont = false;
    // The control paints its whole client area itself: WM_ERASEBKGND erases nothing.
    bool paintsBackground = true;
};

// The start every control's window procedure shares: WM_NCCREATE makes the state (from the
// CREATESTRUCTW when State can be made from one), WM_NCDESTROY frees it, WM_SETFONT and
// WM_GETFONT keep the font, and WM_ERASEBKGND is left to the painting; every other message goes
// to handle with the state, or to DefWindowProcW when the window has none.
template <class State>
LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         ControlHandler<State> handle, ControlTraits traits = {}) {
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        if constexpr (std::is_constructible_v<State, const CREATESTRUCTW *>) {
            attachControlState(window, new State(create));
        } else {
            attachControlState(window, new State);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    State *state = controlState<State>(window);
    if (state == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        releaseControlState(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_ERASEBKGND && traits.paintsBackground) {
        return 1;
    }
    LRESULT result = 0;
    if (handleFontMessage(window, *state, message, wParam, lParam, result) &&
        !(message == WM_SETFONT && traits.handlerSeesFont)) {
        return result;
    }
    return handle(window, *state, message, wParam, lParam);
}

// Style, parent, text and client size of a window.
DWORD windowStyle(HWND window);
HWND parentOf(HWND window);
std::wstring windowText(HWND window);
SIZE clientSizeOf(HWND window);
// Sends WM_COMMAND with the control's identifier and the notification to its parent.
void notifyParent(HWND window, WORD code);

// The font a control draws with.
HFONT effectiveFont(const ControlState &state);
// The size of text in the font; the height is the font's cell height even for empty text.
SIZE textExtent(HFONT font, const std::wstring &text);
int fontHeight(HFONT font);

// The screen's clipboard and input method, for the edit control.
std::wstring clipboardText();
void setClipboardText(const std::wstring &text);
void setTextInputArea(HWND window, RECT area);

} // namespace platform
