// The folder browser's window: moving between folders, making a new one, the callback's
// notifications and messages, and the keys the dialog answers itself.

#include "platform/dialogs/FolderBrowser.h"

#include "platform/controls/ControlClasses.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/dialogs/ShellItems.h"

namespace platform {
namespace {

// Each message but tooLongText is completed by refusal with the path it concerns. The message line
// is two lines high, so a long path still shows.
constexpr const wchar_t *missingText = L"フォルダーが見つかりません: ";
constexpr const wchar_t *notFolderText = L"フォルダーではありません: ";
constexpr const wchar_t *unreadableText = L"このフォルダーを開く許可がありません: ";
constexpr const wchar_t *outsideText = L"ここからは選べないフォルダーです: ";
constexpr const wchar_t *tooLongText = L"パスが長すぎるため選べません";
// The base name offered for a new folder. unusedName appends " (2)", " (3)" ... until it is free
// in the selected folder.
constexpr const wchar_t *newFolderName = L"新しいフォルダー";

HWND item(HWND browser, int id) { return GetDlgItem(browser, id); }

void say(HWND browser, const std::wstring &text) {
    SetWindowTextW(item(browser, idMessage), text.c_str());
}

// Passes the caller's own lParam back with every notification; without a callback nothing is told.
void tellCallback(HWND browser, const BrowserState &state, UINT notification, LPARAM parameter) {
    if (state.info->lpfn) {
        state.info->lpfn(browser, notification, parameter, state.info->lParam);
    }
}

// A path is inside when it equals top or continues it after a separator. With top "/home/a",
// "/home/a/x" passes (its character 7 is '/'), while "/home/ab" fails. A top of "/" admits every
// path.
bool insideTop(const BrowserState &state, const std::wstring &path) {
    const std::wstring &top = state.top;
    return top == L"/" || path == top ||
           (path.compare(0, top.size(), top) == 0 && path.size() > top.size() &&
            path[top.size()] == PATH_SEPARATOR);
}

// Empty means the folder may be selected. The outside check runs first, so a folder above top is
// refused as outside even when it exists and is readable.
std::wstring refusal(const BrowserState &state, const std::wstring &path) {
    if (!insideTop(state, path)) {
        return outsideText + path;
    }
    switch (folderState(path)) {
    case FolderState::usable:
        return L"";
    case FolderState::missing:
        return missingText + path;
    case FolderState::notFolder:
        return notFolderText + path;
    case FolderState::unreadable:
        return unreadableText + path;
    }
    return L"";
}

// The list box has no LBS_SORT, so its rows stay in the order of state.subfolders and a row index
// is also an index into that vector; openSubfolder relies on this.
void showSubfolders(HWND browser, BrowserState &state) {
    HWND list = item(browser, idList);
    state.subfolders = listSubfolders(state.selected);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const Subfolder &folder : state.subfolders) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.name.c_str()));
    }
}

