// Internal to the layer: the shell's item lists. Every item the folder browser hands out is a
// folder of the file system, held as its full path.
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace platform {

// A new item list for the folder at path (allocated with CoTaskMemAlloc), or null when path is
// empty or too long for an item.
PIDLIST_ABSOLUTE makeItemList(const std::wstring &path);
// The path an item list made by makeItemList holds; false for anything else.
bool itemListPath(PCIDLIST_ABSOLUTE item, std::wstring &path);

} // namespace platform
