// Reading the sound of one WAV file: the header checks with their refusal lines, and the sound
// cut into chunks of at most 8000 bytes of whole frames. Where the chunks go is the caller's:
// PcmQueue for the main window, the converter's own segments for the headless converter.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// What the reader hands its chunks and its format to.
class WavChunkSink {
public:
    virtual ~WavChunkSink() = default;
    // The rate and channel count of the file as soon as its fmt chunk is read, before the checks;
    // a value that is not accepted comes as 0 and is to be left as it was.
    virtual void takeFormat(int rate, int channels) = 0;
    // One chunk of whole frames; only the first chunk of a file can be empty.
    virtual void takeChunk(const unsigned char *bytes, uint32_t length) = 0;
    // Called before the second chunk and every 100 chunks after it.
    virtual void pace() {}
    // Whether the reader is to stop between chunks; what it has handed over stays handed over.
    virtual bool stopWanted() { return false; }
};

// Checks the RIFF/WAVE header of the file at path and hands its sound data to sink. Returns 1
// when the file was read (also when its data ends early), 0 when it was refused or cannot be
// opened; a refusal prints one line on standard output and is kept in the conversion report.
int readWavFile(LPCWSTR path, WavChunkSink &sink);
