// The header walk of a WAV file: finding its chunks and reading its format fields. Most headers
// lie in the first 1024 bytes, read in one piece; recorders that put long chunks (bext, iXML,
// LIST) before the sound push the rest further, so headers beyond that block are read from the
// file.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int kHeaderBlockSize = 1024;

// Where chunk headers are looked for: the header block, and the file behind it.
class WavHeaderSource {
public:
    WavHeaderSource(const unsigned char *block, FILE *file) : block_(block), file_(file) {}

    // Copies count bytes (at most kWindowSize) from offset; false when the file ends before them.
    // Moves the file position when they lie beyond the block.
    bool bytesAt(uint64_t offset, size_t count, unsigned char *out);

private:
    static constexpr size_t kWindowSize = 4096;

    const unsigned char *block_;
    FILE *file_;
    // The last piece read from beyond the block.
    unsigned char window_[kWindowSize];
    uint64_t windowStart_ = 0;
    size_t windowLength_ = 0;
};

// The offset of the header of the first chunk with the given id, starting at the chunk header at
// offset and stepping over other chunks by their size and, after an odd size, the pad byte. The
// walk stays within the first few MiB of the file; -1 when the chunk is not found there.
int64_t findWavChunk(WavHeaderSource &source, uint64_t offset, const char *id);

// The fields of the fmt chunk the reader looks at.
struct WavFormat {
    int formatTag = 0;
    int channels = 0;
    uint32_t rate = 0;
    // 0 when the chunk is too short to hold them.
    int bitsPerSample = 0;
    uint32_t chunkSize = 0;
    // Linear PCM: tag 1, or the extensible tag with the PCM sub-format and 16 valid bits in a
    // 16-bit container.
    bool linearPcm = false;
    // The sample layout is 16-bit (for the extensible tag, also in its valid bits).
    bool sixteenBit = false;
};

// Reads the fmt chunk whose header is at offset; false when the file ends before its first 16
// bytes.
bool readWavFormat(WavHeaderSource &source, uint64_t offset, WavFormat *format);

// The length of the sound data as its chunk declares it, or kDataToEndOfFile for the values a
// recorder leaves when it dies before finishing the header (0 and 0xFFFFFFFF).
inline constexpr uint64_t kDataToEndOfFile = UINT64_MAX;
uint64_t wavDataLength(uint32_t declared);
