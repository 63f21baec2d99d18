// The command dispatch of the main window, Load and Save, and what every command shares: the
// message box and the settings' enabled state.
#include <cwchar>

#include "app/AppState.h"
#include "app/RunLifecycle.h"
#include "programmes/FolderChooser.h"
#include "programmes/ProgrammeListFile.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowParts.h"

namespace {

void invalidateAll() { InvalidateRect(appState.mainWindow, nullptr, TRUE); }

} // namespace

void showMessage(const wchar_t *text) {
    MessageBoxW(appState.mainWindow, text, kProductCaption, MB_OK | MB_TOPMOST);
}

void enableSettings(BOOL enable) {
    const HWND settings[] = {appState.rate8kRadio, appState.rate16kRadio, appState.rate32kRadio,
                             appState.monoRadio,   appState.stereoRadio,  appState.qualityCombo,
                             appState.loopCheck};
    for (HWND control : settings) {
        EnableWindow(control, enable);
    }
}

void handleCommand(WPARAM command) {
    switch (command) {
    case CMD_REC:
        recCommand();
        break;
    case CMD_STOP:
        stopCommand();
        break;
    case CMD_CONVERT:
        convertCommand();
        break;
    case CMD_CONVERT_DONE:
        conversionDoneCommand();
        break;
    case CMD_LOAD:
        loadCommand();
        break;
    case CMD_SAVE:
        saveCommand();
        break;
    default:
        break;
    }
}

// The chooser starts at the current directory. Its answer replaces baseFolder only when a folder
// was chosen: after a cancel, Save and Rec still work where the shown list came from.
void loadCommand() {
    wchar_t chosen[kPathCapacity] = {};
    GetCurrentDirectoryW(kPathCapacity, chosen);
    if (chooseOutputFolder(appState.mainWindow, chosen) != 0) {
        wcsncpy(appState.baseFolder, chosen, kPathCapacity - 1);
        appState.baseFolder[kPathCapacity - 1] = L'\0';
        loadProgrammeList();
        EnableWindow(appState.loadButton, FALSE);
        EnableWindow(appState.saveButton, TRUE);
        EnableWindow(appState.recButton, FALSE);
    }
    invalidateAll();
}

// A Save during a recording or conversion leaves Rec disabled: Rec and Convert would otherwise
// start a second run while the first one is still under way.
void saveCommand() {
    if (appState.baseFolder[0] == L'\0') {
        showMessage(kNotLoadedText);
        invalidateAll();
        return;
    }
    if (!saveProgrammeList(appState.listWindow)) {
        showMessage(kSaveFailedText);
        invalidateAll();
        return;
    }
    EnableWindow(appState.loadButton, TRUE);
    EnableWindow(appState.saveButton, TRUE);
    if (runUnderway() == RunKind::none) {
        EnableWindow(appState.recButton, TRUE);
    }
    invalidateAll();
}
