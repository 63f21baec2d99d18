// The converter without a screen: turns WAV files into a programme folder as a batch of files
// dropped onto the main window becomes one, with its segments encoded on several threads.
#pragma once

// tindle-convert [--quality N] [--volume X] [--jobs J] PROGRAMME_FOLDER FILE.wav...
// Returns 0 when every file was converted, 1 when none could be read, 2 on bad usage, 3 when a
// file of the programme could not be written (the conversion stops there), 4 when some files
// were converted and others refused, 5 when SIGINT or SIGTERM ended it.
int runHeadlessConverter(int argc, char **argv);
