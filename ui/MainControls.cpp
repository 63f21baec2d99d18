// The main window's creation: the identity curve, the font, the capture thread and every control
// in the order of the layout below, with its initial state.
#include "app/AppState.h"
#include "capture/CaptureThread.h"
#include "encode/VolumeCurve.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowParts.h"

namespace {

// The volume scroll bar runs from 1 to 200; its start position is volumeFactor times 100, rounded
// to nearest and capped at 200, so a factor of 1.0 starts it at 100 and 2.5 at 200.
constexpr int kVolumeMin = 1;
constexpr int kVolumeMax = 200;
// An index into kQualityItems; Rec reads the selection back as index minus 2, so item 3, shown as
// " 1", gives quality level 1.
constexpr int kDefaultQualityItem = 3;

// The values run from -2 to 9 in list order, so each item's index minus 2 equals its own text.
const wchar_t *const kQualityItems[] = {L"-2", L"-1", L" 0", L" 1", L" 2", L" 3",
                                        L" 4", L" 5", L" 6", L" 7", L" 8", L" 9"};

// One control of the layout; parent null means the main window.
struct ControlSpec {
    // Where the created window is stored; null for group boxes, whose handle is only used, through
    // the return value, as the parent of their radio buttons.
    HWND *handle;
    const wchar_t *className;
    const wchar_t *text;
    DWORD style;
    int x, y, width, height;
    // Passed to CreateWindowExW as the child identifier through its menu parameter.
    int id;
    // Whether mainFont is sent to the control, so the font must exist before any control with this
    // set is created; the scroll bar and group boxes skip it.
    bool font;
};

// Every control gets WS_CHILD and WS_VISIBLE added to its own style; the handle is returned as
// well as stored, so callers can use it as a parent.
HWND createControl(HWND parent, const ControlSpec &spec) {
    HWND control = CreateWindowExW(0, spec.className, spec.text, WS_CHILD | WS_VISIBLE | spec.style,
                                   spec.x, spec.y, spec.width, spec.height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                                   appState.instance, nullptr);
    if (spec.font) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(appState.mainFont), TRUE);
    }
    if (spec.handle != nullptr) {
        *spec.handle = control;
    }
    return control;
}

void createButtonsAndVolume(HWND window) {
    const ControlSpec specs[] = {
        {&appState.loadButton, L"BUTTON", L"Load", BS_DEFPUSHBUTTON, 10, 2, 80, 24, CMD_LOAD, true},
        {&appState.saveButton, L"BUTTON", L"Save", BS_PUSHBUTTON | WS_DISABLED, 100, 2, 80, 24,
         CMD_SAVE, true},
        {&appState.recButton, L"BUTTON", L"Rec", BS_PUSHBUTTON | WS_DISABLED, 10, 260, 80, 30,
         CMD_REC, true},
        {&appState.stopButton, L"BUTTON", L"Stop", BS_PUSHBUTTON | WS_DISABLED, 100, 260, 80, 30,
         CMD_STOP, true},
        {&appState.volumeScroll, L"scrollbar", L"", SBS_HORZ, 20, 320, 160, 16, kVolumeScrollId,
         false},
    };
    for (const ControlSpec &spec : specs) {
        createControl(window, spec);
    }
    // Adding 0.5 before the cast rounds to nearest: a factor of 0.996 gives 100.1, stored as 100.
    int position = static_cast<int>(appState.volumeFactor * 100 + 0.5);
    if (position > kVolumeMax) {
        position = kVolumeMax;
    }
    // FALSE skips the redraw, as the window is still being created.
    SetScrollRange(appState.volumeScroll, SB_CTL, kVolumeMin, kVolumeMax, FALSE);
    SetScrollPos(appState.volumeScroll, SB_CTL, position, FALSE);
    createControl(window, {&appState.volumeLabel, L"static", L"小 ← Volume → 大", SS_CENTER, 20,
                           300, 160, 20, 0, true});
}

// Each set of radio buttons is a child of its own group box, so its coordinates are relative to
// that box: the 16kHz button at 80,15 sits at 100,365 in the main window.
void createRadioGroups(HWND window) {
    HWND rateGroup =
        createControl(window, {nullptr, L"BUTTON", L"", BS_GROUPBOX, 20, 350, 250, 40, 0, false});
    const ControlSpec rates[] = {
        {&appState.rate8kRadio, L"BUTTON", L"8kHz", BS_AUTORADIOBUTTON, 10, 15, 60, 20, kRate8kId,
         true},
        {&appState.rate16kRadio, L"BUTTON", L"16kHz", BS_AUTORADIOBUTTON, 80, 15, 60, 20,
         kRate16kId, true},
        {&appState.rate32kRadio, L"BUTTON", L"32kHz", BS_AUTORADIOBUTTON, 150, 15, 60, 20,
         kRate32kId, true},
    };
    for (const ControlSpec &spec : rates) {
        createControl(rateGroup, spec);
    }
    HWND channelGroup =
        createControl(window, {nullptr, L"BUTTON", L"", BS_GROUPBOX, 20, 390, 250, 40, 0, false});
    const ControlSpec channels[] = {
        {&appState.monoRadio, L"BUTTON", L"Mono", BS_AUTORADIOBUTTON, 10, 15, 70, 20, kMonoId,
         true},
        {&appState.stereoRadio, L"BUTTON", L"Stereo", BS_AUTORADIOBUTTON, 100, 15, 90, 20,
         kStereoId, true},
    };
    for (const ControlSpec &spec : channels) {
        createControl(channelGroup, spec);
    }
    // The initial format is 16kHz stereo; readRecordingFormat reads these checks when Rec is
    // pressed.
    SendMessageW(appState.rate8kRadio, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(appState.rate16kRadio, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(appState.rate32kRadio, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(appState.monoRadio, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(appState.stereoRadio, BM_SETCHECK, BST_CHECKED, 0);
}

void createQualityAndLoop(HWND window) {
    createControl(window, {&appState.qualityLabel, L"static", L"Quority", SS_CENTER, 10, 450, 70,
                           20, 0, true});
    // The height of 200 covers the dropped-down list, not just the closed box.
    createControl(window, {&appState.qualityCombo, L"COMBOBOX", L"", CBS_DROPDOWNLIST, 80, 448, 50,
                           200, 0, true});
    for (const wchar_t *item : kQualityItems) {
        SendMessageW(appState.qualityCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageW(appState.qualityCombo, CB_SETCURSEL, kDefaultQualityItem, 0);
    createControl(window, {&appState.loopCheck, L"BUTTON", L"ループ録音", BS_AUTOCHECKBOX, 180, 448,
                           120, 20, 0, true});
}

} // namespace

// The order matters: mainWindow is stored first, the curve is filled before any paint plots it,
// and mainFont exists before the controls that are sent it.
void createMainWindow(HWND window) {
    appState.mainWindow = window;
    fillIdentityCurve(appState.volumeCurve);
    appState.mainFont = CreateFontIndirectW(&appState.mainFontSpec);
    // The capture thread starts with no parameter and its handle is kept in appState.
    appState.captureThreadHandle = CreateThread(nullptr, 0, CaptureThread, nullptr, 0, nullptr);
    createButtonsAndVolume(window);
    createRadioGroups(window);
    createQualityAndLoop(window);
}
