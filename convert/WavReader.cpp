#include "convert/WavReader.h"

#include <atomic>
#include <cstring>

#include "app/AppState.h"
#include "capture/ChunkQueues.h"
#include "convert/ConversionThread.h"
#include "convert/WavSoundReader.h"

namespace {

constexpr DWORD kScreenPaintPauseMs = 50;

std::atomic<DWORD> paintPauseMs{kScreenPaintPauseMs};

// Makes the UI thread paint, which drains the queue through the segmenter, and waits for it.
void drainQueue() {
    invalidateMeter();
    SendMessageW(appState.mainWindow, WM_PAINT, 0, 0);
}

// The main window's road: chunks onto PcmQueue, the format into appState, the UI thread made to
// drain the queue every 100 chunks.
class QueueSink : public WavChunkSink {
public:
    // Before a file of another format sets its rate and channel count, the chunks of the previous
    // file still waiting are taken by the segmenter with the values they were read with.
    void takeFormat(int rate, int channels) override {
        bool newChannels = channels != 0 && channels != appState.channelCount;
        bool newRate = rate != 0 && rate != appState.sampleRate;
        if (newChannels || newRate) {
            drainQueue();
        }
        if (channels != 0) {
            appState.channelCount = channels;
        }
        if (rate != 0) {
            appState.sampleRate = rate;
        }
        bytesPerSecond_ = static_cast<int64_t>(appState.sampleRate) * 2 * appState.channelCount;
    }

    void takeChunk(const unsigned char *bytes, uint32_t length) override {
        auto *data = new unsigned char[length];
        if (length > 0) {
            memcpy(data, bytes, length);
        }
        PcmQueue.push(PcmChunk{static_cast<int32_t>(length), data});
        conversionProgress.soundMicroseconds +=
            static_cast<int64_t>(length) * 1000000 / bytesPerSecond_;
    }

    // Drains the queue and, where a screen must stay responsive, lets the encoder catch up.
    void pace() override {
        drainQueue();
        DWORD pause = paintPauseMs;
        if (pause > 0) {
            Sleep(pause);
        }
    }

    // A closing main window, or a conversion that cannot write its files, asks the thread to
    // stop; what was pushed so far stays queued.
    bool stopWanted() override {
        return conversionProgress.stopRequested || conversionProgress.stopReading;
    }

private:
    int64_t bytesPerSecond_ = 1;
};

} // namespace

DWORD setPaintPause(DWORD milliseconds) { return paintPauseMs.exchange(milliseconds); }

int WavReader(LPCWSTR path) {
    QueueSink sink;
    return readWavFile(path, sink);
}
