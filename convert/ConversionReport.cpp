/*
 * Keeps the file being converted, the last refused file with its reason, and the list of every
 * refusal in the batch, all under one critical section. The conversion thread reports through the
 * writers. Readers on the UI thread get copies taken under the lock, so they never hold it while
 * using the result.
 */
#include "convert/ConversionReport.h"

#include <cwchar>

namespace {

// Guards the record; constructed on first use so that any thread may report at any time.
class LockedFiles {
public:
    LockedFiles() { InitializeCriticalSection(&lock_); }
    ~LockedFiles() { DeleteCriticalSection(&lock_); }
    LockedFiles(const LockedFiles &) = delete;
    LockedFiles &operator=(const LockedFiles &) = delete;

    // Runs change with the lock held; every accessor below goes through this, so refusals shares
    // the record's lock.
    template <class F> void with(F change) {
        EnterCriticalSection(&lock_);
        change(files_);
        LeaveCriticalSection(&lock_);
    }

private:
    CRITICAL_SECTION lock_;
    ConversionFiles files_ = {};
};

// Every refusal of the batch; guarded by the same lock as the record.
std::vector<RefusedFile> refusals;

LockedFiles &record() {
    // A function-local static is built on the first call, and the language makes that first
    // construction thread-safe.
    static LockedFiles files;
    return files;
}

void copyPath(wchar_t *to, const wchar_t *from) {
    // wcsncpy leaves no terminator when from reaches the limit, so the last slot is set: a
    // 1500-character path keeps its first 1023.
    wcsncpy(to, from, kPathCapacity - 1);
    to[kPathCapacity - 1] = L'\0';
}

} // namespace

void clearConversionFiles() {
    record().with([](ConversionFiles &files) {
        files.current[0] = L'\0';
        files.refused[0] = L'\0';
        files.reason = WavRefusal::none;
        refusals.clear();
    });
}

void reportFileStarted(const wchar_t *path) {
    record().with([path](ConversionFiles &files) { copyPath(files.current, path); });
}

void reportFileFinished() {
    record().with([](ConversionFiles &files) { files.current[0] = L'\0'; });
}

void reportRefusal(const wchar_t *path, WavRefusal reason) {
    record().with([path, reason](ConversionFiles &files) {
        copyPath(files.refused, path);
        files.reason = reason;
        // Unlike refused, which keeps only the latest, this list keeps every refusal in order.
        refusals.push_back(RefusedFile{path, reason});
    });
}

ConversionFiles conversionFiles() {
    ConversionFiles copy;
    record().with([&copy](ConversionFiles &files) { copy = files; });
    return copy;
}

std::vector<RefusedFile> refusedFiles() {
    std::vector<RefusedFile> copy;
    record().with([&copy](ConversionFiles &) { copy = refusals; });
    return copy;
}

const wchar_t *refusalText(WavRefusal reason) {
    switch (reason) {
    case WavRefusal::cannotOpen:
        return L"cannot be opened";
    case WavRefusal::tooShort:
        return L"too short for a WAV file";
    case WavRefusal::notWav:
        return L"not a WAV file";
    case WavRefusal::notLinearPcm:
        return L"not linear PCM";
    case WavRefusal::badRate:
        return L"sample rate not 8000, 16000 or 32000 Hz";
    case WavRefusal::badChannels:
        return L"neither mono nor stereo";
    case WavRefusal::badBits:
        return L"not 16-bit samples";
    case WavRefusal::none:
        break;
    }
    return L"";
}
