#include "encode/SegmentFiles.h"

#include <cstdio>
#include <cwchar>
#include <random>
#include <string>

#include "app/AppState.h"
#include "encode/OutputFile.h"
#include "encode/WriteFailures.h"

namespace {

constexpr wchar_t kIndexName[] = L"index.txt";
constexpr wchar_t kSegmentSuffix[] = L".ogg";
constexpr wchar_t kTemporarySuffix[] = L".tmp";
constexpr int kTagDigits = 8;
// Names taken by someone else are tried again with a new tag, a few times.
constexpr int kTemporaryAttempts = 8;

// Builds "<folder>/<name>"; FALSE when it would not fit, rather than a cut-off path that would
// name some other file.
BOOL buildPath(LPWSTR path, LPCWSTR folder, LPCWSTR name) {
    if (wcslen(folder) + 1 + wcslen(name) >= static_cast<size_t>(kPathCapacity)) {
        return FALSE;
    }
    wsprintfW(path, L"%s%c%s", folder, PATH_SEPARATOR, name);
    return TRUE;
}

// A tag that other programs cannot guess, so that no one can lay a file or link in wait under
// the temporary name.
unsigned temporaryTag() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<unsigned>(generator());
}

// Creates "<finalPath>.<tag>.tmp" new and exclusively: an existing file or link of that name is
// never opened. The handle, with the name in tempPath, or INVALID_HANDLE_VALUE with the last
// error set.
HANDLE createTemporary(LPCWSTR finalPath, LPWSTR tempPath) {
    if (wcslen(finalPath) + 1 + kTagDigits + wcslen(kTemporarySuffix) >=
        static_cast<size_t>(kPathCapacity)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        wsprintfW(tempPath, L"%s.%08x%s", finalPath, temporaryTag(), kTemporarySuffix);
        HANDLE file = CreateNewOutputFile(tempPath);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// Writes the file whole under a temporary name and renames it over finalPath. A short write (disk
// full) or a failed close loses the file: the partial file is removed.
BOOL writeWholeFile(LPCWSTR finalPath, const void *bytes, DWORD length) {
    wchar_t tempPath[kPathCapacity];
    HANDLE file = createTemporary(finalPath, tempPath);
    if (file == INVALID_HANDLE_VALUE) {
        recordWriteFailure(finalPath, L"cannot be created", GetLastError());
        return FALSE;
    }
    DWORD written = 0;
    BOOL wrote = WriteFile(file, bytes, length, &written, nullptr);
    // A write that comes up short without an error has met a full disk.
    DWORD error = wrote ? ERROR_DISK_FULL : GetLastError();
    BOOL complete = wrote && written == length;
    if (!CloseHandle(file) && complete) {
        complete = FALSE;
        error = GetLastError();
    }
    if (!complete) {
        DeleteFileW(tempPath);
        recordWriteFailure(finalPath, L"could not be written whole", error);
        return FALSE;
    }
    if (!MoveFileExW(tempPath, finalPath, MOVEFILE_REPLACE_EXISTING)) {
        error = GetLastError();
        DeleteFileW(tempPath);
        recordWriteFailure(finalPath, L"could not replace the previous file", error);
        return FALSE;
    }
    return TRUE;
}

BOOL writeInFolder(LPCWSTR folder, LPCWSTR name, const void *bytes, DWORD length) {
    wchar_t finalPath[kPathCapacity];
    if (!buildPath(finalPath, folder, name)) {
        recordWriteFailure(folder, L"cannot hold the file", ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    return writeWholeFile(finalPath, bytes, length);
}

bool endsWith(const std::wstring &text, const wchar_t *end) {
    size_t length = wcslen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool isHexDigit(wchar_t c) { return isDigit(c) || (c >= L'a' && c <= L'f'); }

bool allOf(const std::wstring &text, size_t from, size_t to, bool (*test)(wchar_t)) {
    for (size_t i = from; i < to; ++i) {
        if (!test(text[i])) {
            return false;
        }
    }
    return to > from;
}

// "<number>.ogg" or "index.txt", then ".<tag>" or nothing, then ".tmp".
bool isOurTemporary(std::wstring name) {
    if (!endsWith(name, kTemporarySuffix)) {
        return false;
    }
    name.resize(name.size() - wcslen(kTemporarySuffix));
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && name.size() - dot - 1 == kTagDigits &&
        allOf(name, dot + 1, name.size(), isHexDigit)) {
        name.resize(dot);
    }
    if (name == kIndexName) {
        return true;
    }
    return endsWith(name, kSegmentSuffix) &&
           allOf(name, 0, name.size() - wcslen(kSegmentSuffix), isDigit);
}

} // namespace

void recordSegmentFailure(LPCWSTR folder, int number, LPCWSTR what, DWORD error) {
    wchar_t name[32];
    wsprintfW(name, L"%d%s", number, kSegmentSuffix);
    wchar_t path[kPathCapacity];
    recordWriteFailure(buildPath(path, folder, name) ? path : folder, what, error);
}

BOOL writeSegmentFile(LPCWSTR folder, int number, const void *bytes, DWORD length) {
    wchar_t name[32];
    wsprintfW(name, L"%d%s", number, kSegmentSuffix);
    return writeInFolder(folder, name, bytes, length);
}

BOOL writeIndexFile(LPCWSTR folder, int samples, int files, int init) {
    char text[128];
    int length = snprintf(text, sizeof text, "SAMPLES\t%d\r\nFILES\t%d\r\nINIT\t%d\r\n", samples,
                          files, init);
    return writeInFolder(folder, kIndexName, text, static_cast<DWORD>(length));
}

void removeLeftoverTemporaries(LPCWSTR folder) {
    wchar_t pattern[kPathCapacity];
    if (!buildPath(pattern, folder, L"*.tmp")) {
        return;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        wchar_t path[kPathCapacity];
        // A link is removed itself; what it points to is not touched.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            isOurTemporary(found.cFileName) && buildPath(path, folder, found.cFileName)) {
            DeleteFileW(path);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
