#include "convert/WavReader.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "app/AppState.h"
#include "capture/ChunkQueues.h"
#include "convert/ConversionReport.h"
#include "convert/ConversionThread.h"
#include "convert/WavHeader.h"

namespace {

constexpr int kChunkBufferSize = 8000;
// With the data starting inside the header block, the first chunk takes what the block holds and
// this much more from the file at most: 8000 bytes in all.
constexpr uint32_t kFirstReadBeyondBlock = kChunkBufferSize - kHeaderBlockSize;
constexpr int kChunksPerPaint = 100;
constexpr DWORD kScreenPaintPauseMs = 50;

std::atomic<DWORD> paintPauseMs{kScreenPaintPauseMs};

// Prints the line that tells why the file is refused, keeps the reason for the main window and
// closes the file; the result for the caller.
int refuse(LPCWSTR path, FILE *file, WavRefusal reason, const char *line) {
    reportRefusal(path, reason);
    fputs(line, stdout);
    fflush(stdout);
    if (file != nullptr) {
        fclose(file);
    }
    return 0;
}

bool acceptedRate(uint32_t rate) { return rate == 8000 || rate == 16000 || rate == 32000; }

bool acceptedChannels(int channels) { return channels == 1 || channels == 2; }

bool stopWanted() { return conversionProgress.stopRequested || conversionProgress.stopReading; }

// The sound of one file, and where the reader stands in it.
struct SoundData {
    uint64_t start = 0;
    uint64_t length = 0; // kDataToEndOfFile: as far as the file goes
    uint64_t consumed = 0;
    int frameBytes = 4;
    int64_t bytesPerSecond = 1;
};

// Pushes a chunk holding a copy of the bytes, cut to whole frames, and counts the sound it
// carries. Only the last chunk of a file can end inside a frame; its stray bytes are dropped,
// since they would shift every later sample of the batch. A chunk left empty is pushed only when
// asked (the first chunk of a file always is).
void pushWholeFrames(const unsigned char *bytes, uint32_t length, const SoundData &sound,
                     bool evenIfEmpty) {
    length -= length % static_cast<uint32_t>(sound.frameBytes);
    if (length == 0 && !evenIfEmpty) {
        return;
    }
    auto *data = new unsigned char[length];
    if (length > 0) {
        memcpy(data, bytes, length);
    }
    PcmQueue.push(PcmChunk{static_cast<int32_t>(length), data});
    conversionProgress.soundMicroseconds +=
        static_cast<int64_t>(length) * 1000000 / sound.bytesPerSecond;
}

uint32_t bytesToRequest(const SoundData &sound, uint64_t most) {
    uint64_t left = sound.length - sound.consumed;
    return static_cast<uint32_t>(left < most ? left : most);
}

// Makes the UI thread paint, which drains the queue through the segmenter, and waits for it.
void drainQueue() {
    invalidateMeter();
    SendMessageW(appState.mainWindow, WM_PAINT, 0, 0);
}

// Drains the queue and, where a screen must stay responsive, lets the encoder catch up.
void letTheEncoderCatchUp() {
    drainQueue();
    DWORD pause = paintPauseMs;
    if (pause > 0) {
        Sleep(pause);
    }
}

// The first chunk. Data starting inside the header block: what the block holds of it, topped up
// from the file to at most 8000 bytes (all of it when the data ends inside the block; pushed also
// when empty). Data starting beyond the block: nothing yet, the file is only set there. False
// when the file cannot be read on.
bool pushFirstChunk(FILE *file, const unsigned char *block, SoundData *sound,
                    unsigned char *buffer) {
    if (sound->start > kHeaderBlockSize) {
        return fseek(file, static_cast<long>(sound->start), SEEK_SET) == 0;
    }
    uint32_t p = static_cast<uint32_t>(sound->start);
    uint32_t inBlock = kHeaderBlockSize - p;
    uint32_t first = bytesToRequest(*sound, inBlock);
    memcpy(buffer, block + p, first);
    // The header walk may have moved the file beyond the block.
    bool more = fseek(file, kHeaderBlockSize, SEEK_SET) == 0;
    if (more && sound->length > inBlock) {
        sound->consumed = inBlock;
        uint32_t wanted = bytesToRequest(*sound, p + kFirstReadBeyondBlock);
        first = inBlock + static_cast<uint32_t>(fread(buffer + inBlock, 1, wanted, file));
    }
    sound->consumed = first;
    pushWholeFrames(buffer, first, *sound, true);
    return more;
}

// The following chunks, 8000 bytes at a time, with the queue drained every 100 chunks.
void pushFollowingChunks(FILE *file, SoundData *sound, unsigned char *buffer) {
    for (int i = 0;; ++i) {
        // A closing main window, or a conversion that cannot write its files, asks the thread to
        // stop; what was pushed so far stays queued.
        if (stopWanted()) {
            break;
        }
        if (i % kChunksPerPaint == 0) {
            letTheEncoderCatchUp();
        }
        uint32_t wanted = bytesToRequest(*sound, kChunkBufferSize);
        uint32_t got = static_cast<uint32_t>(fread(buffer, 1, wanted, file));
        if (got == 0) {
            break;
        }
        pushWholeFrames(buffer, got, *sound, false);
        sound->consumed += got;
        if (got < kChunkBufferSize) {
            break;
        }
    }
}

// Before a file of another format sets its rate and channel count, the chunks of the previous
// file still waiting are taken by the segmenter with the values they were read with.
void takeFormat(const WavFormat &format) {
    int channels = format.channels;
    uint32_t rate = format.rate;
    bool newChannels = acceptedChannels(channels) && channels != appState.channelCount;
    bool newRate = acceptedRate(rate) && static_cast<int>(rate) != appState.sampleRate;
    if (newChannels || newRate) {
        drainQueue();
    }
    if (acceptedChannels(channels)) {
        appState.channelCount = channels;
    }
    if (acceptedRate(rate)) {
        appState.sampleRate = static_cast<int>(rate);
    }
}

// The checks of the format, in order; the refusal, or none.
WavRefusal checkFormat(const WavFormat &format, const char **line) {
    if (!format.linearPcm) {
        *line = "bad wav format.(non linear format)\n";
        return WavRefusal::notLinearPcm;
    }
    if (!acceptedRate(format.rate)) {
        *line = "bad wav rate.\n";
        return WavRefusal::badRate;
    }
    if (!acceptedChannels(format.channels)) {
        *line = "bad wav channels.\n";
        return WavRefusal::badChannels;
    }
    // The data is read as 16-bit values; anything else would play as noise.
    if (format.chunkSize < 16 || !format.sixteenBit) {
        *line = "bad wav bits.\n";
        return WavRefusal::badBits;
    }
    return WavRefusal::none;
}

} // namespace

