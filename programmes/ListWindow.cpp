// The list window: its controls, what it shows of the programme list, scrolling with the bar and
// the wheel, and the row commands.
// The programme folder of the selected row is made in ProgrammeFolder.cpp.
#include "programmes/ListWindow.h"

#include <algorithm>
#include <optional>

#include "app/AppState.h"
#include "programmes/ListWindowRows.h"
#include "programmes/ProgrammeList.h"

namespace {

constexpr int kRowHeight = 24;
// Every control identifier of a column lies below its base plus this.
constexpr int kColumnIdSpan = 1000;

struct ColumnSpec {
    const wchar_t *className;
    const wchar_t *caption;
    int baseId;
    int x;
    int width;
    DWORD style;
};

// In the order the controls of a row are created.
const ColumnSpec kColumns[] = {
    {L"BUTTON", L"", kRowSelectorBaseId, 0, 20, WS_TABSTOP | BS_AUTORADIOBUTTON},
    {L"EDIT", L"", kFolderEditBaseId, 20, 120, WS_TABSTOP},
    {L"EDIT", L"", kTitleEditBaseId, 140, 180, WS_TABSTOP | ES_AUTOHSCROLL},
    {L"BUTTON", L"", kSavedBoxBaseId, 330, 20, WS_DISABLED | WS_TABSTOP | BS_AUTOCHECKBOX},
    {L"BUTTON", L"ins", kInsertButtonBaseId, 350, 30, WS_DISABLED | BS_PUSHBUTTON},
    {L"BUTTON", L"del", kDeleteButtonBaseId, 380, 30, WS_DISABLED | BS_PUSHBUTTON},
};

void createRowControls(HWND window, int r) {
    for (const ColumnSpec &column : kColumns) {
        CreateWindowExW(WS_EX_CLIENTEDGE, column.className, column.caption,
                        WS_CHILD | WS_VISIBLE | column.style, column.x, kRowHeight * r,
                        column.width, kRowHeight, window,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(column.baseId + r)),
                        appState.instance, nullptr);
    }
    for (int baseId : {kFolderEditBaseId, kTitleEditBaseId}) {
        SendMessageW(rowControl(window, baseId, r), EM_LIMITTEXT, kListTextLimit, 0);
    }
    for (int baseId :
         {kFolderEditBaseId, kTitleEditBaseId, kInsertButtonBaseId, kDeleteButtonBaseId}) {
        SendMessageW(rowControl(window, baseId, r), WM_SETFONT,
                     reinterpret_cast<WPARAM>(appState.mainFont), TRUE);
    }
}

void createListControls(HWND window) {
    SetScrollRange(window, SB_VERT, 0, 1, TRUE);
    EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH);
    for (int r = 0; r < visibleRowCount(); ++r) {
        createRowControls(window, r);
    }
}

// Reads at most kListTextLimit characters of an edit into a new string of the list's size.
void copyEdit(HWND edit, wchar_t (&text)[kListTextLimit + 1]) {
    text[0] = L'\0';
    GetWindowTextW(edit, text, kListTextLimit + 1);
    text[kListTextLimit] = L'\0';
}

