// The files of a run that could not be written, with the reason, for the main window's notice
// line and the converter's report. Kept on the UI thread, which does all the writing.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

struct WriteFailure {
    std::wstring path;
    // What was being done, in words ("could not be written whole").
    std::wstring what;
    // The error code of the failing call.
    DWORD error = 0;
};

// Records that the file at path was lost.
void recordWriteFailure(LPCWSTR path, LPCWSTR what, DWORD error);

// Forgets every failure; a new run starts with this.
void clearWriteFailures();

// The failures of the run under way or the last one, oldest first.
const std::vector<WriteFailure> &writeFailures();

// In English words for a terminal, what an error code of a file operation means ("disk full").
const wchar_t *writeErrorText(DWORD error);

// One line for a terminal: the file, what happened and why.
std::wstring describeWriteFailure(const WriteFailure &failure);
