// COM's per-thread initialisation count and task memory, and the item lists of the folder
// browser: one item whose bytes are a tag and the folder's full path, then the empty item that
// ends every list.

#include "platform/dialogs/ShellItems.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {
namespace {

// Marks an item as one of ours, so that foreign or damaged lists are refused.
constexpr BYTE pathTag[4] = {'T', 'f', 's', 'p'};
constexpr size_t sizeField = sizeof(USHORT);
constexpr size_t headerBytes = sizeField + sizeof(pathTag);

thread_local int comInitialisations = 0;

} // namespace

PIDLIST_ABSOLUTE makeItemList(const std::wstring &path) {
    size_t pathBytes = (path.size() + 1) * sizeof(wchar_t);
    size_t itemBytes = headerBytes + pathBytes;
    if (path.empty() || itemBytes > std::numeric_limits<USHORT>::max()) {
        return nullptr;
    }
    auto *block = static_cast<BYTE *>(CoTaskMemAlloc(itemBytes + sizeField));
    if (!block) {
        return nullptr;
    }
    auto cb = static_cast<USHORT>(itemBytes);
    USHORT end = 0;
    std::memcpy(block, &cb, sizeField);
    std::memcpy(block + sizeField, pathTag, sizeof(pathTag));
    std::memcpy(block + headerBytes, path.c_str(), pathBytes);
    std::memcpy(block + itemBytes, &end, sizeField);
    return reinterpret_cast<PIDLIST_ABSOLUTE>(block);
}

bool itemListPath(PCIDLIST_ABSOLUTE item, std::wstring &path) {
    if (!item) {
        return false;
    }
    const auto *bytes = reinterpret_cast<const BYTE *>(item);
    USHORT cb = 0;
    std::memcpy(&cb, bytes, sizeField);
    if (cb <= headerBytes + sizeof(wchar_t) || (cb - headerBytes) % sizeof(wchar_t) != 0 ||
        std::memcmp(bytes + sizeField, pathTag, sizeof(pathTag)) != 0) {
        return false;
    }
    size_t count = (cb - headerBytes) / sizeof(wchar_t) - 1;
    path.resize(count);
    std::memcpy(path.data(), bytes + headerBytes, count * sizeof(wchar_t));
    return path.find(L'\0') == std::wstring::npos && !path.empty();
}

} // namespace platform

using namespace platform;

HRESULT CoInitialize(LPVOID reserved) {
    if (reserved) {
        return E_INVALIDARG;
    }
    return comInitialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (comInitialisations > 0) {
        --comInitialisations;
    }
}

LPVOID CoTaskMemAlloc(size_t size) { return std::malloc(size > 0 ? size : 1); }

void CoTaskMemFree(LPVOID block) { std::free(block); }

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path) {
    if (!path) {
        return FALSE;
    }
    path[0] = L'\0';
    std::wstring full;
    if (!itemListPath(item, full) || full.size() >= MAX_PATH) {
        return FALSE;
    }
    std::memcpy(path, full.c_str(), (full.size() + 1) * sizeof(wchar_t));
    return TRUE;
}
