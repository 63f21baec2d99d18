// The folder browser: SHBrowseForFolderW lays the dialog out from the layer's own controls,
// runs it modally over its owner and hands back the chosen folder as an item list.

#include "platform/dialogs/FolderBrowser.h"

#include <algorithm>

#include "platform/controls/ControlClasses.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/dialogs/ShellItems.h"

namespace platform {
namespace {

constexpr int clientWidth = 440;
constexpr int clientHeight = 400;
constexpr int margin = dialogMargin;
constexpr int gap = dialogGap;
constexpr int upWidth = 64;
constexpr int newFolderWidth = 128;
constexpr int mostTitleLines = 3;
constexpr int messageLines = 2;
// Percent of the one-line width a wrapped title may need, for words moved to the next line.
constexpr int wrapAllowance = 115;

constexpr const wchar_t *caption = L"フォルダーの参照";
constexpr const wchar_t *upText = L"上へ";
constexpr const wchar_t *newFolderText = L"新しいフォルダー";
constexpr wchar_t rootFolder[] = {PATH_SEPARATOR, L'\0'};

bool offersNewFolder(UINT flags) {
    return (flags & BIF_NEWDIALOGSTYLE) && !(flags & BIF_NONEWFOLDERBUTTON);
}

// The controls, top to bottom: the title, the path with the way up beside it, the subfolders,
// a line for messages, and the buttons.
void addControls(HWND browser, const BROWSEINFOW &info) {
    int line = dialogLineHeight(browser);
    int inner = clientWidth - 2 * margin;
    // The title takes the lines it needs, up to a few; wrapping breaks lines a little early.
    std::wstring title = info.lpszTitle ? info.lpszTitle : L"";
    int titleWidth = dialogTextSize(browser, title).cx;
    int lines = std::clamp(titleWidth * wrapAllowance / (inner * 100) + 1, 1, mostTitleLines);
    int titleHeight = lines * line + 2;
    int pathTop = margin + titleHeight + gap;
    int buttonsTop = clientHeight - margin - buttonHeight;
    // Room for a message that names a long path.
    int messageHeight = messageLines * line + 2;
    int messageTop = buttonsTop - gap - messageHeight;
    int listTop = pathTop + fieldHeight + gap;
    addControl(browser, L"static", title.c_str(), SS_LEFT, box(margin, margin, inner, titleHeight),
               idTitle);
    addControl(browser, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL,
               box(margin, pathTop, inner - upWidth - gap, fieldHeight), idPath, WS_EX_CLIENTEDGE);
    addControl(browser, L"BUTTON", upText, WS_TABSTOP | BS_PUSHBUTTON,
               box(clientWidth - margin - upWidth, pathTop, upWidth, fieldHeight), idUp);
    addControl(browser, L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY,
               box(margin, listTop, inner, messageTop - gap - listTop), idList, WS_EX_CLIENTEDGE);
    addControl(browser, L"static", L"", SS_LEFT, box(margin, messageTop, inner, messageHeight),
               idMessage);
    if (offersNewFolder(info.ulFlags)) {
        addControl(browser, L"BUTTON", newFolderText, WS_TABSTOP | BS_PUSHBUTTON,
                   box(margin, buttonsTop, newFolderWidth, buttonHeight), idNewFolder);
    }
    addOkCancel(browser, clientWidth, clientHeight);
}

// Where browsing starts and how far up it goes: the given root, else the whole file system.
std::wstring topFolder(const BROWSEINFOW &info) {
    std::wstring top;
    if (info.pidlRoot && itemListPath(info.pidlRoot, top) &&
        folderState(top) == FolderState::usable) {
        return top;
    }
    return rootFolder;
}

// The chosen folder's name in the caller's buffer, cut to fit.
void storeDisplayName(const BROWSEINFOW &info, const std::wstring &path) {
    if (!info.pszDisplayName) {
        return;
    }
    std::wstring name = folderName(path);
    size_t count = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.begin(), count, info.pszDisplayName);
    info.pszDisplayName[count] = L'\0';
}

} // namespace

} // namespace platform

using namespace platform;

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info) {
    if (!info) {
        return nullptr;
    }
    registerStandardControls();
    BrowserState state;
    state.info = info;
    state.top = resolvePath(rootFolder, topFolder(*info));
    HWND browser =
        createDialog(folderBrowserClass, caption, info->hwndOwner, clientWidth, clientHeight);
    if (!browser) {
        return nullptr;
    }
    SetWindowLongPtrW(browser, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    addControls(browser, *info);
    selectFolder(browser, state, state.top);
    PostMessageW(browser, browserStartedMessage, 0, 0);
    runModal(browser, info->hwndOwner, GetDlgItem(browser, idList), state.done, browserKeys);
    if (!state.chosen) {
        return nullptr;
    }
    storeDisplayName(*info, state.selected);
    info->iImage = 0;
    return makeItemList(state.selected);
}
