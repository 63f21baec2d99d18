/*
 * Turns the state of the program into the one line of the main window's notice. currentNotice
 * gathers NoticeFacts from the run lifecycle, the conversion files and progress, the write
 * failures and appState. composeNotice then picks one text by priority and cuts it to
 * kNoticeLength characters. The helpers shorten file names from the front and format numbers
 * through a fixed buffer. writeErrorWords and refusalWords turn error codes and refusals into the
 * words inside those texts.
 */
#include "ui/Notice.h"

#include <cstdarg>
#include <cwchar>

#include "app/AppState.h"
#include "convert/ConversionThread.h"
#include "encode/Segmenter.h"
#include "ui/MainPainting.h"

namespace {

// File names are shortened to this many characters (the end is kept, it tells files apart).
constexpr size_t kNameRoom = 24;
// One character, so a shortened name or a cut notice keeps its exact length limit.
constexpr wchar_t kEllipsis = L'\x2026';
constexpr DWORD kMsPerSecond = 1000;
constexpr DWORD kSecondsPerMinute = 60;
constexpr DWORD kSecondsPerHour = 3600;

// The last part of a path, shortened from the front to kNameRoom characters.
std::wstring shortName(const wchar_t *path) {
    const wchar_t *name = path;
    // The name starts after the last separator that is not the final character, so for a path
    // ending in a backslash the folder name before it is kept; the loop below then drops the
    // trailing separators.
    for (const wchar_t *p = path; *p != L'\0'; ++p) {
        if ((*p == L'/' || *p == L'\\') && p[1] != L'\0') {
            name = p + 1;
        }
    }
    std::wstring text(name);
    while (!text.empty() && (text.back() == L'/' || text.back() == L'\\')) {
        text.pop_back();
    }
    // A longer name becomes the ellipsis plus its last 23 characters: a 30-character name keeps
    // its characters 8 to 30, 24 characters in all.
    if (text.size() > kNameRoom) {
        text = kEllipsis + text.substr(text.size() - (kNameRoom - 1));
    }
    return text;
}

std::wstring format(const wchar_t *pattern, ...) {
    wchar_t buffer[256];
    va_list arguments;
    va_start(arguments, pattern);
    // The output is limited to the 256-element buffer, terminating nul included.
    vswprintf(buffer, sizeof buffer / sizeof buffer[0], pattern, arguments);
    va_end(arguments);
    return buffer;
}

// Counts whole seconds only: 3723500 ms gives 3723 s, shown as 01:02:03; hours are not wrapped at
// 24.
std::wstring elapsedText(DWORD ms) {
    DWORD seconds = ms / kMsPerSecond;
    return format(L"%02u:%02u:%02u", seconds / kSecondsPerHour,
                  seconds % kSecondsPerHour / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

std::wstring recordingNotice(const NoticeFacts &facts) {
    std::wstring text = L"録音中 " + elapsedText(facts.elapsedMs);
    // A lastFileNumber of -1 means no file has been written yet.
    if (facts.lastFileNumber >= 0) {
        text += format(L"  最後に書いたファイル: %d.ogg", facts.lastFileNumber);
    } else {
        text += L"  最初のファイルはまだです";
    }
    return text;
}

std::wstring convertingNotice(const NoticeFacts &facts) {
    std::wstring text;
    if (facts.readingPath[0] != L'\0') {
        text = format(L"変換中 %d/%d: ", facts.fileInBatch, facts.filesInBatch) +
               shortName(facts.readingPath);
    } else {
        text = format(L"変換中 %d/%d", facts.fileInBatch, facts.filesInBatch);
    }
    return text + format(L"  書き出し %d 個", facts.filesWritten);
}

// The names of the lost files, newest last, as many as fit beside the head and the reason.
std::wstring lostNames(const std::vector<WriteFailure> &failures, size_t room) {
    std::wstring names;
    // Walks from the newest failure back and puts each name in front, so the result reads oldest
    // to newest; a name already present, matched between spaces, is skipped. When the next name
    // would pass room, the older ones give way to an ellipsis: with room 10 and a.ogg, b.ogg,
    // c.ogg, the result is the ellipsis, a space and c.ogg. The newest name is always kept, even
    // when it is longer than room.
    for (auto failure = failures.rbegin(); failure != failures.rend(); ++failure) {
        std::wstring name = shortName(failure->path.c_str());
        if ((L" " + names + L" ").find(L" " + name + L" ") != std::wstring::npos) {
            continue;
        }
        std::wstring joined = names.empty() ? name : name + L" " + names;
        if (joined.size() > room && !names.empty()) {
            return kEllipsis + (L" " + names);
        }
        names = joined;
    }
    return names;
}

std::wstring failureNotice(const std::vector<WriteFailure> &failures) {
    std::wstring head = L"書き込めませんでした: ";
    if (failures.size() > 1) {
        head = format(L"書き込めませんでした %d 件: ", static_cast<int>(failures.size()));
    }
    std::wstring reason = std::wstring(L" (") + writeErrorWords(failures.back().error) + L")";
    // The room for names is kNoticeLength minus the head, the reason and 2 more, or 0 when these
    // already fill it; composeNotice still cuts the whole line to kNoticeLength.
    size_t used = head.size() + reason.size() + 2;
    size_t room = used < static_cast<size_t>(kNoticeLength) ? kNoticeLength - used : 0;
    return head + lostNames(failures, room) + reason;
}

std::wstring finishedNotice(const NoticeFacts &facts) {
    std::wstring text = format(L"%d 個のファイルを ", facts.filesWritten) +
                        shortName(facts.programmeFolder) + L" に書き出しました";
    // A refused file replaces the finished text but still reports the count of files written.
    if (facts.refusal != WavRefusal::none) {
        text = format(L"書き出し %d 個。変換できません: ", facts.filesWritten) +
               shortName(facts.refusedPath) + L" (" + refusalWords(facts.refusal) + L")";
    }
    return text;
}

} // namespace

const wchar_t *writeErrorWords(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return L"ディスクがいっぱいです";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return L"書き込みが許可されていません";
    case ERROR_SHARING_VIOLATION:
        return L"ファイルが使用中です";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return L"フォルダが見つかりません";
    case ERROR_FILENAME_EXCED_RANGE:
        return L"フォルダのパスが長すぎます";
    case ERROR_INVALID_NAME:
        return L"ファイル名が正しくありません";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return L"同じ名前のファイルがあります";
    case ERROR_CANT_RESOLVE_FILENAME:
        return L"リンクをたどれません";
    case ERROR_TOO_MANY_OPEN_FILES:
        return L"開いているファイルが多すぎます";
    case ERROR_NOT_ENOUGH_MEMORY:
        return L"メモリが足りません";
    case ERROR_NOT_SUPPORTED:
        return L"音声をエンコードできません";
    // Any code not listed gets the general write-failure words.
    default:
        return L"書き込みに失敗しました";
    }
}

const wchar_t *refusalWords(WavRefusal refusal) {
    switch (refusal) {
    case WavRefusal::cannotOpen:
        return L"開けません";
    case WavRefusal::tooShort:
        return L"短すぎます";
    case WavRefusal::notWav:
        return L"WAVファイルではありません";
    case WavRefusal::notLinearPcm:
        return L"リニアPCMではありません";
    case WavRefusal::badRate:
        return L"8k/16k/32kHz以外です";
    case WavRefusal::badChannels:
        return L"モノラルかステレオではありません";
    case WavRefusal::badBits:
        return L"16ビットではありません";
    case WavRefusal::none:
        break;
    }
    // none has no words and gives an empty string.
    return L"";
}

std::wstring composeNotice(const NoticeFacts &facts) {
    std::wstring text;
    // Failures come before a run under way, and a run under way before the result of an ended run;
    // with none of these the notice is empty.
    if (!facts.failures.empty()) {
        text = failureNotice(facts.failures);
    } else if (facts.run == RunKind::recording) {
        text = recordingNotice(facts);
    } else if (facts.run == RunKind::converting) {
        text = convertingNotice(facts);
    } else if (facts.runEnded) {
        text = finishedNotice(facts);
    }
    // A longer text keeps its first 63 characters and ends in the ellipsis, 64 in all.
    if (text.size() > static_cast<size_t>(kNoticeLength)) {
        text.resize(kNoticeLength - 1);
        text += kEllipsis;
    }
    return text;
}

std::wstring currentNotice() {
    ConversionFiles files = conversionFiles();
    NoticeFacts facts;
    facts.run = runUnderway();
    facts.runEnded = runsEnded() > 0;
    facts.elapsedMs = runElapsedMs();
    facts.filesWritten = appState.fileCounter;
    // Before the first file no number is computed, so lastFileNumber stays -1.
    if (appState.fileCounter > 0) {
        int startLag = 0;
        int modulus = 1;
        currentNumberingMode(&startLag, &modulus);
        // File numbers wrap at modulus: with fileCounter 7 and modulus 5 the newest file is number
        // 1. modulus starts at 1, which gives 0 unless currentNumberingMode sets it.
        facts.lastFileNumber = (appState.fileCounter - 1) % modulus;
    }
    facts.programmeFolder = appState.programmeFolder;
    facts.fileInBatch = conversionProgress.filesStarted;
    facts.filesInBatch = conversionProgress.filesInBatch;
    facts.readingPath = files.current;
    facts.failures = writeFailures();
    facts.refusedPath = files.refused;
    facts.refusal = files.reason;
    return composeNotice(facts);
}
