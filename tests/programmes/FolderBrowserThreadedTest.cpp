// Moving about in the folder browser as a user does: opening subfolders, going up, typing a
// path, making a new folder, and folders that may not be read.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/programmes/ChooserFixture.h"

namespace {

class FolderBrowserThreaded : public ChooserThreaded {
protected:
    // The folders list as Alpha, beta, gamma.
    void SetUp() override {
        ChooserThreaded::SetUp();
        alpha = makeFolder("Alpha");
        makeFolder("beta/inside");
        // beta's path is built by hand because makeFolder returned the path of beta/inside.
        beta = base + L"/beta";
        gamma = makeFolder("gamma");
    }
    // Selects the whole edit and types text into it.
    void typePath(const std::wstring &text) {
        // The click focuses the edit, and Ctrl+A selects its contents so the typed text replaces
        // them.
        ui.click(control(platform::idPath), 5, 5);
        ui.key(SDLK_a, KMOD_CTRL);
        ui.typeText(text);
    }
    std::wstring alpha, beta, gamma;
};

} // namespace

TEST_F(FolderBrowserThreaded, ADoubleClickOpensASubfolderAndEnterThenChoosesIt) {
    openAt(base);
    // Two clicks on the same item count as a double click, which opens beta (index 1). Enter then
    // chooses it.
    clickItem(1);
    clickItem(1);
    EXPECT_EQ(editText(), beta);
    EXPECT_EQ(listed(), std::vector<std::wstring>{L"inside"});
    ui.key(SDLK_RETURN);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer(), beta);
}

TEST_F(FolderBrowserThreaded, EnterOpensTheSelectedSubfolder) {
    openAt(base);
    clickItem(0);
    EXPECT_EQ(editText(), base) << "a single click only selects the item";
    // Down moves from Alpha to beta, and Enter opens the selected item rather than choosing. In
    // beta, Down selects inside, its only entry.
    ui.key(SDLK_DOWN);
    ui.key(SDLK_RETURN);
    EXPECT_EQ(editText(), beta);
    ui.key(SDLK_DOWN);
    ui.key(SDLK_RETURN);
    EXPECT_EQ(editText(), beta + L"/inside");
    EXPECT_TRUE(listed().empty());
    // With an empty list, Enter chooses the folder shown in the edit.
    ui.key(SDLK_RETURN);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer(), beta + L"/inside");
}

TEST_F(FolderBrowserThreaded, UpGoesToTheParentAndStopsAtTheRoot) {
    openAt(beta);
    ui.click(control(platform::idUp), 10, 10);
    EXPECT_EQ(editText(), base);
    HWND list = control(platform::idList);
    EXPECT_EQ(ui.call([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0); }), 1)
        << "the folder just left is the selected item";

    // Going to the root is done by typing, and Up at the root leaves "/" unchanged.
    typePath(L"/");
    ui.key(SDLK_RETURN);
    EXPECT_EQ(editText(), L"/");
    ui.click(control(platform::idUp), 10, 10);
    EXPECT_EQ(editText(), L"/");
    ui.click(control(IDOK), 10, 10);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer(), L"/");
}

TEST_F(FolderBrowserThreaded, ATypedPathIsSelectedByEnterAndAMissingOneIsRefused) {
    makeFolder("gamma/deep");
    openAt(alpha);
    // The trailing slash is dropped, so the edit shows gamma's plain path.
    typePath(base + L"/gamma/");
    ui.key(SDLK_RETURN);
    EXPECT_EQ(editText(), gamma);
    EXPECT_EQ(listed(), std::vector<std::wstring>{L"deep"});
    EXPECT_EQ(messageText(), L"");

    // Relative to the selected folder, with "..".
    typePath(L"../beta");
    ui.key(SDLK_RETURN);
    EXPECT_EQ(editText(), beta);

    // A missing path leaves both the selection and the list as they were, and the message names
    // the path.
    typePath(base + L"/nowhere");
    ui.key(SDLK_RETURN);
    EXPECT_NE(messageText().find(L"フォルダーが見つかりません"), std::wstring::npos);
    EXPECT_NE(messageText().find(base + L"/nowhere"), std::wstring::npos);
    EXPECT_EQ(listed(), std::vector<std::wstring>{L"inside"}) << "the selection is unchanged";
    ui.snapshot(browser(), ::testing::TempDir() + "folder-chooser-missing.png");
    // OK does not choose what the edit shows while it names nothing.
    ui.click(control(IDOK), 10, 10);
    EXPECT_NE(browser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(baseNative + "/nowhere"));

    // OK chooses the typed path directly, with no Enter to select it first.
    typePath(base + L"/Alpha");
    ui.click(control(IDOK), 10, 10);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer(), alpha) << "OK takes the typed path";
}

