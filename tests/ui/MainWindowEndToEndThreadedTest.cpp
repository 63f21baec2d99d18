// The whole program as a user goes through it on the test screen: the base folder chosen with the
// folder chooser, the list edited and saved, a recording, dropped files that arrive while the
// window cannot take them, and what the real window shows in each state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RunLifecycle.h"
#include "capture/ChunkQueues.h"
#include "programmes/ListWindow.h"
#include "tests/platform/TestWindows.h"
#include "tests/ui/MainWindowImage.h"
#include "tests/ui/MainWindowRunFixture.h"

using namespace testing_support;

namespace {

constexpr DWORD kRunWaitMs = 30000;

// The process's current directory, where the Load command's chooser opens, for the life of the
// object.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::wstring &folder) {
        GetCurrentDirectoryW(kPathCapacity, saved);
        SetCurrentDirectoryW(folder.c_str());
    }
    ~CurrentDirectory() { SetCurrentDirectoryW(saved); }
    CurrentDirectory(const CurrentDirectory &) = delete;
    CurrentDirectory &operator=(const CurrentDirectory &) = delete;

private:
    wchar_t saved[kPathCapacity] = {};
};

std::vector<unsigned char> bytesOf(const std::string &text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::string indexText(int files) {
    return "SAMPLES\t360000\r\nFILES\t" + std::to_string(files) + "\r\nINIT\t0\r\n";
}

class MainWindowEndToEndThreaded : public MainWindowRunTest {
protected:
    HWND chooser() {
        return ui.call([] { return FindWindowW(nullptr, L"フォルダーの参照"); });
    }
    HWND rowControl(int baseId, int row) {
        return ui.call([this, baseId, row] { return GetDlgItem(list, baseId + row); });
    }
    void typeInto(int baseId, int row, const std::wstring &typed) {
        ui.click(rowControl(baseId, row), 5, 12);
        ui.key(SDLK_END);
        ui.typeText(typed);
        ui.sync();
    }
    std::wstring rowText(int baseId, int row) { return text(rowControl(baseId, row)); }

    // Clicks Load with the process in folder, and chooses the folder the chooser opens at.
    void loadThroughChooser(const std::wstring &folder) {
        CurrentDirectory here(folder);
        ui.click(appState.loadButton, 10, 10);
        ASSERT_NE(chooser(), nullptr) << "the chooser is up";
        ui.key(SDLK_RETURN);
        ui.sync();
        EXPECT_EQ(chooser(), nullptr);
    }

    // Waits for the run started by what the caller does next to end. The count of ended runs
    // belongs to the UI thread.
    int endedRuns() {
        return ui.call([] { return runsEnded(); });
    }
    template <class Action> bool runEnds(Action action) {
        int before = endedRuns();
        action();
        return waitUntil([this, before] { return endedRuns() > before; }, kRunWaitMs);
    }

    // Each file of the programme decodes to its format and length, in order.
    struct Expected {
        long rate;
        int channels;
        size_t frames;
    };
    void expectDecoded(const std::string &name, const std::vector<Expected> &files) {
        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(testing::Message() << name << " file " << i);
            DecodedStream decoded =
                decodeOgg(readWholeFile(programme(name, std::to_string(i) + ".ogg")));
            ASSERT_TRUE(decoded.ok);
            EXPECT_EQ(decoded.rate, files[i].rate);
            EXPECT_EQ(decoded.channels, files[i].channels);
            EXPECT_EQ(decoded.frames(), files[i].frames);
        }
    }
};

