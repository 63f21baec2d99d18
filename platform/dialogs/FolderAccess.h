// Internal to the layer: the file-system side of the folder browser. Paths are absolute POSIX
// paths held as wide strings, without a trailing separator except for the root "/".
#pragma once

#include <string>
#include <vector>

namespace platform {

struct Subfolder {
    std::wstring name;
    bool readable = true; // false: shown, but it cannot be opened
};

// The folders directly inside folder (links to folders count), sorted by name without regard to
// case; hidden ones (names starting with ".") come after the others. Empty when folder cannot
// be read.
std::vector<Subfolder> listSubfolders(const std::wstring &folder);

enum class FolderState { usable, missing, notFolder, unreadable };
// Whether path names a folder the user may open (list and enter).
FolderState folderState(const std::wstring &path);

// typed taken relative to base unless it is absolute, with "." and ".." resolved and repeated
// or trailing separators dropped.
std::wstring resolvePath(const std::wstring &base, const std::wstring &typed);
// The folder above path; the root stays the root.
std::wstring parentFolder(const std::wstring &path);
std::wstring childFolder(const std::wstring &folder, const std::wstring &name);
// The last part of path ("/" for the root).
std::wstring folderName(const std::wstring &path);

// Why name cannot be the name of a new folder inside parent, in words; empty when it can.
std::wstring newFolderProblem(const std::wstring &parent, const std::wstring &name);
// Makes the folder name inside parent. Empty on success, otherwise why not, in words.
std::wstring makeFolder(const std::wstring &parent, const std::wstring &name);
// base, or base followed by " (2)", " (3)" ... : the first that is not taken inside parent.
std::wstring unusedName(const std::wstring &parent, const std::wstring &base);

} // namespace platform
