// The drop-down list combo box as a user works it.

#include <gtest/gtest.h>

#include "tests/platform/TestWindows.h"

namespace {

class ComboBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.ok()) << ui.error();
        main = windows.createTop(L"combo", 500, 560);
        // The height of 200 covers the field and its list together, so the closed field's own
        // height is read back below; 77 is the control id that selectionChanges matches.
        combo = windows.createChild(main, L"combobox", L"", CBS_DROPDOWNLIST, 80, 100, 50, 200, 77);
        ui.runOnUi([&] {
            for (const wchar_t *item : {L"-2", L"-1", L" 0", L" 1", L" 2", L" 3", L" 4", L" 5",
                                        L" 6", L" 7", L" 8", L" 9"}) {
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            }
            // Without CBS_SORT each CB_ADDSTRING appends, so index 3 is " 1"; every test starts
            // from this selection.
            SendMessageW(combo, CB_SETCURSEL, 3, 0);
        });
        // The client height of the closed field; the first test derives the list's row height from
        // it.
        closedHeight = ui.call([&] {
            RECT r = {};
            GetClientRect(combo, &r);
            return static_cast<int>(r.bottom);
        });
    }
    // Runs the query on the UI thread through ui.call and returns CB_ERR when nothing is selected.
    LRESULT selected() {
        return ui.call([&] { return SendMessageW(combo, CB_GETCURSEL, 0, 0); });
    }
    bool dropped() {
        return ui.call([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; });
    }
    // Counts WM_COMMAND messages recorded since the last windows.clear() whose low word is id 77
    // and whose high word is CBN_SELCHANGE.
    int selectionChanges() {
        int n = 0;
        for (const Recorded &r : windows.taken(WM_COMMAND)) {
            n += r.wParam == MAKEWPARAM(77, CBN_SELCHANGE);
        }
        return n;
    }
    ScreenHarness ui;
    TestWindows windows{ui};
    HWND main = nullptr, combo = nullptr;
    int closedHeight = 0;
};

} // namespace

TEST_F(ComboBoxes, ClickDropsTheListAndAChoiceSelectsAndClosesIt) {
    EXPECT_EQ(selected(), 3);
    EXPECT_GT(closedHeight, 14);
    EXPECT_LT(closedHeight, 30) << "the given height includes the list";
    ui.click(combo, 10, 5);
    EXPECT_TRUE(dropped());
    // The list lies below the field; its rows are one item high. Pick the sixth item (" 3").
    HWND list = dropDownOf(ui, combo);
    ASSERT_NE(list, nullptr);
    // Items are two pixels taller than the font, the closed field eight.
    int itemHeight = closedHeight - 6;
    // Row 3 holds the current selection, so it must show the highlight colour when the list opens.
    EXPECT_EQ(ui.pixel(list, 20, 3 * itemHeight + itemHeight / 2), RGB(0, 0, 128))
        << "the selected item is highlighted";
    // The pointer moves onto row 5 before the click, so the click lands on the row under it; row 5
    // is index 5, " 3".
    ui.move(list, 20, 5 * itemHeight + itemHeight / 2);
    ui.click(list, 20, 5 * itemHeight + itemHeight / 2);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(selected(), 5);
    EXPECT_EQ(selectionChanges(), 1);
    EXPECT_EQ(dropDownOf(ui, combo), nullptr);
}

// Down inside the open list only moves the highlight, and Escape discards it, so the selection
// stays at 3.
TEST_F(ComboBoxes, EscapeOrAClickElsewhereClosesWithoutChange) {
    ui.click(combo, 10, 5);
    ASSERT_TRUE(dropped());
    ui.key(SDLK_DOWN);
    ui.key(SDLK_ESCAPE);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(selected(), 3);

    ui.click(combo, 10, 5);
    ASSERT_TRUE(dropped());
    // Drops everything recorded so far, so the check below sees only messages that follow this
    // click.
    windows.clear();
    ui.click(main, 400, 20); // anywhere outside the list: closes, and does nothing else
    EXPECT_FALSE(dropped());
    EXPECT_EQ(selected(), 3);
    // The click that closes the list is used up by the list and never reaches the main window.
    EXPECT_TRUE(windows.taken(WM_LBUTTONDOWN).empty());

    // A second click on the field closes the list too; Enter takes the highlighted item.
    ui.click(combo, 10, 5);
    ui.click(combo, 10, 5);
    EXPECT_FALSE(dropped());
    ui.click(combo, 10, 5);
    // Up moves the highlight from 3 to 2, and Enter commits it; this is the only CBN_SELCHANGE
    // since the clear.
    ui.key(SDLK_UP);
    ui.key(SDLK_RETURN);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(selectionChanges(), 1);
}

TEST_F(ComboBoxes, ArrowKeysChangeTheSelectionWithinTheItems) {
    ui.click(combo, 10, 5);
    // Escape closes the list but leaves the focus on the combo box, so the arrow keys below act on
    // the closed field.
    ui.key(SDLK_ESCAPE); // the combo box keeps the focus
    windows.clear();
    ui.key(SDLK_DOWN);
    // From 3: Down gives 4, Up twice gives 2, End gives 11, and Down at the last item stays at 11.
    // Home gives 0, and Up at the first stays at 0. That makes five changes, because the two
    // presses at the ends change nothing.
    EXPECT_EQ(selected(), 4);
    ui.key(SDLK_UP);
    ui.key(SDLK_UP);
    EXPECT_EQ(selected(), 2);
    ui.key(SDLK_END);
    ui.key(SDLK_DOWN);
    EXPECT_EQ(selected(), 11);
    ui.key(SDLK_HOME);
    ui.key(SDLK_UP);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(selectionChanges(), 5);
    // Out of range: no selection.
    EXPECT_EQ(ui.call([&] { return SendMessageW(combo, CB_SETCURSEL, 12, 0); }), CB_ERR);
    EXPECT_EQ(selected(), CB_ERR);
}

TEST_F(ComboBoxes, NearTheBottomOfTheWindowTheListOpensUpwards) {
    // Placed at y 448 in a 560-high window, so a list 200 high has no room below the field.
    HWND low = windows.createChild(main, L"COMBOBOX", L"", CBS_DROPDOWNLIST, 80, 448, 50, 200, 78);
    ui.runOnUi([&] {
        for (const wchar_t *item : {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h"}) {
            SendMessageW(low, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
    });
    ui.click(low, 10, 5);
    HWND list = dropDownOf(ui, low);
    ASSERT_NE(list, nullptr);
    RECT r = {};
    // Maps the list's bottom-left corner into main's client coordinates, so its bottom can be
    // compared with the combo's top at 448.
    ui.runOnUi([&] {
        GetWindowRect(list, &r);
        POINT corner = {r.left, r.bottom};
        ScreenToClient(main, &corner);
        r.left = corner.x;
        r.bottom = corner.y;
    });
    EXPECT_EQ(r.bottom, 448);
    // The first item can be chosen where it is shown.
    ui.click(list, 10, 3);
    EXPECT_EQ(ui.call([&] { return SendMessageW(low, CB_GETCURSEL, 0, 0); }), 0);
}
