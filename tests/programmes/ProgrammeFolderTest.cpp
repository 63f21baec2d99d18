// The folder of the selected programme: the name typed into the list window is checked, and the
// folder is made below the base folder.

#include "tests/programmes/ListWindowFixture.h"

#include <algorithm>
#include <filesystem>

#include "app/AppState.h"
#include "programmes/ListWindow.h"
#include "programmes/ProgrammeList.h"

namespace {

// Uses temp/base as the base folder and shows seven empty rows from row 0, so every name is typed
// into an empty edit.
class ProgrammeFolder : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        base = makeFolder("base");
        useBaseFolder(base);
        ProgrammeList.empty();
        for (int k = 0; k < 7; ++k) {
            ProgrammeList.appendRow(L"", L"", 0);
        }
        show(0);
    }
    // Types the name into visible row r, selects the row and asks for its folder.
    int folderFor(const std::wstring &name, int r = 3) {
        typeInto(kFolderEditBaseId, r, name);
        clickButton(kRowSelectorBaseId, r);
        return createFolder();
    }
    // Empties the row's name and mark in the list and shows the list again. Without this, typeInto
    // would append the next name to the previous one.
    void clearRow(int k) {
        ProgrammeList.replaceFolderName(k, L"");
        ProgrammeList.setSaved(k, 0);
        show(0);
    }
    // Sorted because directory_iterator gives no fixed order.
    std::vector<std::string> entries(const std::string &relative) {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(temp + "/" + relative)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::wstring base;
};

} // namespace

// Each name gives kProgrammeFolderReady, the folder base/<name> and a mark on row 3. The final
// listing is in byte order, so "19" sorts before "A_B.c".
TEST_F(ProgrammeFolder, AcceptedNamesBecomeFoldersBelowTheBaseFolderAndMarkTheRow) {
    for (const wchar_t *name : {L"prog-01", L"A_B.c", L"x.y.z", L"19"}) {
        SCOPED_TRACE(testing::Message() << platform::nativePath(name));
        clearRow(3);
        EXPECT_EQ(folderFor(name), kProgrammeFolderReady);
        EXPECT_EQ(std::wstring(appState.programmeFolder), base + L"/" + name);
        EXPECT_TRUE(std::filesystem::is_directory(platform::nativePath(appState.programmeFolder)));
        EXPECT_EQ(ProgrammeList.saved(3), 1);
    }
    EXPECT_EQ(entries("base"), (std::vector<std::string>{"19", "A_B.c", "prog-01", "x.y.z"}));
}

TEST_F(ProgrammeFolder, RefusedNamesMakeNoFolderAndLeaveTheRowAsItWas) {
    // The base is one level down, so a refused name such as ".." or "a/b" that still made a folder
    // would show up beside "inner" in base.
    makeFolder("base/inner");
    useBaseFolder(base + L"/inner");
    for (const wchar_t *name :
         {L"my prog", L"日本", L"a/b", L"a\\b", L"", L".", L"..", L"...", L"ｆｕｌｌ"}) {
        SCOPED_TRACE(testing::Message() << platform::nativePath(name));
        clearRow(3);
        EXPECT_EQ(folderFor(name), kProgrammeFolderInvalid);
        EXPECT_EQ(ProgrammeList.saved(3), 0);
    }
    EXPECT_TRUE(entries("base/inner").empty());
    EXPECT_EQ(entries("base"), (std::vector<std::string>{"inner"}));
}

TEST_F(ProgrammeFolder, AnExistingFolderIsAcceptedAndItsMarkShowsAtTheNextShow) {
    // The folder already exists with a file in it. It is accepted, its file is kept, and the list
    // is marked. The box on screen shows the mark only after the next show.
    makeFolder("base/news01");
    writeBytes("base/news01/1.ogg", "kept");
    EXPECT_EQ(folderFor(L"news01", 0), kProgrammeFolderReady);
    EXPECT_EQ(ProgrammeList.saved(0), 1);
    EXPECT_EQ(readBytes("base/news01/1.ogg"), "kept");
    EXPECT_FALSE(shown(0).saved);
    show(0);
    EXPECT_TRUE(shown(0).saved);

    // A file of that name is no folder to record into.
    writeBytes("base/plain", "");
    EXPECT_EQ(folderFor(L"plain", 1), kProgrammeFolderInvalid);
    EXPECT_EQ(ProgrammeList.saved(1), 0);
}

TEST_F(ProgrammeFolder, WithoutASelectionOrOnARowBeyondTheListThereIsNoFolder) {
    // Text is typed but no row is selected, so the answer is kNoRowSelected, although the text has
    // still reached the list.
    typeInto(kFolderEditBaseId, 0, L"prog");
    EXPECT_EQ(createFolder(), kNoRowSelected);
    EXPECT_STREQ(ProgrammeList.folderName(0), L"prog") << "the edits reach the list first";

    // Deleting visible row 6 leaves six rows, so row 6 lies past the list and its name is refused
    // without a folder.
    clickButton(kDeleteButtonBaseId, 6);
    EXPECT_EQ(folderFor(L"late", 6), kProgrammeFolderInvalid);
    EXPECT_TRUE(entries("base").empty());

    // A base folder that does not exist: the folder cannot be made.
    useBaseFolder(base + L"/missing");
    // Typing nothing leaves row 0's "prog", so the folder path is still formed as
    // base/missing/prog even though the folder cannot be made.
    EXPECT_EQ(folderFor(L"", 0), kProgrammeFolderInvalid);
    EXPECT_EQ(std::wstring(appState.programmeFolder), base + L"/missing/prog");
}
