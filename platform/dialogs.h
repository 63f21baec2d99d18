// Dialogs and the shell: message boxes, dropped files and the folder browser. Implemented in
// platform/dialogs, except the drop handles (platform/windows/DropHandles.cpp).
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// ---- Message boxes ----------------------------------------------------------------------------
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ICONERROR 0x00000010u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2

// Shows a modal window owned by owner with the caption, the text (CR LF breaks lines) and an OK
// button, and returns when the user presses OK, Enter, Escape or the close button (IDOK). While
// it is up, the owner takes no input and the calling thread's messages (timers, paints, sent
// messages) are handled as usual; a quit message ends it and is posted again for the caller's
// loop. Returns 0 when the box cannot be shown.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// ---- Dropped files ----------------------------------------------------------------------------
// With index 0xFFFFFFFF the number of files; with a null buffer the length of the path at index
// (without terminator); otherwise copies at most size - 1 characters and a terminator and
// returns the number of characters copied.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size);
// Where the drop happened, in the client area of the window that received it.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
// Frees the drop handle.
void DragFinish(HDROP drop);

// ---- COM ---------------------------------------------------------------------------------------
using HRESULT = LONG;
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// Counted per thread: S_OK for the first call on a thread, S_FALSE for a further one. Every
// successful call is matched by one CoUninitialize. reserved must be null.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
// Memory handed between the shell and its callers (item lists among it). Freeing null is harmless.
LPVOID CoTaskMemAlloc(size_t size);
void CoTaskMemFree(LPVOID block);

// ---- Folder browser ---------------------------------------------------------------------------
#define MAX_PATH 260

// An item list names a shell item: a sequence of items, each starting with its size in bytes
// (cb, counting cb itself), ended by an item of size 0. Only the shell reads the bytes.
struct SHITEMID {
    USHORT cb;
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST *;
using LPCITEMIDLIST = const ITEMIDLIST *;
using PIDLIST_ABSOLUTE = ITEMIDLIST *;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST *;

// The browser tells its callback what happens, and the callback may send it messages back.
using BFFCALLBACK = int(CALLBACK *)(HWND browser, UINT message, LPARAM parameter, LPARAM data);

struct BROWSEINFOW {
    HWND hwndOwner;             // the owner, which takes no input while the browser is up
    PCIDLIST_ABSOLUTE pidlRoot; // the folder browsing starts from and cannot go above; null: "/"
    LPWSTR pszDisplayName;      // MAX_PATH characters: receives the chosen folder's name
    LPCWSTR lpszTitle;          // the text shown above the folders
    UINT ulFlags;               // BIF_ values
    BFFCALLBACK lpfn;           // optional
    LPARAM lParam;              // handed to lpfn as its last argument
    int iImage;                 // receives the chosen folder's image index (always 0 here)
};
using LPBROWSEINFOW = BROWSEINFOW *;

#define BIF_RETURNONLYFSDIRS 0x00000001u
#define BIF_EDITBOX 0x00000010u
#define BIF_NEWDIALOGSTYLE 0x00000040u
#define BIF_NONEWFOLDERBUTTON 0x00000200u

// Notifications to the callback: the browser is up (parameter 0); the selection changed
// (parameter the selected folder's item list, valid during the call).
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
// Messages to the browser. BFFM_SETSELECTIONW selects a folder: with a first parameter TRUE the
// second is a path, otherwise an item list; the result is TRUE when the folder was selected.
// BFFM_ENABLEOK enables or disables OK by its second parameter.
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONW (WM_USER + 103)

// Shows a modal folder browser owned by the owner of the description, and returns when the user
// closes it: the chosen folder's item list (free it with CoTaskMemFree), or null when the user
// cancelled, in which case pszDisplayName is left as it was. The owner takes no input meanwhile,
// while the thread's timers, paints and sent messages go on; a quit message ends it as a cancel
// and is posted again for the caller's loop.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info);
// Writes the file-system path of the item into path (MAX_PATH characters). FALSE, with path
// empty, when the item has none or it does not fit.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path);
