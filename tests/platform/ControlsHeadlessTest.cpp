// The standard controls keep their state and notify their parents without any screen, so that
// window logic can be tested on a plain thread.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.h"

namespace {

// The wParam of each WM_COMMAND that the parent receives, in arrival order; it is cleared before
// the parent is created.
std::vector<WPARAM> commands;

// Records commands and then passes every message on to DefWindowProcW, so the window behaves as
// default.
LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        commands.push_back(wParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// Everything runs with direct SendMessageW calls on the test thread, with no screen harness.
TEST(ControlsHeadless, ButtonsEditsAndCombosWorkWithoutAScreen) {
    WNDCLASSW cls = {};
    cls.lpfnWndProc = parentProc;
    cls.lpszClassName = L"TindleHeadlessParent";
    RegisterClassW(&cls);
    commands.clear();
    HWND parent = CreateWindowExW(0, L"TindleHeadlessParent", L"", WS_CAPTION, 0, 0, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    auto child = [&](const wchar_t *cls, DWORD style, int id) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 24, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                               nullptr);
    };
    HWND a = child(L"BUTTON", BS_AUTORADIOBUTTON, 1);
    HWND b = child(L"BUTTON", BS_AUTORADIOBUTTON, 2);
    HWND edit = child(L"EDIT", ES_AUTOHSCROLL, 3);
    HWND combo = child(L"COMBOBOX", CBS_DROPDOWNLIST, 4);
    ASSERT_TRUE(a && b && edit && combo);

    // The two auto radio buttons share the parent and form one set, so clicking b unchecks a.
    SendMessageW(a, BM_CLICK, 0, 0);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    // BN_CLICKED is 0, so MAKEWPARAM(id, BN_CLICKED) equals the plain id; each click therefore
    // records 1 and then 2.
    EXPECT_EQ(commands, (std::vector<WPARAM>{1, 2}));

    // The limit is 4 and the caret sits after "ab", so only 'c' and 'd' of "cdef" fit.
    SendMessageW(edit, EM_LIMITTEXT, 4, 0);
    SetWindowTextW(edit, L"ab");
    SendMessageW(edit, EM_SETSEL, 2, 2);
    for (wchar_t c : std::wstring(L"cdef")) {
        SendMessageW(edit, WM_CHAR, c, 1);
    }
    wchar_t text[16] = {};
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"abcd");

    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L" 0"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L" 1"));
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    // Destroying the parent also destroys its children, which is why the edit is no longer a
    // window.
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(edit));
}
