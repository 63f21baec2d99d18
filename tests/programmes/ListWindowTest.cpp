// The list window as a user works it: its rows of controls, scrolling with the bar and the wheel,
// typing, "ins" and "del", and files dropped on it.

#include "tests/programmes/ListWindowFixture.h"

#include "app/AppState.h"
#include "programmes/ListWindow.h"
#include "programmes/ProgrammeList.h"

namespace {

// The expected layout of one control in a row: its base identifier, window class, caption, x
// offset in the list's client area, width, any style bits beyond WS_CHILD | WS_VISIBLE, whether it
// uses the main font, and its text limit, where 0 means the limit is not checked.
struct ControlSpec {
    int baseId;
    const wchar_t *className;
    const wchar_t *caption;
    int x;
    int width;
    DWORD style;
    bool font;
    int limit;
};

// The six controls of a row, from left to right; for example, the title edit spans x 140 to 320.
// The saved box and both buttons start disabled.
const ControlSpec kRowControls[] = {
    {kRowSelectorBaseId, L"BUTTON", L"", 0, 20, WS_TABSTOP | BS_AUTORADIOBUTTON, false, 0},
    {kFolderEditBaseId, L"EDIT", L"", 20, 120, WS_TABSTOP, true, 20},
    {kTitleEditBaseId, L"EDIT", L"", 140, 180, WS_TABSTOP | ES_AUTOHSCROLL, true, 20},
    {kSavedBoxBaseId, L"BUTTON", L"", 330, 20, WS_DISABLED | WS_TABSTOP | BS_AUTOCHECKBOX, false,
     0},
    {kInsertButtonBaseId, L"BUTTON", L"ins", 350, 30, WS_DISABLED | BS_PUSHBUTTON, true, 0},
    {kDeleteButtonBaseId, L"BUTTON", L"del", 380, 30, WS_DISABLED | BS_PUSHBUTTON, true, 0},
};

} // namespace

// Checks every control of every visible row against its spec. A row's top edge is 24 pixels per
// row, so row 3's controls start at y 72, and every control is 24 pixels high with a client edge.
TEST_F(ListWindowTest, EveryVisibleRowHasItsSixControlsAndNothingIsShownAtFirst) {
    for (int r = 0; r < appState.listRowCount; ++r) {
        for (const ControlSpec &spec : kRowControls) {
            HWND c = control(spec.baseId, r);
            ASSERT_NE(c, nullptr) << spec.baseId + r;
            ui.runOnUi([&] {
                RECT rect = {};
                GetWindowRect(c, &rect);
                POINT origin = {rect.left, rect.top};
                ScreenToClient(list, &origin);
                EXPECT_EQ(origin.x, spec.x) << spec.baseId + r;
                EXPECT_EQ(origin.y, 24 * r);
                EXPECT_EQ(rect.right - rect.left, spec.width);
                EXPECT_EQ(rect.bottom - rect.top, 24);
                auto style = static_cast<DWORD>(GetWindowLongPtrW(c, GWL_STYLE));
                EXPECT_EQ(style, WS_CHILD | WS_VISIBLE | spec.style) << spec.baseId + r;
                EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(c, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE,
                          WS_EX_CLIENTEDGE);
                wchar_t caption[8] = {};
                GetWindowTextW(c, caption, 8);
                EXPECT_STREQ(caption, spec.caption);
                auto font = reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0));
                EXPECT_EQ(font == appState.mainFont, spec.font) << spec.baseId + r;
                if (spec.limit != 0) {
                    EXPECT_EQ(SendMessageW(c, EM_GETLIMITTEXT, 0, 0), spec.limit);
                }
            });
        }
    }
    // No control exists at listRowCount, so the identifiers stop after the last visible row.
    EXPECT_EQ(control(kRowSelectorBaseId, appState.listRowCount), nullptr);
    // Before any list is shown, the bar's range is 0 to 1.
    EXPECT_EQ(scrollMax(), 1);
    // Both arrows are disabled until a list is shown.
    ui.click(list, 428, 158);
    EXPECT_EQ(startRow(), 0);
}

