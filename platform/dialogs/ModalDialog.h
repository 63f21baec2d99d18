// Internal to the layer: what the layer's own dialogs share, built on its public interface only:
// creating a captioned dialog of a given client size over its owner, laying out its controls,
// and running it modally.
#pragma once

#include <string>

#include "platform/win32.h"

namespace platform {

// The layout of the layer's dialogs, in pixels.
inline constexpr int dialogMargin = 12;
inline constexpr int dialogGap = 8;
inline constexpr int fieldHeight = 22;
inline constexpr int buttonWidth = 80;
inline constexpr int buttonHeight = 23;

inline RECT box(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// A popup dialog of the class with the caption, whose client area has the given size, centred
// over the owner (or near the top left of the screen without one). Hidden until runModal.
HWND createDialog(const wchar_t *cls, const wchar_t *caption, HWND owner, int clientWidth,
                  int clientHeight);
// A child control with the dialog font; identifiers run from 1 to 255.
HWND addControl(HWND dialog, const wchar_t *cls, const wchar_t *text, DWORD style, RECT area,
                int id, DWORD exStyle = 0);
// OK (the default button) and キャンセル along the bottom right of a dialog of that width and
// height.
void addOkCancel(HWND dialog, int clientWidth, int clientHeight);
// The size of text on one line, and the height of a line, in the dialog font.
SIZE dialogTextSize(HWND dialog, const std::wstring &text);
int dialogLineHeight(HWND dialog);
// The text of a window.
std::wstring textOf(HWND window);

// What a modal dialog answers to keys that its controls would otherwise get: Enter and Escape
// arrive as WM_KEYDOWN (and maybe WM_CHAR), focus is the dialog's window that has the focus.
// Returns true when the key was used.
using DialogKeys = bool (*)(HWND dialog, HWND focus, WPARAM key);

// Shows the dialog and dispatches the thread's messages until done is set (by the dialog's
// window procedure), with the owner disabled meanwhile; Tab and Shift+Tab move the focus between
// the dialog's WS_TABSTOP controls. Then enables the owner, destroys the dialog and gives the
// focus back to the window that had it. False when a quit message ended it; the quit message
// is posted again for the caller's loop.
bool runModal(HWND dialog, HWND owner, HWND firstFocus, const bool &done, DialogKeys keys);

} // namespace platform
