// The program's start and end on the UI thread: the window classes, the two visible windows and
// the message loop.
#pragma once

#include "platform/win32.h"

// The icon of all three window classes.
inline constexpr int kProgramIconResource = 102;

// Registers mainWClass, listWClass and RecWClass in that order; stops at the first failure.
// Returns 1 when all three are registered, else 0.
BOOL registerWindowClasses(HINSTANCE instance);

// Stores the instance, creates and shows the main window and then the list window as its child.
// Returns 0 when either window could not be created (nothing is left shown then).
BOOL createWindows(HINSTANCE instance);

// The GUI entry: classes, windows, the message loop until the quit message, then the font is
// deleted. Returns the quit message's code, or 0 when start-up fails. The command line is not
// read.
int TindleWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
