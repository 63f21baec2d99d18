// plist.txt: lines loaded into the list and the list window, existing folders marked, and the list
// written back, each case checked against the bytes on disk.

#include "tests/programmes/ListWindowFixture.h"

#include "app/AppState.h"
#include "programmes/ListWindow.h"
#include "programmes/ProgrammeList.h"
#include "programmes/ProgrammeListFile.h"

namespace {

// A row as the file tests compare it; the defaulted == compares title, folder name and mark in
// turn.
struct Row {
    std::wstring title;
    std::wstring folderName;
    int saved;
    bool operator==(const Row &) const = default;
};

// Lets gtest print a failing Row, with the wide strings in native form.
void PrintTo(const Row &row, std::ostream *out) {
    *out << "{" << platform::nativePath(row.title.c_str()) << " | "
         << platform::nativePath(row.folderName.c_str()) << " | " << row.saved << "}";
}

// Reads and writes plist.txt in temp/base, which is the base folder in every test.
class ListFile : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        useBaseFolder(makeFolder("base"));
    }
    // Loading takes no window, while saving is given the list window; the edits reach the list on
    // save.
    void load() {
        ui.runOnUi([] { loadProgrammeList(); });
    }
    bool save() {
        return ui.call([&] { return saveProgrammeList(list); });
    }
    // The list's rows, without the empty rows that filled it up to seven.
    std::vector<Row> rows() {
        std::vector<Row> out;
        for (int k = 0; k < ProgrammeList.count(); ++k) {
            out.push_back(
                Row{ProgrammeList.title(k), ProgrammeList.folderName(k), ProgrammeList.saved(k)});
        }
        while (out.size() > 0 && out.back() == Row{L"", L"", 0}) {
            out.pop_back();
        }
        return out;
    }
};

// With a length of -1 the count includes the terminator, so a result of 2 means the three bytes
// became exactly one character, which must then equal the expected value.
bool readingIsUtf8() {
    wchar_t probe[4] = {};
    return MultiByteToWideChar(CP_OEMCP, 0, "\xE6\x97\xA5", -1, probe, 4) == 2 &&
           probe[0] == L'\x65E5';
}

} // namespace

