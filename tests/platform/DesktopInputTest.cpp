// Input as a desktop delivers it: keys with their virtual keys and characters, drops while a
// modal box is up, and the keyboard focus when a modal window ends or the display activates a
// window.

#include <gtest/gtest.h>

#include "tests/platform/TestWindows.h"

namespace {

constexpr UINT showBoxMessage = WM_APP + 1;

class DesktopInputThreaded : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.ok()) << ui.error();
        main = windows.createTop(L"Pellory - Tindle Ver.1.0.0.2", 300, 200, WS_CAPTION | WS_SYSMENU,
                                 WS_EX_ACCEPTFILES);
        windows.onMessage([this](HWND window, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) {
                keys.emplace_back(message, wParam);
            }
            if (window == main && message == showBoxMessage) {
                MessageBoxW(main, L"フォルダを選択してください", L"Pellory - Tindle",
                            MB_OK | MB_TOPMOST);
                return true;
            }
            return false;
        });
    }
    // Shows a message box of the main window, as a command would.
    void showBox() {
        ui.runOnUi([&] { PostMessageW(main, showBoxMessage, 0, 0); });
        ui.sync();
        ASSERT_NE(ui.messageBox(), nullptr);
    }
    std::wstring text(HWND window) {
        return ui.call([&] {
            wchar_t buffer[64] = {};
            GetWindowTextW(window, buffer, 64);
            return std::wstring(buffer);
        });
    }
    HWND focus() {
        return ui.call([] { return GetFocus(); });
    }
    ScreenHarness ui;
    TestWindows windows{ui};
    HWND main = nullptr;
    std::vector<std::pair<UINT, WPARAM>> keys; // key messages in order (UI thread)
};

struct KeyCase {
    SDL_Keycode key;
    Uint16 modifiers;
    const char *text; // what the keyboard types, if anything
    WPARAM virtualKey;
    wchar_t character; // 0: none
};

} // namespace

TEST_F(DesktopInputThreaded, EveryKeyComesDownAndUpWithItsVirtualKeyAndItsCharacter) {
    const KeyCase cases[] = {
        {SDLK_MINUS, KMOD_NONE, "-", VK_OEM_MINUS, L'-'},
        {SDLK_PERIOD, KMOD_NONE, ".", VK_OEM_PERIOD, L'.'},
        {SDLK_MINUS, KMOD_LSHIFT, "_", VK_OEM_MINUS, L'_'},
        {SDLK_a, KMOD_NONE, "a", 'A', L'a'},
        {SDLK_z, KMOD_LSHIFT, "Z", 'Z', L'Z'},
        {SDLK_7, KMOD_NONE, "7", '7', L'7'},
        {SDLK_RETURN, KMOD_NONE, nullptr, VK_RETURN, L'\r'},
        {SDLK_KP_ENTER, KMOD_NONE, nullptr, VK_RETURN, L'\r'},
        {SDLK_TAB, KMOD_NONE, nullptr, VK_TAB, L'\t'},
        {SDLK_BACKSPACE, KMOD_NONE, nullptr, VK_BACK, 0x08},
        {SDLK_ESCAPE, KMOD_NONE, nullptr, VK_ESCAPE, 0x1B},
        {SDLK_c, KMOD_LCTRL, nullptr, 'C', 0x03},
        {SDLK_LEFT, KMOD_NONE, nullptr, VK_LEFT, 0},
        {SDLK_F4, KMOD_NONE, nullptr, VK_F4, 0},
    };
    ui.runOnUi([&] { SetFocus(main); });
    for (const KeyCase &c : cases) {
        ui.runOnUi([&] { keys.clear(); });
        ui.key(c.key, c.modifiers, c.text);
        std::vector<std::pair<UINT, WPARAM>> expected = {{WM_KEYDOWN, c.virtualKey}};
        if (c.character) {
            expected.emplace_back(WM_CHAR, c.character);
        }
        expected.emplace_back(WM_KEYUP, c.virtualKey);
        EXPECT_EQ(ui.call([&] { return keys; }), expected) << SDL_GetKeyName(c.key);
    }
}

TEST_F(DesktopInputThreaded, AnEditIgnoresEnterTabAndEscapeAndDeletesOneCharacterPerBackspace) {
    HWND edit = windows.createChild(main, L"EDIT", L"", ES_AUTOHSCROLL, 10, 10, 200, 24, 11000,
                                    WS_EX_CLIENTEDGE);
    ui.click(edit, 5, 5);
    for (const char *typed : {"p", "r", "-", "0", "1", "_", ".", "x"}) {
        ui.key(SDL_GetKeyFromName(typed[0] == '_' ? "-" : typed),
               typed[0] == '_' ? KMOD_LSHIFT : KMOD_NONE, typed);
    }
    EXPECT_EQ(text(edit), L"pr-01_.x");
    ui.key(SDLK_RETURN);
    ui.key(SDLK_TAB);
    ui.key(SDLK_ESCAPE);
    ui.key(SDLK_BACKSPACE);
    EXPECT_EQ(text(edit), L"pr-01_.");
    EXPECT_EQ(focus(), edit);
}

