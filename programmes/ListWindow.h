// The list window: a child of the main window of class listWClass that shows seven rows of the
// programme list at a time, each as a row selector, a folder-name edit, a title edit, a saved
// box and the "ins" and "del" buttons, with a vertical scroll bar over the list.
#pragma once

#include "platform/win32.h"

inline constexpr const wchar_t *kListWindowClass = L"listWClass";

// Control identifiers of visible row r are these bases plus r.
inline constexpr int kRowSelectorBaseId = 10000;
inline constexpr int kFolderEditBaseId = 11000;
inline constexpr int kTitleEditBaseId = 12000;
inline constexpr int kSavedBoxBaseId = 13000;
inline constexpr int kInsertButtonBaseId = 14000;
inline constexpr int kDeleteButtonBaseId = 15000;
// Room in the tables of control handles; listRowCount must not exceed it.
inline constexpr int kMaxVisibleRows = 15;

// Results of createSelectedProgrammeFolder.
inline constexpr int kProgrammeFolderReady = 0;
inline constexpr int kProgrammeFolderInvalid = 1;
inline constexpr int kNoRowSelected = 2;

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The visible edit texts replace the folder names and titles of the rows they show.
void copyEditsToList(HWND listWindow);
// Shows the list from start row p (0 when the whole list fits), clears the selection and sets the
// scroll bar to p with the range 0 .. max(n - rows, p).
void showListFrom(HWND listWindow, int startRow);
// "ins" and "del" of visible row r.
void insertListRow(HWND listWindow, int visibleRow);
void deleteListRow(HWND listWindow, int visibleRow);
// Validates the folder name of the selected row and creates that folder below baseFolder into
// appState.programmeFolder: kProgrammeFolderReady, kProgrammeFolderInvalid or kNoRowSelected.
int createSelectedProgrammeFolder(HWND listWindow);
