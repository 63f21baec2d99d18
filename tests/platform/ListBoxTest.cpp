// The list box as a user works it: clicks, double-clicks, keys, the wheel and its scroll bar.

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/TestWindows.h"

namespace {

// The list's control id; its WM_COMMAND notifications carry it in the low word of wParam.
constexpr int listId = 31;
constexpr int itemCount = 20;
// The dark blue fill expected behind the selected row while the list has the focus.
constexpr COLORREF highlight = RGB(0, 0, 128);

// Fixture: a list box with a vertical scroll bar, holding "item 0" to "item 19" inside a top-level
// window. SetUp measures the row height and the number of whole rows that fit, then clears the
// messages recorded so far, so each test sees only its own.
class ListBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.ok()) << ui.error();
        main = windows.createTop(L"list", 320, 300);
        list = windows.createChild(main, L"listbox", L"", WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP, 10,
                                   10, 200, 124, listId, WS_EX_CLIENTEDGE);
        ui.runOnUi([&] {
            for (int i = 0; i < itemCount; ++i) {
                std::wstring text = L"item " + std::to_wstring(i);
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            }
        });
        // rows is the client height divided by the item height, rounded down, so a partly visible
        // last row is not counted.
        rowHeight = static_cast<int>(send(LB_GETITEMHEIGHT));
        RECT client = ui.call([&] {
            RECT r = {};
            GetClientRect(list, &r);
            return r;
        });
        clientWidth = client.right;
        rows = client.bottom / rowHeight;
        windows.clear();
    }
    // The list lives on the UI thread, so each message is sent there and the test waits for the
    // result.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ui.call([&] { return SendMessageW(list, message, wParam, lParam); });
    }
    // Clicks the middle of the row'th visible row.
    void clickRow(int row) { ui.click(list, 20, row * rowHeight + rowHeight / 2); }
    // Counts recorded WM_COMMAND messages whose wParam holds listId and the given code and whose
    // lParam is this list. Adding the comparison adds 1 for a match and 0 otherwise.
    int notifications(WORD code) {
        int n = 0;
        for (const Recorded &r : windows.taken(WM_COMMAND)) {
            n += r.wParam == MAKEWPARAM(listId, code) && r.lParam == reinterpret_cast<LPARAM>(list);
        }
        return n;
    }
    ScreenHarness ui;
    TestWindows windows{ui};
    HWND main = nullptr, list = nullptr;
    int rowHeight = 0, rows = 0, clientWidth = 0;
};

} // namespace

TEST_F(ListBoxes, AClickSelectsAndASecondClickOnTheSameItemIsADoubleClick) {
    ASSERT_GT(rowHeight, 10);
    ASSERT_GE(rows, 5);
    // Filling the list selects nothing, so the current selection starts as LB_ERR.
    EXPECT_EQ(send(LB_GETCURSEL), LB_ERR);
    clickRow(2);
    EXPECT_EQ(send(LB_GETCURSEL), 2);
    EXPECT_EQ(notifications(LBN_SELCHANGE), 1);
    EXPECT_EQ(notifications(LBN_DBLCLK), 0);
    EXPECT_EQ(ui.call([] { return GetFocus(); }), list);
    // The focused selection is drawn highlighted, the other rows are not.
    EXPECT_EQ(ui.pixel(list, clientWidth - 10, 2 * rowHeight + rowHeight / 2), highlight);
    EXPECT_EQ(ui.pixel(list, clientWidth - 10, 3 * rowHeight + rowHeight / 2), RGB(255, 255, 255));

    // The second click on row 2 follows quickly enough to count as a double-click.
    clickRow(2);
    EXPECT_EQ(notifications(LBN_DBLCLK), 1);
    EXPECT_EQ(notifications(LBN_SELCHANGE), 1) << "the same item again changes nothing";

    // Two quick clicks on different items are two selections, not a double-click.
    clickRow(3);
    // Row 4 is not row 3, so the double-click count stays at one.
    clickRow(4);
    EXPECT_EQ(send(LB_GETCURSEL), 4);
    EXPECT_EQ(notifications(LBN_DBLCLK), 1);
}

TEST_F(ListBoxes, AClickBelowTheLastItemSelectsNothing) {
    // The list is emptied and given one item, so row 3 lies below every item.
    send(LB_RESETCONTENT);
    send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"only"));
    clickRow(3);
    EXPECT_EQ(send(LB_GETCURSEL), LB_ERR);
    clickRow(0);
    // Once item 0 is selected, a click below the last item leaves the selection as it is. Landing
    // on no item, it is not counted as a double-click either.
    clickRow(3);
    EXPECT_EQ(send(LB_GETCURSEL), 0);
    EXPECT_EQ(notifications(LBN_DBLCLK), 0);
}

