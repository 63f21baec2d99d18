// The drop-down list of a combo box: a bordered child of the top-level window that holds the
// mouse capture while it is down, so that a click anywhere else closes it.

#include <algorithm>

#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlClasses.h"

namespace platform {
namespace {

// Runs the drop-down list window that openDropDown creates for a combo box. Its ListState stores
// only the combo handle passed as the creation parameter, and every message reads and updates the
// combo's ComboState, whose items, hot index and top row decide what is drawn. Because the list
// holds the mouse capture, mouse messages arrive in list coordinates even for points outside it,
// and rowAt turns those into -1. Opening goes through openDropDown and closing through
// closeDropDown or chooseItem, which keep the dropped flag, the list handle and the capture in
// step.
struct ListState : ControlState {
    explicit ListState(const CREATESTRUCTW *create)
        : combo(create ? static_cast<HWND>(create->lpCreateParams) : nullptr) {}
    HWND combo = nullptr;
};

int visibleRows(HWND list, const ComboState &s) {
    // At least one row, so scrolling never works with zero rows; e.g. 122 pixels of 15-pixel rows
    // give 8.
    return std::max(1, (clientSizeOf(list).cy) / comboItemHeight(s));
}

HWND topLevelWindow(HWND window) { return GetAncestor(window, GA_ROOT); }

int rowAt(HWND list, const ComboState &s, POINT p) {
    SIZE size = clientSizeOf(list);
    if (p.x < 0 || p.y < 0 || p.x >= size.cx || p.y >= size.cy) {
        return -1;
    }
    // Rows count from the scrolled first item; a point below the last item gives -1.
    int index = s.top + p.y / comboItemHeight(s);
    return index < static_cast<int>(s.items.size()) ? index : -1;
}

void paintList(HWND list, ListState &ls) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    SIZE size = clientSizeOf(list);
    fillSolid(dc, RECT{0, 0, size.cx, size.cy}, GetSysColor(COLOR_WINDOW));
    if (auto *s = controlState<ComboState>(ls.combo)) {
        HFONT font = effectiveFont(*s);
        int height = comboItemHeight(*s);
        // Drawing stops at the last item or at the first row that starts below the client area.
        for (int row = 0; s->top + row < static_cast<int>(s->items.size()); ++row) {
            int index = s->top + row;
            int y = row * height;
            if (y >= size.cy) {
                break;
            }
            COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
            if (index == s->hot) {
                fillSolid(dc, RECT{0, y, size.cx, y + height}, GetSysColor(COLOR_HIGHLIGHT));
                colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
            }
            drawLabel(dc, font, 2, y + 1, s->items[static_cast<size_t>(index)], true, colour);
        }
    }
    EndPaint(list, &ps);
}

LRESULT listMessage(HWND list, ListState &state, UINT message, WPARAM wParam, LPARAM lParam) {
    ListState *ls = &state;
    HWND combo = ls->combo;
    auto *s = controlState<ComboState>(combo);
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        paintList(list, *ls);
        return 0;
    case WM_MOUSEMOVE:
        // Only a move onto a different valid row changes the highlight.
        if (s && rowAt(list, *s, p) >= 0 && rowAt(list, *s, p) != s->hot) {
            setHotItem(*s, rowAt(list, *s, p));
            InvalidateRect(list, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (!s) {
            return 0;
        }
        // A press on a row only highlights it; the choice is made when the button is released.
        if (rowAt(list, *s, p) >= 0) {
            setHotItem(*s, rowAt(list, *s, p));
            InvalidateRect(list, nullptr, FALSE);
        } else {
            closeDropDown(combo); // a click elsewhere closes the list and does nothing else
        }
        return 0;
    case WM_LBUTTONUP:
        // Releasing over a row selects it and closes the list; a release outside the rows leaves
        // the list open.
        if (s && rowAt(list, *s, p) >= 0) {
            chooseItem(combo, rowAt(list, *s, p));
        }
        return 0;
    case WM_RBUTTONDOWN:
        // A right click outside the rows closes the list; a right click on a row is ignored.
        if (s && rowAt(list, *s, p) < 0) {
            closeDropDown(combo);
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (s) {
            // Each wheel message scrolls one row, up for a positive delta; e.g. 10 items and 4
            // visible rows keep top between 0 and 6.
            int step = GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1;
            int rows = visibleRows(list, *s);
            s->top =
                std::clamp(s->top + step, 0, std::max(0, static_cast<int>(s->items.size()) - rows));
            InvalidateRect(list, nullptr, FALSE);
        }
        return 0;
    default:
        return DefWindowProcW(list, message, wParam, lParam);
    }
}

LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProcedure<ListState>(list, message, wParam, lParam, listMessage);
}

} // namespace

WNDPROC comboListWindowProc() { return listProc; }

void setHotItem(ComboState &s, int index) {
    // The hot index is stored even without a list, but scrolling and repainting need the list
    // window.
    s.hot = index;
    if (!s.list || index < 0) {
        return;
    }
    int rows = visibleRows(s.list, s);
    // Scrolls as little as needed; e.g. with 5 rows and top 0, index 7 sets top to 3.
    if (index < s.top) {
        s.top = index;
    } else if (index >= s.top + rows) {
        s.top = index - rows + 1;
    }
    InvalidateRect(s.list, nullptr, FALSE);
}

void openDropDown(HWND combo) {
    auto *s = controlState<ComboState>(combo);
    if (!s || s->dropped || s->items.empty()) {
        return;
    }
    HWND top = topLevelWindow(combo);
    SIZE comboSize = clientSizeOf(combo);
    RECT comboRect = {};
    GetWindowRect(combo, &comboRect);
    int itemHeight = comboItemHeight(*s);
    int count = static_cast<int>(s->items.size());
    // Wants every item but no more than the created height minus the closed field, and never less
    // than one row; e.g. 20 rows of 15 pixels, created 150 high and closed at 23, want min(302,
    // 127) = 127.
    int wanted =
        std::min(count * itemHeight + 2, std::max(itemHeight + 2, s->droppedHeight - comboSize.cy));
    // Below the field when it fits in the window, else where there is more room.
    POINT below = {comboRect.left, comboRect.bottom};
    POINT above = {comboRect.left, comboRect.top};
    ScreenToClient(top, &below);
    ScreenToClient(top, &above);
    int roomBelow = clientSizeOf(top).cy - below.y;
    int roomAbove = above.y;
    // Goes above only when the list does not fit below and there is more room above.
    bool placeAbove = wanted > roomBelow && roomAbove > roomBelow;
    int room = std::max(placeAbove ? roomAbove : roomBelow, itemHeight + 2);
    // Rounds down to whole rows plus the two-pixel border: 127 pixels gives 8 rows and a height of
    // 122.
    int rows = std::max(1, (std::min(wanted, room) - 2) / itemHeight);
    int height = rows * itemHeight + 2;
    int y = placeAbove ? above.y - height : below.y;
    // Reset below if the list window cannot be created.
    s->dropped = true;
    s->hot = s->selected;
    s->top = 0;
    // Positioned in the top-level window's client coordinates with the combo's width; the combo
    // handle is the creation parameter that ListState reads.
    s->list =
        CreateWindowExW(0, comboListClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, below.x, y,
                        comboRect.right - comboRect.left, height, top, nullptr, nullptr, combo);
    if (!s->list) {
        s->dropped = false;
        return;
    }
    // Called after the list exists, so it can scroll the current selection into view.
    setHotItem(*s, s->selected);
    // The capture makes clicks anywhere reach the list, which closes itself on a click outside its
    // rows.
    SetCapture(s->list);
    InvalidateRect(combo, nullptr, FALSE);
    notifyParent(combo, CBN_DROPDOWN);
}

void closeDropDown(HWND combo) {
    auto *s = controlState<ComboState>(combo);
    if (!s || !s->dropped) {
        return;
    }
    HWND list = s->list;
    // State is cleared before the window is destroyed, so a nested call made during destruction
    // finds the combo closed and returns.
    s->dropped = false;
    s->list = nullptr;
    s->hot = -1;
    // Capture is released only if the list still holds it, so another window's capture is left
    // alone.
    if (GetCapture() == list) {
        ReleaseCapture();
    }
    DestroyWindow(list);
    InvalidateRect(combo, nullptr, FALSE);
    notifyParent(combo, CBN_CLOSEUP);
}

void chooseItem(HWND combo, int index) {
    auto *s = controlState<ComboState>(combo);
    if (!s) {
        return;
    }
    // An invalid or unchanged index makes no change, but the list still closes.
    bool changed = index >= 0 && index < static_cast<int>(s->items.size()) && index != s->selected;
    if (changed) {
        s->selected = index;
        InvalidateRect(combo, nullptr, FALSE);
    }
    closeDropDown(combo);
    // The parent receives CBN_CLOSEUP before CBN_SELCHANGE.
    if (changed) {
        notifyParent(combo, CBN_SELCHANGE);
    }
}

} // namespace platform