TEST_F(MainWindowEndToEndThreaded, LoadEditSaveRecordAndStopAsAUserDoes) {
    DiskSoundInput input(1 << 22, 5);
    const std::string listed = "朝のニュース\tnews\r\n音楽の時間\tmusic\r\n";
    writeWholeFile(scratch.path("plist.txt"), bytesOf(listed));
    ASSERT_TRUE(CreateDirectoryW(scratch.widePath("music").c_str(), nullptr));

    loadThroughChooser(scratch.widePath());
    EXPECT_EQ(std::wstring(appState.baseFolder), scratch.widePath());
    EXPECT_EQ(buttons(), ".S..");
    EXPECT_EQ(rowText(kTitleEditBaseId, 0), L"朝のニュース");
    EXPECT_EQ(rowText(kFolderEditBaseId, 1), L"music");
    EXPECT_FALSE(checked(rowControl(kSavedBoxBaseId, 0)));
    EXPECT_TRUE(checked(rowControl(kSavedBoxBaseId, 1))) << "its folder exists";

    typeInto(kFolderEditBaseId, 2, L"talk-1");
    typeInto(kTitleEditBaseId, 2, L"夜の対談");
    ui.click(appState.saveButton, 10, 10);
    EXPECT_EQ(takeMessageBox(), L"");
    EXPECT_EQ(buttons(), "LSR.");
    EXPECT_EQ(readWholeFile(scratch.path("plist.txt")), listed + "夜の対談\ttalk-1\r\n");

    ui.click(rowControl(kRowSelectorBaseId, 2), 5, 5);
    ui.click(appState.rate32kRadio, 5, 5);
    ui.click(appState.monoRadio, 5, 5);
    ui.click(appState.recButton, 10, 10);
    EXPECT_EQ(takeMessageBox(), L"");
    EXPECT_EQ(buttons(), "LS.T");
    EXPECT_EQ(appState.sampleRate, 32000);
    EXPECT_EQ(appState.channelCount, 1);
    ASSERT_TRUE(waitUntil([this] { return fileCount() >= 2; }, kRunWaitMs));
    ui.click(appState.stopButton, 10, 10);
    ui.sync();
    EXPECT_EQ(buttons(), "LSR.");

    // Whole files of 360,000 samples and the shorter rest, each one complete stream.
    int files = fileCount();
    ASSERT_GE(files, 3);
    EXPECT_EQ(readWholeFile(programme("talk-1", "index.txt")), indexText(files));
    std::vector<std::string> names = {"index.txt"};
    std::vector<Expected> expected;
    for (int i = 0; i < files; ++i) {
        names.push_back(std::to_string(i) + ".ogg");
        expected.push_back({32000, 1, 360000});
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folderEntries(programme("talk-1")), names);
    DecodedStream last =
        decodeOgg(readWholeFile(programme("talk-1", std::to_string(files - 1) + ".ogg")));
    ASSERT_TRUE(last.ok);
    EXPECT_GT(last.frames(), 0u);
    EXPECT_LT(last.frames(), 360000u);
    expected.back().frames = last.frames();
    expectDecoded("talk-1", expected);
}

// Files dropped before Save wait, and go first in the batch of the next accepted drop; the loop
// box does not change the plain numbering of a conversion.
TEST_F(MainWindowEndToEndThreaded, DropsRefusedBeforeSaveGoWithTheNextAcceptedBatch) {
    std::string early = writeWav("early.wav", 16000, 2, 2);
    std::string late = writeWav("late.wav", 8000, 1, 3);
    pretendLoaded(scratch.widePath());
    typeFolderName(L"talk");
    ui.dropFiles(main, {early});
    EXPECT_EQ(takeMessageBox(), L"Saveされていません");
    EXPECT_EQ(DropQueue.count(), 1u);

    ui.click(appState.saveButton, 10, 10);
    selectFirstRow();
    ui.click(appState.loopCheck, 5, 5);
    ASSERT_TRUE(runEnds([&] { ui.dropFiles(list, {late}); }));
    ui.sync();
    EXPECT_EQ(buttons(), "LSR.");
    EXPECT_EQ(appState.loopRecording, 1);
    EXPECT_EQ(DropQueue.count(), 0u);
    EXPECT_EQ(readWholeFile(programme("talk", "index.txt")), indexText(2));
    EXPECT_EQ(folderEntries(programme("talk")),
              (std::vector<std::string>{"0.ogg", "1.ogg", "index.txt"}));
    expectDecoded("talk", {{16000, 2, 32000}, {8000, 1, 24000}});
}