TEST_F(ListBoxes, KeysMoveTheSelectionAndKeepItInView) {
    struct Case {
        int from;
        SDL_Keycode key;
        int to;
    };
    // A page key moves one row less than the visible rows: with 7 whole rows, a page is 6 items.
    const int page = rows - 1;
    // Each case gives the selection before the key, the key, and the selection expected after it.
    // Moves stop at 0 and itemCount - 1, and Down with nothing selected selects item 0.
    const Case cases[] = {
        {LB_ERR, SDLK_DOWN, 0},
        {0, SDLK_DOWN, 1},
        {5, SDLK_UP, 4},
        {0, SDLK_UP, 0},
        {itemCount - 1, SDLK_DOWN, itemCount - 1},
        {3, SDLK_HOME, 0},
        {3, SDLK_END, itemCount - 1},
        {0, SDLK_PAGEDOWN, page},
        {itemCount - 1, SDLK_PAGEDOWN, itemCount - 1},
        {itemCount - 1, SDLK_PAGEUP, itemCount - 1 - page},
        {2, SDLK_PAGEUP, 0},
    };
    // Keys go to the focus window, so the list needs the focus.
    ui.runOnUi([&] { SetFocus(list); });
    for (const Case &c : cases) {
        send(LB_SETCURSEL, static_cast<WPARAM>(c.from));
        // Clears the messages caused by LB_SETCURSEL, so only the key's notification is counted.
        windows.clear();
        ui.key(c.key);
        EXPECT_EQ(send(LB_GETCURSEL), c.to) << c.from << " key " << c.key;
        // A selection-change notification is expected only when the key actually moved the
        // selection.
        EXPECT_EQ(notifications(LBN_SELCHANGE), c.from != c.to ? 1 : 0) << c.from << " " << c.key;
        auto top = static_cast<int>(send(LB_GETTOPINDEX));
        // The selection is in view when top <= to < top + rows.
        EXPECT_LE(top, c.to) << c.from << " " << c.key;
        EXPECT_GT(top + rows, c.to) << c.from << " " << c.key;
    }
}

TEST_F(ListBoxes, TheWheelAndTheScrollBarScroll) {
    // A negative step scrolls toward later items.
    ui.wheel(list, 20, 20, -1);
    EXPECT_EQ(send(LB_GETTOPINDEX), 3) << "a notch scrolls three rows";
    ui.wheel(list, 20, 20, 5);
    EXPECT_EQ(send(LB_GETTOPINDEX), 0);
    // Twenty notches would pass the end, so the top index stops where the last item fills the
    // bottom row.
    ui.wheel(list, 20, 20, -20);
    EXPECT_EQ(send(LB_GETTOPINDEX), itemCount - rows) << "the last item stays at the bottom";
    // The scroll bar's position follows the top index.
    EXPECT_EQ(ui.call([&] { return GetScrollPos(list, SB_VERT); }), itemCount - rows);

    // The scroll bar lies right of the client area: its top arrow scrolls one row up.
    ui.click(list, clientWidth + 8, 6);
    // One click on the arrow moves the top index up by one row.
    EXPECT_EQ(send(LB_GETTOPINDEX), itemCount - rows - 1);
    // The first visible row is now item itemCount - rows - 1.
    clickRow(0);
    // clickRow picks a visible row, so after scrolling, row 0 is the top index rather than item 0.
    EXPECT_EQ(send(LB_GETCURSEL), itemCount - rows - 1);
}

TEST_F(ListBoxes, MessagesKeepItemsTextsAndSelectionInStep) {
    wchar_t text[32] = {};
    EXPECT_EQ(send(LB_GETCOUNT), itemCount);
    // "item 12" is 7 characters; the returned length does not count the terminator.
    EXPECT_EQ(send(LB_GETTEXTLEN, 12), 7);
    EXPECT_EQ(send(LB_GETTEXT, 12, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, L"item 12");
    // Index itemCount is one past the last item, so both messages fail and the selection stays
    // unset.
    EXPECT_EQ(send(LB_GETTEXTLEN, itemCount), LB_ERR);
    EXPECT_EQ(send(LB_SETCURSEL, itemCount), LB_ERR);
    EXPECT_EQ(send(LB_GETCURSEL), LB_ERR);

    send(LB_SETCURSEL, 5);
    // Inserting at 0 moves every item down by one, so the selection moves from 5 to 6.
    EXPECT_EQ(send(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"first")), 0);
    EXPECT_EQ(send(LB_GETCURSEL), 6) << "the selected item moved down";
    // LB_DELETESTRING returns the new count: 21 items after the insert, back to 20 after the
    // delete.
    EXPECT_EQ(send(LB_DELETESTRING, 6), itemCount);
    EXPECT_EQ(send(LB_GETCURSEL), LB_ERR) << "the selected item is gone";
    EXPECT_EQ(
        send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"item 9")), 9)
        << "one item was inserted before it and one removed";
    // An exact search does not match a prefix, so "item" alone finds nothing.
    EXPECT_EQ(send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"item")),
              LB_ERR);
    EXPECT_EQ(send(LB_SETITEMDATA, 3, 77), LB_OKAY);
    EXPECT_EQ(send(LB_GETITEMDATA, 3), 77);
    EXPECT_EQ(notifications(LBN_SELCHANGE), 0) << "changes by messages are not reported";

    send(LB_RESETCONTENT);
    EXPECT_EQ(send(LB_GETCOUNT), 0);
    EXPECT_EQ(send(LB_GETCURSEL), LB_ERR);
    // Counts non-white pixels over the rows that held items; any text or highlight left over would
    // make the count non-zero.
    EXPECT_EQ(
        ui.countOtherThan(list, RECT{0, 0, clientWidth, rows * rowHeight}, RGB(255, 255, 255)), 0)
        << "an empty list paints nothing but its background";
}