TEST_F(DesktopInputThreaded, ADropWhileAModalBoxIsUpArrivesWhenTheBoxEndsWithItsDropPoint) {
    showBox();
    EXPECT_FALSE(ui.call([&] { return IsWindowEnabled(main); }));
    ui.move(main, 30, 40);
    ui.dropFiles(main, {"/tmp/録音.wav", "/tmp/b.wav"});
    // The pointer moves on before the box is closed.
    ui.move(main, 150, 120);
    EXPECT_TRUE(windows.drops().empty());

    ui.key(SDLK_RETURN);
    ASSERT_EQ(ui.messageBox(), nullptr);
    ui.sync(); // the box's end queued the drop behind the input already read
    auto drops = windows.drops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (std::vector<std::wstring>{L"/tmp/録音.wav", L"/tmp/b.wav"}));
    auto points = windows.dropPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 30);
    EXPECT_EQ(points[0].y, 40);

    // Two drops held at once arrive in order; the owner closing the box with Escape is the same.
    windows.clear();
    showBox();
    ui.dropFiles(main, {"/tmp/1.wav"});
    ui.dropFiles(main, {"/tmp/2.wav"});
    ui.key(SDLK_ESCAPE);
    ui.sync();
    drops = windows.drops();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0][0], L"/tmp/1.wav");
    EXPECT_EQ(drops[1][0], L"/tmp/2.wav");
}

TEST_F(DesktopInputThreaded, ADropHeldForAWindowThatIsDestroyedIsFreedWithIt) {
    HWND other = windows.createTop(L"other", 200, 150, WS_CAPTION, WS_EX_ACCEPTFILES);
    ui.runOnUi([&] { EnableWindow(other, FALSE); });
    ui.dropFiles(other, {"/tmp/gone.wav"});
    ui.runOnUi([&] { DestroyWindow(other); });
    // A window made later, wherever it lies in memory, gets nothing of it.
    HWND later = windows.createTop(L"later", 200, 150, WS_CAPTION, WS_EX_ACCEPTFILES);
    ui.runOnUi([&] {
        EnableWindow(later, FALSE);
        EnableWindow(later, TRUE);
    });
    ui.sync();
    EXPECT_TRUE(windows.drops().empty());
}

TEST_F(DesktopInputThreaded, FocusReturnsToTheControlThatHadItWhenAModalBoxEnds) {
    HWND first = windows.createChild(main, L"EDIT", L"", ES_AUTOHSCROLL, 10, 10, 200, 24, 11000);
    HWND second = windows.createChild(main, L"EDIT", L"", ES_AUTOHSCROLL, 10, 50, 200, 24, 11001);
    (void)first;
    ui.click(second, 5, 5);
    showBox();
    EXPECT_NE(focus(), second);
    ui.key(SDLK_RETURN);
    ASSERT_EQ(ui.messageBox(), nullptr);
    EXPECT_EQ(focus(), second);
    // The display then hands the owner the keyboard: the focus stays where it is.
    ui.activate(main);
    EXPECT_EQ(focus(), second);
    ui.key(SDLK_a, KMOD_NONE, "a");
    EXPECT_EQ(text(second), L"a");
}

TEST_F(DesktopInputThreaded, AnyModalWindowGivesTheFocusBackAndActivationRestoresIt) {
    HWND edit = windows.createChild(main, L"EDIT", L"", ES_AUTOHSCROLL, 10, 10, 200, 24, 11000);
    ui.click(edit, 5, 5);
    // A modal window of another kind (a folder chooser), which enables its owner only after it is
    // gone: the focus comes back when the display activates the owner.
    HWND chooser = ui.call([&] {
        HWND popup = CreateWindowExW(0, L"TindleTestWindow", L"chooser", WS_POPUP | WS_CAPTION,
                                     CW_USEDEFAULT, CW_USEDEFAULT, 200, 150, main, nullptr, nullptr,
                                     nullptr);
        HWND ok = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE, 10, 10, 60, 24, popup,
                                  nullptr, nullptr, nullptr);
        EnableWindow(main, FALSE);
        ShowWindow(popup, SW_SHOW);
        SetFocus(ok);
        return popup;
    });
    ui.sync();
    ui.runOnUi([&] { DestroyWindow(chooser); });
    EXPECT_EQ(focus(), nullptr);
    ui.runOnUi([&] { EnableWindow(main, TRUE); });
    ui.activate(main);
    EXPECT_EQ(focus(), edit);

    // Enabled before it is destroyed, as a message box does it: back at once.
    chooser = ui.call([&] {
        HWND popup = CreateWindowExW(0, L"TindleTestWindow", L"chooser", WS_POPUP | WS_CAPTION, 0,
                                     0, 200, 150, main, nullptr, nullptr, nullptr);
        EnableWindow(main, FALSE);
        ShowWindow(popup, SW_SHOW);
        SetFocus(popup);
        return popup;
    });
    ui.runOnUi([&] {
        EnableWindow(main, TRUE);
        DestroyWindow(chooser);
    });
    EXPECT_EQ(focus(), edit);

    // Activation with the control gone puts the focus on the window itself.
    ui.runOnUi([&] {
        DestroyWindow(edit);
        SetFocus(nullptr);
    });
    ui.activate(main);
    EXPECT_EQ(focus(), main);
}
