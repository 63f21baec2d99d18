// What the files of the list window share: the visible rows, their controls and the start row.
#pragma once

#include "platform/win32.h"

// Rows the window shows at a time: listRowCount, kept within the room for control handles.
int visibleRowCount();
// The control of column baseId in visible row r.
HWND rowControl(HWND listWindow, int baseId, int visibleRow);
// The list row shown in visible row 0: the position of the window's vertical scroll bar.
int listStartRow(HWND listWindow);
