// Recording and conversion from the main window: Rec, Stop, Convert (posted after a drop),
// conversion done, and the end of a recording whose device failed. What a run does to the shared
// state is in the run lifecycle; this file adds the checks, the controls and the capture window.
#include "app/AppState.h"
#include "app/RunLifecycle.h"
#include "capture/ChunkQueues.h"
#include "programmes/ListWindow.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowParts.h"

namespace {

bool isChecked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The checks Rec and Convert share before they touch anything: a folder was loaded, the list
// was saved and no run is under way (Rec is enabled only then).
bool readyToRun() {
    if (appState.baseFolder[0] == L'\0') {
        showMessage(kNotLoadedText);
        return false;
    }
    if (!IsWindowEnabled(appState.recButton)) {
        showMessage(kNotSavedText);
        return false;
    }
    return true;
}

void readRecordingFormat() {
    const struct {
        HWND radio;
        int rate;
    } rates[] = {{appState.rate8kRadio, 8000},
                 {appState.rate16kRadio, 16000},
                 {appState.rate32kRadio, 32000}};
    for (const auto &rate : rates) {
        if (isChecked(rate.radio)) {
            appState.sampleRate = rate.rate;
        }
    }
    if (isChecked(appState.monoRadio)) {
        appState.channelCount = 1;
    }
    if (isChecked(appState.stereoRadio)) {
        appState.channelCount = 2;
    }
}

// The selected row's folder becomes the programme folder; false after telling the user why not.
bool prepareProgrammeFolder() {
    int result = createSelectedProgrammeFolder(appState.listWindow);
    if (result == kProgrammeFolderInvalid) {
        showMessage(kBadFolderNameText);
        return false;
    }
    if (result == kNoRowSelected) {
        showMessage(kNoRowSelectedText);
        return false;
    }
    return true;
}

// Quality and loop setting are taken from their controls, which stay disabled during the run.
void takeQualityAndLoop() {
    appState.qualityLevel =
        static_cast<int>(SendMessageW(appState.qualityCombo, CB_GETCURSEL, 0, 0)) - 2;
    EnableWindow(appState.qualityCombo, FALSE);
    appState.loopRecording = isChecked(appState.loopCheck) ? 1 : 0;
    EnableWindow(appState.loopCheck, FALSE);
}

void disableRadios() {
    const HWND radios[] = {appState.rate8kRadio, appState.rate16kRadio, appState.rate32kRadio,
                           appState.monoRadio, appState.stereoRadio};
    for (HWND radio : radios) {
        EnableWindow(radio, FALSE);
    }
}

// The controls of an idle, saved main window.
void showIdleControls() {
    EnableWindow(appState.recButton, TRUE);
    EnableWindow(appState.stopButton, FALSE);
    enableSettings(TRUE);
}

// The recording ends as Stop ends it: the remainder is written, the controls return, the device
// is told to stop and what arrives afterwards is dropped.
void endRecording() {
    endRun(appState.mainWindow);
    showIdleControls();
    HWND captureWindow = appState.captureWindow.load();
    if (captureWindow != nullptr) {
        SendMessageW(captureWindow, WM_COMMAND, CMD_STOP, 0);
    }
    invalidateMeter();
    invalidateNotice();
    PcmQueue.discardAll();
}

} // namespace

void recCommand() {
    if (!readyToRun()) {
        return;
    }
    appState.converting = 0;
    HWND captureWindow = appState.captureWindow.load();
    if (captureWindow == nullptr) {
        return;
    }
    readRecordingFormat();
    PcmQueue.discardAll();
    if (!prepareProgrammeFolder()) {
        return;
    }
    EnableWindow(appState.recButton, FALSE);
    EnableWindow(appState.stopButton, TRUE);
    disableRadios();
    takeQualityAndLoop();
    beginRun(appState.mainWindow, RunKind::recording);
    if (SendMessageW(captureWindow, WM_COMMAND, CMD_REC, 0) != 0) {
        // Nothing is open and nothing will be recorded: back to the state after Stop, with
        // nothing written.
        cancelRun(appState.mainWindow);
        showIdleControls();
        invalidateMeter();
        invalidateNotice();
        PcmQueue.discardAll();
        showMessage(kDeviceFailedText);
    }
}

void stopCommand() {
    if (appState.captureWindow.load() == nullptr || runUnderway() != RunKind::recording) {
        return;
    }
    endRecording();
}

void captureLost() {
    if (runUnderway() != RunKind::recording) {
        return;
    }
    endRecording();
    showMessage(kDeviceFailedText);
}

void convertCommand() {
    if (!readyToRun()) {
        return;
    }
    appState.converting = 1;
    PcmQueue.discardAll();
    if (!prepareProgrammeFolder()) {
        return;
    }
    EnableWindow(appState.recButton, FALSE);
    EnableWindow(appState.stopButton, FALSE);
    disableRadios();
    takeQualityAndLoop();
    InvalidateRect(appState.mainWindow, nullptr, TRUE);
    beginRun(appState.mainWindow, RunKind::converting);
    if (!startConversion()) {
        // The paths stay queued for the next batch.
        cancelRun(appState.mainWindow);
        showIdleControls();
    }
}

void conversionDoneCommand() {
    if (runUnderway() != RunKind::converting) {
        return;
    }
    endRun(appState.mainWindow);
    showIdleControls();
    invalidateMeter();
    invalidateNotice();
    PcmQueue.discardAll();
}
