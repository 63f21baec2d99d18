// The thread that converts one batch of dropped WAV files into PcmQueue.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32.h"

// The conversion thread: converts the paths counted in DropQueue at its start, one after the
// other into one continuous programme, then posts CMD_CONVERT_DONE to the main window (unless it
// was asked to stop).
unsigned __stdcall ConversionThread(void *);

// What the conversion thread has done so far in its batch, for progress reports. Reset by the
// thread when it starts.
struct ConversionProgress {
    std::atomic<int> filesInBatch{0};
    std::atomic<int> filesStarted{0};
    std::atomic<int> filesRead{0};
    // Sound pushed onto PcmQueue, in microseconds.
    std::atomic<int64_t> soundMicroseconds{0};
    // Set by the UI thread to end the batch early: the thread stops between chunks and between
    // files, leaves the paths it has not taken on DropQueue and posts nothing. Cleared by whoever
    // starts the thread, before it starts.
    std::atomic<bool> stopRequested{false};
    // Set by the UI thread when the programme cannot be written on: the thread stops reading
    // between chunks and between files, frees the paths of its batch it has not taken and posts
    // CMD_CONVERT_DONE as usual. Cleared, like stopRequested, before the thread starts.
    std::atomic<bool> stopReading{false};
    // The paths of the next batch, counted by whoever accepted the drops when it started the
    // thread, so that a drop refused meanwhile is not swept into this batch by a thread that
    // starts late; -1 lets the thread count DropQueue itself. The thread takes it and sets -1.
    std::atomic<int> nextBatchPaths{-1};
};

extern ConversionProgress conversionProgress;
