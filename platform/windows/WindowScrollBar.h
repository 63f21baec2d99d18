// Internal to the layer: the scroll bar of a window with WS_VSCROLL and the other parts of a
// child window's frame that the layer draws (its edge and border).
#pragma once

#include "platform/gdi.h"
#include "platform/windows/WindowRecord.h"

namespace platform {

// The default window procedure's handling of the non-client mouse messages: presses and drags on
// the window scroll bar. False when the message was not for the scroll bar.
bool windowScrollBarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws a child window's edge, border and scroll bar; dc covers the window's whole image. Call
// with the windows lock held.
void drawNonClient(WindowRecord &record, HDC dc);

} // namespace platform
