// The chooser of the base folder, over the layer's folder browser.
#pragma once

#include "platform/win32.h"

// Shows the folder browser owned by owner, opened at the folder in path (a buffer of kPathCapacity
// characters). Non-zero when a folder was chosen; its full path is then in path. 0 when the user
// cancelled (path unchanged) or the choice has no file-system path.
int chooseOutputFolder(HWND owner, wchar_t *path);
// The browser's callback: selects the start folder (lParam) once the browser is up. Returns 0.
int CALLBACK browseCallback(HWND browser, UINT notification, LPARAM parameter, LPARAM data);
