// The chooser of the base folder as the Load command uses it: opening at the start folder,
// choosing, cancelling, and staying modal to the main window.

#include <chrono>
#include <fstream>

#include "tests/programmes/ChooserFixture.h"

namespace {

using FolderChooserThreaded = ChooserThreaded;

} // namespace

TEST_F(FolderChooserThreaded, OpensAtTheStartFolderAndEnterChoosesIt) {
    makeFolder("beta");
    makeFolder("Alpha");
    makeFolder("日本語フォルダ");
    makeFolder("gamma/inner");
    makeFolder(".hidden");
    // notes.txt is a file, so it is left out of the list.
    std::ofstream(baseNative + "/notes.txt") << "not a folder";

    openAt(base);
    EXPECT_EQ(editText(), base);
    // Sorted without regard to case, hidden folders last, files left out.
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma", L"日本語フォルダ",
                                                   L".hidden"}));
    HWND dialog = browser();
    // countOtherThan counts the pixels in the title area that differ from the button face colour;
    // more than 30 means text was drawn.
    EXPECT_GT(ui.countOtherThan(dialog, RECT{12, 12, 240, 26}, GetSysColor(COLOR_BTNFACE)), 30)
        << "the title is drawn";
    ui.snapshot(dialog, ::testing::TempDir() + "folder-chooser.png");

    ui.key(SDLK_RETURN);
    EXPECT_EQ(browser(), nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer(), base);
}

TEST_F(FolderChooserThreaded, CancelEscapeAndTheCloseButtonLeaveTheBufferAsItWas) {
    enum Way { cancelButton, escape, closeButton };
    for (Way way : {cancelButton, escape, closeButton}) {
        // result is reset each round, so a 0 left over from the previous way cannot pass.
        result = -1;
        openAt(base);
        if (way == cancelButton) {
            ui.click(control(IDCANCEL), 10, 10);
        } else if (way == escape) {
            ui.key(SDLK_ESCAPE);
        } else {
            ui.closeButton(browser());
        }
        EXPECT_EQ(browser(), nullptr) << way;
        EXPECT_EQ(result, 0) << way;
        EXPECT_EQ(buffer(), base) << way;
        // restUntouched shows that cancelling wrote nothing past the terminator.
        EXPECT_TRUE(restUntouched()) << way << ": nothing was written into the buffer";
    }
}

TEST_F(FolderChooserThreaded, AStartFolderLongerThan259CharactersIsCutTo259) {
    // A folder whose path is exactly 259 characters long, and a start path beyond it.
    const size_t kept = 259;
    // Keeps the base folder short enough to leave room for the long name and "/deeper".
    ASSERT_LT(baseNative.size() + 2, kept - 200) << "the temporary folder's path is too long";
    // The name is sized so that base + "/" + name is 259 characters. For example, a 30-character
    // base gives a 228-character name, and 30 + 1 + 228 = 259.
    std::string name(kept - baseNative.size() - 1, 'a');
    std::wstring cut = makeFolder(name);
    ASSERT_EQ(cut.size(), kept);
    makeFolder(name + "/deeper");

    // The start path is cut to 259 characters, which is exactly the folder cut.
    openAt(cut + L"/deeper/than/that");
    EXPECT_EQ(editText(), cut);
    EXPECT_EQ(listed(), std::vector<std::wstring>{L"deeper"});
    ui.key(SDLK_RETURN);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer(), cut);
}

TEST_F(FolderChooserThreaded, TheOwnerTakesNoInputWhileTimersGoOnAndGetsTheFocusBack) {
    openAt(base);
    // While the browser is open, the main window is disabled.
    EXPECT_FALSE(ui.call([&] { return IsWindowEnabled(main); }));
    // The owner's timer is dispatched by the browser's loop.
    ASSERT_EQ(ticked.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // A click on the disabled Load button does nothing, so opened stays 1.
    ui.click(load, 10, 10);
    EXPECT_EQ(opened, 1) << "a click on the owner does nothing";

    ui.click(control(IDOK), 10, 10);
    EXPECT_EQ(browser(), nullptr);
    EXPECT_EQ(result, 1);
    // After OK, the main window is enabled and the focus is back on Load. A second Load opens a
    // new browser, and Escape cancels it.
    EXPECT_TRUE(ui.call([&] { return IsWindowEnabled(main); }));
    EXPECT_EQ(ui.call([] { return GetFocus(); }), load) << "the focus is where it was";
    ui.click(load, 10, 10);
    EXPECT_EQ(opened, 2) << "the owner works again";
    ui.key(SDLK_ESCAPE);
    EXPECT_EQ(result, 0);
}

TEST_F(FolderChooserThreaded, AStartFolderThatIsGoneOpensAtTheTopAndSaysSo) {
    // A missing start folder opens the browser at "/" with a message, and Escape leaves the buffer
    // as it was given.
    openAt(base + L"/missing");
    EXPECT_EQ(editText(), L"/");
    EXPECT_NE(messageText().find(L"フォルダーが見つかりません"), std::wstring::npos);
    ui.key(SDLK_ESCAPE);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(buffer(), base + L"/missing");
}
