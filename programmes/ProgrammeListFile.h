// plist.txt in the base folder: one line per programme, the title, a TAB and the folder name.
#pragma once

#include "platform/win32.h"

// Replaces the list with the rows of plist.txt in appState.baseFolder, marks the rows whose
// folder exists there, fills up to the visible row count and shows the list from row 0.
void loadProgrammeList();
// Copies the edits into the list and writes every row with a folder name to plist.txt; false
// when the file could not be opened for writing.
bool saveProgrammeList(HWND listWindow);
