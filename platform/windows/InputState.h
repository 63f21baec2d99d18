// Internal to the layer: the input state the window core keeps for the screen thread's input: the
// mouse capture and the key state of the message being dispatched. The display backend reads the
// capture to route mouse input; the calls of input.h read and set it.
#pragma once

#include "platform/types.h"

namespace platform {

// The window holding the mouse capture (null: none); nonClient marks a capture that a window's
// scroll bar holds, which receives WM_NCMOUSEMOVE and WM_NCLBUTTONUP.
HWND captureWindow();
bool captureIsNonClient();
void setNonClientCapture(HWND window);
// Forgets the capture (the screen closes).
void resetCapture();

// Records the key state that travels with a message about to be dispatched, for GetKeyState.
void setDispatchKeyState(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
