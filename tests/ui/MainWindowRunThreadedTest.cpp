// Recordings and conversions from the main window, with SDL's disk audio driver as the sound
// input: what ends up in the programme folder, the controls during and after a run, a failing
// or lost device, and closing the window while a run is under way.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/RunLifecycle.h"
#include "capture/ChunkQueues.h"
#include "platform/wavein/WaveInDevice.h"
#include "tests/convert/WavFixture.h"
#include "tests/encode/PipelineTestSupport.h"
#include "tests/platform/WaveInSupport.h"
#include "tests/ui/MainWindowFixture.h"

using namespace testing_support;

namespace {

// Waits for the capture window before each test and adds helpers that ready a programme, write WAV
// input and read back what a run wrote.
class MainWindowRunThreaded : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // captureWindow is set from another thread, so it is polled until it is non-null before
        // any test starts a run.
        ASSERT_TRUE(waitUntil([] { return appState.captureWindow.load() != nullptr; }));
    }

    // Loaded, saved and the programme selected: Rec and drops go into scratch/<name>.
    void readyProgramme(const std::string &name) {
        pretendLoaded(scratch.widePath());
        typeFolderName(platform::widePath(name.c_str()));
        command(CMD_SAVE);
        // After Save, Load, Save and Rec are enabled and Stop is disabled; the row is selected
        // only once that holds.
        ASSERT_EQ(buttons(), "LSR.");
        selectFirstRow();
    }

    std::string programme(const std::string &name, const std::string &file = "") {
        // For example, programme("news", "index.txt") is the scratch path of news, then the
        // separator, then index.txt.
        return scratch.path(file.empty() ? name : name + sep() + file);
    }
    static std::string sep() { return std::string(1, static_cast<char>(PATH_SEPARATOR)); }

    size_t accumulatedBytes() {
        // The number of bytes between the start of the accumulation buffer and its write position,
        // read on the UI thread.
        return ui.call(
            [] { return static_cast<size_t>(appState.accumWritePos - appState.accumBuffer); });
    }
    // Waits until the paints have taken some recorded sound.
    bool soundArrives() {
        // Either buffered bytes or a counted file is enough, so a run whose buffer has already
        // gone into a file still passes.
        return waitUntil([this] { return accumulatedBytes() > 0 || fileCount() > 0; });
    }
    int fileCount() {
        return ui.call([] { return appState.fileCounter; });
    }
    bool settingsEnabled() {
        return enabled(appState.rate8kRadio) && enabled(appState.stereoRadio) &&
               enabled(appState.qualityCombo) && enabled(appState.loopCheck);
    }
    bool settingsDisabled() {
        return !enabled(appState.rate8kRadio) && !enabled(appState.monoRadio) &&
               !enabled(appState.qualityCombo) && !enabled(appState.loopCheck);
    }
    std::string writeWav(const std::string &name, int rate, int channels, int seconds) {
        WavSpec spec;
        spec.rate = static_cast<uint32_t>(rate);
        spec.channels = channels;
        // A 440 Hz tone of rate * seconds frames; 16000 Hz for 30 s gives 480,000 frames.
        spec.data = pcmBytes(makeTone(rate * seconds, channels, rate, 440.0));
        std::string path = scratch.path(name);
        writeWholeFile(path, buildWav(spec));
        return path;
    }
    size_t decodedFrames(const std::string &path) {
        // A failed decode is reported together with the path, but the frame count is still
        // returned.
        DecodedStream decoded = decodeOgg(readWholeFile(path));
        EXPECT_TRUE(decoded.ok) << path;
        return decoded.frames();
    }

    ScratchFolder scratch;
};

