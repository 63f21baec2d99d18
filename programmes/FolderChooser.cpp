// The chooser of the base folder: the layer's folder browser, opened at the caller's folder.

#include "programmes/FolderChooser.h"

namespace {

// The start folder handed to the browser: at most this many characters with the terminator.
constexpr int kStartCopyCapacity = 260;
constexpr const wchar_t *kBrowseTitle = L"選択したフォルダ内にファイル出力します";

// Copies at most capacity - 1 characters of from, terminated.
void copyStartFolder(const wchar_t *from, wchar_t *to, int capacity) {
    int count = 0;
    while (count < capacity - 1 && from[count] != L'\0') {
        to[count] = from[count];
        ++count;
    }
    to[count] = L'\0';
}

} // namespace

int chooseOutputFolder(HWND owner, wchar_t *path) {
    if (path == nullptr) {
        return 0;
    }
    CoInitialize(nullptr);
    wchar_t start[kStartCopyCapacity];
    copyStartFolder(path, start, kStartCopyCapacity);

    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;
    info.pszDisplayName = path;
    info.lpszTitle = kBrowseTitle;
    info.ulFlags = BIF_NEWDIALOGSTYLE;
    info.lpfn = browseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr) {
        CoUninitialize();
        return 0;
    }
    int result = SHGetPathFromIDListW(chosen, path) ? 1 : 0;
    CoTaskMemFree(chosen);
    CoUninitialize();
    return result;
}

int CALLBACK browseCallback(HWND browser, UINT notification, LPARAM, LPARAM data) {
    if (notification == BFFM_INITIALIZED) {
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, data);
    }
    return 0;
}
