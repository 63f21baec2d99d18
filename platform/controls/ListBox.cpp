// "LISTBOX": a scrolling list of strings with one selected item. Its scroll bar is the window
// scroll bar of WS_VSCROLL.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlCommon.h"

namespace platform {
namespace {

// Left inset of each item's text within its row.
constexpr int textMargin = 2;
// Rows scrolled for each WHEEL_DELTA of wheel rotation.
constexpr int wheelLines = 3;
// Two presses on one item closer together than this are a double-click.
constexpr DWORD doubleClickMs = 500;
// The most the pointer may move, in pixels along each axis, between two presses that still count
// as a double-click.
constexpr int doubleClickSlop = 4;

struct Item {
    std::wstring text;
    // The value kept by LB_SETITEMDATA; each new item starts with 0.
    LPARAM data = 0;
};

struct ListState : ControlState {
    std::vector<Item> items;
    // LB_ERR while nothing is selected.
    int selected = LB_ERR;
    // Index of the item shown in the first row.
    int top = 0;
    int itemHeight = 1; // follows the font
    // The last press, to recognise the second press of a double-click.
    int pressedItem = LB_ERR;
    DWORD pressedAt = 0;
    POINT pressedPoint = {};
};

int count(const ListState &s) { return static_cast<int>(s.items.size()); }

HFONT fontOf(const ListState &s) { return effectiveFont(s); }

// The window is unused; the height comes only from the last measurement.
int itemHeight(HWND, const ListState &s) { return s.itemHeight; }

void measureItems(HWND list, ListState &s) {
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, fontOf(s));
    SIZE size = {};
    // "Ag" covers both ascenders and descenders; 2 pixels are added for padding, and the result is
    // at least 1 because other code divides by it.
    GetTextExtentPoint32W(dc, L"Ag", 2, &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    s.itemHeight = std::max<int>(1, size.cy + 2);
}

SIZE clientSize(HWND list) {
    RECT client = {};
    GetClientRect(list, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

// Whole rows that fit; at least one.
int visibleRows(HWND list, const ListState &s) {
    // At least one row, even when the client area is shorter than an item. For example, a client
    // height of 100 with 18-pixel rows gives 5 rows.
    return std::max(1, static_cast<int>(clientSize(list).cy) / itemHeight(list, s));
}

int highestTop(HWND list, const ListState &s) {
    // The largest top that still fills the view: 20 items and 5 rows give 15, and a list that fits
    // entirely gives 0.
    return std::max(0, count(s) - visibleRows(list, s));
}

void updateScrollBar(HWND list, const ListState &s) {
    // Lists without WS_VSCROLL have no scroll bar to update.
    if (!(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL)) {
        return;
    }
    int last = highestTop(list, s);
    // The range is set without redrawing; SetScrollPos then redraws once. The bar is disabled when
    // everything fits.
    SetScrollRange(list, SB_VERT, 0, last, FALSE);
    SetScrollPos(list, SB_VERT, s.top, TRUE);
    EnableScrollBar(list, SB_VERT, last > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void scrollTo(HWND list, ListState &s, int top) {
    // Clamping keeps top between 0 and highestTop; the scroll bar is updated even when top is
    // unchanged, since a resize or a new font can change the range.
    top = std::clamp(top, 0, highestTop(list, s));
    if (top != s.top) {
        s.top = top;
        InvalidateRect(list, nullptr, TRUE);
    }
    updateScrollBar(list, s);
}

void keepVisible(HWND list, ListState &s, int index) {
    if (index < 0) {
        return;
    }
    int rows = visibleRows(list, s);
    // Scrolls as little as possible: an item above the view becomes the top row, and one below
    // becomes the bottom row. With top 0, 5 rows and index 7, top becomes 3.
    if (index < s.top) {
        scrollTo(list, s, index);
    } else if (index >= s.top + rows) {
        scrollTo(list, s, index - rows + 1);
    }
}

void notify(HWND list, WORD code) {
    // Notifications are sent only when the list has LBS_NOTIFY.
    if (!(GetWindowLongPtrW(list, GWL_STYLE) & LBS_NOTIFY)) {
        return;
    }
    HWND parent = GetParent(list);
    if (parent) {
        WPARAM wParam = MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(list)), code);
        SendMessageW(parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(list));
    }
}

// Selects index (or nothing with LB_ERR) and shows it; true when the selection changed.
bool select(HWND list, ListState &s, int index) {
    // LB_ERR is accepted and clears the selection; anything below it or past the end changes
    // nothing.
    if (index < LB_ERR || index >= count(s)) {
        return false;
    }
    // Runs before the equality check, so reselecting the current item still scrolls it into view.
    keepVisible(list, s, index);
    if (index == s.selected) {
        return false;
    }
    s.selected = index;
    InvalidateRect(list, nullptr, TRUE);
    return true;
}

void userSelect(HWND list, ListState &s, int index) {
    // Only user input notifies LBN_SELCHANGE, and only when the selection actually changed;
    // LB_SETCURSEL goes through select and stays silent.
    if (select(list, s, index)) {
        notify(list, LBN_SELCHANGE);
    }
}

int itemAt(HWND list, const ListState &s, POINT p) {
    SIZE size = clientSize(list);
    if (p.x < 0 || p.y < 0 || p.x >= size.cx || p.y >= size.cy) {
        return LB_ERR;
    }
    // Points inside the client area but below the last item yield LB_ERR.
    int index = s.top + p.y / itemHeight(list, s);
    return index < count(s) ? index : LB_ERR;
}

void paint(HWND list, const ListState &s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    SIZE size = clientSize(list);
    RECT all = {0, 0, size.cx, size.cy};
    // The whole client area is filled, so rows past the last item show the window colour.
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    bool enabled = IsWindowEnabled(list) != FALSE;
    bool focused = GetFocus() == list;
    int height = itemHeight(list, s);
    HGDIOBJ oldFont = SelectObject(dc, fontOf(s));
    SetBkMode(dc, TRANSPARENT);
    // Stops at the last item or at the client's bottom edge, whichever comes first, so a partly
    // visible last row is still drawn.
    for (int index = s.top, y = 0; index < count(s) && y < size.cy; ++index, y += height) {
        COLORREF colour = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (index == s.selected) {
            // Without the focus the selection stays visible, in a quieter colour.
            RECT row = {0, y, size.cx, y + height};
            FillRect(dc, &row, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            if (focused) {
                colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
            }
        }
        const std::wstring &text = s.items[static_cast<size_t>(index)].text;
        SetTextColor(dc, colour);
        TextOutW(dc, textMargin, y + 1, text.c_str(), static_cast<int>(text.size()));
    }
    SelectObject(dc, oldFont);
    EndPaint(list, &ps);
}

// A press: selects the item under the pointer, and reports a double-click when it is the
// second press on that item in quick succession.
void press(HWND list, ListState &s, POINT p) {
    // A press on empty space forgets the previous press, so it cannot pair into a double-click.
    SetFocus(list);
    int index = itemAt(list, s, p);
    if (index == LB_ERR) {
        s.pressedItem = LB_ERR;
        return;
    }
    DWORD now = GetTickCount();
    // The tick difference is unsigned, so it stays correct when GetTickCount wraps around.
    bool second = index == s.pressedItem && now - s.pressedAt <= doubleClickMs &&
                  std::abs(p.x - s.pressedPoint.x) <= doubleClickSlop &&
                  std::abs(p.y - s.pressedPoint.y) <= doubleClickSlop;
    userSelect(list, s, index);
    if (second) {
        // After a double-click the press is forgotten, so a third quick press starts a new pair
        // instead of being reported again.
        s.pressedItem = LB_ERR;
        notify(list, LBN_DBLCLK);
        return;
    }
    s.pressedItem = index;
    s.pressedAt = now;
    s.pressedPoint = p;
}

void key(HWND list, ListState &s, WPARAM vk) {
    if (s.items.empty()) {
        return;
    }
    // A page is one row less than the visible rows, so one row of context remains.
    int page = std::max(1, visibleRows(list, s) - 1);
    int from = s.selected;
    int to = from;
    switch (vk) {
    case VK_UP:
        // From no selection, Up and Home go to 0, Down goes to LB_ERR + 1 = 0, and PageDown goes
        // to page.
        to = from == LB_ERR ? 0 : from - 1;
        break;
    case VK_DOWN:
        to = from + 1;
        break;
    case VK_PRIOR:
        to = from == LB_ERR ? 0 : from - page;
        break;
    case VK_NEXT:
        to = from == LB_ERR ? page : from + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count(s) - 1;
        break;
    default:
        return;
    }
    // Clamped into range; with 10 items, selection 8 and page 4, PageDown gives 12, which becomes
    // 9.
    userSelect(list, s, std::clamp(to, 0, count(s) - 1));
}

void scrollRequest(HWND list, ListState &s, WPARAM wParam) {
    int page = std::max(1, visibleRows(list, s) - 1);
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        scrollTo(list, s, s.top - 1);
        break;
    case SB_LINEDOWN:
        scrollTo(list, s, s.top + 1);
        break;
    case SB_PAGEUP:
        scrollTo(list, s, s.top - page);
        break;
    case SB_PAGEDOWN:
        scrollTo(list, s, s.top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position is read from the high word of wParam, so it is 16 bits.
        scrollTo(list, s, static_cast<int>(HIWORD(wParam)));
        break;
    case SB_TOP:
        scrollTo(list, s, 0);
        break;
    case SB_BOTTOM:
        scrollTo(list, s, highestTop(list, s));
        break;
    default:
        break;
    }
}

LRESULT insert(HWND list, ListState &s, int at, LPCWSTR text) {
    // Any position out of range, such as -1, appends the item.
    if (at < 0 || at > count(s)) {
        at = count(s);
    }
    s.items.insert(s.items.begin() + at, Item{text ? text : L"", 0});
    // A selection at or after the insertion point moves down with its item; top is left as it is.
    if (s.selected >= at) {
        ++s.selected;
    }
    updateScrollBar(list, s);
    InvalidateRect(list, nullptr, TRUE);
    return at;
}

LRESULT remove(HWND list, ListState &s, int at) {
    if (at < 0 || at >= count(s)) {
        return LB_ERR;
    }
    s.items.erase(s.items.begin() + at);
    // Removing the selected item leaves nothing selected, and later selections shift up by one;
    // top is clamped because the list has become shorter.
    if (s.selected == at) {
        s.selected = LB_ERR;
    } else if (s.selected > at) {
        --s.selected;
    }
    s.top = std::clamp(s.top, 0, highestTop(list, s));
    updateScrollBar(list, s);
    InvalidateRect(list, nullptr, TRUE);
    // Returns the number of items left.
    return count(s);
}

void reset(HWND list, ListState &s) {
    s.items.clear();
    s.selected = LB_ERR;
    s.top = 0;
    s.pressedItem = LB_ERR;
    updateScrollBar(list, s);
    InvalidateRect(list, nullptr, TRUE);
}

// No buffer size is passed, so the caller's buffer must hold the text plus a terminator.
LRESULT copyText(const ListState &s, int index, LPWSTR buffer) {
    if (index < 0 || index >= count(s) || !buffer) {
        return LB_ERR;
    }
    const std::wstring &text = s.items[static_cast<size_t>(index)].text;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = L'\0';
    return static_cast<LRESULT>(text.size());
}

LRESULT findExact(const ListState &s, int after, LPCWSTR text) {
    std::wstring wanted = text ? text : L"";
    // Searches from the item after `after` and wraps around, comparing whole strings
    // case-sensitively; with 5 items and after 3 it checks 4, 0, 1, 2, 3. Any after below 0 starts
    // at item 0, and an empty list skips the loop, so there is no modulo by zero.
    for (int step = 1; step <= count(s); ++step) {
        int index = (std::max(after, -1) + step) % count(s);
        if (s.items[static_cast<size_t>(index)].text == wanted) {
            return index;
        }
    }
    return LB_ERR;
}

// The list messages; false when message is not one of them.
bool listMessage(HWND list, ListState &s, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT &result) {
    // wParam is read as a signed index, so -1 means "none" or "append" to the handlers below.
    auto index = static_cast<int>(wParam);
    bool valid = index >= 0 && index < count(s);
    switch (message) {
    case LB_ADDSTRING:
        result = insert(list, s, count(s), reinterpret_cast<LPCWSTR>(lParam));
        return true;
    case LB_INSERTSTRING:
        result = insert(list, s, index, reinterpret_cast<LPCWSTR>(lParam));
        return true;
    case LB_DELETESTRING:
        result = remove(list, s, index);
        return true;
    case LB_RESETCONTENT:
        reset(list, s);
        result = 0;
        return true;
    case LB_SETCURSEL:
        // An out-of-range index clears the selection and returns LB_ERR; no notification is sent.
        select(list, s, valid ? index : LB_ERR);
        result = valid ? index : LB_ERR;
        return true;
    case LB_GETCURSEL:
        result = s.selected;
        return true;
    case LB_GETTEXT:
        result = copyText(s, index, reinterpret_cast<LPWSTR>(lParam));
        return true;
    case LB_GETTEXTLEN:
        result =
            valid ? static_cast<LRESULT>(s.items[static_cast<size_t>(index)].text.size()) : LB_ERR;
        return true;
    case LB_GETCOUNT:
        result = count(s);
        return true;
    case LB_GETTOPINDEX:
        result = s.top;
        return true;
    case LB_SETTOPINDEX:
        // Scrolls to the clamped position even for an invalid index; only the result reports
        // whether the index was valid.
        scrollTo(list, s, index);
        result = valid ? LB_OKAY : LB_ERR;
        return true;
    case LB_GETITEMDATA:
        result = valid ? s.items[static_cast<size_t>(index)].data : LB_ERR;
        return true;
    case LB_SETITEMDATA:
        if (valid) {
            s.items[static_cast<size_t>(index)].data = lParam;
        }
        result = valid ? LB_OKAY : LB_ERR;
        return true;
    case LB_GETITEMHEIGHT:
        result = itemHeight(list, s);
        return true;
    case LB_FINDSTRINGEXACT:
        result = findExact(s, index, reinterpret_cast<LPCWSTR>(lParam));
        return true;
    default:
        return false;
    }
}

// Input, focus, font and painting; false when message is none of them.
bool windowMessage(HWND list, ListState &s, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT &result) {
    result = 0;
    switch (message) {
    case WM_CREATE:
        // Measures with whatever font is set at creation, normally none, which means the default
        // font.
        measureItems(list, s);
        updateScrollBar(list, s);
        return true;
    case WM_PAINT:
        paint(list, s);
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(list, nullptr, TRUE);
        notify(list, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return true;
    case WM_ENABLE:
        InvalidateRect(list, nullptr, TRUE);
        return true;
    case WM_SIZE:
        scrollTo(list, s, s.top);
        return true;
    // Reached because handlerSeesFont is set, after controlProcedure has stored the new font.
    case WM_SETFONT: // the rows follow the font
        measureItems(list, s);
        updateScrollBar(list, s);
        return true;
    case WM_LBUTTONDOWN:
        press(list, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return true;
    case WM_LBUTTONDBLCLK:
        // The registration sets no CS_DBLCLKS style, so double-clicks normally arrive through
        // press's own timing rather than here.
        if (itemAt(list, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != LB_ERR) {
            notify(list, LBN_DBLCLK);
        }
        return true;
    case WM_KEYDOWN:
        key(list, s, wParam);
        return true;
    case WM_MOUSEWHEEL:
        // One notch up (delta 120) lowers top by 3; the integer division drops any partial delta.
        scrollTo(list, s, s.top - GET_WHEEL_DELTA_WPARAM(wParam) * wheelLines / WHEEL_DELTA);
        return true;
    case WM_VSCROLL:
        scrollRequest(list, s, wParam);
        return true;
    default:
        return listMessage(list, s, message, wParam, lParam, result);
    }
}

LRESULT listBoxMessage(HWND list, ListState &s, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (windowMessage(list, s, message, wParam, lParam, result)) {
        return result;
    }
    return DefWindowProcW(list, message, wParam, lParam);
}

LRESULT CALLBACK listBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlTraits traits;
    traits.handlerSeesFont = true;
    // WM_ERASEBKGND then reaches listBoxMessage and goes on to DefWindowProcW, which erases with
    // the class brush.
    traits.paintsBackground = false; // the class background erases behind the rows
    return controlProcedure<ListState>(list, message, wParam, lParam, listBoxMessage, traits);
}

} // namespace

WNDPROC listBoxWindowProc() { return listBoxProc; }

} // namespace platform