DWORD setPaintPause(DWORD milliseconds) { return paintPauseMs.exchange(milliseconds); }

int WavReader(LPCWSTR path) {
    FILE *file = _wfsopen(path, L"rb", _SH_DENYNO);
    if (file == nullptr) {
        return refuse(path, nullptr, WavRefusal::cannotOpen, "open error\n");
    }

    unsigned char block[kHeaderBlockSize];
    if (fread(block, 1, kHeaderBlockSize, file) < kHeaderBlockSize) {
        char line[32];
        snprintf(line, sizeof line, "File less than %d\n", kHeaderBlockSize);
        return refuse(path, file, WavRefusal::tooShort, line);
    }
    if (memcmp(block, "RIFF", 4) != 0) {
        return refuse(path, file, WavRefusal::notWav, "bad wav format.(not found RIFF header)\n");
    }
    if (memcmp(block + 8, "WAVE", 4) != 0) {
        return refuse(path, file, WavRefusal::notWav, "bad wav format.(not found WAVE header)\n");
    }

    WavHeaderSource source(block, file);
    int64_t fmt = findWavChunk(source, 12, "fmt ");
    WavFormat format;
    if (fmt < 0 || !readWavFormat(source, static_cast<uint64_t>(fmt), &format)) {
        return refuse(path, file, WavRefusal::notWav, "bad wav format.(not found fmt chunk)\n");
    }
    // Accepted values are taken at once, before the checks.
    takeFormat(format);
    const char *line = nullptr;
    WavRefusal refusal = checkFormat(format, &line);
    if (refusal != WavRefusal::none) {
        return refuse(path, file, refusal, line);
    }

    // The data chunk is looked for after the fmt chunk as its declared size says.
    uint64_t afterFmt = static_cast<uint64_t>(fmt) + 8 + format.chunkSize + (format.chunkSize & 1);
    int64_t data = findWavChunk(source, afterFmt, "data");
    unsigned char declared[4];
    if (data < 0 || !source.bytesAt(static_cast<uint64_t>(data) + 4, 4, declared)) {
        return refuse(path, file, WavRefusal::notWav, "bad wav format.(not found data chunk)\n");
    }
    SoundData sound;
    sound.start = static_cast<uint64_t>(data) + 8;
    sound.length = wavDataLength(static_cast<uint32_t>(declared[0]) | (declared[1] << 8) |
                                 (declared[2] << 16) | (static_cast<uint32_t>(declared[3]) << 24));
    sound.frameBytes = 2 * format.channels;
    sound.bytesPerSecond = static_cast<int64_t>(format.rate) * sound.frameBytes;

    unsigned char buffer[kChunkBufferSize];
    if (pushFirstChunk(file, block, &sound, buffer)) {
        pushFollowingChunks(file, &sound, buffer);
    }
    fclose(file);
    return 1;
}
