// Writing the files of a programme folder: the numbered segment files and index.txt. Each file is
// written whole under a temporary name of its own in the same folder, created new (never through
// an existing file or link), and then renamed over its final name, so that a player fetching
// files while they are written sees the old file or the new one.
#pragma once

#include "platform/win32.h"

// Writes bytes as "<folder>/<number>.ogg". Returns FALSE, leaving no partial file behind and
// recording the reason (see WriteFailures.h), when the file cannot be created or written whole.
BOOL writeSegmentFile(LPCWSTR folder, int number, const void *bytes, DWORD length);

// Rewrites "<folder>/index.txt" with the three keys. Returns FALSE, keeping the previous index and
// recording the reason, when it cannot be written.
BOOL writeIndexFile(LPCWSTR folder, int samples, int files, int init);

// Records why the segment file with the given number in folder was lost.
void recordSegmentFailure(LPCWSTR folder, int number, LPCWSTR what, DWORD error);

// Removes the temporary files a run that was killed while writing left in folder: only names this
// writer makes ("<number>.ogg" or "index.txt", then an optional tag, then ".tmp").
void removeLeftoverTemporaries(LPCWSTR folder);
