#include "convert/ConversionThread.h"

#include "app/AppState.h"
#include "capture/ChunkQueues.h"
#include "convert/ConversionReport.h"
#include "convert/WavReader.h"

ConversionProgress conversionProgress;

unsigned __stdcall ConversionThread(void *) {
    int counted = conversionProgress.nextBatchPaths.exchange(-1);
    uint32_t n = counted >= 0 ? static_cast<uint32_t>(counted) : DropQueue.count();
    conversionProgress.filesInBatch = static_cast<int>(n);
    conversionProgress.filesStarted = 0;
    conversionProgress.filesRead = 0;
    conversionProgress.soundMicroseconds = 0;
    clearConversionFiles();

    // The count is taken once; each path is taken in one step, since the close handling may
    // empty the queue from the UI thread at the same time.
    for (uint32_t i = 0; i < n && !conversionProgress.stopRequested; ++i) {
        wchar_t *path = DropQueue.take();
        if (path == nullptr) {
            continue;
        }
        // The rest of a batch that cannot be written is dropped, not left for the next one.
        if (!conversionProgress.stopReading) {
            ++conversionProgress.filesStarted;
            reportFileStarted(path);
            if (WavReader(path)) {
                ++conversionProgress.filesRead;
            }
            reportFileFinished();
        }
        delete[] path;
    }

    if (conversionProgress.stopRequested) {
        return 0;
    }
    PostMessageW(appState.mainWindow, WM_COMMAND, CMD_CONVERT_DONE, 0);
    return 0;
}
