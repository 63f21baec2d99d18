// "COMBOBOX" with CBS_DROPDOWNLIST: a field showing the selected item and a button; a click drops
// down the list of items below it (above it when the window has no room below), within the
// height the control was created with. The list closes on a choice, on Escape, on Enter and on
// a click elsewhere. The arrow keys change the selection (or the highlighted item while the list
// is down). The list is a child of the top-level window, above every other child.

#include <algorithm>
#include <vector>

#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlClasses.h"

namespace platform {

// Drives a drop-down-list combo box whose items, selection and open state live in a ComboState
// that controlProcedure keeps per window. comboMessage handles painting, focus, mouse and keys
// itself and passes the CB_ messages to itemMessage. Opening, closing and choosing go through
// openDropDown, closeDropDown, chooseItem and setHotItem, which create, destroy and update the
// separate list window. On WM_CREATE and WM_SETFONT the closed control is resized to one text row,
// while the height it was created with stays in ComboState for sizing the list. Selection changes
// made with the mouse or keys notify the parent; those made with CB_SETCURSEL do not.
constexpr int buttonWidth = 16;

namespace {

// A row of text plus four pixels of border and padding above and below, e.g. 23 for a 15-pixel
// font.
int closedHeightFor(HFONT font) { return fontHeight(font) + 8; }

void notify(HWND combo, WORD code) { notifyParent(combo, code); }

void paintCombo(HWND window, ComboState &s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SIZE size = clientSizeOf(window);
    bool enabled = IsWindowEnabled(window);
    bool focused = enabled && GetFocus() == window;
    RECT all = {0, 0, size.cx, size.cy};
    fillSolid(dc, all, GetSysColor(COLOR_BTNFACE));
    sunkenEdge(dc, all);
    // The field leaves out the two-pixel sunken edge and the button strip at the right;
    // GetComboBoxInfo reports the same rectangles.
    RECT field = {2, 2, size.cx - 2 - buttonWidth, size.cy - 2};
    fillSolid(dc, field, enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
    HFONT font = effectiveFont(s);
    if (s.selected >= 0 && s.selected < static_cast<int>(s.items.size())) {
        const std::wstring &text = s.items[static_cast<size_t>(s.selected)];
        int y = (size.cy - fontHeight(font)) / 2;
        COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
        // The selected text is highlighted only while focused and closed; while the list is down,
        // the highlight is shown in the list.
        if (focused && !s.dropped) {
            fillSolid(dc, RECT{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1},
                      GetSysColor(COLOR_HIGHLIGHT));
            colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        drawLabel(dc, font, field.left + 2, y, text, enabled, colour);
    }
    RECT button = {size.cx - 2 - buttonWidth, 2, size.cx - 2, size.cy - 2};
    fillSolid(dc, button, GetSysColor(COLOR_BTNFACE));
    if (s.dropped) {
        FrameRect(dc, &button, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        raisedEdge(dc, button);
    }
    COLORREF glyph = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    // While dropped, the arrow moves one pixel right and down to look pushed.
    int cx = (button.left + button.right) / 2 + (s.dropped ? 1 : 0);
    int cy = (button.top + button.bottom) / 2 - 1 + (s.dropped ? 1 : 0);
    // Four rows of 7, 5, 3 and 1 pixels form a downward triangle centred on cx.
    for (int i = 0; i < 4; ++i) {
        fillSolid(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, glyph);
    }
    EndPaint(window, &ps);
}

void select(HWND window, ComboState &s, int index, bool notifyChange) {
    // Out-of-range and unchanged indices do nothing, which also stops the arrow keys at either end
    // of the items.
    if (index < 0 || index >= static_cast<int>(s.items.size()) || index == s.selected) {
        return;
    }
    s.selected = index;
    InvalidateRect(window, nullptr, FALSE);
    if (notifyChange) {
        notify(window, CBN_SELCHANGE);
    }
}

void onKey(HWND window, ComboState &s, WPARAM key) {
    int count = static_cast<int>(s.items.size());
    if (s.dropped) {
        switch (key) {
        case VK_UP:
        case VK_DOWN:
            // Starts from the selection when nothing is highlighted, and clamps so the highlight
            // stays within the items.
            setHotItem(s, std::clamp((s.hot < 0 ? s.selected : s.hot) + (key == VK_UP ? -1 : 1), 0,
                                     count - 1));
            break;
        case VK_RETURN:
            // With no highlighted item the index is -1, so the list just closes.
            chooseItem(window, s.hot);
            break;
        case VK_ESCAPE:
        case VK_F4:
            closeDropDown(window);
            break;
        default:
            break;
        }
        return;
    }
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        // With no selection, Up or Down selects the first item; Up from the first item asks for
        // -1, which select ignores.
        select(window, s, s.selected < 0 ? 0 : s.selected - 1, true);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        // Alt+Down opens the list instead of moving; WM_SYSKEYDOWN is routed here so that this
        // combination arrives.
        if (GetKeyState(VK_MENU) < 0) {
            openDropDown(window);
        } else {
            select(window, s, s.selected < 0 ? 0 : s.selected + 1, true);
        }
        break;
    case VK_HOME:
        select(window, s, 0, true);
        break;
    case VK_END:
        // With no items this asks for -1, and nothing happens.
        select(window, s, count - 1, true);
        break;
    case VK_F4:
        openDropDown(window);
        break;
    default:
        break;
    }
}

LRESULT itemMessage(HWND window, ComboState &s, UINT message, WPARAM wParam, LPARAM lParam) {
    int count = static_cast<int>(s.items.size());
    switch (message) {
    case CB_ADDSTRING: {
        auto *text = reinterpret_cast<const wchar_t *>(lParam);
        s.items.push_back(text ? text : L"");
        // Returns the new item's index, which equals the count before appending.
        return count;
    }
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return s.selected;
    case CB_SETCURSEL: {
        int index = static_cast<int>(wParam);
        bool valid = index >= 0 && index < count;
        // An out-of-range index clears the selection but still repaints, and no CBN_SELCHANGE is
        // sent.
        s.selected = valid ? index : -1;
        InvalidateRect(window, nullptr, FALSE);
        return valid ? index : CB_ERR;
    }
    case CB_GETLBTEXTLEN:
    case CB_GETLBTEXT: {
        int index = static_cast<int>(wParam);
        if (index < 0 || index >= count) {
            return CB_ERR;
        }
        const std::wstring &text = s.items[static_cast<size_t>(index)];
        if (message == CB_GETLBTEXT && lParam) {
            auto *buffer = reinterpret_cast<wchar_t *>(lParam);
            // The caller's buffer must hold the text length plus one; both messages return the
            // length without the terminator.
            std::copy(text.begin(), text.end(), buffer);
            buffer[text.size()] = L'\0';
        }
        return static_cast<LRESULT>(text.size());
    }
    case CB_RESETCONTENT:
        // The list is closed before the items are removed, so it never paints removed entries.
        closeDropDown(window);
        s.items.clear();
        s.selected = -1;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case CB_SHOWDROPDOWN:
        if (wParam) {
            openDropDown(window);
        } else {
            closeDropDown(window);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.dropped ? TRUE : FALSE;
    default:
        // Other messages in the CB_ range are accepted and return zero.
        return 0;
    }
}

void fitHeight(HWND window, ComboState &s) {
    RECT r = {};
    // Keeps the position, converted to the parent's client coordinates, and the width, and
    // replaces only the height.
    GetWindowRect(window, &r);
    POINT origin = {r.left, r.top};
    HWND parent = GetParent(window);
    if (parent) {
        ScreenToClient(parent, &origin);
    }
    MoveWindow(window, origin.x, origin.y, r.right - r.left, closedHeightFor(effectiveFont(s)),
               TRUE);
}

LRESULT comboMessage(HWND window, ComboState &state, UINT message, WPARAM wParam, LPARAM lParam) {
    ComboState *s = &state;
    switch (message) {
    case WM_CREATE:
    case WM_SETFONT: // the closed field follows the font
        fitHeight(window, *s);
        return 0;
    case WM_DESTROY:
        // Destroying the combo also removes its list, which is a child of the top-level window
        // rather than of the combo.
        closeDropDown(window);
        return 0;
    case WM_PAINT:
        paintCombo(window, *s);
        return 0;
    case WM_ENABLE:
        if (!wParam) {
            // Disabling closes an open list; enabling only repaints.
            closeDropDown(window);
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        // Focus moving away closes the list and clears the focus highlight.
        closeDropDown(window);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        // A click on the control toggles the list; while the list holds the capture, clicks go to
        // the list instead.
        if (s->dropped) {
            closeDropDown(window);
        } else {
            openDropDown(window);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        onKey(window, *s, wParam);
        return 0;
    default:
        // Relies on the CB_ message values from CB_ADDSTRING to CB_GETDROPPEDSTATE being
        // contiguous; every one of them goes to itemMessage.
        if (message >= CB_ADDSTRING && message <= CB_GETDROPPEDSTATE) {
            return itemMessage(window, *s, message, wParam, lParam);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK comboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlTraits traits;
    traits.handlerSeesFont = true;
    return controlProcedure<ComboState>(window, message, wParam, lParam, comboMessage, traits);
}

} // namespace

WNDPROC comboBoxWindowProc() { return comboProc; }

// List rows are the font height plus one pixel above and one below the text.
int comboItemHeight(const ComboState &s) { return fontHeight(effectiveFont(s)) + 2; }

} // namespace platform

BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO *info) {
    auto *s = platform::controlState<platform::ComboState>(combo);
    // Fails when the window has no ComboState, when info is null or when cbSize differs.
    if (!s || !info || info->cbSize != sizeof(COMBOBOXINFO)) {
        return FALSE;
    }
    SIZE size = platform::clientSizeOf(combo);
    info->rcItem = RECT{2, 2, size.cx - 2 - platform::buttonWidth, size.cy - 2};
    info->rcButton = RECT{size.cx - 2 - platform::buttonWidth, 2, size.cx - 2, size.cy - 2};
    info->stateButton = s->dropped ? 0x00000008u : 0; // pressed
    info->hwndCombo = combo;
    // There is no edit child, and hwndList is null whenever the list is closed.
    info->hwndItem = nullptr;
    info->hwndList = s->list;
    return TRUE;
}
