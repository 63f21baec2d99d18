// What the conversion thread tells the main window and the converter about the files of its
// batch: the file being read and the files it refused, with the reason. Written on the conversion
// thread, read on the UI thread; each access takes the record's own lock.
#pragma once

#include <string>
#include <vector>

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

struct RefusedFile {
    std::wstring path;
    WavRefusal reason;
};

// Every file refused since the record was last cleared, in order.
std::vector<RefusedFile> refusedFiles();

// In English words for a terminal, why a file was refused ("not a WAV file"); the main window's
// Japanese words are in its notice line.
const wchar_t *refusalText(WavRefusal reason);
