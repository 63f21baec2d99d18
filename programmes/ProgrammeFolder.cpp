// The folder of the programme selected in the list window: its name checked and the folder
// created below the base folder, ready for a recording or a conversion.
#include <cwchar>

#include "app/AppState.h"
#include "programmes/ListWindow.h"
#include "programmes/ListWindowRows.h"
#include "programmes/ProgrammeList.h"

namespace {

constexpr int kNoSelection = -1;

int selectedVisibleRow(HWND listWindow) {
    for (int r = 0; r < visibleRowCount(); ++r) {
        HWND selector = rowControl(listWindow, kRowSelectorBaseId, r);
        if (SendMessageW(selector, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return r;
        }
    }
    return kNoSelection;
}

bool isFolderNameCharacter(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
           c == L'_' || c == L'-' || c == L'.';
}

// Letters, digits, "_", "-" and ".", but not dots alone: "." and ".." would name the base
// folder itself or its parent, and the programme's files would land outside any programme.
bool isValidFolderName(const wchar_t *name) {
    bool onlyDots = true;
    for (const wchar_t *c = name; *c != L'\0'; ++c) {
        if (!isFolderNameCharacter(*c)) {
            return false;
        }
        onlyDots = onlyDots && *c == L'.';
    }
    return name[0] != L'\0' && !onlyDots;
}

// Formats the programme folder path; false when it would not fit and so would name another
// folder.
bool formatProgrammeFolder(const wchar_t *name) {
    size_t length = std::wcslen(appState.baseFolder) + 1 + std::wcslen(name);
    if (length >= static_cast<size_t>(kPathCapacity)) {
        return false;
    }
    wsprintfW(appState.programmeFolder, L"%s%c%s", appState.baseFolder, PATH_SEPARATOR, name);
    return true;
}

// True when the folder exists now, whether it was made here or was there before. A file of that
// name is no folder to write a programme into.
bool makeProgrammeFolder() {
    if (CreateDirectoryW(appState.programmeFolder, nullptr)) {
        return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    DWORD attributes = GetFileAttributesW(appState.programmeFolder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

int createSelectedProgrammeFolder(HWND listWindow) {
    copyEditsToList(listWindow);
    int p = listStartRow(listWindow);
    int r = selectedVisibleRow(listWindow);
    if (r == kNoSelection) {
        return kNoRowSelected;
    }
    int row = p + r;
    if (row >= ProgrammeList.count()) {
        return kProgrammeFolderInvalid;
    }
    const wchar_t *name = ProgrammeList.folderName(row);
    if (!isValidFolderName(name) || !formatProgrammeFolder(name) || !makeProgrammeFolder()) {
        return kProgrammeFolderInvalid;
    }
    ProgrammeList.setSaved(row, 1);
    return kProgrammeFolderReady;
}
