// What the files of the list window share: the visible rows, their controls, the start row and
// the scroll requests.
#pragma once

#include "platform/win32.h"

// Rows the window shows at a time: listRowCount, kept within the room for control handles.
int visibleRowCount();
// The control of column baseId in visible row r.
HWND rowControl(HWND listWindow, int baseId, int visibleRow);
// The list row shown in visible row 0: the position of the window's vertical scroll bar.
int listStartRow(HWND listWindow);

// A request of the vertical scroll bar (SB_LINEUP .. SB_ENDSCROLL); thumb is the signed position
// that SB_THUMBPOSITION and SB_THUMBTRACK carry.
void scrollList(HWND listWindow, int request, int thumb);
// One row up for a positive wheel delta, one row down for a negative one.
void wheelList(HWND listWindow, int delta);
