#include "app/RunLifecycle.h"

#include <atomic>

#include "app/AppState.h"
#include "convert/ConversionReport.h"
#include "convert/ConversionThread.h"
#include "capture/ChunkQueues.h"
#include "encode/SegmentFiles.h"
#include "encode/Segmenter.h"
#include "encode/WriteFailures.h"

namespace {

constexpr DWORD kWaitSliceMs = 10;

// Atomic so that tests and other threads may ask whether a run is under way.
std::atomic<RunKind> currentRun{RunKind::none};
DWORD runStartTick = 0;
int endedRuns = 0;

void clearFailureRecords() {
    clearWriteFailures();
    clearConversionFiles();
}

// Waits for the thread while handling what other threads send to this one: the conversion thread
// sends the window a paint every 100 chunks and would otherwise wait for us while we wait for it.
bool waitHandlingSentMessages(HANDLE thread, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (WaitForSingleObject(thread, kWaitSliceMs) == WAIT_OBJECT_0) {
            return true;
        }
        if (GetTickCount() - start >= timeoutMs) {
            return false;
        }
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
}

void closeConversionHandle() {
    CloseHandle(appState.conversionThreadHandle);
    appState.conversionThreadHandle = nullptr;
}

} // namespace

RunKind runUnderway() { return currentRun; }

void beginRun(HWND window, RunKind kind) {
    appState.accumWritePos = appState.accumBuffer;
    appState.fileCounter = 0;
    clearFailureRecords();
    startSegmenterRun();
    removeLeftoverTemporaries(appState.programmeFolder);
    currentRun = kind;
    runStartTick = GetTickCount();
    SetTimer(window, kRunTimer, kRunTimerPeriodMs, nullptr);
}

bool startConversion() {
    conversionProgress.stopRequested = false;
    conversionProgress.stopReading = false;
    conversionProgress.nextBatchPaths = static_cast<int>(DropQueue.count());
    uintptr_t thread = _beginthreadex(nullptr, 0, ConversionThread, nullptr, 0, nullptr);
    if (thread == 0) {
        conversionProgress.nextBatchPaths = -1;
        return false;
    }
    appState.conversionThreadHandle = reinterpret_cast<HANDLE>(thread);
    return true;
}

void runSegmenterStep(int final, int *firstPeak, int *secondPeak) {
    int startLag = 0;
    int modulus = 0;
    currentNumberingMode(&startLag, &modulus);
    Segmenter(firstPeak, secondPeak, final, startLag, modulus);
    // A conversion that cannot write its programme stops reading; what it has queued is dropped.
    if (segmenterHalted() && appState.conversionThreadHandle != nullptr) {
        conversionProgress.stopReading = true;
        PcmQueue.discardAll();
    }
}

void endRun(HWND window) {
    if (appState.conversionThreadHandle != nullptr) {
        // The thread has posted its last message; it only has to return.
        waitHandlingSentMessages(appState.conversionThreadHandle, INFINITE);
        closeConversionHandle();
    }
    int firstPeak = 0;
    int secondPeak = 0;
    runSegmenterStep(1, &firstPeak, &secondPeak);
    KillTimer(window, kRunTimer);
    currentRun = RunKind::none;
    ++endedRuns;
}

void cancelRun(HWND window) {
    KillTimer(window, kRunTimer);
    currentRun = RunKind::none;
}

bool abandonConversion(DWORD timeoutMs) {
    if (appState.conversionThreadHandle == nullptr) {
        return true;
    }
    conversionProgress.stopRequested = true;
    bool ended = waitHandlingSentMessages(appState.conversionThreadHandle, timeoutMs);
    closeConversionHandle();
    return ended;
}

int runsEnded() { return endedRuns; }

DWORD runElapsedMs() { return GetTickCount() - runStartTick; }
