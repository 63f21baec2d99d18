// "BUTTON": push buttons (default or not), automatic radio buttons and check boxes, group boxes.
// A click (press and release inside, the space bar, or BM_CLICK) checks or toggles and sends
// BN_CLICKED to the parent.
//
// "static": text on the button face, left-aligned (SS_LEFT), centred (SS_CENTER) or
// right-aligned (SS_RIGHT). CR LF and LF break lines; a line too wide for the control wraps at
// its last space, or between characters where it has none (as Japanese text needs).

#include <vector>

#include "platform/controls/ControlCommon.h"
#include "platform/controls/ControlClasses.h"

namespace platform {
namespace {

// Two window procedures share one pattern: controlProcedure keeps a per-window state object and
// passes each message to a handler, buttonMessage for buttons and staticMessage for static text.
// For buttons, mouse and space-bar messages drive the pressed and tracking flags through
// setPressed. A completed press goes to click, which changes the check state, clears the rest of
// an automatic radio group and notifies the parent. Painting reads only the stored state and the
// window style, and the BS_TYPEMASK bits choose the push, group-box or check-mark layout. Static
// text is split by wrapLines against the client width and drawn line by line in the style's
// alignment.
struct ButtonState : ControlState {
    // Holds BST_UNCHECKED, BST_CHECKED or whatever raw value BM_SETCHECK stored; painting draws a
    // mark only for BST_CHECKED.
    int check = BST_UNCHECKED;
    bool pressed = false;  // drawn pushed
    // While set, mouse moves update pressed from whether the pointer is inside, and the button-up
    // decides whether a click happens.
    bool tracking = false; // the mouse button went down on it
};

UINT buttonType(HWND window) { return windowStyle(window) & BS_TYPEMASK; }

// Non-automatic radio buttons count here for drawing the circle, but click changes the check only
// of BS_AUTORADIOBUTTON ones.
bool isRadio(UINT type) { return type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON; }

// The automatic radio buttons of the window's group: the siblings from the last one with
// WS_GROUP at or before it up to the next one with WS_GROUP.
std::vector<HWND> radioGroup(HWND window) {
    std::vector<HWND> siblings, group;
    HWND parent = GetParent(window);
    // A window without a parent or without WS_CHILD has no sibling group, so the result is empty.
    if (parent == nullptr || (windowStyle(window) & WS_CHILD) == 0) {
        return group;
    }
    // Siblings are collected in the order GW_HWNDNEXT walks them, so group boundaries follow that
    // window order.
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        siblings.push_back(child);
    }
    size_t self = 0;
    while (self < siblings.size() && siblings[self] != window) {
        ++self;
    }
    // The window was not found among its parent's children, so no group is returned.
    if (self == siblings.size()) {
        return group;
    }
    size_t first = self;
    // Walks back until a sibling with WS_GROUP or the first child; e.g. with WS_GROUP on children
    // 0 and 3 and the window at 5, first stops at 3.
    while (first > 0 && !(windowStyle(siblings[first]) & WS_GROUP)) {
        --first;
    }
    for (size_t i = first; i < siblings.size(); ++i) {
        DWORD style = windowStyle(siblings[i]);
        // The group ends just before the next WS_GROUP sibling; the first one is included even
        // though it carries the flag.
        if (i > first && (style & WS_GROUP)) {
            break;
        }
        // Comparing the window procedure with buttonWindowProc keeps windows of other classes out
        // even when their style bits equal BS_AUTORADIOBUTTON.
        bool isButton = GetWindowLongPtrW(siblings[i], GWLP_WNDPROC) ==
                        reinterpret_cast<LONG_PTR>(buttonWindowProc());
        if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && isButton) {
            group.push_back(siblings[i]);
        }
    }
    return group;
}

