#include "encode/Segmenter.h"

#include <cstring>

#include "app/AppState.h"
#include "capture/ChunkQueues.h"
#include "encode/SegmentEncoder.h"
#include "encode/SegmentFiles.h"
#include "encode/VolumeCurve.h"
#include "encode/WriteFailures.h"

namespace {

// Loop numbering is only for recordings with loop recording; conversions always number plainly.
bool loopNumbering() { return appState.converting == 0 && appState.loopRecording == 1; }

// Set when a conversion has lost a segment: later sound would take the lost file's number and
// the programme would jump in time, so nothing more is written in this run.
bool halted = false;

} // namespace

void startSegmenterRun() { halted = false; }

bool segmenterHalted() { return halted; }

void currentNumberingMode(int *startLag, int *modulus) {
    if (loopNumbering()) {
        *startLag = kLoopStartLag;
        *modulus = kLoopModulus;
    } else {
        *startLag = kPlainStartLag;
        *modulus = kPlainModulus;
    }
}

namespace {

int accumulatedSamples() {
    return static_cast<int>((appState.accumWritePos - appState.accumBuffer) / 2);
}

struct SampleFormat {
    int rate;
    int channels;
};

bool operator==(const SampleFormat &a, const SampleFormat &b) {
    return a.rate == b.rate && a.channels == b.channels;
}

// The rate and channel count appState holds now; a conversion may change them between files.
SampleFormat currentFormat() {
    return SampleFormat{appState.sampleRate, appState.channelCount == 1 ? 1 : 2};
}

// The format of the samples appended last, and where the accumulation ended then.
SampleFormat appendedFormat = {0, 0};
const unsigned char *appendedEnd = nullptr;

// The format of what accumBuffer holds: the one it was appended with, as long as nothing else
// has moved the write position since; otherwise the current one.
SampleFormat accumulatedFormat() {
    if (appendedEnd == appState.accumWritePos && appState.accumWritePos != appState.accumBuffer) {
        return appendedFormat;
    }
    return currentFormat();
}

// Encodes the accumulated samples and writes them as the next numbered file; fileCounter counts
// the file once it is written. Returns false when the encoder refused the segment, true when it
// was encoded, whether or not the file could be written.
bool encodeAndWriteSegment(int samples, SampleFormat format, int modulus) {
    int number = appState.fileCounter % modulus;
    int bytes =
        encodeSegmentAs(appState.encodedBuffer, appState.accumBuffer, samples * 2,
                        appState.qualityLevel, format.rate, format.channels, kEncodedBufferSize);
    if (bytes <= 0) {
        recordSegmentFailure(appState.programmeFolder, number, L"could not be encoded",
                             ERROR_NOT_SUPPORTED);
        halted = appState.converting != 0;
        return false;
    }
    if (writeSegmentFile(appState.programmeFolder, number, appState.encodedBuffer,
                         static_cast<DWORD>(bytes))) {
        ++appState.fileCounter;
    } else {
        halted = appState.converting != 0;
    }
    return true;
}

// The index is written only by a run that has written a segment file: one that wrote none (all
// its files refused, or no sound yet) leaves the programme already there as it was.
void rewriteIndex(int samples, int files, int init) {
    if (appState.fileCounter > 0 &&
        !writeIndexFile(appState.programmeFolder, samples, files, init)) {
        halted = appState.converting != 0;
    }
}

// Cuts the accumulated samples as one segment and rewrites the index. The PCM is gone afterwards
// whether or not it was written.
void cutSegment(int samples, int startLag, int modulus) {
    SampleFormat format = accumulatedFormat();
    if (encodeAndWriteSegment(samples, format, modulus)) {
        int frames = samples / format.channels;
        int counter = appState.fileCounter;
        if (loopNumbering()) {
            int init = 0;
            if (startLag != 0 && startLag <= counter) {
                init = (counter - startLag) % modulus;
            }
            rewriteIndex(frames, modulus, init);
        } else {
            rewriteIndex(frames, counter, 0);
        }
    }
    appState.accumWritePos = appState.accumBuffer;
}

// Appends the chunk's bytes. A segment is cut after every chunk that completes it, so the buffer
// cannot fill with the chunk sizes the producers make; should a chunk ever not fit, what is there
// is cut first rather than written past the end.
void appendChunk(const unsigned char *data, int length, int startLag, int modulus) {
    unsigned char *end = appState.accumBuffer + kAccumBufferSize;
    size_t remaining = static_cast<size_t>(length);
    while (remaining > 0) {
        size_t room = static_cast<size_t>(end - appState.accumWritePos);
        if (room == 0) {
            cutSegment(accumulatedSamples(), startLag, modulus);
            continue;
        }
        size_t n = remaining < room ? remaining : room;
        memcpy(appState.accumWritePos, data, n);
        appState.accumWritePos += n;
        data += n;
        remaining -= n;
    }
}

// The final call: what is left becomes a last, shorter file; in plain numbering the index is
// rewritten with the nominal samples per file, also when nothing was left. A halted conversion
// writes nothing more: its index already tells the files written before the loss.
void writeRemainder(int modulus) {
    int samples = accumulatedSamples();
    SampleFormat format = accumulatedFormat();
    if (samples > 0 && !halted) {
        encodeAndWriteSegment(samples, format, modulus);
    }
    appState.accumWritePos = appState.accumBuffer;
    if (!loopNumbering() && !halted) {
        int size = segmentSize(format.rate, format.channels, appState.qualityLevel);
        rewriteIndex(size / format.channels, appState.fileCounter % modulus, 0);
    }
}

// Takes one chunk into the accumulation and cuts a segment when it is complete.
void takeChunk(PcmChunk chunk, int *peak0, int *peak1, int startLag, int modulus) {
    if (chunk.length > 0 && !halted) {
        SampleFormat format = currentFormat();
        // The first chunk of a file with another rate or channel count: what the previous file
        // left becomes a shorter file of its own instead of being played at the wrong rate or
        // with its channels mixed up.
        if (appState.accumWritePos != appState.accumBuffer && !(accumulatedFormat() == format)) {
            cutSegment(accumulatedSamples(), startLag, modulus);
        }
        if (halted) {
            return;
        }
        mapThroughCurve(appState.volumeCurve, chunk.data, chunk.length, format.channels, peak0,
                        peak1);
        appendChunk(chunk.data, chunk.length, startLag, modulus);
        appendedFormat = format;
        appendedEnd = appState.accumWritePos;
    }
    int samples = accumulatedSamples();
    if (!halted &&
        samples >= segmentSize(appState.sampleRate, appState.channelCount, appState.qualityLevel)) {
        cutSegment(samples, startLag, modulus);
    }
}

} // namespace

void Segmenter(int *firstPeak, int *secondPeak, int final, int startLag, int modulus) {
    int peak0 = 0;
    int peak1 = 0;
    if (modulus <= 0) {
        modulus = kPlainModulus;
    }

    uint32_t n = PcmQueue.count();
    for (uint32_t i = 0; i < n; ++i) {
        PcmChunk chunk = PcmQueue.front();
        PcmQueue.pop();
        if (chunk.data == nullptr) {
            continue;
        }
        takeChunk(chunk, &peak0, &peak1, startLag, modulus);
        delete[] chunk.data;
    }
    if (halted) {
        appState.accumWritePos = appState.accumBuffer;
    }

    if (final) {
        writeRemainder(modulus);
    }

    if (firstPeak != nullptr) {
        *firstPeak = peak0;
    }
    if (secondPeak != nullptr) {
        *secondPeak = peak1;
    }
}
