// The programme list's rows: copies cut to twenty characters, and rows that keep their order
// through inserting and removing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programmes/ProgrammeList.h"

namespace {

class ProgrammeListRows : public ::testing::Test {
protected:
    // Clearing in both SetUp and TearDown means each test starts with no rows and leaves none
    // behind.
    void SetUp() override { list.empty(); }
    void TearDown() override { list.empty(); }
    // Collects every row's folder name in row order, so a test can compare the whole column with
    // one vector.
    std::vector<std::wstring> folders() {
        std::vector<std::wstring> out;
        for (int k = 0; k < list.count(); ++k) {
            out.emplace_back(list.folderName(k));
        }
        return out;
    }
    ProgrammeListType list;
};

} // namespace

TEST_F(ProgrammeListRows, KeepsItsOwnCopiesOfAtMostTwentyCharacters) {
    std::wstring folder = L"abcdefghijklmnopqrstuvwxyz";
    std::wstring title(30, L'番');
    // The 26-letter folder and the 30-character title are both cut to 20 characters. Changing
    // folder afterwards shows that the row kept its own copy.
    list.appendRow(folder.c_str(), title.c_str(), 7);
    folder[0] = L'X';
    EXPECT_STREQ(list.folderName(0), L"abcdefghijklmnopqrst");
    EXPECT_EQ(std::wstring(list.title(0)), std::wstring(20, L'番'));
    // A saved value of 7 reads back as 1.
    EXPECT_EQ(list.saved(0), 1);

    list.replaceTitle(0, L"short");
    list.replaceFolderName(0, L"");
    list.setSaved(0, 0);
    EXPECT_STREQ(list.title(0), L"short");
    EXPECT_STREQ(list.folderName(0), L"");
    EXPECT_EQ(list.saved(0), 0);
}

TEST_F(ProgrammeListRows, InsertAndRemoveMoveTheRowsAfterThem) {
    for (const wchar_t *name : {L"a", L"b", L"c"}) {
        list.appendRow(name, name, name[0] == L'b');
    }
    // Trace: the rows a, b, c become a, "", b, c, and b keeps its saved flag.
    list.insertRow(1);
    EXPECT_EQ(folders(), (std::vector<std::wstring>{L"a", L"", L"b", L"c"}));
    EXPECT_STREQ(list.title(1), L"");
    EXPECT_EQ(list.saved(1), 0);
    EXPECT_EQ(list.saved(2), 1) << "the flag moves with its row";
    // Trace: inserting at the count appends, giving a, "", b, c, "". Removing row 0 gives "", b,
    // c, "". Removing row 1 then leaves "", c, "".
    list.insertRow(4);
    list.removeRow(0);
    list.removeRow(1);
    EXPECT_EQ(folders(), (std::vector<std::wstring>{L"", L"c", L""}));
    EXPECT_STREQ(list.title(1), L"c");
    list.empty();
    EXPECT_EQ(list.count(), 0);
}