TEST_F(ListWindowTest, ScrollRequestsMoveTheStartRowAsFarAsTheListGoes) {
    struct Case {
        int n, p, request, thumb, expected;
    };
    // Each case gives n rows, start row p, a scroll request, a thumb value and the expected start
    // row. The last start row is n - 7: with 10 rows it is 3, so SB_PAGEDOWN from 0 stops at 3.
    // With 20 rows a page is 7 rows, so 0 goes to 7, 7 goes to 13 because 14 is capped, and 13
    // pages up to 6. Thumbs of 40 and -4 are clamped to 13 and 0. Request code 9 and SB_ENDSCROLL
    // leave the start where it was, and 5 rows never scroll.
    const Case cases[] = {
        {10, 0, SB_LINEDOWN, 0, 1},     {10, 0, SB_PAGEDOWN, 0, 3},
        {10, 0, SB_BOTTOM, 0, 3},       {10, 3, SB_LINEDOWN, 0, 3},
        {10, 3, SB_PAGEDOWN, 0, 3},     {10, 3, SB_LINEUP, 0, 2},
        {10, 0, SB_LINEUP, 0, 0},       {10, 0, SB_PAGEUP, 0, 0},
        {10, 3, SB_TOP, 0, 0},          {20, 0, SB_PAGEDOWN, 0, 7},
        {20, 7, SB_PAGEDOWN, 0, 13},    {20, 5, SB_PAGEUP, 0, 0},
        {20, 13, SB_PAGEUP, 0, 6},      {20, 2, SB_BOTTOM, 0, 13},
        {20, 0, SB_THUMBTRACK, 9, 9},   {20, 0, SB_THUMBPOSITION, 13, 13},
        {20, 0, SB_THUMBTRACK, 40, 13}, {20, 5, SB_THUMBTRACK, -4, 0},
        {20, 5, SB_ENDSCROLL, 0, 5},    {20, 5, 9, 0, 5},
        {5, 0, SB_THUMBTRACK, 3, 0},    {5, 0, SB_LINEDOWN, 0, 0},
    };
    for (const Case &c : cases) {
        fillList(c.n, c.p);
        scroll(c.request, c.thumb);
        SCOPED_TRACE(testing::Message() << "n " << c.n << " p " << c.p << " request " << c.request
                                        << " thumb " << c.thumb);
        EXPECT_EQ(startRow(), c.expected);
        // The range's upper end never falls below the start row; for n = 5, n - 7 is -2, so the
        // expected maximum is 0.
        EXPECT_EQ(scrollMax(), std::max(c.n - 7, c.expected));
        // Visible rows past the list's end show no text and have both buttons disabled; with n = 5
        // these are rows 5 and 6.
        for (int r = 0; r < 7; ++r) {
            ShownRow row = shown(r);
            bool listed = c.expected + r < c.n;
            EXPECT_EQ(row.folderName, listed ? L"f" + std::to_wstring(c.expected + r) : L"");
            EXPECT_EQ(row.title, listed ? L"t" + std::to_wstring(c.expected + r) : L"");
            EXPECT_EQ(row.insertEnabled, listed);
            EXPECT_EQ(row.deleteEnabled, listed);
        }
    }
}

