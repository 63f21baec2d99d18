// How long the segments of a programme are, by channel count and quality level.
#pragma once

// Segment length in 16-bit sample values (a stereo frame counts 2), by quality level -2..9 and
// channel count; the same for 8000, 16000 and 32000 Hz.
extern const int SegmentSizeTable[12][2];

// The table entry for the settings; out-of-range levels and channel counts use the nearest row
// and column.
int segmentSize(int sampleRate, int channelCount, int qualityLevel);
