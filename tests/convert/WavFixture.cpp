/*
 * Builds WAV file images in memory for tests from a WavSpec. Optional chunks go before fmt, then
 * the fmt chunk is cut or zero-padded to the declared fmtSize, then the chunks between fmt and
 * data, then data with its real or a declared length, then the trailer. The RIFF size is written
 * last, once the total is known. countingBytes makes a repeating byte pattern.
 */
#include "tests/convert/WavFixture.h"

namespace {

// Little-endian, low byte first: 0x1234 gives 0x34 then 0x12.
void put16(std::vector<unsigned char> *out, uint32_t value) {
    out->push_back(static_cast<unsigned char>(value & 0xFF));
    out->push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put32(std::vector<unsigned char> *out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Byte by byte: a range insert from the string makes GCC's optimiser see a copy into the empty
// vector's first allocation and warn of an overflow that cannot happen.
void putId(std::vector<unsigned char> *out, const std::string &id) {
    // Ids shorter than four characters are padded with spaces; longer ones are cut to four.
    for (size_t i = 0; i < 4; ++i) {
        out->push_back(static_cast<unsigned char>(i < id.size() ? id[i] : ' '));
    }
}

void putChunks(std::vector<unsigned char> *out,
               const std::vector<std::pair<std::string, std::vector<unsigned char>>> &chunks) {
    for (const auto &[id, body] : chunks) {
        putId(out, id);
        put32(out, static_cast<uint32_t>(body.size()));
        out->insert(out->end(), body.begin(), body.end());
        // An odd body gets a pad byte that its declared size leaves out, so the next chunk starts
        // at an even offset.
        if (body.size() % 2 != 0) {
            out->push_back(0);
        }
    }
}

constexpr int kExtensibleTag = 0xFFFE;
constexpr uint32_t kExtensibleFmtSize = 40;
constexpr uint32_t kExtensionSize = 22;

// The extension of the extensible fmt chunk: valid bits, channel mask, sub-format.
void putExtension(std::vector<unsigned char> *out, const WavSpec &spec) {
    put16(out, kExtensionSize);
    put16(out, static_cast<uint32_t>(spec.validBits));
    put32(out, 0);
    // The channel mask is zero. The first four bytes of the sub-format are 1 when pcmSubFormat is
    // set, else 3, and the fixed table supplies the rest.
    put32(out, spec.pcmSubFormat ? 1 : 3);
    const unsigned char rest[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                    0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    out->insert(out->end(), rest, rest + sizeof rest);
}

} // namespace

std::vector<unsigned char> buildWav(const WavSpec &spec) {
    std::vector<unsigned char> out;
    putId(&out, "RIFF");
    put32(&out, 0); // patched below
    putId(&out, "WAVE");
    putChunks(&out, spec.before);

    putId(&out, "fmt ");
    put32(&out, spec.fmtSize);
    size_t fmtStart = out.size();
    // For example, 2 channels of 16 bits give 4, so 16000 Hz gives a byte rate of 64000.
    int blockAlign = spec.channels * spec.bits / 8;
    put16(&out, static_cast<uint32_t>(spec.formatTag));
    put16(&out, static_cast<uint32_t>(spec.channels));
    put32(&out, spec.rate);
    put32(&out, spec.rate * static_cast<uint32_t>(blockAlign));
    put16(&out, static_cast<uint32_t>(blockAlign));
    put16(&out, static_cast<uint32_t>(spec.bits));
    if (spec.formatTag == kExtensibleTag && spec.fmtSize >= kExtensibleFmtSize) {
        putExtension(&out, spec);
    }
    // The basic fields take 16 bytes. A fmtSize of 14 cuts off the bits field, and a larger one
    // adds zeros.
    out.resize(fmtStart + spec.fmtSize, 0);
    if (spec.fmtSize % 2 != 0) {
        out.push_back(0);
    }

    putChunks(&out, spec.between);
    putId(&out, "data");
    // A negative declaredDataLength means the real length; any other value may declare a false
    // one.
    put32(&out, spec.declaredDataLength < 0 ? static_cast<uint32_t>(spec.data.size())
                                            : static_cast<uint32_t>(spec.declaredDataLength));
    out.insert(out.end(), spec.data.begin(), spec.data.end());
    out.insert(out.end(), spec.trailer.begin(), spec.trailer.end());

    // Counts everything after the first 8 bytes, including pads and the trailer.
    uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<unsigned char>((riffSize >> (8 * i)) & 0xFF);
    }
    return out;
}

std::vector<unsigned char> countingBytes(size_t count) {
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        // Values cycle through 0 to 250, so byte 251 equals byte 0.
        bytes[i] = static_cast<unsigned char>(i % 251);
    }
    return bytes;
}
