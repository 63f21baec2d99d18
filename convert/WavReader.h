// Reading one dropped WAV file into PcmQueue.
#pragma once

#include "platform/win32.h"

// Checks the RIFF/WAVE header of the file at path, sets sampleRate and channelCount of appState
// from it and pushes its sound data, whole frames only, onto PcmQueue in chunks of at most 8000
// bytes, making the main window paint (and so drain the queue) every 100 chunks. Returns 1 when
// the file was read (also when its data ends early), 0 when it was refused or cannot be opened; a
// refusal prints one line on standard output.
int WavReader(LPCWSTR path);

// The pause after each of those paints, which lets the encoder catch up while a screen must stay
// responsive (50 ms, the start value); 0 where nothing is shown. Returns the pause it replaces.
DWORD setPaintPause(DWORD milliseconds);
