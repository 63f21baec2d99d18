// "EDIT", single line: a caret and a selection moved by the mouse, the arrows, Home and End
// (Shift extends), Backspace and Delete, Ctrl+A/C/X/V through the clipboard, a text limit, and
// without ES_AUTOHSCROLL no more text than fits the width.

#include <algorithm>

#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlCommon.h"

namespace platform {
namespace {

// Pixel inset on both sides of the text; paintEdit, visibleWidth and indexAt must all use the same
// value, or clicks and the caret drift from the drawn text.
constexpr int margin = 2;
// The limit in characters until EM_LIMITTEXT changes it; EM_LIMITTEXT with 0 selects largestLimit.
constexpr size_t defaultLimit = 30000;
constexpr size_t largestLimit = 0x7FFFFFFE;

struct EditState : ControlState {
    // Built from the CREATESTRUCTW, so the window's creation text becomes the initial contents,
    // with the caret and the selection both at position 0.
    explicit EditState(const CREATESTRUCTW *create) {
        if (create != nullptr && create->lpszName != nullptr) {
            text = create->lpszName;
        }
    }
    std::wstring text;
    size_t caret = 0;
    size_t anchor = 0; // the other end of the selection
    int scroll = 0;    // pixels of text left of the visible area
    size_t limit = defaultLimit;
    // True from a button press until its release while the mouse is captured, so mouse moves in
    // between extend the selection.
    bool tracking = false;
};

size_t selStart(const EditState &s) { return std::min(s.caret, s.anchor); }
size_t selEnd(const EditState &s) { return std::max(s.caret, s.anchor); }

// Measures the whole prefix again on each call, so callers that loop over positions pay for a
// measurement per position.
int prefixWidth(const EditState &s, size_t count) {
    return textExtent(effectiveFont(s), s.text.substr(0, count)).cx;
}

int visibleWidth(HWND window) { return std::max<int>(0, clientSizeOf(window).cx - 2 * margin); }

bool autoScrolls(HWND window) { return (windowStyle(window) & ES_AUTOHSCROLL) != 0; }

// The window keeps the text too, so that GetWindowTextW from any thread sees it.
void storeText(HWND window, const std::wstring &text) {
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Without ES_AUTOHSCROLL the text never scrolls. With it, a caret past the right edge is put
// exactly at that edge, and a caret left of the view moves back with a third of the width as lead.
// For example, width 90, caret at x=20 and scroll 50 gives max(0, 20-30) = 0.
void keepCaretVisible(HWND window, EditState &s) {
    if (!autoScrolls(window)) {
        s.scroll = 0;
        return;
    }
    int x = prefixWidth(s, s.caret);
    int width = visibleWidth(window);
    if (x - s.scroll > width) {
        s.scroll = x - width;
    } else if (x < s.scroll) {
        s.scroll = std::max(0, x - width / 3);
    }
    // Pulls the view back so no empty space shows after the text's end; with total 100, width 90
    // and scroll 40, scroll becomes 10.
    int total = prefixWidth(s, s.text.size());
    if (total - s.scroll < width) {
        s.scroll = std::max(0, total - width);
    }
}

void changed(HWND window, EditState &s, bool notify) {
    // Stores the text first and notifies last, so a parent handling EN_CHANGE reads the new text
    // and sees the new scroll position.
    storeText(window, s.text);
    keepCaretVisible(window, s);
    InvalidateRect(window, nullptr, TRUE);
    if (notify) {
        notifyParent(window, EN_CHANGE);
    }
}

void moveCaret(HWND window, EditState &s, size_t to, bool extend) {
    // Clamped to the text length, so callers may pass caret + 1 at the end; when extend is false
    // the selection collapses onto the caret.
    s.caret = std::min(to, s.text.size());
    if (!extend) {
        s.anchor = s.caret;
    }
    keepCaretVisible(window, s);
    InvalidateRect(window, nullptr, FALSE);
}

// Replaces the selection with as much of insert as the limit and, without automatic scrolling,
// the width allow. False when something was to be inserted and nothing fitted.
bool replaceSelection(HWND window, EditState &s, std::wstring insert) {
    size_t start = selStart(s), end = selEnd(s);
    // Kept is the length left once the selection is removed. With a 10-character text, a
    // 3-character selection and a limit of 12, kept is 7 and insert is cut to 5.
    size_t kept = s.text.size() - (end - start);
    if (kept + insert.size() > s.limit) {
        insert.resize(s.limit > kept ? s.limit - kept : 0);
    }
    bool hadInsert = !insert.empty();
    std::wstring next = s.text.substr(0, start) + insert + s.text.substr(end);
    // Without automatic scrolling, characters are dropped from the end of insert one at a time
    // until the whole resulting line fits the visible width.
    if (!autoScrolls(window)) {
        int width = visibleWidth(window);
        HFONT font = effectiveFont(s);
        while (!insert.empty() && textExtent(font, next).cx > width) {
            insert.pop_back();
            next = s.text.substr(0, start) + insert + s.text.substr(end);
        }
    }
    // Nothing changes when insert was trimmed to nothing, or when there was nothing to insert and
    // no selection; an empty insert with a selection deletes the selection and then places the
    // caret after it.
    if ((hadInsert && insert.empty()) || (!hadInsert && start == end)) {
        return false;
    }
    s.text = std::move(next);
    s.caret = s.anchor = start + insert.size();
    changed(window, s, true);
    return true;
}

void copySelection(const EditState &s) {
    if (selEnd(s) == selStart(s)) {
        return;
    }
    setClipboardText(s.text.substr(selStart(s), selEnd(s) - selStart(s)));
}

void paste(HWND window, EditState &s) {
    std::wstring text = clipboardText();
    // One line: the text stops at the first line break.
    size_t lineEnd = text.find_first_of(L"\r\n");
    if (lineEnd != std::wstring::npos) {
        text.erase(lineEnd);
    }
    if (!text.empty()) {
        replaceSelection(window, s, text);
    }
}

void deleteAround(HWND window, EditState &s, bool forward) {
    if (selStart(s) != selEnd(s)) {
        replaceSelection(window, s, L"");
        return;
    }
    // With no selection, Backspace at position 0 and Delete at the end do nothing; otherwise
    // exactly one character goes, with no limit or width check since the text only shrinks.
    if (forward ? s.caret >= s.text.size() : s.caret == 0) {
        return;
    }
    size_t at = forward ? s.caret : s.caret - 1;
    s.text.erase(at, 1);
    s.caret = s.anchor = at;
    changed(window, s, true);
}

bool readOnly(HWND window) { return (windowStyle(window) & ES_READONLY) != 0; }

void onKey(HWND window, EditState &s, WPARAM key) {
    // A negative GetKeyState result means the high bit is set, that is, the key is down.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    // ES_READONLY blocks only the keys that change the text; moving the caret, Ctrl+A and Ctrl+C
    // still work.
    bool editable = !readOnly(window);
    switch (key) {
    case VK_LEFT:
        // Left or Right without Shift collapses an existing selection onto its near end instead of
        // moving past it.
        if (!shift && selStart(s) != selEnd(s)) {
            moveCaret(window, s, selStart(s), false);
        } else {
            moveCaret(window, s, s.caret > 0 ? s.caret - 1 : 0, shift);
        }
        break;
    case VK_RIGHT:
        if (!shift && selStart(s) != selEnd(s)) {
            moveCaret(window, s, selEnd(s), false);
        } else {
            moveCaret(window, s, s.caret + 1, shift);
        }
        break;
    case VK_HOME:
        moveCaret(window, s, 0, shift);
        break;
    case VK_END:
        moveCaret(window, s, s.text.size(), shift);
        break;
    case VK_BACK:
        if (editable) {
            deleteAround(window, s, false);
        }
        break;
    case VK_DELETE:
        if (editable) {
            deleteAround(window, s, true);
        }
        break;
    case 'A':
        if (control) {
            // Sets the anchor before moving the caret with extend on, so the whole text ends up
            // selected.
            s.anchor = 0;
            moveCaret(window, s, s.text.size(), true);
        }
        break;
    case 'C':
        if (control) {
            copySelection(s);
        }
        break;
    case 'X':
        if (control && editable) {
            copySelection(s);
            // The delete is skipped when nothing is selected, because replaceSelection with an
            // empty insert and no selection would change nothing.
            if (selStart(s) != selEnd(s)) {
                replaceSelection(window, s, L"");
            }
        }
        break;
    case 'V':
        if (control && editable) {
            paste(window, s);
        }
        break;
    default:
        break;
    }
}

// The character boundary nearest to client x.
size_t indexAt(const EditState &s, int x) {
    // Converts client x into text coordinates and picks the boundary with the smallest distance,
    // keeping the earlier one on a tie. With prefix widths 0, 7, 14 and a target of 10, boundary 1
    // wins (distance 3 against 4).
    int target = x - margin + s.scroll;
    size_t best = 0;
    int bestDistance = std::abs(target);
    for (size_t i = 1; i <= s.text.size(); ++i) {
        int distance = std::abs(prefixWidth(s, i) - target);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void paintEdit(HWND window, EditState &s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SIZE size = clientSizeOf(window);
    bool enabled = IsWindowEnabled(window);
    bool focused = GetFocus() == window && enabled;
    // Disabled or read-only controls get the button-face background instead of the window colour.
    fillSolid(dc, RECT{0, 0, size.cx, size.cy},
              enabled && !readOnly(window) ? GetSysColor(COLOR_WINDOW)
                                           : GetSysColor(COLOR_BTNFACE));
    HFONT font = effectiveFont(s);
    int height = fontHeight(font);
    int y = std::max(0, (size.cy - height) / 2);
    // Text stays inside the margins.
    IntersectClipRect(dc, margin, 0, std::max(margin, size.cx - margin), size.cy);
    int x0 = margin - s.scroll;
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
    TextOutW(dc, x0, y, s.text.c_str(), static_cast<int>(s.text.size()));
    // The selection is a highlight rectangle with the selected characters drawn again over it in
    // the highlight text colour, starting at the same x; it shows only while focused.
    if (focused && selStart(s) != selEnd(s)) {
        int left = x0 + prefixWidth(s, selStart(s)), right = x0 + prefixWidth(s, selEnd(s));
        fillSolid(dc, RECT{left, y, right, y + height}, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutW(dc, left, y, s.text.c_str() + selStart(s),
                 static_cast<int>(selEnd(s) - selStart(s)));
    }
    if (focused) {
        int cx = x0 + prefixWidth(s, s.caret);
        fillSolid(dc, RECT{cx, y, cx + 1, y + height}, GetSysColor(COLOR_WINDOWTEXT));
        // Each paint that draws the caret also reports the caret's rectangle as the input method's
        // area.
        setTextInputArea(window, RECT{cx, y, cx + 1, y + height});
    }
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

LRESULT textMessage(HWND window, EditState &s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        auto *text = reinterpret_cast<const wchar_t *>(lParam);
        // The limit is not applied here, and the caret, selection and scroll all return to the
        // start before EN_CHANGE is sent.
        s.text = text ? text : L"";
        s.caret = s.anchor = 0;
        s.scroll = 0;
        changed(window, s, true);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto *buffer = reinterpret_cast<wchar_t *>(lParam);
        if (!buffer || wParam == 0) {
            return 0;
        }
        // wParam is the buffer size including the terminator, so at most wParam - 1 characters are
        // copied; the return is the count without the terminator.
        size_t count = std::min<size_t>(s.text.size(), wParam - 1);
        std::copy_n(s.text.begin(), count, buffer);
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.text.size());
    case EM_LIMITTEXT:
        s.limit = wParam == 0 ? largestLimit : static_cast<size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s.limit);
    case EM_GETSEL:
        if (wParam) {
            *reinterpret_cast<DWORD *>(wParam) = static_cast<DWORD>(selStart(s));
        }
        if (lParam) {
            *reinterpret_cast<DWORD *>(lParam) = static_cast<DWORD>(selEnd(s));
        }
        // The return packs the start into the low word and the end into the high word.
        return MAKELONG(selStart(s), selEnd(s));
    case EM_SETSEL: {
        // Both positions are read as signed ints, so -1 arrives as a negative value.
        auto start = static_cast<INT_PTR>(static_cast<int>(wParam));
        auto end = static_cast<INT_PTR>(static_cast<int>(lParam));
        size_t length = s.text.size();
        // A negative start removes the selection and keeps the caret. Otherwise the caret goes to
        // end, where a negative end means the text's end: start 2, end -1 on a 5-character text
        // gives anchor 2 and caret 5.
        if (start < 0) {
            s.anchor = s.caret;
        } else {
            s.anchor = std::min<size_t>(static_cast<size_t>(start), length);
            s.caret = end < 0 ? length : std::min<size_t>(static_cast<size_t>(end), length);
        }
        keepCaretVisible(window, s);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case EM_REPLACESEL: {
        auto *text = reinterpret_cast<const wchar_t *>(lParam);
        // A null pointer replaces the selection with nothing, deleting it; the limit and the width
        // still apply through replaceSelection.
        replaceSelection(window, s, text ? text : L"");
        return 0;
    }
    default:
        // Reached only for messages editMessage forwards here, all of which have a case above.
        return 0;
    }
}

LRESULT editMessage(HWND window, EditState &state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case EM_LIMITTEXT:
    case EM_GETLIMITTEXT:
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_REPLACESEL:
        return textMessage(window, state, message, wParam, lParam);
    case WM_PAINT:
        paintEdit(window, state);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        notifyParent(window, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        // Takes the focus and captures the mouse, so the drag keeps working outside the window
        // until the button is released.
        SetFocus(window);
        SetCapture(window);
        state.tracking = true;
        // Shift+click keeps the existing anchor and extends from it.
        moveCaret(window, state, indexAt(state, GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        if (state.tracking) {
            moveCaret(window, state, indexAt(state, GET_X_LPARAM(lParam)), true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.tracking) {
            state.tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        onKey(window, state, wParam);
        return 0;
    case WM_CHAR: {
        auto c = static_cast<wchar_t>(wParam);
        // Characters below 0x20 (including the backspace character, handled by WM_KEYDOWN instead)
        // and DEL are not inserted.
        if (c >= 0x20 && c != 0x7F && !readOnly(window)) {
            replaceSelection(window, state, std::wstring(1, c));
        }
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The default traits apply: WM_ERASEBKGND erases nothing because paintEdit fills the whole
    // client area, and WM_SETFONT never reaches editMessage.
    return controlProcedure<EditState>(window, message, wParam, lParam, editMessage);
}

} // namespace

WNDPROC editWindowProc() { return editProc; }

} // namespace platform