void setCheck(HWND button, bool checked) {
    SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Only the rows on view can be asked for: a command of another identifier in the column's span
// names no row.
bool showsListRow(HWND listWindow, int visibleRow) {
    return visibleRow >= 0 && visibleRow < visibleRowCount() &&
           listStartRow(listWindow) + visibleRow < ProgrammeList.count();
}

// The start row a request leads to from p; none when the request does nothing there.
std::optional<int> startRowFor(int request, int thumb, int p, int rows, int n) {
    bool above = p > 0;
    bool below = p + rows < n;
    switch (request) {
    case SB_LINEUP:
        return above ? std::optional<int>(p - 1) : std::nullopt;
    case SB_LINEDOWN:
        return below ? std::optional<int>(p + 1) : std::nullopt;
    case SB_PAGEUP:
        return above ? std::optional<int>(p - rows > 0 ? p - rows : 0) : std::nullopt;
    case SB_PAGEDOWN:
        return below ? std::optional<int>(p + 2 * rows < n ? p + rows : n - rows) : std::nullopt;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // A thumb above the top (only a forged message carries one) means the top.
        thumb = thumb < 0 ? 0 : thumb;
        return thumb + rows < n ? thumb : n - rows;
    case SB_TOP:
        return p != 0 ? std::optional<int>(0) : std::nullopt;
    case SB_BOTTOM:
        return below ? std::optional<int>(n - rows) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// Typed text survives a move: the edits reach the list before other rows are shown.
void scrollList(HWND listWindow, int request, int thumb) {
    int p = listStartRow(listWindow);
    std::optional<int> next =
        startRowFor(request, thumb, p, visibleRowCount(), ProgrammeList.count());
    if (!next) {
        return;
    }
    copyEditsToList(listWindow);
    showListFrom(listWindow, *next);
}

void wheelList(HWND listWindow, int delta) {
    if (delta < 0) {
        scrollList(listWindow, SB_LINEDOWN, 0);
    } else if (delta > 0) {
        scrollList(listWindow, SB_LINEUP, 0);
    }
}

void handleCommand(HWND window, WPARAM wParam) {
    int id = LOWORD(wParam);
    if (id >= kDeleteButtonBaseId && id < kDeleteButtonBaseId + kColumnIdSpan) {
        deleteListRow(window, id - kDeleteButtonBaseId);
    } else if (id >= kInsertButtonBaseId && id < kInsertButtonBaseId + kColumnIdSpan) {
        insertListRow(window, id - kInsertButtonBaseId);
    }
}

} // namespace

int visibleRowCount() { return std::min(appState.listRowCount, kMaxVisibleRows); }

HWND rowControl(HWND listWindow, int baseId, int visibleRow) {
    return GetDlgItem(listWindow, baseId + visibleRow);
}

int listStartRow(HWND listWindow) { return GetScrollPos(listWindow, SB_VERT); }

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createListControls(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_VSCROLL:
        scrollList(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEWHEEL:
        wheelList(window, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_COMMAND:
        handleCommand(window, wParam);
        return 0;
    case WM_DROPFILES:
        SendMessageW(appState.mainWindow, WM_DROPFILES, wParam, lParam);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void copyEditsToList(HWND listWindow) {
    int p = listStartRow(listWindow);
    int n = ProgrammeList.count();
    for (int r = 0; r < visibleRowCount(); ++r) {
        wchar_t folderName[kListTextLimit + 1];
        wchar_t title[kListTextLimit + 1];
        copyEdit(rowControl(listWindow, kFolderEditBaseId, r), folderName);
        copyEdit(rowControl(listWindow, kTitleEditBaseId, r), title);
        // What was typed into a row that shows no list row has nowhere to go.
        if (p + r < n) {
            ProgrammeList.replaceFolderName(p + r, folderName);
            ProgrammeList.replaceTitle(p + r, title);
        }
    }
}

void showListFrom(HWND listWindow, int startRow) {
    int rows = visibleRowCount();
    int n = ProgrammeList.count();
    int p = n <= rows || startRow < 0 ? 0 : startRow;
    for (int r = 0; r < rows; ++r) {
        bool shown = p + r < n;
        SetWindowTextW(rowControl(listWindow, kFolderEditBaseId, r),
                       shown ? ProgrammeList.folderName(p + r) : L"");
        SetWindowTextW(rowControl(listWindow, kTitleEditBaseId, r),
                       shown ? ProgrammeList.title(p + r) : L"");
        setCheck(rowControl(listWindow, kRowSelectorBaseId, r), false);
        // A row without a list row shows no mark, not the one of a row deleted from there.
        setCheck(rowControl(listWindow, kSavedBoxBaseId, r), shown && ProgrammeList.saved(p + r));
        EnableWindow(rowControl(listWindow, kInsertButtonBaseId, r), shown);
        EnableWindow(rowControl(listWindow, kDeleteButtonBaseId, r), shown);
    }
    // The range first, so that the position is never held inside the old one.
    SetScrollRange(listWindow, SB_VERT, 0, std::max(n - rows, p), TRUE);
    SetScrollPos(listWindow, SB_VERT, p, TRUE);
    EnableScrollBar(listWindow, SB_VERT, ESB_ENABLE_BOTH);
}

void insertListRow(HWND listWindow, int visibleRow) {
    if (!showsListRow(listWindow, visibleRow)) {
        return;
    }
    int p = listStartRow(listWindow);
    copyEditsToList(listWindow);
    ProgrammeList.insertRow(p + visibleRow);
    showListFrom(listWindow, p);
}

void deleteListRow(HWND listWindow, int visibleRow) {
    if (!showsListRow(listWindow, visibleRow)) {
        return;
    }
    int p = listStartRow(listWindow);
    copyEditsToList(listWindow);
    ProgrammeList.removeRow(p + visibleRow);
    showListFrom(listWindow, p);
}
