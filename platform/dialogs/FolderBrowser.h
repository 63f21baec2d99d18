// Internal to the layer: the folder browser dialog. The selected folder's path stands in an
// edit, its subfolders in a list box below it; opening a subfolder (double-click or Enter)
// or going up selects another folder, OK chooses the selected one.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/dialogs/FolderAccess.h"

namespace platform {

enum BrowserControl {
    idPath = 3,
    idUp,
    idList,
    idNewFolder,
    idTitle,
    idMessage,
};

// Sent to the browser once its loop runs, so that the callback hears that it is up.
constexpr UINT browserStartedMessage = WM_APP + 0x310;

struct BrowserState {
    const BROWSEINFOW *info = nullptr;
    std::wstring top;      // the folder browsing cannot go above
    std::wstring selected; // the selected folder
    std::vector<Subfolder> subfolders;
    bool started = false; // the callback has heard BFFM_INITIALIZED
    bool done = false;
    bool chosen = false;
};

BrowserState *browserState(HWND browser);
// Makes path the selected folder when it may be opened; otherwise says why in the dialog and
// keeps the selection. True when it was selected.
bool selectFolder(HWND browser, BrowserState &state, const std::wstring &path);
// What the browser does for Enter, Escape and Backspace (see DialogKeys).
bool browserKeys(HWND browser, HWND focus, WPARAM key);

// Asks for the name of a new folder in a prompt owned by owner, starting with suggestion. Each
// name the user confirms goes to accept, which returns why it cannot be used (shown in the
// prompt, which stays) or nothing. True with the accepted name; false when the user cancelled.
using NameCheck = std::wstring (*)(const std::wstring &name, void *context);
bool askFolderName(HWND owner, const std::wstring &suggestion, NameCheck accept, void *context,
                   std::wstring &name);

} // namespace platform
