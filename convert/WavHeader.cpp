#include "convert/WavHeader.h"

#include <cstring>

namespace {

// Chunk headers are looked for no further into the file than this: a few MiB covers the longest
// metadata recorders and editors write (pictures in LIST chunks included), and a file made of
// tiny chunks cannot keep the reader walking for long.
constexpr uint64_t kMaxHeaderWalk = 4u << 20;

constexpr size_t kChunkHeaderSize = 8;
// The fmt fields every file must have: tag, channels, rate, byte rate, block align, bits.
constexpr size_t kFmtBaseSize = 16;
// The extensible fmt chunk: the base, the extension size, the valid bits, the channel mask and
// the sub-format.
constexpr size_t kFmtExtensibleSize = 40;
constexpr int kFormatPcm = 1;
constexpr int kFormatExtensible = static_cast<short>(0xFFFE);
constexpr int kSixteenBits = 16;
constexpr uint32_t kDataLengthUnfinished = 0xFFFFFFFFu;
const unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint32_t readU32(const unsigned char *p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int readS16(const unsigned char *p) { return static_cast<short>(p[0] | (p[1] << 8)); }

} // namespace

bool WavHeaderSource::bytesAt(uint64_t offset, size_t count, unsigned char *out) {
    if (count > kWindowSize) {
        return false;
    }
    if (offset + count <= kHeaderBlockSize) {
        memcpy(out, block_ + offset, count);
        return true;
    }
    bool inWindow = offset >= windowStart_ && offset + count <= windowStart_ + windowLength_;
    if (!inWindow) {
        windowLength_ = 0;
        if (offset > kMaxHeaderWalk || fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
            return false;
        }
        windowStart_ = offset;
        windowLength_ = fread(window_, 1, kWindowSize, file_);
        if (count > windowLength_) {
            return false;
        }
    }
    memcpy(out, window_ + (offset - windowStart_), count);
    return true;
}

int64_t findWavChunk(WavHeaderSource &source, uint64_t offset, const char *id) {
    unsigned char header[kChunkHeaderSize];
    while (offset < kMaxHeaderWalk && source.bytesAt(offset, kChunkHeaderSize, header)) {
        if (memcmp(header, id, 4) == 0) {
            return static_cast<int64_t>(offset);
        }
        uint64_t size = readU32(header + 4);
        // Chunks are word-aligned: an odd-sized chunk is followed by a pad byte.
        offset += kChunkHeaderSize + size + (size & 1);
    }
    return -1;
}

bool readWavFormat(WavHeaderSource &source, uint64_t offset, WavFormat *format) {
    unsigned char size[4];
    unsigned char body[kFmtExtensibleSize] = {};
    if (!source.bytesAt(offset + 4, sizeof size, size) ||
        !source.bytesAt(offset + kChunkHeaderSize, kFmtBaseSize, body)) {
        return false;
    }
    format->chunkSize = readU32(size);
    format->formatTag = readS16(body);
    format->channels = readS16(body + 2);
    format->rate = readU32(body + 4);
    format->bitsPerSample = format->chunkSize >= kFmtBaseSize ? readS16(body + 14) : 0;

    bool extended = format->formatTag == kFormatExtensible &&
                    format->chunkSize >= kFmtExtensibleSize &&
                    source.bytesAt(offset + kChunkHeaderSize, kFmtExtensibleSize, body);
    int validBits = extended ? readS16(body + 18) : format->bitsPerSample;
    format->linearPcm = format->formatTag == kFormatPcm ||
                        (extended && memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) == 0);
    format->sixteenBit = format->bitsPerSample == kSixteenBits && validBits == kSixteenBits;
    return true;
}

uint64_t wavDataLength(uint32_t declared) {
    if (declared == 0 || declared == kDataLengthUnfinished) {
        return kDataToEndOfFile;
    }
    return declared;
}