TEST_F(ListFile, LinesBecomeRowsByTheirTabAndAreCutToTwentyCharacters) {
    struct Case {
        const char *what;
        std::string bytes;
        std::vector<Row> expected;
    };
    // The line is 2 + 253 = 255 bytes of "A\t" and x's, followed by "B\tyy" and 41 z's. The first
    // piece is cut to 20 x's, and the second becomes its own row B with "yy" plus 18 z's.
    const std::string longLine = "A\t" + std::string(253, 'x') + "B\tyy" + std::string(41, 'z');
    const Case cases[] = {
        {"plain", "News\tnews01\r\n", {{L"News", L"news01", 0}}},
        {"cuts",
         std::string(25, 'T') + "\t" + std::string(30, 'f') + "\r\n",
         {{std::wstring(20, L'T'), std::wstring(20, L'f'), 0}}},
        {"no tab", "no tab here\r\nNext\tnext\r\n", {{L"Next", L"next", 0}}},
        {"empty title", "\tfolder\r\n", {{L"", L"folder", 0}}},
        {"empty folder", "Title\t\r\nLast\tlast", {{L"Title", L"", 0}, {L"Last", L"last", 0}}},
        {"second tab", "a\tb\tc\r\n", {{L"a", L"b", 0}}},
        {"bare line feeds", "a\tb\nc\td\n", {{L"a", L"b", 0}, {L"c", L"d", 0}}},
        // 300 bytes: a piece of 255, and one of 45 with the line end.
        {"pieces",
         longLine + "\r\n",
         {{L"A", std::wstring(20, L'x'), 0}, {L"B", L"yy" + std::wstring(18, L'z'), 0}}},
        {"piece without tab",
         "A\t" + std::string(253, 'x') + std::string(45, 'q') + "\r\n",
         {{L"A", std::wstring(20, L'x'), 0}}},
        {"japanese", "日本語の番組\tjp01\r\n", {{L"日本語の番組", L"jp01", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("base/plist.txt", c.bytes);
        load();
        EXPECT_EQ(rows(), c.expected);
        // The list is padded, so it never holds fewer than seven rows.
        EXPECT_GE(ProgrammeList.count(), 7);
    }
}

// Only row 0 is marked. The second row of the same name, the name differing in case, the plain
// file and the dot-named folder all stay 0. Six rows plus one padding row make 7.
TEST_F(ListFile, ExistingFoldersMarkTheFirstRowOfExactlyTheirName) {
    makeFolder("base/news01");
    makeFolder("base/News02");
    makeFolder("base/.hidden");
    writeBytes("base/file01", "");
    writeBytes("base/plist.txt", "News\tnews01\r\nAgain\tnews01\r\nCase\tnews02\r\n"
                                 "File\tfile01\r\nDot\t.hidden\r\nNone\tnone\r\n");
    load();
    EXPECT_EQ(rows(), (std::vector<Row>{{L"News", L"news01", 1},
                                        {L"Again", L"news01", 0},
                                        {L"Case", L"news02", 0},
                                        {L"File", L"file01", 0},
                                        {L"Dot", L".hidden", 0},
                                        {L"None", L"none", 0}}));
    EXPECT_EQ(ProgrammeList.count(), 7);
    EXPECT_TRUE(shown(0).saved);
    EXPECT_FALSE(shown(1).saved);
}

// The old marked row is gone, and seven empty rows replace it. Their buttons are enabled because
// the rows exist, and the range ends at 0.
TEST_F(ListFile, AMissingFileLoadsAsSevenEmptyRowsReadyToEdit) {
    makeFolder("base/news01");
    ProgrammeList.appendRow(L"old", L"old", 1);
    load();
    ASSERT_EQ(ProgrammeList.count(), 7);
    EXPECT_TRUE(rows().empty());
    for (int r = 0; r < 7; ++r) {
        ShownRow row = shown(r);
        EXPECT_EQ(row.folderName, L"");
        EXPECT_FALSE(row.saved);
        EXPECT_TRUE(row.insertEnabled);
        EXPECT_TRUE(row.deleteEnabled);
    }
    EXPECT_EQ(scrollMax(), 0);
}

// An empty title is written as nothing before the tab, so the three lines come back byte for byte.
TEST_F(ListFile, ThreeLinesLoadAndSaveBackToTheSameBytes) {
    const std::string bytes = "News\tnews01\r\n\tuntitled\r\nMorning Talk 2\tmt-2\r\n";
    writeBytes("base/plist.txt", bytes);
    load();
    EXPECT_EQ(ProgrammeList.count(), 7);
    EXPECT_EQ(shownFolder(1), L"untitled");
    EXPECT_EQ(shown(2).title, L"Morning Talk 2");
    EXPECT_TRUE(save());
    EXPECT_EQ(readBytes("base/plist.txt"), bytes);
}

// The row without a folder name is left out of the file, but it stays in the list and on screen.
TEST_F(ListFile, RowsWithoutFolderNamesAreNotWrittenAndAnEmptyListIsAnEmptyFile) {
    writeBytes("base/plist.txt", "Only title\t\r\n");
    load();
    EXPECT_EQ(rows(), (std::vector<Row>{{L"Only title", L"", 0}}));
    EXPECT_TRUE(save());
    EXPECT_EQ(readBytes("base/plist.txt"), "");
    EXPECT_EQ(ProgrammeList.count(), 7) << "the rows stay in the list";
    EXPECT_EQ(shown(0).title, L"Only title");
}

TEST_F(ListFile, TitlesAreWrittenWholeWhateverTheirEncodedLength) {
    // Twenty characters of four bytes each, a mark composed onto its letter, and a value that is
    // no character at all.
    const std::wstring wide(20, L'\x1F600');
    ProgrammeList.empty();
    ProgrammeList.appendRow(L"emoji", wide.c_str(), 0);
    ProgrammeList.appendRow(L"cafe", L"Cafe\x0301", 0);
    ProgrammeList.appendRow(L"bad",
                            L"a\xD800"
                            L"b",
                            0);
    // Shown before saving, because the save copies the edits back into the list.
    show(0);
    EXPECT_TRUE(save());
    std::string emoji;
    for (int i = 0; i < 20; ++i) {
        emoji += "\xF0\x9F\x98\x80";
    }
    // The titles are written as UTF-8, each emoji in four bytes. The composed pair is written as
    // one precomposed character, and the lone surrogate as "?"; reloading gives those same forms.
    EXPECT_EQ(readBytes("base/plist.txt"), emoji + "\temoji\r\nCaf\xC3\xA9\tcafe\r\na?b\tbad\r\n");
    load();
    EXPECT_EQ(rows(), (std::vector<Row>{
                          {wide, L"emoji", 0}, {L"Caf\x00E9", L"cafe", 0}, {L"a?b", L"bad", 0}}));
}

TEST_F(ListFile, AShiftJisListLoadsWithItsJapaneseTitles) {
    // The expected titles and the rewritten bytes hold only where reading uses UTF-8, so the test
    // is skipped on any other code page.
    if (!readingIsUtf8()) {
        GTEST_SKIP() << "the locale's code page is not UTF-8";
    }
    // 日本語 / 表示 (its second byte is a backslash) / ニュース, written on a Japanese desktop.
    const std::string bytes = "\x93\xFA\x96\x7B\x8C\xEA\tjp01\r\n"
                              "\x95\x5C\x8E\xA6\tshow\r\n"
                              "\x83\x6A\x83\x85\x81\x5B\x83\x58\tnews\r\n";
    writeBytes("base/plist.txt", bytes);
    makeFolder("base/show");
    load();
    EXPECT_EQ(rows(),
              (std::vector<Row>{
                  {L"日本語", L"jp01", 0}, {L"表示", L"show", 1}, {L"ニュース", L"news", 0}}));
    EXPECT_EQ(shown(0).title, L"日本語");

    // Saved again, it is in this system's code page.
    EXPECT_TRUE(save());
    EXPECT_EQ(readBytes("base/plist.txt"), "日本語\tjp01\r\n表示\tshow\r\nニュース\tnews\r\n");

    // Long Shift-JIS titles are cut by characters, and a piece of 255 bytes stays a piece.
    std::string title;
    for (int i = 0; i < 25; ++i) {
        title += "\x93\xFA";
    }
    // 25 two-byte characters, 50 bytes in all, are cut to 20 characters.
    writeBytes("base/plist.txt", title + "\tlong\r\n");
    load();
    EXPECT_EQ(rows(), (std::vector<Row>{{std::wstring(20, L'日'), L"long", 0}}));
}

// Loading gives First/a, Second/b marked because folder b exists, and Third/c. After the edits,
// insert puts an empty row at 1, pushing Second to 2 and Third, now c-2, to 3. The new row gets
// new/新しい, and deleting visible row 3 removes Third. On reload, only b is marked again.
TEST_F(ListFile, AnEditedListReloadsAsItWasSaved) {
    makeFolder("base/b");
    writeBytes("base/plist.txt", "First\ta\r\nSecond\tb\r\nThird\tc\r\n");
    load();
    typeInto(kTitleEditBaseId, 0, L" 番組");
    typeInto(kFolderEditBaseId, 2, L"-2");
    clickButton(kInsertButtonBaseId, 1);
    typeInto(kFolderEditBaseId, 1, L"new");
    typeInto(kTitleEditBaseId, 1, L"新しい");
    clickButton(kDeleteButtonBaseId, 3);
    EXPECT_TRUE(save());
    EXPECT_EQ(readBytes("base/plist.txt"), "First 番組\ta\r\n新しい\tnew\r\nSecond\tb\r\n");
    std::vector<Row> saved = rows();
    load();
    EXPECT_EQ(rows(), saved);
    EXPECT_EQ(rows(), (std::vector<Row>{
                          {L"First 番組", L"a", 0}, {L"新しい", L"new", 0}, {L"Second", L"b", 1}}));
}

TEST_F(ListFile, PathsOverTheLimitAndUnwritableFilesFailQuietly) {
    // A base folder path of more than 255 characters, holding a list and a programme folder.
    std::string deep = "base/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    std::wstring deepFolder = makeFolder(deep);
    makeFolder(deep + "/news01");
    writeBytes(deep + "/plist.txt", "News\tnews01\r\n");
    useBaseFolder(deepFolder);
    ASSERT_GT(deepFolder.size(), 255u);
    load();
    EXPECT_EQ(ProgrammeList.count(), 7);
    EXPECT_TRUE(rows().empty());
    ProgrammeList.replaceFolderName(0, L"x");
    show(0);
    EXPECT_FALSE(save());
    EXPECT_EQ(readBytes(deep + "/plist.txt"), "News\tnews01\r\n");

    // A base folder that does not exist: nothing to read, nothing written.
    useBaseFolder(makeFolder("base") + L"/missing");
    load();
    EXPECT_TRUE(rows().empty());
    typeInto(kFolderEditBaseId, 0, L"kept");
    EXPECT_FALSE(save());
    EXPECT_STREQ(ProgrammeList.folderName(0), L"kept") << "the edits still reach the list";
}
