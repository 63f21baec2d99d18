// The drop handles that WM_DROPFILES carries: the paths of one drop and the point where they were
// let go, read with DragQueryFileW and DragQueryPoint and freed with DragFinish.

#include "platform/windows/DropHandles.h"

#include <algorithm>
#include <cwchar>

namespace platform {
namespace {

struct DropData {
    std::vector<std::wstring> files;
    POINT point;
};

// DragQueryFileW's index that asks for the number of files.
constexpr UINT countQuery = 0xFFFFFFFFu;

} // namespace

HDROP createDrop(std::vector<std::wstring> files, POINT point) {
    return reinterpret_cast<HDROP>(new DropData{std::move(files), point});
}

} // namespace platform

using DropData = platform::DropData;

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size) {
    auto *data = reinterpret_cast<DropData *>(drop);
    if (!data) {
        return 0;
    }
    if (index == platform::countQuery) {
        return static_cast<UINT>(data->files.size());
    }
    if (index >= data->files.size()) {
        return 0;
    }
    const std::wstring &path = data->files[index];
    if (!file || size == 0) {
        return static_cast<UINT>(path.size());
    }
    size_t copied = std::min<size_t>(path.size(), size - 1);
    std::wmemcpy(file, path.data(), copied);
    file[copied] = L'\0';
    return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
    auto *data = reinterpret_cast<DropData *>(drop);
    if (!data || !point) {
        return FALSE;
    }
    *point = data->point;
    return TRUE;
}

void DragFinish(HDROP drop) { delete reinterpret_cast<DropData *>(drop); }