TEST_F(FolderBrowserThreaded, NewFolderMakesANamedFolderInsideTheSelectedOneAndSelectsIt) {
    openAt(base);
    ui.click(control(platform::idNewFolder), 10, 10);
    HWND prompt = ui.call([] { return FindWindowW(nullptr, L"新しいフォルダー"); });
    ASSERT_NE(prompt, nullptr);
    // While the name prompt is open, the browser is disabled.
    EXPECT_FALSE(ui.call([&] { return IsWindowEnabled(browser()); }));

    // A name in use is refused in the prompt, which stays.
    ui.typeText(L"beta");
    ui.key(SDLK_RETURN);
    EXPECT_EQ(ui.call([] { return FindWindowW(nullptr, L"新しいフォルダー"); }), prompt);
    ui.snapshot(prompt, ::testing::TempDir() + "folder-name-prompt.png");
    // The focused control is the prompt's name field; Ctrl+A replaces the refused name.
    HWND name = ui.call([] { return GetFocus(); });
    ui.key(SDLK_a, KMOD_CTRL);
    ui.typeText(L"録音");
    ui.key(SDLK_RETURN);
    EXPECT_EQ(ui.call([] { return FindWindowW(nullptr, L"新しいフォルダー"); }), nullptr);
    EXPECT_NE(name, nullptr);

    // The new folder is created inside the selected folder, and the browser selects it and is
    // enabled again.
    EXPECT_TRUE(std::filesystem::is_directory(baseNative + "/録音"));
    EXPECT_EQ(editText(), base + L"/録音");
    EXPECT_TRUE(ui.call([&] { return IsWindowEnabled(browser()); }));
    ui.key(SDLK_RETURN);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer(), base + L"/録音");
}

TEST_F(FolderBrowserThreaded, NewFolderSuggestsAFreeNameAndCancellingMakesNothing) {
    makeFolder("新しいフォルダー");
    openAt(base);
    ui.click(control(platform::idNewFolder), 10, 10);
    HWND name = ui.call([] { return GetFocus(); });
    // The default name is already taken, so " (2)" is appended.
    EXPECT_EQ(text(name), L"新しいフォルダー (2)");
    ui.key(SDLK_ESCAPE);
    EXPECT_NE(browser(), nullptr) << "Escape closes only the prompt";
    EXPECT_FALSE(std::filesystem::exists(baseNative + "/新しいフォルダー (2)"));
    EXPECT_EQ(editText(), base);
    // Closing the prompt returns the focus to the New Folder button, and the second Escape cancels
    // the browser.
    EXPECT_EQ(ui.call([] { return GetFocus(); }), control(platform::idNewFolder));
    ui.key(SDLK_ESCAPE);
    EXPECT_EQ(result, 0);
}

TEST_F(FolderBrowserThreaded, AFolderThatMayNotBeReadIsShownButCannotBeOpened) {
    // Mode 0 does not stop the superuser from reading the folder, so the test is skipped.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    makeFolder("locked/secret");
    ASSERT_EQ(chmod((baseNative + "/locked").c_str(), 0), 0);
    openAt(base);
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma", L"locked"}));
    // A double click on the locked folder reports a permission message and leaves both the
    // selection and the list at the base folder.
    clickItem(3);
    clickItem(3);
    EXPECT_EQ(editText(), base);
    EXPECT_NE(messageText().find(L"許可がありません"), std::wstring::npos);
    EXPECT_EQ(listed().size(), 4u);

    // Typing the locked path fails the same way.
    typePath(base + L"/locked");
    ui.key(SDLK_RETURN);
    EXPECT_NE(messageText().find(L"許可がありません"), std::wstring::npos);
    EXPECT_EQ(listed().size(), 4u);
    ui.key(SDLK_ESCAPE);
    EXPECT_EQ(result, 0);
}

TEST_F(FolderBrowserThreaded, TabMovesTheFocusAndEnterPressesTheFocusedButton) {
    openAt(beta);
    // The focus starts on the list, and Shift+Tab reaches the Up button. Enter presses Up, so the
    // edit moves to the base folder.
    EXPECT_EQ(ui.call([] { return GetFocus(); }), control(platform::idList));
    ui.key(SDLK_TAB, KMOD_SHIFT);
    EXPECT_EQ(ui.call([] { return GetFocus(); }), control(platform::idUp));
    ui.key(SDLK_RETURN);
    EXPECT_EQ(editText(), base);
    // From Up, four Tab stops reach Cancel.
    ui.key(SDLK_TAB);
    ui.key(SDLK_TAB);
    ui.key(SDLK_TAB);
    ui.key(SDLK_TAB);
    EXPECT_EQ(ui.call([] { return GetFocus(); }), control(IDCANCEL));
    ui.key(SDLK_RETURN);
    EXPECT_EQ(result, 0);
}

TEST_F(FolderBrowserThreaded, AFolderWhosePathIsTooLongToHandBackIsNotChosen) {
    // Two 150-character components make the path at least MAX_PATH characters long. Browsing to it
    // works, but choosing it is refused with a message.
    std::string longName(150, 'x');
    std::wstring deep = makeFolder(longName + "/" + longName);
    ASSERT_GE(deep.size(), static_cast<size_t>(MAX_PATH));
    openAt(base);
    typePath(deep);
    ui.key(SDLK_RETURN);
    EXPECT_EQ(editText(), deep);
    ui.key(SDLK_RETURN);
    EXPECT_NE(browser(), nullptr);
    EXPECT_NE(messageText().find(L"パスが長すぎる"), std::wstring::npos);
    // Two Up presses return to the base folder, whose path fits, so OK chooses it.
    ui.click(control(platform::idUp), 10, 10);
    ui.click(control(platform::idUp), 10, 10);
    ui.click(control(IDOK), 10, 10);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer(), base);
}
