// The command line of the headless converter.
#pragma once

#include <vector>

// Exit statuses, as the usage text tells them.
inline constexpr int kExitRead = 0;
inline constexpr int kExitNothingRead = 1;
inline constexpr int kExitUsage = 2;
// A file of the programme could not be written: the conversion stopped there, and a script must
// not take the run for a success (and, say, delete its recordings).
inline constexpr int kExitSegmentLost = 3;
// Some files were read, others refused.
inline constexpr int kExitSomeRefused = 4;
// SIGINT or SIGTERM ended the run after the file being committed.
inline constexpr int kExitInterrupted = 5;

// More encoder threads than this gain nothing and only hold more segments in memory.
inline constexpr int kMostJobs = 64;

extern const char kConverterUsage[];

struct ConverterOptions {
    int qualityLevel = 1;
    int volumePosition = 100;
    // Segments encoded at the same time; 0 until chosen: as many as there are cores.
    int jobs = 0;
    const char *folder = nullptr;
    std::vector<const char *> files;
};

// Reads the options and operands; false, with the fault on standard error, on bad usage.
bool parseConverterArguments(int argc, char **argv, ConverterOptions *options);

// The number of cores this process may run on, at least 1.
int availableCores();