// A drop during a recording is refused without disturbing it, and its files are converted with
// the next drop after Stop.
TEST_F(MainWindowEndToEndThreaded, ADropDuringARecordingWaitsForTheNextBatch) {
    DiskSoundInput input(1 << 22, 5);
    std::string during = writeWav("during.wav", 16000, 1, 2);
    std::string after = writeWav("after.wav", 8000, 1, 1);
    readyProgramme("live");
    command(CMD_REC);
    ASSERT_TRUE(soundArrives());

    ui.dropFiles(main, {during});
    EXPECT_EQ(takeMessageBox(), L"Saveされていません");
    EXPECT_EQ(buttons(), "LS.T");
    EXPECT_EQ(runUnderway(), RunKind::recording);
    EXPECT_EQ(DropQueue.count(), 1u);
    command(CMD_STOP);
    EXPECT_EQ(readWholeFile(programme("live", "index.txt")), indexText(1));

    ASSERT_TRUE(runEnds([&] { ui.dropFiles(main, {after}); }));
    EXPECT_EQ(DropQueue.count(), 0u);
    EXPECT_EQ(readWholeFile(programme("live", "index.txt")), indexText(2));
    expectDecoded("live", {{16000, 1, 32000}, {8000, 1, 8000}});
}

// The real window's status line, curve and bars, against texts drawn by a reference window and
// the geometry of the meter.
class MainWindowImageThreaded : public MainWindowRunTest {
protected:
    void SetUp() override {
        MainWindowRunTest::SetUp();
        reference = windows.createTop(L"reference", 500, 560);
        windows.onPaint(reference, [this](HWND, HDC dc, const PAINTSTRUCT &) {
            HGDIOBJ previous = SelectObject(dc, appState.mainFont);
            SetBkMode(dc, TRANSPARENT);
            TextOutW(dc, 10, 235, referenceText.c_str(), static_cast<int>(referenceText.size()));
            SelectObject(dc, previous);
        });
    }

    ClientImage repainted(HWND window) {
        ui.call([window] { InvalidateRect(window, nullptr, TRUE); });
        return ClientImage(ui, window);
    }

    void expectStatus(const std::wstring &expected) {
        const RECT statusRow = {0, 230, 494, 256};
        ClientImage shown = repainted(main);
        ui.call([this, &expected] { referenceText = expected; });
        ClientImage drawn = repainted(reference);
        EXPECT_GT(drawn.countOtherThan(statusRow, kFace), 20);
        EXPECT_EQ(shown.countDifferences(drawn, statusRow), 0);
    }

    TestWindows windows{ui};
    HWND reference = nullptr;
    std::wstring referenceText;
};

TEST_F(MainWindowImageThreaded, TheStatusLineFollowsTheWindowsState) {
    DiskSoundInput input(1 << 22, 5);
    {
        SCOPED_TRACE("not loaded");
        expectStatus(kLoadHint);
    }
    pretendLoaded(scratch.widePath());
    {
        SCOPED_TRACE("loaded");
        expectStatus(kSaveHint);
    }
    typeFolderName(L"show");
    command(CMD_SAVE);
    selectFirstRow();
    {
        SCOPED_TRACE("saved");
        expectStatus(kRecordHint);
    }
    command(CMD_REC);
    ASSERT_TRUE(soundArrives());
    {
        SCOPED_TRACE("recording");
        expectStatus(kRecordHint);
    }
    command(CMD_STOP);
    std::string longFile = writeWav("long.wav", 32000, 2, 120);
    ui.dropFiles(main, {longFile});
    ASSERT_EQ(runUnderway(), RunKind::converting);
    {
        SCOPED_TRACE("converting");
        expectStatus(kSaveHint);
    }
    // The window closes with the conversion under way when the test ends.
}