TEST_F(MainWindowRunThreaded, RecAndStopWriteTheRecordingAndItsIndex) {
    DiskSoundInput input(1 << 22, 5);
    readyProgramme("news");
    // Rec is clicked with the mouse here rather than posted, so the button's own path is taken.
    ui.click(appState.recButton, 10, 10);
    ui.sync();
    EXPECT_EQ(buttons(), "LS.T");
    EXPECT_TRUE(settingsDisabled());
    // The run's format is read from appState after the sync: 16000 Hz and two channels.
    EXPECT_EQ(appState.sampleRate, 16000);
    EXPECT_EQ(appState.channelCount, 2);
    ASSERT_TRUE(soundArrives());
    ui.snapshot(main, ::testing::TempDir() + "main-window-recording.png");

    // A Save during the recording must not offer a second run.
    command(CMD_SAVE);
    // While recording, Stop stays the only run control, and a posted Rec is refused with the
    // not-saved message instead of starting a second run.
    EXPECT_EQ(buttons(), "LS.T");
    command(CMD_REC);
    EXPECT_EQ(takeMessageBox(), L"Saveされていません");

    ui.click(appState.stopButton, 10, 10);
    ui.sync();
    EXPECT_EQ(buttons(), "LSR.");
    EXPECT_TRUE(settingsEnabled());
    // Closing the device is polled for, not checked once.
    EXPECT_TRUE(waitUntil([] { return platform::openWaveInDevices().empty(); }));
    // After a short recording, the programme folder holds only one Ogg file and the index.
    EXPECT_EQ(folderEntries(programme("news")), (std::vector<std::string>{"0.ogg", "index.txt"}));
    EXPECT_EQ(readWholeFile(programme("news", "index.txt")),
              "SAMPLES\t360000\r\nFILES\t1\r\nINIT\t0\r\n");
    EXPECT_GT(decodedFrames(programme("news", "0.ogg")), 0u);
}

TEST_F(MainWindowRunThreaded, ADeviceThatCannotBeOpenedIsReportedAndLeavesTheWindowIdle) {
    DiskSoundInput input(1 << 16, 5);
    // An unknown SDL audio driver makes opening the device fail, and Rec reports that in a message
    // box.
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    readyProgramme("news");
    command(CMD_REC);
    EXPECT_EQ(takeMessageBox(), L"録音デバイスを開けませんでした");
    EXPECT_EQ(buttons(), "LSR.");
    EXPECT_TRUE(settingsEnabled());
    EXPECT_EQ(runUnderway(), RunKind::none);
    EXPECT_TRUE(platform::openWaveInDevices().empty());
    // Nothing was recorded, so nothing in the programme was touched.
    EXPECT_EQ(folderEntries(programme("news")), std::vector<std::string>{});

    // The next Rec, with a device, records.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // With the disk driver restored, the same window records with no reset in between, so the
    // failed Rec left no run under way.
    command(CMD_REC);
    EXPECT_EQ(buttons(), "LS.T");
    ASSERT_TRUE(soundArrives());
    command(CMD_STOP);
    EXPECT_EQ(buttons(), "LSR.");
}

TEST_F(MainWindowRunThreaded, ALostDeviceEndsTheRecordingKeepingWhatWasRecorded) {
    DiskSoundInput input(1 << 22, 5);
    readyProgramme("news");
    command(CMD_REC);
    ASSERT_TRUE(soundArrives());
    std::vector<platform::WaveInState> open = platform::openWaveInDevices();
    ASSERT_EQ(open.size(), 1u);
    // Marking the open device lost ends the run without any command; the message box appears
    // later, hence the wait.
    ASSERT_TRUE(platform::waveInDeviceLost(open[0].handle));

    ASSERT_TRUE(waitUntil([this] { return ui.messageBox() != nullptr; }));
    EXPECT_EQ(takeMessageBox(), L"録音デバイスを開けませんでした");
    EXPECT_EQ(buttons(), "LSR.");
    EXPECT_TRUE(settingsEnabled());
    // What was recorded before the loss is still written out together with its index.
    EXPECT_EQ(readWholeFile(programme("news", "index.txt")),
              "SAMPLES\t360000\r\nFILES\t1\r\nINIT\t0\r\n");
    EXPECT_GT(decodedFrames(programme("news", "0.ogg")), 0u);
}

TEST_F(MainWindowRunThreaded, ClosingDuringARecordingKeepsWhatWasRecorded) {
    DiskSoundInput input(1 << 22, 5);
    readyProgramme("news");
    command(CMD_REC);
    ASSERT_TRUE(soundArrives());
    // Closing during a recording ends the loop with code 0, clears captureWindow, closes the
    // device and writes the recording out, with no PCM chunks left queued.
    closeMainWindow();
    EXPECT_EQ(ui.lastQuitCode(), 0);
    EXPECT_EQ(appState.captureWindow.load(), nullptr);
    EXPECT_TRUE(platform::openWaveInDevices().empty());
    EXPECT_EQ(readWholeFile(programme("news", "index.txt")),
              "SAMPLES\t360000\r\nFILES\t1\r\nINIT\t0\r\n");
    EXPECT_GT(decodedFrames(programme("news", "0.ogg")), 0u);
    EXPECT_EQ(PcmQueue.count(), 0u);
}

