// The main window procedure: message dispatch, the paint that drives encoding and the timer.
#include "app/AppState.h"
#include "app/RunLifecycle.h"
#include "capture/CaptureThread.h"
#include "ui/MainPainting.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowParts.h"
#include "ui/Notice.h"

namespace {

// Redrawn by every tick: the meter, and the notice line that tells how the run goes.
constexpr RECT kMeterRect = {210, 260, 468, 305};
constexpr RECT kNoticeRect = {10, 495, 490, 520};

// The texts, one segmenter step, then the meters with the peaks of that step.
void paintMainWindow(HWND window) {
    int firstPeak = 0;
    int secondPeak = 0;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    std::wstring notice = currentNotice();
    MainPaintState state = drawPaintTexts(dc, notice.c_str());
    runSegmenterStep(0, &firstPeak, &secondPeak);
    drawPaintMeters(state, firstPeak, secondPeak);
    EndPaint(window, &paint);
}

// The resulting paint drains PcmQueue.
void timerTick() {
    InvalidateRect(appState.mainWindow, &kMeterRect, TRUE);
    InvalidateRect(appState.mainWindow, &kNoticeRect, TRUE);
}

} // namespace

void invalidateNotice() { InvalidateRect(appState.mainWindow, &kNoticeRect, TRUE); }

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createMainWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        paintMainWindow(window);
        return 0;
    case WM_CLOSE:
        closeMainWindow();
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_COMMAND:
        handleCommand(wParam);
        return 0;
    case WM_TIMER:
        timerTick();
        return 0;
    case WM_HSCROLL:
        volumeScrolled(wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_DROPFILES:
        filesDropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CAPTURE_LOST:
        captureLost();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