TEST_F(MainWindowImageThreaded, TheIdentityCurveAndTheBarsOfKnownPeaks) {
    // One stereo chunk whose channels peak at 20000 and 12000 (as -12000), painted at once.
    std::vector<int16_t> samples;
    for (int i = 0; i < 1000; ++i) {
        samples.push_back(static_cast<int16_t>(i == 500 ? 20000 : 100));
        samples.push_back(static_cast<int16_t>(i == 700 ? -12000 : -100));
    }
    std::vector<unsigned char> bytes = pcmBytes(samples);
    ui.call([&bytes] {
        pushChunk(bytes.data(), static_cast<int>(bytes.size()));
        invalidateMeter();
    });
    ClientImage image(ui, main);

    for (int i = 0; i < 127; ++i) {
        EXPECT_EQ(image.at(341 + i, 448 - i), kOrange) << i;
        EXPECT_EQ(image.at(341 + i, 447 - i), kWhite) << i;
    }
    const RECT meterInside = {211, 261, 467, 304};
    EXPECT_EQ(image.countOtherThan(RECT{211, 265, 365, 279}, kOrange), 0);
    EXPECT_EQ(image.countOtherThan(RECT{211, 285, 302, 299}, kOrange), 0);
    EXPECT_EQ(image.count(meterInside, kOrange), (365 - 211) * 14 + (302 - 211) * 14);
    EXPECT_EQ(image.at(210, 280), kBlack);
    EXPECT_EQ(PcmQueue.count(), 0u) << "the paint took the chunk";

    // The next paint has nothing new: the bars are gone.
    ClientImage after = repainted(main);
    EXPECT_EQ(after.count(meterInside, kOrange), 0);
}

// The window as the user guide shows it: a loaded list of programmes, saved, one selected, a
// short recording made, and the meter of a paint that took some sound.
TEST_F(MainWindowImageThreaded, PictureOfASavedListWithARowSelected) {
    writeWholeFile(scratch.path("plist.txt"),
                   bytesOf("朝のニュース\tnews\r\n音楽の時間\tmusic\r\n夜の対談\ttalk-1\r\n"
                           "英会話 初級\teikaiwa.1\r\n"));
    ASSERT_TRUE(CreateDirectoryW(scratch.widePath("news").c_str(), nullptr));
    pretendLoaded(scratch.widePath());
    command(CMD_SAVE);
    HWND selector = ui.call([this] { return GetDlgItem(list, kRowSelectorBaseId + 1); });
    ui.click(selector, 5, 5);
    EXPECT_TRUE(checked(selector));
    EXPECT_EQ(buttons(), "LSR.");
    {
        DiskSoundInput input(1 << 20, 5);
        command(CMD_REC);
        ASSERT_TRUE(soundArrives());
        command(CMD_STOP);
    }
    EXPECT_EQ(buttons(), "LSR.");
    EXPECT_TRUE(fileExists(programme("music", "0.ogg")));

    std::vector<unsigned char> sound = pcmBytes(makeTone(2000, 2, 16000, 440.0));
    ui.call([&sound] {
        pushChunk(sound.data(), static_cast<int>(sound.size()));
        invalidateMeter();
    });
    ClientImage image(ui, main);
    EXPECT_GT(image.count(RECT{211, 265, 467, 279}, kOrange), 0);
    EXPECT_GT(image.count(RECT{211, 285, 467, 299}, kOrange), 0);
    EXPECT_TRUE(ui.snapshot(main, ::testing::TempDir() + "main-window.png"));
}

// The notice line tells how the run went as soon as it has ended, not only at the next full
// repaint: what the window shows after Stop and after a conversion is what a repaint draws.
TEST_F(MainWindowImageThreaded, TheNoticeShowsTheEndOfARunAtOnce) {
    const RECT noticeRow = {0, 495, 494, 520};
    DiskSoundInput input(1 << 20, 5);
    readyProgramme("show");
    command(CMD_REC);
    ASSERT_TRUE(soundArrives());
    ClientImage recording = repainted(main);
    command(CMD_STOP);
    ClientImage stopped(ui, main);
    EXPECT_GT(stopped.countDifferences(recording, noticeRow), 0);
    EXPECT_EQ(stopped.countDifferences(repainted(main), noticeRow), 0);

    std::string wav = writeWav("short.wav", 8000, 1, 1);
    int before = ui.call([] { return runsEnded(); });
    ui.dropFiles(main, {wav});
    ClientImage converting = repainted(main);
    ASSERT_TRUE(waitUntil([this, before] { return ui.call([] { return runsEnded(); }) > before; },
                          kRunWaitMs));
    ClientImage converted(ui, main);
    EXPECT_GT(converted.countDifferences(converting, noticeRow), 0);
    EXPECT_EQ(converted.countDifferences(repainted(main), noticeRow), 0);
}

} // namespace