// On the bar, y 158 hits the lower arrow and y 5 the upper one, while y 140 is below the thumb and
// pages down from 1 to 8. A right click on the lower arrow goes to the end, 20 - 7 = 13, and a
// right click on the upper arrow goes back to 0.
TEST_F(ListWindowTest, ClicksOnTheBarAndDraggingItsThumbMoveTheRows) {
    fillList(20);
    ui.click(list, 428, 158); // lower arrow
    EXPECT_EQ(startRow(), 1);
    ui.click(list, 428, 140); // below the thumb
    EXPECT_EQ(startRow(), 8);
    ui.click(list, 428, 5); // upper arrow
    EXPECT_EQ(startRow(), 7);
    ui.click(list, 428, 158, SDL_BUTTON_RIGHT);
    EXPECT_EQ(startRow(), 13);
    EXPECT_EQ(shownFolder(0), L"f13");
    ui.click(list, 428, 5, SDL_BUTTON_RIGHT);
    EXPECT_EQ(startRow(), 0);

    // The rows follow the thumb while it is dragged to the bottom.
    ui.press(list, 428, 20);
    // Partway through the drag, the start row is strictly between the ends and row 0 already shows
    // it, so the rows follow the thumb while it moves and not only on release.
    ui.move(list, 428, 80);
    int midway = startRow();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 13);
    EXPECT_EQ(shownFolder(0), L"f" + std::to_wstring(midway));
    // Moving well past the bar's end clamps the start to 13, so the last visible row shows f19,
    // the final one of 20 rows.
    ui.move(list, 428, 400);
    ui.release(list, 428, 400);
    EXPECT_EQ(startRow(), 13);
    EXPECT_EQ(shownFolder(6), L"f19");
}

// A negative delta moves one row down and a positive one moves one row up, whatever its size. The
// wheel works the same over an edit, and a delta of 0 moves nothing. With 10 rows, the start
// cannot pass 3.
TEST_F(ListWindowTest, EachWheelMessageMovesOneRowWhateverItsDelta) {
    fillList(10, 2);
    ui.wheel(list, 200, 30, -1);
    EXPECT_EQ(startRow(), 3);
    ui.wheel(list, 200, 30, -1); // already at the end
    EXPECT_EQ(startRow(), 3);
    ui.wheel(list, 200, 30, 3); // three notches in one message
    EXPECT_EQ(startRow(), 2);
    ui.wheel(control(kTitleEditBaseId, 4), 10, 10, 1); // over an edit
    EXPECT_EQ(startRow(), 1);
    EXPECT_EQ(shownFolder(0), L"f1");
    ui.runOnUi([&] { SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 0); });
    EXPECT_EQ(startRow(), 1);
}

TEST_F(ListWindowTest, TypedTextSurvivesScrollingInsertingAndDeleting) {
    fillList(10);
    // The typed text is only in the edits until the view changes; the wheel below copies it into
    // list row 1 and moves that row to visible row 0.
    typeInto(kFolderEditBaseId, 1, L"-x");
    typeInto(kTitleEditBaseId, 1, L"日本語");
    ui.wheel(list, 200, 30, -1);
    EXPECT_STREQ(ProgrammeList.folderName(1), L"f1-x");
    EXPECT_STREQ(ProgrammeList.title(1), L"t1日本語");
    EXPECT_EQ(shownFolder(0), L"f1-x");

    // With the start at 1, visible row 0 is list row 1, and the insert click copies the "y" in
    // before inserting at list row 4. The title typed in visible row 2 belongs to list row 3 and
    // is kept when visible row 5, list row 6, is deleted, so the count is back to 10.
    typeInto(kFolderEditBaseId, 0, L"y");
    clickButton(kInsertButtonBaseId, 3);
    EXPECT_STREQ(ProgrammeList.folderName(1), L"f1-xy");
    typeInto(kTitleEditBaseId, 2, L"z");
    clickButton(kDeleteButtonBaseId, 5);
    EXPECT_STREQ(ProgrammeList.title(3), L"t3z");
    EXPECT_EQ(ProgrammeList.count(), 10);

    // Typing stops at 20 characters, and the list never holds more.
    typeInto(kTitleEditBaseId, 0, L"abcdefghijklmnopqrstuvwxyz");
    // "t1日本語" has 5 characters, so only 15 of the 26 letters fit in the 20-character edit;
    // scrolling back up copies the result into the list.
    ui.wheel(list, 200, 30, 1);
    EXPECT_EQ(std::wstring(ProgrammeList.title(1)), L"t1日本語abcdefghijklmno");
}

