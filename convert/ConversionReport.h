// What the conversion thread tells the main window about the files of its batch: the file being
// read and the last file it refused, with the reason. Written on the conversion thread, read on
// the UI thread; each access takes the record's own lock.
#pragma once

#include "app/AppState.h"

// Why a dropped file could not be converted.
enum class WavRefusal {
    none,
    cannotOpen,
    tooShort,
    notWav,
    notLinearPcm,
    badRate,
    badChannels,
    badBits,
};

struct ConversionFiles {
    // The file being read, empty between files.
    wchar_t current[kPathCapacity];
    // The last file refused in this batch, empty when none was.
    wchar_t refused[kPathCapacity];
    WavRefusal reason;
};

// Forgets both files; a new batch starts with this.
void clearConversionFiles();
void reportFileStarted(const wchar_t *path);
void reportFileFinished();
void reportRefusal(const wchar_t *path, WavRefusal reason);
// A copy of the record as it stands.
ConversionFiles conversionFiles();
