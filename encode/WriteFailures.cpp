/*
 * Keeps the lost files of a run in one list, oldest first: recordWriteFailure appends an entry and
 * clearWriteFailures empties it. Each entry can be turned into an English line that names the
 * path, the action and what the error code means.
 */
#include "encode/WriteFailures.h"

namespace {

// Shared by every caller and kept until clearWriteFailures runs.
std::vector<WriteFailure> failures;

} // namespace

void recordWriteFailure(LPCWSTR path, LPCWSTR what, DWORD error) {
    failures.push_back(WriteFailure{path, what, error});
}

void clearWriteFailures() { failures.clear(); }

const std::vector<WriteFailure> &writeFailures() { return failures; }

// Some codes share a text, such as the two disk-full codes. Any code not listed, including 0,
// reads as a generic input/output error.
const wchar_t *writeErrorText(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return L"disk full";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return L"permission denied";
    case ERROR_SHARING_VIOLATION:
        return L"the file is in use";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return L"folder not found";
    case ERROR_FILENAME_EXCED_RANGE:
        return L"folder path too long";
    case ERROR_INVALID_NAME:
        return L"invalid file name";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return L"a file of that name is in the way";
    case ERROR_CANT_RESOLVE_FILENAME:
        return L"too many symbolic links";
    case ERROR_TOO_MANY_OPEN_FILES:
        return L"too many open files";
    case ERROR_NOT_ENOUGH_MEMORY:
        return L"out of memory";
    case ERROR_NOT_SUPPORTED:
        return L"the encoder refused the sound";
    default:
        return L"input/output error";
    }
}

// A full disk, for example, gives "<path>: could not be written whole (disk full)".
std::wstring describeWriteFailure(const WriteFailure &failure) {
    return failure.path + L": " + failure.what + L" (" + writeErrorText(failure.error) + L")";
}
