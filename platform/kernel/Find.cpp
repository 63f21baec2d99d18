// Folder enumeration: FindFirstFileW, FindNextFileW and FindClose.
//
// The folder is read whole when the search starts; the matches are handed out in order, "." and
// ".." first (as the real call reports them for any folder but a root), then by name. Wildcards
// are matched on wide characters, so "?" stands for one character whatever its UTF-8 length, and
// only "*" and "?" are special: a name may hold "[" or a backslash like any other character.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Handles.h"

namespace {

using platform::kernel::HandleKind;

// Holds the matches gathered when the search started. Entries are sorted once and never change
// after the handle is registered. Only next moves: it indexes the entry the next FindNextFileW
// call returns.
struct FindObject : platform::kernel::KernelObject {
    FindObject() : KernelObject(HandleKind::Find) {}

    // Serialises FindNextFileW calls on one handle, so two threads never receive the same entry or
    // read past the end.
    std::mutex lock;
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

// Matches name against a pattern of literal characters, "*" (any run) and "?" (one character).
bool wildcardMatch(const std::wstring &pattern, const std::wstring &name) {
    // Greedy matching with backtracking: starP remembers the last "*" and starN the name position
    // it was tried at. On a mismatch the star takes one more character and matching resumes after
    // it. Example: "a*c" against "abbc": "a" matches; "*" sets starP 1, starN 1; "c" fails on "b"
    // twice, starN moving to 2 then 3; "c" matches, and the pattern is used up, so true.
    size_t p = 0, n = 0;
    size_t starP = std::wstring::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::wstring::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Leftover stars match the empty rest, so "abc*" matches "abc". Any other leftover pattern
    // character fails.
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

// The first stat follows symbolic links. When that fails, as for a dangling link, the second
// describes the link itself. When both fail, the entry is still listed as a writable plain file of
// size zero, with times at the POSIX epoch.
WIN32_FIND_DATAW findDataFor(int folderFd, const char *name, const std::wstring &wideName) {
    WIN32_FIND_DATAW data = {};
    struct stat st;
    if (::fstatat(folderFd, name, &st, 0) != 0 &&
        ::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        st = {};
        st.st_mode = S_IFREG | 0644;
    }
    data.dwFileAttributes = platform::kernel::attributesFromStat(st);
    // struct stat holds no creation time, so the creation time reports the modification time.
    data.ftCreationTime = platform::kernel::fileTimeFrom(st.st_mtim);
    data.ftLastAccessTime = platform::kernel::fileTimeFrom(st.st_atim);
    data.ftLastWriteTime = platform::kernel::fileTimeFrom(st.st_mtim);
    // Folders keep the zeroed size. Example: a 5 GiB file (0x140000000) gives high 1, low
    // 0x40000000.
    if (!S_ISDIR(st.st_mode)) {
        auto size = static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    }
    // Longer names are cut to MAX_PATH - 1 wide characters, so the terminator always fits.
    size_t length = std::min<size_t>(wideName.size(), MAX_PATH - 1);
    wideName.copy(data.cFileName, length);
    data.cFileName[length] = L'\0';
    return data;
}

// Sort key: "." first, ".." second, then by name.
bool entryBefore(const WIN32_FIND_DATAW &a, const WIN32_FIND_DATAW &b) {
    auto rank = [](const WIN32_FIND_DATAW &e) {
        if (std::wcscmp(e.cFileName, L".") == 0) {
            return 0;
        }
        return std::wcscmp(e.cFileName, L"..") == 0 ? 1 : 2;
    };
    int ra = rank(a), rb = rank(b);
    return ra != rb ? ra < rb : std::wcscmp(a.cFileName, b.cFileName) < 0;
}

// realpath resolves ".", ".." and links, so "/tmp/.." counts as root. If resolution fails, the
// folder counts as not root and its dots are listed.
bool isRootFolder(const std::string &folder) {
    char *resolved = ::realpath(folder.c_str(), nullptr);
    bool root = resolved != nullptr && resolved[0] == '/' && resolved[1] == '\0';
    std::free(resolved);
    return root;
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    if (fileName == nullptr || findData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring whole(fileName);
    size_t cut = whole.rfind(PATH_SEPARATOR);
    std::wstring folderPart = cut == std::wstring::npos ? L"." : whole.substr(0, cut);
    if (cut == 0) {
        folderPart = std::wstring(1, PATH_SEPARATOR);
    }
    std::wstring pattern = cut == std::wstring::npos ? whole : whole.substr(cut + 1);
    if (pattern == L"*.*") {
        pattern = L"*"; // names without a dot match too
    }
    // A name ending in a separator, such as "dir/", leaves no pattern.
    if (pattern.empty()) {
        SetLastError(whole.empty() ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    std::string folder = platform::nativePath(folderPart.c_str());
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        int err = errno;
        // The folder part itself must exist, so a missing folder or a file on the way both report
        // a missing path.
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    bool root = isRootFolder(folder);
    auto search = std::make_shared<FindObject>();
    while (struct dirent *entry = ::readdir(dir)) {
        // The dots still go through the pattern: they match "*", but not "*.txt".
        bool dots = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
        if (dots && root) {
            continue;
        }
        std::wstring name = platform::widePath(entry->d_name);
        if (wildcardMatch(pattern, name)) {
            // Entries are examined relative to the open folder's descriptor. This must happen
            // before closedir releases it.
            search->entries.push_back(findDataFor(::dirfd(dir), entry->d_name, name));
        }
    }
    ::closedir(dir);
    // A handle is only returned with at least one entry.
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir gives no defined order, so sorting after the scan makes the order stable.
    std::sort(search->entries.begin(), search->entries.end(), entryBefore);
    *findData = search->entries[0];
    // The first match goes straight to the caller, so FindNextFileW starts from the second.
    search->next = 1;
    return platform::kernel::registerHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
    // The returned reference keeps the search alive even if FindClose runs meanwhile on another
    // thread.
    auto search = platform::kernel::lookupHandleOf<FindObject>(findFile, HandleKind::Find);
    if (!search) {
        return FALSE;
    }
    if (findData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(search->lock);
    // Once every entry has been handed out, each later call fails this way.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *findData = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    // Checking the kind first means a file or thread handle is refused here rather than closed.
    if (!platform::kernel::lookupHandleOf<FindObject>(findFile, HandleKind::Find)) {
        return FALSE;
    }
    // Another thread may close the handle between the lookup and this removal.
    if (!platform::kernel::unregisterHandle(findFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
