// Files dropped on the main window (or on the list window, which forwards its drops here) and the
// volume scroll bar.
#include "app/AppState.h"
#include "capture/ChunkQueues.h"
#include "encode/VolumeCurve.h"
#include "ui/MainWindowParts.h"

namespace {

constexpr int kVolumeMin = 1;
constexpr int kVolumeMax = 200;
constexpr int kVolumePageStep = 10;
constexpr UINT kDropCountQuery = 0xFFFFFFFFu;

int currentVolumePosition() { return static_cast<int>(appState.volumeFactor * 100 + 0.5); }

// The position a scroll request asks for; false for a request that does not move the bar.
bool requestedPosition(WPARAM wParam, int current, int *position) {
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
        *position = current - 1;
        return true;
    case SB_LINERIGHT:
        *position = current + 1;
        return true;
    case SB_PAGELEFT:
        *position = current - kVolumePageStep;
        return true;
    case SB_PAGERIGHT:
        *position = current + kVolumePageStep;
        return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        *position = HIWORD(wParam);
        return true;
    default:
        return false;
    }
}

} // namespace

void volumeScrolled(WPARAM wParam, LPARAM lParam) {
    if (appState.volumeScroll == nullptr ||
        reinterpret_cast<HWND>(lParam) != appState.volumeScroll) {
        return;
    }
    int current = currentVolumePosition();
    int position = current;
    if (!requestedPosition(wParam, current, &position)) {
        return;
    }
    if (position < kVolumeMin) {
        position = kVolumeMin;
    } else if (position > kVolumeMax) {
        position = kVolumeMax;
    }
    if (position == current) {
        return;
    }
    appState.volumeFactor = position * 0.01;
    SetScrollPos(appState.volumeScroll, SB_CTL, position, TRUE);
    buildVolumeCurve(appState.volumeFactor, appState.volumeCurve);
    InvalidateRect(appState.mainWindow, nullptr, FALSE);
}

// Every dropped path is queued, whatever it names; the conversion decides what it can read.
void filesDropped(HDROP drop) {
    UINT count = DragQueryFileW(drop, kDropCountQuery, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        auto *path = new wchar_t[length + 1];
        DragQueryFileW(drop, i, path, length + 1);
        DropQueue.push(path);
    }
    DragFinish(drop);
    if (count > 0) {
        PostMessageW(appState.mainWindow, WM_COMMAND, CMD_CONVERT, 0);
    }
}