TEST_F(ListWindowTest, InsertPutsAnEmptyRowBeforeTheRowAndKeepsTheView) {
    // From start row 4, visible row 2 is list row 6. The new empty row takes index 6 with no mark,
    // and the old row 6 moves to index 7 with its mark. The view stays at 4, and the range grows
    // to 21 - 7 = 14.
    fillList(20, 4);
    ProgrammeList.setSaved(6, 1);
    clickButton(kInsertButtonBaseId, 2);
    ASSERT_EQ(ProgrammeList.count(), 21);
    EXPECT_STREQ(ProgrammeList.folderName(6), L"");
    EXPECT_STREQ(ProgrammeList.title(6), L"");
    EXPECT_EQ(ProgrammeList.saved(6), 0);
    EXPECT_STREQ(ProgrammeList.folderName(7), L"f6");
    EXPECT_EQ(ProgrammeList.saved(7), 1);
    EXPECT_EQ(startRow(), 4);
    EXPECT_EQ(scrollMax(), 14);
    EXPECT_EQ(shownFolder(2), L"");
    EXPECT_TRUE(shown(2).deleteEnabled);
    EXPECT_EQ(shownFolder(3), L"f6");
    EXPECT_TRUE(shown(3).saved);

    // Identifiers of the column beyond the visible rows name no row.
    ui.runOnUi([&] {
        // Offset 9 lies past the seven visible rows, so both messages are ignored. Since every row
        // from 7 on holds f(k - 1) after the insert, row 13 still reads f12.
        SendMessageW(list, WM_COMMAND, MAKEWPARAM(kInsertButtonBaseId + 9, BN_CLICKED), 0);
        SendMessageW(list, WM_COMMAND, MAKEWPARAM(kDeleteButtonBaseId + 9, BN_CLICKED), 0);
    });
    EXPECT_EQ(ProgrammeList.count(), 21);
    EXPECT_STREQ(ProgrammeList.folderName(13), L"f12");
}

TEST_F(ListWindowTest, DeletingTheLastVisibleRowLeavesAnEmptyRowWithoutItsMark) {
    // Exactly seven rows. Deleting visible row 6 leaves six, so that row shows nothing: its mark
    // is cleared, its buttons are disabled, and the range ends at 0 because six rows fit on
    // screen.
    fillList(7);
    ProgrammeList.setSaved(6, 1);
    show(0);
    EXPECT_TRUE(shown(6).saved);
    clickButton(kDeleteButtonBaseId, 6);
    ASSERT_EQ(ProgrammeList.count(), 6);
    ShownRow last = shown(6);
    EXPECT_EQ(last.folderName, L"");
    EXPECT_EQ(last.title, L"");
    EXPECT_FALSE(last.saved);
    EXPECT_FALSE(last.insertEnabled);
    EXPECT_FALSE(last.deleteEnabled);
    EXPECT_EQ(scrollMax(), 0);

    // Its disabled buttons do nothing, and text typed there is thrown away.
    clickButton(kDeleteButtonBaseId, 6);
    typeInto(kFolderEditBaseId, 6, L"lost");
    // copyEditsToList is called directly so that the "lost" text is offered to the list; the list
    // still ends at f5.
    ui.runOnUi([&] { copyEditsToList(list); });
    EXPECT_EQ(ProgrammeList.count(), 6);
    EXPECT_EQ(listFolders(), (std::vector<std::wstring>{L"f0", L"f1", L"f2", L"f3", L"f4", L"f5"}));
}

TEST_F(ListWindowTest, DeletingNearTheEndKeepsTheStartRowAndLeavesTheLowestRowsEmpty) {
    // From start 3 of 10 rows, visible row 6 is list row 9 and visible row 2 is list row 5,
    // leaving 8 rows. The start stays at 3 although 8 - 7 = 1, so the range keeps 3. Visible row 2
    // now shows f6, visible row 4 shows f8, and visible row 5 is past the end.
    fillList(10, 3);
    clickButton(kDeleteButtonBaseId, 6);
    clickButton(kDeleteButtonBaseId, 2);
    EXPECT_EQ(ProgrammeList.count(), 8);
    EXPECT_EQ(startRow(), 3);
    EXPECT_EQ(scrollMax(), 3);
    EXPECT_EQ(shownFolder(2), L"f6");
    EXPECT_EQ(shownFolder(4), L"f8");
    EXPECT_EQ(shownFolder(5), L"");
    EXPECT_FALSE(shown(5).deleteEnabled);
    ui.click(list, 428, 5); // the user scrolls up, and the rows fill again
    EXPECT_EQ(startRow(), 2);
    EXPECT_EQ(shownFolder(5), L"f8");
    EXPECT_EQ(scrollMax(), 2);
}