// If the name is not found, LB_ERR (-1) reaches LB_SETCURSEL, which leaves no row selected.
void highlight(HWND browser, const std::wstring &name) {
    HWND list = item(browser, idList);
    auto index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void openSubfolder(HWND browser, BrowserState &state, int index) {
    // LB_GETCURSEL gives LB_ERR (-1) when no row is selected, and this check drops it.
    if (index < 0 || index >= static_cast<int>(state.subfolders.size())) {
        return;
    }
    const Subfolder &folder = state.subfolders[static_cast<size_t>(index)];
    // Unreadable subfolders are listed but refused here, without going through selectFolder.
    if (!folder.readable) {
        say(browser, unreadableText + folder.name);
        return;
    }
    selectFolder(browser, state, childFolder(state.selected, folder.name));
}

// Does nothing at top. After moving up it selects the row of the folder just left, so Enter
// reopens it.
void goUp(HWND browser, BrowserState &state) {
    if (state.selected == state.top) {
        return;
    }
    std::wstring from = folderName(state.selected);
    if (selectFolder(browser, state, parentFolder(state.selected))) {
        highlight(browser, from);
    }
}

// The path typed into the edit, when it differs from the selection: selects it. True when the
// selection is what the edit shows.
bool followTypedPath(HWND browser, BrowserState &state) {
    std::wstring typed = textOf(item(browser, idPath));
    if (typed == state.selected) {
        return true;
    }
    // A relative entry is taken from the current selection: with "/home/a" selected, "../b"
    // becomes "/home/b". A refusal has already been shown when this returns false.
    return selectFolder(browser, state, resolvePath(state.selected, typed));
}

void choose(HWND browser, BrowserState &state) {
    // The edit's text is followed first, so OK takes the folder the edit shows; a refused path
    // keeps the dialog open.
    if (!followTypedPath(browser, state)) {
        return;
    }
    // Paths of MAX_PATH characters or more are refused and the dialog stays open.
    if (state.selected.size() >= MAX_PATH) {
        say(browser, tooLongText);
        return;
    }
    // Setting done ends runModal's loop; chosen tells SHBrowseForFolderW to return the selection.
    state.chosen = true;
    state.done = true;
}

std::wstring makeInSelected(const std::wstring &name, void *context) {
    // The context is the BrowserState that makeNewFolder passes. An empty result means the folder
    // was made and the prompt closes.
    return makeFolder(static_cast<BrowserState *>(context)->selected, name);
}

void makeNewFolder(HWND browser, BrowserState &state) {
    std::wstring name;
    // askFolderName returns true only after makeInSelected has made the folder, so the child
    // exists when it is selected.
    if (askFolderName(browser, unusedName(state.selected, newFolderName), makeInSelected, &state,
                      name)) {
        selectFolder(browser, state, childFolder(state.selected, name));
        // The new folder is what the user goes on with: Enter now chooses it.
        SetFocus(item(browser, idList));
    }
}

BOOL setSelection(HWND browser, BrowserState &state, WPARAM isPath, LPARAM where) {
    std::wstring path;
    // A nonzero wParam means lParam is a path string; zero means it is an item list. A null string
    // is taken as empty.
    if (isPath) {
        path = where ? reinterpret_cast<LPCWSTR>(where) : L"";
    } else if (!itemListPath(reinterpret_cast<PCIDLIST_ABSOLUTE>(where), path)) {
        return FALSE;
    }
    return selectFolder(browser, state, resolvePath(state.selected, path)) ? TRUE : FALSE;
}

void command(HWND browser, BrowserState &state, WORD id, WORD code) {
    switch (id) {
    case IDOK:
        choose(browser, state);
        break;
    case IDCANCEL:
        state.done = true;
        break;
    case idUp:
        goUp(browser, state);
        break;
    case idNewFolder:
        makeNewFolder(browser, state);
        break;
    case idList:
        // Only a double-click opens a row; other list notifications are ignored.
        if (code == LBN_DBLCLK) {
            auto index = SendMessageW(item(browser, idList), LB_GETCURSEL, 0, 0);
            openSubfolder(browser, state, static_cast<int>(index));
        }
        break;
    default:
        break;
    }
}

LRESULT CALLBACK browserProc(HWND browser, UINT message, WPARAM wParam, LPARAM lParam) {
    BrowserState *state = browserState(browser);
    // Until SHBrowseForFolderW stores the state in GWLP_USERDATA, messages such as those from
    // creation go to DefWindowProcW.
    if (!state) {
        return DefWindowProcW(browser, message, wParam, lParam);
    }
    switch (message) {
    case WM_COMMAND:
        command(browser, *state, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CLOSE:
        state->done = true;
        return 0;
    // This is posted before runModal, so the callback hears BFFM_INITIALIZED from inside the loop.
    // The first selectFolder told it nothing, because started was still false.
    case browserStartedMessage:
        state->started = true;
        tellCallback(browser, *state, BFFM_INITIALIZED, 0);
        return 0;
    case BFFM_SETSELECTIONW:
        return setSelection(browser, *state, wParam, lParam);
    case BFFM_ENABLEOK:
        // A nonzero lParam enables OK; zero disables it.
        EnableWindow(item(browser, IDOK), lParam != 0);
        return 0;
    default:
        return DefWindowProcW(browser, message, wParam, lParam);
    }
}

} // namespace

WNDPROC folderBrowserWindowProc() { return browserProc; }

BrowserState *browserState(HWND browser) {
    return reinterpret_cast<BrowserState *>(GetWindowLongPtrW(browser, GWLP_USERDATA));
}

bool selectFolder(HWND browser, BrowserState &state, const std::wstring &path) {
    // The selection, the edit and the list change together only when the path is accepted.
    std::wstring refused = refusal(state, path);
    if (!refused.empty()) {
        say(browser, refused);
        return false;
    }
    state.selected = path;
    SetWindowTextW(item(browser, idPath), path.c_str());
    showSubfolders(browser, state);
    say(browser, L"");
    if (state.started) {
        // The item list is freed right after the callback returns, so the callback cannot keep it.
        PIDLIST_ABSOLUTE selected = makeItemList(path);
        tellCallback(browser, state, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(selected));
        CoTaskMemFree(selected);
    }
    return true;
}

bool browserKeys(HWND browser, HWND focus, WPARAM key) {
    BrowserState *state = browserState(browser);
    if (!state) {
        return false;
    }
    HWND list = item(browser, idList);
    if (key == VK_ESCAPE) {
        state->done = true;
        return true;
    }
    // Backspace goes up only from the list, so in the edit it still deletes text.
    if (key == VK_BACK && focus == list) {
        goUp(browser, *state);
        return true;
    }
    if (key != VK_RETURN) {
        return false;
    }
    auto current = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    // Enter follows the edit only when its text differs from the selection; otherwise it falls
    // through, so Enter in an unchanged edit chooses.
    if (focus == item(browser, idPath) && textOf(focus) != state->selected) {
        followTypedPath(browser, *state);
    } else if (focus == list && current != LB_ERR) {
        openSubfolder(browser, *state, current);
    } else if (focus == item(browser, idUp) || focus == item(browser, idNewFolder) ||
               focus == item(browser, IDCANCEL)) {
        SendMessageW(focus, BM_CLICK, 0, 0);
    } else {
        // Reached, for example, by Enter in the list with no row selected, or on OK.
        choose(browser, *state);
    }
    return true;
}

} // namespace platform
