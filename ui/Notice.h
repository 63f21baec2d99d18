// The notice line of the main window: what the program is doing, and what went wrong last, in
// at most kNoticeLength characters.
#pragma once

#include <string>
#include <vector>

#include "app/RunLifecycle.h"
#include "convert/ConversionReport.h"
#include "encode/WriteFailures.h"
#include "platform/win32.h"

// Everything the notice tells about; paths may be empty, never null.
struct NoticeFacts {
    RunKind run = RunKind::none;
    // A run has ended since the program started.
    bool runEnded = false;
    DWORD elapsedMs = 0;
    // Files written by the run under way or the last one, and the number of the newest.
    int filesWritten = 0;
    int lastFileNumber = -1;
    const wchar_t *programmeFolder = L"";
    // The dropped file being read: number k of n (from 1), and its path.
    int fileInBatch = 0;
    int filesInBatch = 0;
    const wchar_t *readingPath = L"";
    // The files of the run that could not be written, oldest first.
    std::vector<WriteFailure> failures;
    // The last dropped file the conversion refused, and why.
    const wchar_t *refusedPath = L"";
    WavRefusal refusal = WavRefusal::none;
};

// The notice for the facts: the lost files first (as many names as fit, the newest kept, with the
// reason of the last), then the run under way, then a refused file and the result of the last
// run. At most kNoticeLength characters.
std::wstring composeNotice(const NoticeFacts &facts);

// The notice for the program as it stands now; called on the UI thread.
std::wstring currentNotice();

// Words for an error code of a file that could not be written (the terminal's English words are
// in WriteFailures.h).
const wchar_t *writeErrorWords(DWORD error);
// Words for the reason a dropped file was refused.
const wchar_t *refusalWords(WavRefusal refusal);
