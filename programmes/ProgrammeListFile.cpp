// plist.txt: one line per programme, the title, a TAB and the folder name, CR LF. Written in the
// system's ANSI code page and read in its OEM code page; lines are read in pieces of at most 255
// bytes, each parsed as a line of its own.
#include "programmes/ProgrammeListFile.h"

#include <cstdio>
#include <cwchar>
#include <string>

#include "app/AppState.h"
#include "programmes/ListWindow.h"
#include "programmes/ProgrammeList.h"

namespace {

// Paths built from the base folder here are limited to this many characters.
constexpr size_t kMaxListPath = 255;
// A line is read into a buffer of this many bytes: at most one less, and its terminator.
constexpr size_t kPieceBuffer = 256;
constexpr const wchar_t *kListFileName = L"plist.txt";

// "<base folder>/<name>", or false when it would be longer than the limit.
bool pathInBaseFolder(const wchar_t *name, wchar_t (&path)[kPathCapacity]) {
    if (std::wcslen(appState.baseFolder) + 1 + std::wcslen(name) > kMaxListPath) {
        return false;
    }
    wsprintfW(path, L"%s%c%s", appState.baseFolder, PATH_SEPARATOR, name);
    return true;
}

// ---- Reading ----------------------------------------------------------------------------------

// The file's bytes with CR LF turned into LF, as a text-mode stream hands them over.
bool readListFile(std::string &text) {
    wchar_t path[kPathCapacity];
    if (!pathInBaseFolder(kListFileName, path)) {
        return false;
    }
    FILE *file = _wfopen(path, L"rb");
    if (file == nullptr) {
        return false;
    }
    std::string raw;
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof(block), file)) > 0) {
        raw.append(block, got);
    }
    std::fclose(file);
    text.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) {
            text.push_back(raw[i]);
        }
    }
    return true;
}

// The layer names no code page; a two-byte UTF-8 sequence that reads back as the one character it
// codes tells that the OEM code page is UTF-8.
bool oemCodePageIsUtf8() {
    wchar_t probe[4] = {};
    int converted = MultiByteToWideChar(CP_OEMCP, 0, "\xC3\xA9", -1, probe, 4);
    return converted == 2 && probe[0] == L'\u00E9';
}

// Lists written on Japanese desktops of the original platform are Shift-JIS: where the OEM code
// page is UTF-8, a file that is not valid UTF-8 is read as Shift-JIS so its titles survive.
UINT readingCodePage(const std::string &text) {
    if (text.empty() || !oemCodePageIsUtf8()) {
        return CP_OEMCP;
    }
    int valid = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                    static_cast<int>(text.size()), nullptr, 0);
    return valid > 0 ? CP_OEMCP : CP_SHIFT_JIS;
}

// Cuts a field to the list's limit.
std::wstring field(const wchar_t *start, size_t length) {
    size_t limit = static_cast<size_t>(kListTextLimit);
    return std::wstring(start, length < limit ? length : limit);
}

// One piece of at most 255 bytes: a row when it holds a TAB.
void parsePiece(const char *piece, UINT codePage) {
    wchar_t wide[kPieceBuffer] = {};
    MultiByteToWideChar(codePage, 0, piece, -1, wide, static_cast<int>(kPieceBuffer));
    size_t tab = 0;
    while (tab < kPieceBuffer && wide[tab] != L'\t') {
        ++tab;
    }
    if (tab == kPieceBuffer) {
        return;
    }
    size_t end = tab + 1;
    while (end < kPieceBuffer && wide[end] >= L' ') {
        ++end;
    }
    std::wstring title = field(wide, tab);
    std::wstring folderName = field(wide + tab + 1, end - tab - 1);
    ProgrammeList.appendRow(folderName.c_str(), title.c_str(), 0);
}

// Cuts the text as reading lines into a 256-byte buffer does: at most 255 bytes, ending after a
// line feed.
void appendRowsFrom(const std::string &text) {
    UINT codePage = readingCodePage(text);
    size_t pos = 0;
    while (pos < text.size()) {
        char piece[kPieceBuffer];
        size_t length = 0;
        while (length < kPieceBuffer - 1 && pos < text.size()) {
            char c = text[pos++];
            piece[length++] = c;
            if (c == '\n') {
                break;
            }
        }
        piece[length] = '\0';
        parsePiece(piece, codePage);
    }
}

// Marks the first row named like each folder of the base folder, by exact comparison. Names
// beginning with a dot are passed over, "." and ".." among them.
void markExistingFolders() {
    wchar_t pattern[kPathCapacity];
    if (!pathInBaseFolder(L"*", pattern)) {
        return;
    }
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            entry.cFileName[0] == L'.') {
            continue;
        }
        for (int k = 0; k < ProgrammeList.count(); ++k) {
            if (std::wcscmp(ProgrammeList.folderName(k), entry.cFileName) == 0) {
                ProgrammeList.setSaved(k, 1);
                break;
            }
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// ---- Writing ----------------------------------------------------------------------------------

// Each character on its own, the default character for one that does not convert.
std::string encodeByCharacter(const wchar_t *text) {
    std::string bytes;
    for (const wchar_t *c = text; *c != L'\0'; ++c) {
        char one[16];
        int length = WideCharToMultiByte(CP_ACP, 0, c, 1, one, sizeof(one), nullptr, nullptr);
        bytes.append(length > 0 ? std::string(one, static_cast<size_t>(length)) : "?");
    }
    return bytes;
}

// A field in the ANSI code page, composed where a precomposed character exists. The buffer is
// sized by the conversion itself: one character may take several bytes, and a composition check
// may even turn one character into several.
std::string encodeField(const wchar_t *text) {
    int needed =
        WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed > 0) {
        std::string bytes(static_cast<size_t>(needed), '\0');
        if (WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, text, -1, bytes.data(), needed, nullptr,
                                nullptr) == needed) {
            bytes.resize(std::char_traits<char>::length(bytes.c_str()));
            return bytes;
        }
    }
    return encodeByCharacter(text);
}

void writeRows(FILE *file) {
    for (int k = 0; k < ProgrammeList.count(); ++k) {
        if (ProgrammeList.folderName(k)[0] == L'\0') {
            continue;
        }
        std::string folderName = encodeField(ProgrammeList.folderName(k));
        std::string title = encodeField(ProgrammeList.title(k));
        // Line ends are written as CR LF by hand: streams here never translate them.
        std::string line = title + '\t' + folderName + "\r\n";
        std::fwrite(line.data(), 1, line.size(), file);
    }
}

} // namespace

void loadProgrammeList() {
    ProgrammeList.empty();
    std::string text;
    if (readListFile(text)) {
        appendRowsFrom(text);
    }
    markExistingFolders();
    while (ProgrammeList.count() < appState.listRowCount) {
        ProgrammeList.appendRow(L"", L"", 0);
    }
    showListFrom(appState.listWindow, 0);
}

bool saveProgrammeList(HWND listWindow) {
    copyEditsToList(listWindow);
    wchar_t path[kPathCapacity];
    if (!pathInBaseFolder(kListFileName, path)) {
        return false;
    }
    FILE *file = _wfopen(path, L"wb");
    if (file == nullptr) {
        return false;
    }
    writeRows(file);
    std::fclose(file);
    return true;
}
