// The consumer end of recording and conversion: drains PcmQueue, maps every sample through the
// volume curve, measures the peaks, accumulates the PCM and cuts it into numbered segment files
// with index.txt in the programme folder.
#pragma once

#include "encode/SegmentSizes.h"

// Numbering modes: plain for conversions and for recordings without loop recording, a ring of
// 100 files with the start file 15 behind the newest for recordings with it.
inline constexpr int kPlainStartLag = 0;
inline constexpr int kPlainModulus = 10000000;
inline constexpr int kLoopStartLag = 15;
inline constexpr int kLoopModulus = 100;

// The start lag and file-number modulus of the current numbering mode (converting and
// loopRecording of appState).
void currentNumberingMode(int *startLag, int *modulus);

// One step: takes the chunks waiting in PcmQueue, stores the largest absolute mapped value of
// each channel through the peaks, and writes every segment that is complete; with final set, also
// writes what is left as a last, shorter file and (in plain numbering) the final index.
void Segmenter(int *firstPeak, int *secondPeak, int final, int startLag, int modulus);

// A run starts with this: output is no longer halted.
void startSegmenterRun();

// Whether a conversion has lost a segment (or its index) in this run. From then on the step takes
// the chunks and drops them, and the final step writes neither a remainder nor the index, so the
// programme stays as it was after the last file written. Recordings go on writing.
bool segmenterHalted();
