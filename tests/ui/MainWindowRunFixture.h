// The main window ready for runs: the capture thread up, a scratch base folder, and the ways the
// run tests make a programme ready, write WAV files and read back what a run wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/convert/WavFixture.h"
#include "tests/encode/PipelineTestSupport.h"
#include "tests/platform/WaveInSupport.h"
#include "tests/ui/MainWindowFixture.h"

class MainWindowRunTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(
            testing_support::waitUntil([] { return appState.captureWindow.load() != nullptr; }));
    }

    // Loaded, saved and the programme selected: Rec and drops go into scratch/<name>.
    void readyProgramme(const std::string &name) {
        pretendLoaded(scratch.widePath());
        typeFolderName(platform::widePath(name.c_str()));
        command(CMD_SAVE);
        ASSERT_EQ(buttons(), "LSR.");
        selectFirstRow();
    }

    std::string programme(const std::string &name, const std::string &file = "") {
        return scratch.path(file.empty() ? name : name + sep() + file);
    }
    static std::string sep() { return std::string(1, static_cast<char>(PATH_SEPARATOR)); }

    size_t accumulatedBytes() {
        return ui.call(
            [] { return static_cast<size_t>(appState.accumWritePos - appState.accumBuffer); });
    }
    // Waits until the paints have taken some recorded sound.
    bool soundArrives() {
        return testing_support::waitUntil(
            [this] { return accumulatedBytes() > 0 || fileCount() > 0; });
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
        spec.data = pcmBytes(makeTone(rate * seconds, channels, rate, 440.0));
        std::string path = scratch.path(name);
        writeWholeFile(path, buildWav(spec));
        return path;
    }
    size_t decodedFrames(const std::string &path) {
        DecodedStream decoded = decodeOgg(readWholeFile(path));
        EXPECT_TRUE(decoded.ok) << path;
        return decoded.frames();
    }

    ScratchFolder scratch;
};
