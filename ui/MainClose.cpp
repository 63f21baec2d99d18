// The close of the main window. A run under way ends with what it has: a recording keeps what was
// recorded, a conversion is stopped and keeps what was converted, and the last partial segment
// and the index are written before anything is discarded. Only then are the queues emptied, so
// that no thread pushes into them or posts to the window afterwards.
#include "app/AppState.h"
#include "app/RunLifecycle.h"
#include "capture/ChunkQueues.h"
#include "ui/MainWindowParts.h"

namespace {

// The capture window resets and closes an open device before it goes; its last buffers are on
// PcmQueue when the thread has ended.
void closeCapture() {
    HWND captureWindow = appState.captureWindow.load();
    if (captureWindow == nullptr) {
        return;
    }
    PostMessageW(captureWindow, WM_COMMAND, CMD_CLOSE_CAPTURE, 0);
    WaitForSingleObject(appState.captureThreadHandle, kThreadEndWaitMs);
    CloseHandle(appState.captureThreadHandle);
    appState.captureThreadHandle = nullptr;
}

} // namespace

void closeMainWindow() {
    KillTimer(appState.mainWindow, kRunTimer);
    closeCapture();
    RunKind run = runUnderway();
    if (run == RunKind::converting) {
        abandonConversion(kThreadEndWaitMs);
    }
    if (run != RunKind::none) {
        endRun(appState.mainWindow);
    }
    DropQueue.discardAll();
    PcmQueue.discardAll();
}
