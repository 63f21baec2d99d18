// The one header the program includes for the Win32-shaped interface of the layer. The
// declarations are split by area, and each area's calls are implemented in one folder:
//
//   types.h        basic types                     (header only)
//   kernel.h       errors, files, threads, text    platform/kernel
//   messages.h     windows, queues, timers         platform/windows
//   input.h        key state, capture, coordinates platform/windows (InputState, FrameGeometry)
//   gdi.h          painting, fonts, drawing        platform/gdi
//   controls.h     the standard controls           platform/controls (window scroll bar:
//                                                  platform/windows/WindowScrollBar.cpp)
//   dialogs.h      message box, folder browser     platform/dialogs (drop handles:
//                                                  platform/windows/DropHandles.cpp)
//   wavein.h       sound input                     platform/wavein
//   screen.h       opening and closing the screen  platform/sdl, the display backend
//
// The window core reaches the display only through the hook table in
// platform/windows/ScreenHooks.h.
#pragma once

#include "platform/types.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/gdi.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/wavein.h"
#include "platform/input.h"
#include "platform/screen.h"
