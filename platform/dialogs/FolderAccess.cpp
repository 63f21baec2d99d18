// The file-system side of the folder browser: listing, checking and making folders. Nothing
// here deletes or renames anything.

#include "platform/dialogs/FolderAccess.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>

#include "platform/kernel.h"

namespace platform {
namespace {

// The one-separator string serves both as the root path and as the joiner between components.
constexpr wchar_t root[] = {PATH_SEPARATOR, L'\0'};
constexpr mode_t newFolderMode = 0777; // narrowed by the process's umask
// The longest name one folder may have, in bytes of the file system.
constexpr size_t longestName = 255;

// Returned both by the pre-check in newFolderProblem and when mkdir fails with EEXIST.
constexpr const wchar_t *nameTakenText = L"同じ名前の項目が既にあります";

bool isHidden(const std::wstring &name) { return !name.empty() && name[0] == L'.'; }

// Names equal apart from case fall back to the exact comparison, so the order is total. For
// example, "Apple" comes before "apple" because L'A' < L'a'.
bool caseBlindBefore(const std::wstring &a, const std::wstring &b) {
    auto lower = [](wchar_t c) { return std::towlower(static_cast<wint_t>(c)); };
    bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [&](wchar_t x, wchar_t y) { return lower(x) < lower(y); });
    bool greater =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [&](wchar_t x, wchar_t y) { return lower(x) < lower(y); });
    return less || (!greater && a < b);
}

bool listedBefore(const Subfolder &a, const Subfolder &b) {
    if (isHidden(a.name) != isHidden(b.name)) {
        // Names not starting with a dot are listed before names that do.
        return !isHidden(a.name);
    }
    return caseBlindBefore(a.name, b.name);
}

// A folder can be listed only with both read and search permission.
bool mayOpen(const std::string &native) { return ::access(native.c_str(), R_OK | X_OK) == 0; }

bool isFolder(const std::string &native) {
    struct stat st;
    // stat follows links, so a link to a folder is counted as a folder.
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::wstring creationError(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
        return L"このフォルダーには作成する許可がありません";
    case EEXIST:
        return nameTakenText;
    case ENOSPC:
    case EDQUOT:
        return L"ディスクの空きが足りません";
    case EROFS:
        return L"書き込みできない場所です";
    case ENAMETOOLONG:
        return L"名前が長すぎます";
    default:
        return L"フォルダーを作成できませんでした";
    }
}

// Anything at all by that name, a dangling link too, takes the name.
bool nameTaken(const std::wstring &parent, const std::wstring &name) {
    struct stat st;
    return ::lstat(nativePath(childFolder(parent, name).c_str()).c_str(), &st) == 0;
}

} // namespace

std::vector<Subfolder> listSubfolders(const std::wstring &folder) {
    std::vector<Subfolder> found;
    std::string native = nativePath(folder.c_str());
    // A folder that cannot be opened gives an empty list, the same as a folder with no subfolders.
    DIR *dir = ::opendir(native.c_str());
    if (!dir) {
        return found;
    }
    while (struct dirent *entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // The separator is not doubled after the root.
        std::string child = native == "/" ? "/" + name : native + "/" + name;
        if (isFolder(child)) {
            found.push_back(Subfolder{widePath(name.c_str()), mayOpen(child)});
        }
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), listedBefore);
    return found;
}

FolderState folderState(const std::wstring &path) {
    std::string native = nativePath(path.c_str());
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) {
        // Any stat failure other than EACCES, such as a non-folder in the middle of the path,
        // reports the folder as missing.
        return errno == EACCES ? FolderState::unreadable : FolderState::missing;
    }
    if (!S_ISDIR(st.st_mode)) {
        return FolderState::notFolder;
    }
    return mayOpen(native) ? FolderState::usable : FolderState::unreadable;
}

std::wstring resolvePath(const std::wstring &base, const std::wstring &typed) {
    // Resolution is purely lexical and links are not followed. ".." removes one component but
    // never climbs above the root, and empty and "." parts are dropped. For example, base
    // "/home/a" with typed "../b/./c" gives "/home/b/c".
    std::wstring whole = !typed.empty() && typed[0] == PATH_SEPARATOR ? typed : base + root + typed;
    std::vector<std::wstring> parts;
    size_t start = 0;
    // The <= condition also processes the empty part after a trailing separator, which is then
    // dropped.
    while (start <= whole.size()) {
        size_t end = whole.find(PATH_SEPARATOR, start);
        if (end == std::wstring::npos) {
            end = whole.size();
        }
        std::wstring part = whole.substr(start, end - start);
        if (part == L"..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring result;
    for (const std::wstring &part : parts) {
        result += root + part;
    }
    return result.empty() ? std::wstring(root) : result;
}

std::wstring parentFolder(const std::wstring &path) {
    size_t last = path.find_last_of(PATH_SEPARATOR);
    // "/a" gives the root, "/a/b" gives "/a", and a path with no separator gives the root.
    if (last == std::wstring::npos || last == 0) {
        return root;
    }
    return path.substr(0, last);
}

std::wstring childFolder(const std::wstring &folder, const std::wstring &name) {
    return folder == root ? folder + name : folder + root + name;
}

std::wstring folderName(const std::wstring &path) {
    size_t last = path.find_last_of(PATH_SEPARATOR);
    // The root and paths without a separator are returned whole.
    if (path == root || last == std::wstring::npos) {
        return path;
    }
    return path.substr(last + 1);
}

std::wstring newFolderProblem(const std::wstring &parent, const std::wstring &name) {
    // An empty result means the name is acceptable. The cheap textual checks run before nameTaken,
    // which touches the file system.
    if (name.empty()) {
        return L"名前を入力してください";
    }
    if (name == L"." || name == L"..") {
        return L"この名前は使えません";
    }
    if (name.find(PATH_SEPARATOR) != std::wstring::npos || name.find(L'\0') != std::wstring::npos) {
        return L"名前に / は使えません";
    }
    // The length is measured in native bytes, so a name with multibyte characters can exceed the
    // limit with fewer than 255 characters.
    if (nativePath(name.c_str()).size() > longestName) {
        return L"名前が長すぎます";
    }
    return nameTaken(parent, name) ? nameTakenText : L"";
}

std::wstring makeFolder(const std::wstring &parent, const std::wstring &name) {
    std::wstring problem = newFolderProblem(parent, name);
    if (!problem.empty()) {
        return problem;
    }
    std::string native = nativePath(childFolder(parent, name).c_str());
    // The pre-check cannot stop another process from taking the name in the meantime. Any mkdir
    // failure, including EEXIST, is mapped to text.
    if (::mkdir(native.c_str(), newFolderMode) != 0) {
        return creationError(errno);
    }
    return L"";
}

std::wstring unusedName(const std::wstring &parent, const std::wstring &base) {
    std::wstring name = base;
    // The base is tried first, then "base (2)", "base (3)", and so on. With "New" and "New (2)"
    // taken, the result is "New (3)".
    for (int number = 2; nameTaken(parent, name); ++number) {
        name = base + L" (" + std::to_wstring(number) + L")";
    }
    return name;
}

} // namespace platform