TEST_F(ListWindowTest, ScrollingClearsTheSelection) {
    // A real base folder is set, so the only reason left for createFolder to refuse is the missing
    // selection.
    makeFolder("");
    useBaseFolder(platform::widePath(temp.c_str()));
    fillList(10);
    clickButton(kRowSelectorBaseId, 2);
    EXPECT_EQ(
        ui.call([&] { return SendMessageW(control(kRowSelectorBaseId, 2), BM_GETCHECK, 0, 0); }),
        BST_CHECKED);
    ui.wheel(list, 200, 30, -1);
    EXPECT_EQ(createFolder(), kNoRowSelected);
}

TEST_F(ListWindowTest, DroppedFilesGoUnchangedToTheMainWindow) {
    std::vector<Recorded> seen;
    // Records each WM_DROPFILES that reaches any window and lets every other message pass.
    windows.onMessage([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_DROPFILES) {
            return false;
        }
        seen.push_back(Recorded{window, message, wParam, lParam});
        return true;
    });
    // The list answers 0, and the main window gets the message once with the same wParam and
    // lParam.
    LRESULT result = ui.call([&] { return SendMessageW(list, WM_DROPFILES, 0x5A5A, 0x1234); });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].window, main);
    EXPECT_EQ(seen[0].wParam, 0x5A5Au);
    EXPECT_EQ(seen[0].lParam, 0x1234);
}

TEST_F(ListWindowTest, ALoadedListLooksRight) {
    // Three named rows and seven empty ones make a 10-row list. Row 1 is selected, and text is
    // typed into row 2's title so that the picture shows both.
    ProgrammeList.empty();
    ProgrammeList.appendRow(L"news01", L"朝のニュース", 1);
    ProgrammeList.appendRow(L"talk-2", L"夜のトーク番組", 0);
    ProgrammeList.appendRow(L"music_03", L"Music Hour", 0);
    for (int k = 0; k < 7; ++k) {
        ProgrammeList.appendRow(L"", L"", 0);
    }
    show(0);
    clickButton(kRowSelectorBaseId, 1);
    typeInto(kTitleEditBaseId, 2, L"（再）");

    const COLORREF white = RGB(255, 255, 255);
    // The first title must paint more than 40 non-white pixels inside the edit.
    EXPECT_GT(ui.countOtherThan(control(kTitleEditBaseId, 0), RECT{2, 2, 100, 20}, white), 40)
        << "the title is drawn";
    // The disabled boxes look alike but for the mark on the saved row's box.
    const RECT box = {0, 0, 20, 24};
    // The face colour is sampled from the middle of row 1's unmarked box. The saved box on row 0
    // must differ from it in more than 5 more pixels than that box does, while row 2's unmarked
    // box must match it exactly.
    COLORREF face = ui.pixel(control(kSavedBoxBaseId, 1), 8, 12);
    int unmarked = ui.countOtherThan(control(kSavedBoxBaseId, 1), box, face);
    EXPECT_GT(ui.countOtherThan(control(kSavedBoxBaseId, 0), box, face), unmarked + 5);
    EXPECT_EQ(ui.countOtherThan(control(kSavedBoxBaseId, 2), box, face), unmarked);

    // The picture goes to the path in this environment variable when it is set, and otherwise to a
    // file in gtest's temporary folder.
    const char *out = std::getenv("TINDLE_LIST_PNG");
    std::string path = out ? out : ::testing::TempDir() + "list-window.png";
    EXPECT_TRUE(ui.snapshot(main, path));
}
