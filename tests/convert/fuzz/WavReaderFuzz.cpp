// Fuzz target for the WAV reader: every input is written as a file and read, and the result is
// checked against a plain model of the rules: the refusal line (or none), chunks of at most 8000
// bytes holding whole frames, and the data bytes exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "app/AppState.h"
#include "capture/ChunkQueues.h"
#include "convert/ConversionReport.h"
#include "convert/WavReader.h"

namespace {

// Files shorter than this are refused before any header is read, matching the "File less than
// 1024" line.
constexpr size_t kBlock = 1024;
// Chunk searches stop once the offset reaches 4 MiB (4 << 20 = 4194304), so a header that starts
// later counts as not found.
constexpr size_t kMaxWalk = 4u << 20;
constexpr size_t kMaxChunk = 8000;
// The sub-format bytes that an extensible fmt chunk must carry at body offset 24 to count as PCM;
// any other value is refused as non linear.
const unsigned char kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                    0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The model's prediction: result 0 with a refusal line and no data, or result 1 with no line and
// the exact data bytes.
struct Expected {
    int result = 0;
    std::string line;
    std::vector<unsigned char> data;
};

// Little-endian; the top byte is widened before the 24-bit shift so that it cannot overflow a
// signed int.
uint32_t u32(const uint8_t *p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Sign-extends, so the extensible tag 0xFFFE reads as -2, which formatRefusal compares against.
int s16(const uint8_t *p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// The offset of the first chunk header with the id from offset on, word-aligned; SIZE_MAX if none.
size_t find(const uint8_t *d, size_t n, uint64_t offset, const char *id) {
    // The offset is 64-bit so that adding a size near 4 GiB cannot wrap back into the file: a size
    // of 0xFFFFFFFF at offset 12 moves it to 4294967316, which ends the walk.
    while (offset < kMaxWalk && offset + 8 <= n) {
        if (memcmp(d + offset, id, 4) == 0) {
            return static_cast<size_t>(offset);
        }
        uint64_t size = u32(d + offset + 4);
        // Odd sizes are followed by a pad byte: a 27-byte LIST chunk advances 8 + 27 + 1 = 36
        // bytes.
        offset += 8 + size + (size & 1);
    }
    return SIZE_MAX;
}

Expected refused(const char *line) {
    Expected e;
    e.line = line;
    return e;
}

// The format checks in order; null when the format is accepted.
const char *formatRefusal(const uint8_t *d, size_t n, size_t fmt) {
    // The tag, channels, rate and bits sit at body offsets 0, 2, 4 and 14; the caller has already
    // checked that 16 body bytes lie inside the file.
    const uint8_t *body = d + fmt + 8;
    uint32_t size = u32(d + fmt + 4);
    int tag = s16(body);
    int channels = s16(body + 2);
    uint32_t rate = u32(body + 4);
    int bits = s16(body + 14);
    // An extensible tag only counts when 40 bytes are both declared and present; with fmtSize 18
    // it is not PCM and is refused as non linear.
    bool extended = tag == -2 && size >= 40 && fmt + 8 + 40 <= n;
    bool pcm = tag == 1 || (extended && memcmp(body + 24, kPcmGuid, 16) == 0);
    int valid = extended ? s16(body + 18) : bits;
    // The first failing check decides the line, so a file that is both 8-bit and 44100 Hz reports
    // the rate.
    if (!pcm) {
        return "bad wav format.(non linear format)\n";
    }
    if (rate != 8000 && rate != 16000 && rate != 32000) {
        return "bad wav rate.\n";
    }
    if (channels != 1 && channels != 2) {
        return "bad wav channels.\n";
    }
    // A declared size under 16 fails here even when the bits field reads 16, because that field
    // lies outside the chunk.
    if (size < 16 || bits != 16 || valid != 16) {
        return "bad wav bits.\n";
    }
    return nullptr;
}

Expected model(const uint8_t *d, size_t n) {
    if (n < kBlock) {
        return refused("File less than 1024\n");
    }
    if (memcmp(d, "RIFF", 4) != 0) {
        return refused("bad wav format.(not found RIFF header)\n");
    }
    if (memcmp(d + 8, "WAVE", 4) != 0) {
        return refused("bad wav format.(not found WAVE header)\n");
    }
    size_t fmt = find(d, n, 12, "fmt ");
    // A fmt header that is found but whose 16 field bytes run past the end of the file is refused
    // the same way as a missing one.
    if (fmt == SIZE_MAX || fmt + 8 + 16 > n) {
        return refused("bad wav format.(not found fmt chunk)\n");
    }
    if (const char *line = formatRefusal(d, n, fmt)) {
        return refused(line);
    }
    uint64_t fmtSize = u32(d + fmt + 4);
    // The search for data resumes after the fmt chunk's declared size and pad, so 18- and 40-byte
    // fmt chunks are skipped whole.
    size_t data = find(d, n, fmt + 8 + fmtSize + (fmtSize & 1), "data");
    if (data == SIZE_MAX) {
        return refused("bad wav format.(not found data chunk)\n");
    }
    uint64_t declared = u32(d + data + 4);
    // A declared length of 0 or 0xFFFFFFFF means an unfinished header, and the data runs to the
    // end of the file.
    uint64_t length = declared == 0 || declared == 0xFFFFFFFFu ? UINT64_MAX : declared;
    size_t start = data + 8;
    // This is zero when the data header ends exactly at the end of the file, which gives a success
    // with no bytes.
    uint64_t available = n > start ? n - start : 0;
    uint64_t take = length < available ? length : available;
    // The channel count is already limited to 1 or 2, so a frame is 2 or 4 bytes and never zero.
    size_t frame = 2 * static_cast<size_t>(s16(d + fmt + 8 + 2));
    // Only whole frames are kept: 9003 stereo bytes become 9000.
    take -= take % frame;
    Expected e;
    e.result = 1;
    e.data.assign(d + start, d + start + take);
    return e;
}

int capturedStdout = -1;
std::string inputPath;

// Returns everything printed since the last call and empties the buffer; the fflush pushes stdio's
// buffer into the descriptor first.
std::string takePrinted() {
    fflush(stdout);
    std::string text;
    off_t end = lseek(capturedStdout, 0, SEEK_END);
    text.resize(static_cast<size_t>(end));
    // pread reads from offset 0 whatever the current position is; a short read gives an empty
    // string, which then fails the comparison.
    if (end > 0 && pread(capturedStdout, text.data(), text.size(), 0) != end) {
        text.clear();
    }
    // Rewinding matters as well as truncating: without it the next output would land at the old
    // offset, behind a run of zero bytes.
    if (ftruncate(capturedStdout, 0) != 0 || lseek(capturedStdout, 0, SEEK_SET) != 0) {
        abort();
    }
    return text;
}

// Aborting makes the fuzzer keep this input as a crash.
void fail(const char *what) {
    fprintf(stderr, "wav reader fuzz: %s\n", what);
    abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Refusal lines go to standard output; it is kept in memory to be compared.
    capturedStdout = memfd_create("refusal-lines", 0);
    if (capturedStdout < 0 || dup2(capturedStdout, STDOUT_FILENO) < 0) {
        abort();
    }
    setPaintPause(0);
    // The process id keeps parallel fuzz jobs on separate files; /dev/shm is used when it is
    // writable.
    const char *folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    inputPath = std::string(folder) + "/tindle-wav-fuzz-" + std::to_string(getpid()) + ".wav";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
    FILE *file = fopen(inputPath.c_str(), "wb");
    if (file == nullptr || fwrite(bytes, 1, size, file) != size || fclose(file) != 0) {
        abort();
    }
    clearConversionFiles();
    std::wstring path = platform::widePath(inputPath.c_str());
    int result = WavReader(path.c_str());
    std::string printed = takePrinted();

    std::vector<unsigned char> data;
    bool chunksOk = true;
    // The frame size comes from the channel count the reader left in appState, so chunks are
    // checked against the format it accepted.
    size_t frame = 2 * static_cast<size_t>(appState.channelCount);
    while (PcmQueue.count() > 0) {
        PcmChunk chunk = PcmQueue.front();
        PcmQueue.pop();
        size_t length = static_cast<size_t>(chunk.length);
        // Each chunk is checked, and its bytes are still gathered so that their order can be
        // compared with the model's data.
        chunksOk = chunksOk && chunk.data != nullptr && length <= kMaxChunk && length % frame == 0;
        data.insert(data.end(), chunk.data, chunk.data + length);
        delete[] chunk.data;
    }

    // The queue is drained before any check fails, so no chunk is left over for the next input.
    Expected expected = model(bytes, size);
    if (result != expected.result) {
        fail("wrong result");
    }
    if (printed != expected.line) {
        fail("wrong refusal line");
    }
    if (!chunksOk) {
        fail("a chunk is empty of data, longer than 8000 bytes or not whole frames");
    }
    if (data != expected.data) {
        fail("the data bytes differ");
    }
    return 0;
}
