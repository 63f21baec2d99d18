// Writing programme files through temporary names: nothing is ever opened through a name someone
// else laid in wait, and what a killed run left is cleared at the next run's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "encode/OutputFile.h"
#include "encode/SegmentFiles.h"
#include "encode/WriteFailures.h"
#include "tests/encode/PipelineTestSupport.h"

namespace {

namespace fs = std::filesystem;

class SegmentFilesTest : public PipelineTest {
protected:
    std::string file(const std::string &name) const { return scratch_.path("prog/" + name); }
    std::wstring folder() const { return scratch_.widePath("prog"); }

    // A file outside the programme folder that links in the folder point to.
    std::string victim() {
        std::string path = scratch_.path("victim");
        writeWholeFile(path, {'k', 'e', 'e', 'p'});
        return path;
    }

    ScratchFolder scratch_;
};

// A link, even a dangling one, is never opened as a new file: the call fails and neither the
// file it points to nor its missing target is touched.
TEST_F(SegmentFilesTest, NewFileIsNeverOpenedThroughALink) {
    fs::create_directories(scratch_.path("prog"));
    std::string target = victim();
    fs::create_symlink(target, file("a.tmp"));
    fs::create_symlink(scratch_.path("nowhere"), file("b.tmp"));
    for (const char *name : {"a.tmp", "b.tmp"}) {
        std::wstring path = folder() + PATH_SEPARATOR + std::wstring(name, name + 5);
        EXPECT_EQ(CreateNewOutputFile(path.c_str()), INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    }
    EXPECT_EQ(readWholeFile(target), "keep");
    EXPECT_FALSE(fileExists(scratch_.path("nowhere")));
}

// Links laid at every name the writer used to use, and at the final names' neighbours, change
// nothing: the files are written whole under their final names, the linked file keeps its
// contents and no temporary file is left.
TEST_F(SegmentFilesTest, LinksAtTemporaryNamesAreNotFollowed) {
    fs::create_directories(scratch_.path("prog"));
    std::string target = victim();
    for (const char *name : {"0.ogg.tmp", "index.txt.tmp", "0.ogg.00000000.tmp"}) {
        fs::create_symlink(target, file(name));
    }
    const char segment[] = "segment";
    ASSERT_TRUE(writeSegmentFile(folder().c_str(), 0, segment, 7));
    ASSERT_TRUE(writeIndexFile(folder().c_str(), 80000, 1, 0));
    EXPECT_EQ(readWholeFile(file("0.ogg")), "segment");
    EXPECT_EQ(readWholeFile(file("index.txt")), "SAMPLES\t80000\r\nFILES\t1\r\nINIT\t0\r\n");
    EXPECT_EQ(readWholeFile(target), "keep");
    EXPECT_EQ(folderEntries(scratch_.path("prog")),
              (std::vector<std::string>{"0.ogg", "0.ogg.00000000.tmp", "0.ogg.tmp", "index.txt",
                                        "index.txt.tmp"}));
    EXPECT_TRUE(writeFailures().empty());
}

// What a killed run left under the writer's temporary names is removed (links themselves, not
// what they point to); every other name stays.
TEST_F(SegmentFilesTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    fs::create_directories(scratch_.path("prog/7.ogg.1a2b3c4d.tmp"));
    std::string target = victim();
    for (const char *name : {"3.ogg.tmp", "12.ogg.0f0e0d0c.tmp", "index.txt.deadbeef.tmp"}) {
        writeWholeFile(file(name), {'x'});
    }
    fs::create_symlink(target, file("index.txt.tmp"));
    const std::vector<std::string> others = {
        "0.ogg",         "index.txt",      "notes.tmp",          "a3.ogg.tmp",
        "3.ogg.zz.tmp",  ".ogg.tmp",       "3.ogg.1A2B3C4D.tmp", "index.txt.1234.tmp",
        "plist.txt.tmp", "3.ogg.tmp.keep", "7.ogg.1a2b3c4d.tmp"};
    for (const std::string &name : others) {
        if (!fileExists(file(name))) {
            writeWholeFile(file(name), {'y'});
        }
    }

    removeLeftoverTemporaries(folder().c_str());
    std::vector<std::string> expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(scratch_.path("prog")), expected);
    EXPECT_EQ(readWholeFile(target), "keep");
}

} // namespace