// Dropped files become one programme, numbered plainly even with the loop box set; a drop
// during the conversion is refused, waits, and goes with the next batch.
TEST_F(MainWindowRunThreaded, DropsAreConvertedAndRefusedDropsWaitForTheNextBatch) {
    std::string a = writeWav("a.wav", 16000, 2, 30);
    std::string b = writeWav("b.wav", 8000, 1, 3);
    std::string c = writeWav("c.wav", 16000, 2, 2);
    readyProgramme("talk");
    // The loop box is set, yet the index and file names below stay plainly numbered.
    ui.click(appState.loopCheck, 5, 5);
    ui.sync();
    ASSERT_TRUE(checked(appState.loopCheck));

    // a and b form one batch; c, dropped on the list window while it runs, is refused with the
    // not-saved message and left in DropQueue.
    ui.dropFiles(main, {a, b});
    ui.sync();
    ui.dropFiles(list, {c});
    EXPECT_EQ(takeMessageBox(), L"Saveされていません");
    ASSERT_TRUE(waitUntil([] { return runUnderway() == RunKind::none; }, 30000));
    EXPECT_EQ(buttons(), "LSR.");
    EXPECT_EQ(appState.loopRecording, 1);
    EXPECT_EQ(DropQueue.count(), 1u);
    // 30 s of 16 kHz stereo is one full file of 360,000 frames and 120,000 more; then b.
    EXPECT_EQ(readWholeFile(programme("talk", "index.txt")),
              "SAMPLES\t360000\r\nFILES\t3\r\nINIT\t0\r\n");
    // a's 480,000 frames become 0.ogg with 360,000 and 1.ogg with 120,000, and b becomes 2.ogg, so
    // FILES is 3.
    EXPECT_EQ(decodedFrames(programme("talk", "0.ogg")), 360000u);

    // Dropping b again starts the next batch, which takes the waiting c first, and numbering
    // starts over at 0.
    ui.dropFiles(main, {b});
    ASSERT_TRUE(
        waitUntil([this] { return fileCount() == 2 && runUnderway() == RunKind::none; }, 30000));
    EXPECT_EQ(DropQueue.count(), 0u);
    EXPECT_EQ(readWholeFile(programme("talk", "index.txt")),
              "SAMPLES\t360000\r\nFILES\t2\r\nINIT\t0\r\n");
    // c waited in the queue before b; each keeps its own format.
    EXPECT_EQ(decodedFrames(programme("talk", "0.ogg")), 32000u);
    // c's 2 s at 16 kHz gives 32,000 frames, and b's 3 s at 8 kHz gives 24,000.
    EXPECT_EQ(decodedFrames(programme("talk", "1.ogg")), 24000u);
}

TEST_F(MainWindowRunThreaded, ClosingDuringAConversionStopsItAndKeepsWhatWasConverted) {
    // Two 120 s files at 32 kHz stereo keep the conversion running long enough for the window to
    // be closed during it.
    std::string longFile = writeWav("long.wav", 32000, 2, 120);
    readyProgramme("talk");
    ui.dropFiles(main, {longFile, longFile});
    ui.sync();
    ASSERT_EQ(runUnderway(), RunKind::converting);
    ASSERT_TRUE(waitUntil([this] { return accumulatedBytes() > 0; }));
    closeMainWindow();
    EXPECT_EQ(ui.lastQuitCode(), 0);
    // After the close, the conversion thread handle is cleared and both queues are empty,
    // including the second dropped file.
    EXPECT_EQ(appState.conversionThreadHandle, nullptr);
    EXPECT_EQ(DropQueue.count(), 0u);
    EXPECT_EQ(PcmQueue.count(), 0u);
    std::string index = readWholeFile(programme("talk", "index.txt"));
    // Only the start of the index is fixed, since how many files were finished before the close
    // depends on timing.
    EXPECT_EQ(index.rfind("SAMPLES\t360000\r\nFILES\t", 0), 0u) << index;
    EXPECT_TRUE(fileExists(programme("talk", "0.ogg")));
}

} // namespace