// Turns a completed press into its effect; other types, such as push buttons or BS_RADIOBUTTON,
// only notify.
void click(HWND window, ButtonState &state) {
    UINT type = buttonType(window);
    // Group boxes never change state or notify.
    if (type == BS_GROUPBOX) {
        return;
    }
    if (type == BS_AUTOCHECKBOX) {
        state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        InvalidateRect(window, nullptr, TRUE);
    } else if (type == BS_AUTORADIOBUTTON) {
        // Unchecking goes through BM_SETCHECK so each sibling repaints itself; the window is
        // checked directly afterwards, so clicking an already checked radio button keeps it
        // checked.
        for (HWND other : radioGroup(window)) {
            if (other != window) {
                SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        state.check = BST_CHECKED;
        InvalidateRect(window, nullptr, TRUE);
    }
    // BN_CLICKED goes out after the state change, so a parent asking BM_GETCHECK sees the new
    // value.
    notifyParent(window, BN_CLICKED);
}

// A default or pressed button gets a black outer frame, and its face moves in one pixel inside it.
void paintPush(HWND window, HDC dc, ButtonState &state, SIZE size, bool enabled) {
    RECT all = {0, 0, size.cx, size.cy};
    fillSolid(dc, all, GetSysColor(COLOR_BTNFACE));
    bool isDefault = buttonType(window) == BS_DEFPUSHBUTTON;
    RECT face = all;
    if (isDefault || state.pressed) {
        FrameRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        face = RECT{1, 1, size.cx - 1, size.cy - 1};
    }
    if (state.pressed) {
        // Pressed shows a flat shadow frame instead of the raised bevel, and the label moves one
        // pixel right and down.
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        raisedEdge(dc, face);
    }
    HFONT font = effectiveFont(state);
    std::wstring text = windowText(window);
    SIZE extent = textExtent(font, text);
    int shift = state.pressed ? 1 : 0;
    // Centres the label; e.g. a 75x23 button with a 40x13 label draws it at (17,5), or at (18,6)
    // while pressed.
    drawLabel(dc, font, (size.cx - extent.cx) / 2 + shift, (size.cy - extent.cy) / 2 + shift, text,
              enabled);
    // The focus frame sits four pixels inside the edges and is left out when the button is
    // disabled.
    if (GetFocus() == window && enabled) {
        dottedFrame(dc, RECT{4, 4, size.cx - 4, size.cy - 4});
    }
}

// The 13-pixel box of a check box.
void paintCheckBox(HDC dc, int y, bool checked, bool enabled, bool pressed) {
    // The box spans x 0 to 13 from row y; inside its two-pixel bevel it turns button-face coloured
    // while pressed or disabled.
    RECT box = {0, y, 13, y + 13};
    sunkenEdge(dc, box);
    fillSolid(dc, RECT{2, y + 2, 11, y + 11},
              enabled && !pressed ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
    if (!checked) {
        return;
    }
    COLORREF mark = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    // A tick: down from (3,5) to (5,7), then up to (9,3), three pixels thick.
    for (int i = 0; i < 7; ++i) {
        // Columns x 3 to 9 start at rows y+5, y+6, y+7, then y+6, y+5, y+4, y+3, and each column
        // is three pixels tall.
        int x = 3 + i;
        int top = i < 3 ? y + 5 + i : y + 7 - (i - 2);
        fillSolid(dc, RECT{x, top, x + 1, top + 3}, mark);
    }
}

// The 12-pixel circle of a radio button.
void paintRadio(HDC dc, int y, bool checked, bool enabled, bool pressed) {
    COLORREF inside = enabled && !pressed ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
    // Each pixel of the 12x12 square is classified by its squared distance from the centre (5.5,
    // 5.5).
    for (int py = 0; py < 12; ++py) {
        for (int px = 0; px < 12; ++px) {
            double dx = px - 5.5, dy = py - 5.5;
            double r2 = dx * dx + dy * dy;
            // Splits the rings along the anti-diagonal, so the upper-left half takes the shadow
            // colours and the lower-right half the light ones.
            bool upperLeft = px + py < 11;
            COLORREF c;
            // Pixels beyond radius 6 keep the background that was already filled.
            if (r2 > 36.0) {
                continue;
            }
            if (r2 > 25.0) {
                c = GetSysColor(upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
            } else if (r2 > 16.0) {
                c = GetSysColor(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
            } else if (checked && r2 <= 3.3) {
                c = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
            } else {
                c = inside;
            }
            SetPixel(dc, px, y + py, c);
        }
    }
}

// Reads type, font and text once and picks one of three layouts; every path ends in EndPaint,
// paired with the BeginPaint.
void paintButton(HWND window, ButtonState &state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SIZE size = clientSizeOf(window);
    bool enabled = IsWindowEnabled(window);
    UINT type = buttonType(window);
    HFONT font = effectiveFont(state);
    std::wstring text = windowText(window);
    SIZE extent = textExtent(font, text);
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        paintPush(window, dc, state, size, enabled);
    } else if (type == BS_GROUPBOX) {
        fillSolid(dc, RECT{0, 0, size.cx, size.cy}, GetSysColor(COLOR_BTNFACE));
        // The frame starts half a text height down, so its top line runs through the middle of the
        // caption.
        int top = extent.cy / 2;
        etchedFrame(dc, RECT{0, top, size.cx, size.cy});
        if (!text.empty()) {
            // Clears the frame line behind the caption, two pixels beyond each side of the text
            // drawn at x 8.
            fillSolid(dc, RECT{6, 0, 10 + extent.cx, extent.cy}, GetSysColor(COLOR_BTNFACE));
            drawLabel(dc, font, 8, 0, text, enabled);
        }
    } else {
        fillSolid(dc, RECT{0, 0, size.cx, size.cy}, GetSysColor(COLOR_BTNFACE));
        // Both the 13-pixel box and the 12-pixel circle are centred using the box height.
        int markY = (size.cy - 13) / 2;
        if (isRadio(type)) {
            paintRadio(dc, markY, state.check == BST_CHECKED, enabled, state.pressed);
        } else {
            paintCheckBox(dc, markY, state.check == BST_CHECKED, enabled, state.pressed);
        }
        // Text starts after the 13-pixel mark and a four-pixel gap.
        int textX = 17;
        int textY = (size.cy - extent.cy) / 2;
        drawLabel(dc, font, textX, textY, text, enabled);
        // The focus frame surrounds only the text, one pixel wider on each side, and is skipped
        // when there is no text.
        if (GetFocus() == window && enabled && !text.empty()) {
            dottedFrame(dc, RECT{textX - 1, textY, textX + extent.cx + 1, textY + extent.cy});
        }
    }
    EndPaint(window, &ps);
}

// Repaints only on a real change; no erase is needed because every paint fills the whole client
// area first.
void setPressed(HWND window, ButtonState &state, bool pressed) {
    if (state.pressed == pressed) {
        return;
    }
    state.pressed = pressed;
    InvalidateRect(window, nullptr, FALSE);
}

LRESULT buttonMessage(HWND window, ButtonState &state, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    bool groupBox = buttonType(window) == BS_GROUPBOX;
    switch (message) {
    case WM_PAINT:
        paintButton(window, state);
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
        result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing focus clears the pushed look, so a later space key-up no longer clicks; both
        // messages repaint for the focus frame.
        if (message == WM_KILLFOCUS) {
            setPressed(window, state, false);
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        if (groupBox) {
            return 0;
        }
        // Capturing the mouse lets the button see the moves and the release even outside its
        // client area.
        SetFocus(window);
        SetCapture(window);
        state.tracking = true;
        setPressed(window, state, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state.tracking) {
            SIZE size = clientSizeOf(window);
            int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            // Pressed follows whether the pointer is within the client area, so dragging out and
            // back toggles the pushed look.
            setPressed(window, state, x >= 0 && y >= 0 && x < size.cx && y < size.cy);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.tracking) {
            state.tracking = false;
            ReleaseCapture();
            // The pressed flag is read before being cleared, because it records whether the
            // release happened inside.
            bool inside = state.pressed;
            setPressed(window, state, false);
            if (inside) {
                click(window, state);
            }
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !groupBox) {
            // Key repeats arrive here again, but setPressed ignores an unchanged state.
            setPressed(window, state, true);
        }
        return 0;
    case WM_KEYUP:
        // Only a key-up that follows a press in this control clicks, so a space released after
        // focus moved here does nothing.
        if (wParam == VK_SPACE && state.pressed) {
            setPressed(window, state, false);
            click(window, state);
        }
        return 0;
    case BM_GETCHECK:
        return state.check;
    case BM_SETCHECK:
        // Stores any value as given, and repaints only when it changes.
        if (state.check != static_cast<int>(wParam)) {
            state.check = static_cast<int>(wParam);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case BM_GETSTATE:
        // Combines the check value with the BST_PUSHED and BST_FOCUS bits.
        return state.check | (state.pressed ? BST_PUSHED : 0) |
               (GetFocus() == window ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPressed(window, state, wParam != 0);
        return 0;
    case BM_CLICK:
        // Disabled buttons and group boxes ignore BM_CLICK; unlike the mouse path, no pushed look
        // is shown.
        if (IsWindowEnabled(window) && !groupBox) {
            click(window, state);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProcedure<ButtonState>(window, message, wParam, lParam, buttonMessage);
}

} // namespace

WNDPROC buttonWindowProc() { return buttonProc; }

// Splits text into the lines a static control of the given width shows.
std::vector<std::wstring> wrapLines(HFONT font, const std::wstring &text, int width) {
    std::vector<std::wstring> lines;
    std::wstring current;
    auto flush = [&] {
        lines.push_back(current);
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r') {
            continue;
        }
        if (c == L'\n') {
            flush();
            continue;
        }
        current.push_back(c);
        // Measures after each added character, and a width of zero or less turns wrapping off; a
        // single character never splits, so a glyph wider than the control stays alone on its
        // line.
        if (width > 0 && current.size() > 1 && textExtent(font, current).cx > width) {
            // Searches from the character before the new one; e.g. if 'ab cd' fits but 'ab cde'
            // does not, 'ab' is kept, the space is dropped and 'cde' starts the next line.
            size_t space = current.find_last_of(L' ', current.size() - 2);
            std::wstring rest;
            // A space at the very start is not used as a break; then, as when there is no space,
            // only the newest character moves to the next line.
            if (space != std::wstring::npos && space > 0) {
                rest = current.substr(space + 1);
                current.erase(space);
            } else {
                rest = current.substr(current.size() - 1);
                current.pop_back();
            }
            flush();
            current = rest;
        }
    }
    // The last line is always pushed, so empty text gives one empty line and text ending in LF
    // gives a trailing empty line.
    flush();
    return lines;
}

namespace {

struct StaticState : ControlState {};

void paintStatic(HWND window, StaticState &state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SIZE size = clientSizeOf(window);
    fillSolid(dc, RECT{0, 0, size.cx, size.cy}, GetSysColor(COLOR_BTNFACE));
    HFONT font = effectiveFont(state);
    // The low two style bits are compared with SS_CENTER and SS_RIGHT; any other value draws
    // left-aligned.
    DWORD align = windowStyle(window) & 0x3u;
    bool enabled = IsWindowEnabled(window);
    int lineHeight = fontHeight(font);
    int y = 0;
    for (const std::wstring &line : wrapLines(font, windowText(window), size.cx)) {
        int width = textExtent(font, line).cx;
        // E.g. a 30-pixel line in a 100-pixel-wide control starts at x 35 when centred or at x 70
        // when right-aligned.
        int x = align == SS_CENTER  ? (size.cx - width) / 2
                : align == SS_RIGHT ? size.cx - width
                                    : 0;
        drawLabel(dc, font, x, y, line, enabled);
        // Lines advance by the font height; lines below the client area are still drawn, and GDI
        // clips them.
        y += lineHeight;
    }
    EndPaint(window, &ps);
}

LRESULT staticMessage(HWND window, StaticState &state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintStatic(window, state);
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handler runs first, so the stored text or enabled state is updated before
        // the full repaint.
        LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK staticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProcedure<StaticState>(window, message, wParam, lParam, staticMessage);
}

} // namespace

WNDPROC staticWindowProc() { return staticProc; }

} // namespace platform
