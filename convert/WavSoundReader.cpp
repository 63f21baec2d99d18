#include "convert/WavSoundReader.h"

#include <cstdio>
#include <cstring>

#include "convert/ConversionReport.h"
#include "convert/WavHeader.h"

namespace {

constexpr int kChunkBufferSize = 8000;
// With the data starting inside the header block, the first chunk takes what the block holds and
// this much more from the file at most: 8000 bytes in all.
constexpr uint32_t kFirstReadBeyondBlock = kChunkBufferSize - kHeaderBlockSize;
constexpr int kChunksPerPace = 100;

// Prints the line that tells why the file is refused, keeps the reason for the report and closes
// the file; the result for the caller.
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

// The sound of one file, and where the reader stands in it.
struct SoundData {
    uint64_t start = 0;
    uint64_t length = 0; // kDataToEndOfFile: as far as the file goes
    uint64_t consumed = 0;
    int frameBytes = 4;
};

// Hands over the bytes cut to whole frames. Only the last chunk of a file can end inside a frame;
// its stray bytes are dropped, since they would shift every later sample of the batch. A chunk
// left empty is handed over only when asked (the first chunk of a file always is).
void handWholeFrames(WavChunkSink &sink, const unsigned char *bytes, uint32_t length,
                     const SoundData &sound, bool evenIfEmpty) {
    length -= length % static_cast<uint32_t>(sound.frameBytes);
    if (length == 0 && !evenIfEmpty) {
        return;
    }
    sink.takeChunk(bytes, length);
}

uint32_t bytesToRequest(const SoundData &sound, uint64_t most) {
    uint64_t left = sound.length - sound.consumed;
    return static_cast<uint32_t>(left < most ? left : most);
}

// The first chunk. Data starting inside the header block: what the block holds of it, topped up
// from the file to at most 8000 bytes (all of it when the data ends inside the block; handed over
// also when empty). Data starting beyond the block: nothing yet, the file is only set there.
// False when the file cannot be read on.
bool readFirstChunk(WavChunkSink &sink, FILE *file, const unsigned char *block, SoundData *sound,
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
    handWholeFrames(sink, buffer, first, *sound, true);
    return more;
}

// The following chunks, 8000 bytes at a time, with the sink paced every 100 chunks.
void readFollowingChunks(WavChunkSink &sink, FILE *file, SoundData *sound, unsigned char *buffer) {
    for (int i = 0;; ++i) {
        if (sink.stopWanted()) {
            break;
        }
        if (i % kChunksPerPace == 0) {
            sink.pace();
        }
        uint32_t wanted = bytesToRequest(*sound, kChunkBufferSize);
        uint32_t got = static_cast<uint32_t>(fread(buffer, 1, wanted, file));
        if (got == 0) {
            break;
        }
        handWholeFrames(sink, buffer, got, *sound, false);
        sound->consumed += got;
        if (got < kChunkBufferSize) {
            break;
        }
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

// Checks the header and finds the sound; 0 (the file refused and closed) or 1.
int findSound(LPCWSTR path, FILE *file, WavChunkSink &sink, const unsigned char *block,
              SoundData *sound) {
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
    sink.takeFormat(acceptedRate(format.rate) ? static_cast<int>(format.rate) : 0,
                    acceptedChannels(format.channels) ? format.channels : 0);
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
    sound->start = static_cast<uint64_t>(data) + 8;
    sound->length = wavDataLength(static_cast<uint32_t>(declared[0]) | (declared[1] << 8) |
                                  (declared[2] << 16) | (static_cast<uint32_t>(declared[3]) << 24));
    sound->frameBytes = 2 * format.channels;
    return 1;
}

} // namespace

int readWavFile(LPCWSTR path, WavChunkSink &sink) {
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
    SoundData sound;
    if (!findSound(path, file, sink, block, &sound)) {
        return 0;
    }
    unsigned char buffer[kChunkBufferSize];
    if (readFirstChunk(sink, file, block, &sound, buffer)) {
        readFollowingChunks(sink, file, &sound, buffer);
    }
    fclose(file);
    return 1;
}
