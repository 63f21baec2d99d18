#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <vector>

#include "app/AppState.h"
#include "tools/HeadlessConverter.h"
#include "tests/convert/WavFixture.h"
#include "tests/encode/PipelineTestSupport.h"

namespace {

class HeadlessConverterThreaded : public PipelineTest {
protected:
    std::string sep() const { return std::string(1, static_cast<char>(PATH_SEPARATOR)); }

    std::string writeWav(const std::string &name, int rate, int channels,
                         const std::vector<int16_t> &samples) {
        WavSpec spec;
        spec.rate = static_cast<uint32_t>(rate);
        spec.channels = channels;
        spec.data = pcmBytes(samples);
        std::string path = scratch_.path(name);
        writeWholeFile(path, buildWav(spec));
        return path;
    }

    // Runs the converter in process with the arguments after the program name.
    int run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "tindle-convert");
        std::vector<char *> argv;
        for (std::string &argument : arguments) {
            argv.push_back(argument.data());
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = runHeadlessConverter(static_cast<int>(argv.size()), argv.data());
        printed_ = testing::internal::GetCapturedStdout();
        errors_ = testing::internal::GetCapturedStderr();
        return code;
    }

    size_t decodedFrames(const std::string &path) {
        DecodedStream decoded = decodeOgg(readWholeFile(path));
        EXPECT_TRUE(decoded.ok) << path;
        return decoded.frames();
    }

    ScratchFolder scratch_;
    std::string printed_;
    std::string errors_;
};

// Two readable files and a refused one in between become one continuous programme in a folder
// whose parents did not exist: 35 s at 16 kHz stereo, quality 9 (100,000 frames per file).
TEST_F(HeadlessConverterThreaded, TurnsABatchIntoAProgrammeFolder) {
    std::string a = writeWav("a.wav", 16000, 2, makeTone(16000 * 30, 2, 16000, 440.0));
    std::string bad = writeWav("b.wav", 44100, 2, makeTone(4410, 2, 44100, 440.0));
    std::string c = writeWav("c.wav", 16000, 2, makeTone(16000 * 5, 2, 16000, 660.0));
    std::string folder = scratch_.path("base" + sep() + "deep" + sep() + "prog");

    // Some files refused: exit 4, each named with its reason on standard error.
    ASSERT_EQ(run({"--quality", "9", folder + sep(), a, bad, c}), 4);
    EXPECT_EQ(printed_, "bad wav rate.\n");
    EXPECT_EQ(errors_,
              "tindle-convert: refused " + bad + ": sample rate not 8000, 16000 or 32000 Hz\n");
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"0.ogg", "1.ogg", "2.ogg", "3.ogg",
                                                               "4.ogg", "5.ogg", "index.txt"}));
    EXPECT_EQ(readWholeFile(folder + sep() + "index.txt"),
              "SAMPLES\t100000\r\nFILES\t6\r\nINIT\t0\r\n");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(decodedFrames(folder + sep() + std::to_string(i) + ".ogg"), 100000u);
    }
    EXPECT_EQ(decodedFrames(folder + sep() + "5.ogg"), 60000u);
    EXPECT_EQ(appState.mainWindow, nullptr);
}

// Files of different rates and channel counts in one batch each keep their own format.
TEST_F(HeadlessConverterThreaded, MixedFormatsKeepTheirOwnRateAndChannels) {
    std::string stereo = writeWav("s.wav", 16000, 2, makeTone(16000 * 3, 2, 16000, 440.0));
    std::string mono = writeWav("m.wav", 8000, 1, makeTone(8000 * 2, 1, 8000, 300.0));
    std::string folder = scratch_.path("prog");

    ASSERT_EQ(run({folder, stereo, mono}), 0);
    DecodedStream first = decodeOgg(readWholeFile(folder + sep() + "0.ogg"));
    EXPECT_EQ(first.rate, 16000);
    EXPECT_EQ(first.channels, 2);
    EXPECT_EQ(first.frames(), 48000u);
    DecodedStream second = decodeOgg(readWholeFile(folder + sep() + "1.ogg"));
    EXPECT_EQ(second.rate, 8000);
    EXPECT_EQ(second.channels, 1);
    EXPECT_EQ(second.frames(), 16000u);
    EXPECT_EQ(readWholeFile(folder + sep() + "index.txt"),
              "SAMPLES\t360000\r\nFILES\t2\r\nINIT\t0\r\n");
}

// The lowest level makes a playable file, and the volume passes the sound through the curve.
TEST_F(HeadlessConverterThreaded, LowestQualityAndVolumeOptions) {
    std::vector<int16_t> tone = makeTone(8000 * 4, 1, 8000, 300.0);
    std::string wav = writeWav("quiet.wav", 8000, 1, tone);
    std::string folder = scratch_.path("prog");

    ASSERT_EQ(run({"--quality=-2", "--volume", "0.01", folder, wav}), 0);
    EXPECT_EQ(readWholeFile(folder + sep() + "index.txt"),
              "SAMPLES\t600000\r\nFILES\t1\r\nINIT\t0\r\n");
    DecodedStream decoded = decodeOgg(readWholeFile(folder + sep() + "0.ogg"));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.frames(), tone.size());
    int inputPeak = 0;
    int outputPeak = 0;
    for (size_t i = 0; i < tone.size(); ++i) {
        inputPeak = std::max(inputPeak, std::abs(int(tone[i])));
        outputPeak = std::max(outputPeak, std::abs(int(decoded.samples[i])));
    }
    // The curve at 0.01 maps 8000 to about 1760.
    EXPECT_LT(outputPeak, inputPeak / 3);
    EXPECT_GT(outputPeak, inputPeak / 8);
}

TEST_F(HeadlessConverterThreaded, NothingReadExitsWithOne) {
    std::string folder = scratch_.path("prog");
    writeWholeFile(scratch_.path("short.wav"), std::vector<unsigned char>(100, 0));
    EXPECT_EQ(run({folder, scratch_.path("short.wav"), scratch_.path("missing.wav")}), 1);
    EXPECT_EQ(printed_, "File less than 1024\nopen error\n");
    EXPECT_EQ(errors_, "tindle-convert: refused " + scratch_.path("short.wav") +
                           ": too short for a WAV file\ntindle-convert: refused " +
                           scratch_.path("missing.wav") + ": cannot be opened\n");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{});

    // A programme folder that cannot be made.
    std::string wav = writeWav("ok.wav", 8000, 1, makeTone(8000, 1, 8000, 300.0));
    writeWholeFile(scratch_.path("file"), {'f'});
    EXPECT_EQ(run({scratch_.path("file") + sep() + "prog", wav}), 1);
    EXPECT_NE(errors_.find("cannot create the programme folder"), std::string::npos);
}

// A file whose data ends inside a stereo frame adds whole frames only: the file after it is
// neither shifted into noise nor played with its channels swapped.
TEST_F(HeadlessConverterThreaded, AStrayByteDoesNotShiftTheFilesAfterIt) {
    WavSpec odd;
    odd.data = pcmBytes(makeTone(8000, 2, 16000, 300.0));
    odd.data.insert(odd.data.end(), {0x55, 0x66, 0x77});
    writeWholeFile(scratch_.path("odd.wav"), buildWav(odd));
    std::vector<int16_t> tone = makeTone(16000 * 2, 2, 16000, 440.0);
    std::string next = writeWav("tone.wav", 16000, 2, tone);
    std::string folder = scratch_.path("prog");

    ASSERT_EQ(run({folder, scratch_.path("odd.wav"), next}), 0);
    DecodedStream decoded = decodeOgg(readWholeFile(folder + sep() + "0.ogg"));
    ASSERT_TRUE(decoded.ok);
    ASSERT_EQ(decoded.frames(), 8000u + 32000u);
    double difference = 0;
    double level = 0;
    for (size_t i = 0; i < tone.size(); i += 7) {
        difference += std::abs(tone[i] - decoded.samples[2 * 8000 + i]);
        level += std::abs(tone[i]);
    }
    EXPECT_LT(difference / level, 0.2);
}

// A run whose files are all refused leaves the programme already in the folder as it was.
TEST_F(HeadlessConverterThreaded, RefusedFilesLeaveAnExistingProgrammeAlone) {
    std::string wav = writeWav("ok.wav", 8000, 1, makeTone(8000 * 12, 1, 8000, 300.0));
    std::string folder = scratch_.path("prog");
    ASSERT_EQ(run({"--quality", "9", folder, wav}), 0);
    std::string index = readWholeFile(folder + sep() + "index.txt");
    ASSERT_EQ(index, "SAMPLES\t80000\r\nFILES\t2\r\nINIT\t0\r\n");
    std::string second = readWholeFile(folder + sep() + "1.ogg");

    // A temporary file a killed run left goes at the start of the next run.
    writeWholeFile(folder + sep() + "2.ogg.5f5f5f5f.tmp", {'t'});
    writeWholeFile(scratch_.path("bad.wav"), std::vector<unsigned char>(2000, 'x'));
    EXPECT_EQ(run({folder, scratch_.path("bad.wav")}), 1);
    EXPECT_EQ(readWholeFile(folder + sep() + "index.txt"), index);
    EXPECT_EQ(readWholeFile(folder + sep() + "1.ogg"), second);
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"0.ogg", "1.ogg", "index.txt"}));
}

// A segment that cannot be written stops the conversion there: later sound does not take its
// number, the files before it keep an index that tells them, and the run fails naming the file
// and the reason.
TEST_F(HeadlessConverterThreaded, ALostSegmentStopsTheConversionAndExitsWithThree) {
    std::string wav = writeWav("ok.wav", 8000, 1, makeTone(8000 * 35, 1, 8000, 300.0));
    std::string more = writeWav("more.wav", 8000, 1, makeTone(8000 * 20, 1, 8000, 300.0));
    std::string folder = scratch_.path("prog");
    // A folder where the second file belongs: it can be neither created nor replaced.
    ASSERT_TRUE(CreateDirectoryW(platform::widePath(folder.c_str()).c_str(), nullptr));
    ASSERT_TRUE(
        CreateDirectoryW(platform::widePath((folder + sep() + "1.ogg").c_str()).c_str(), nullptr));

    EXPECT_EQ(run({"--quality", "9", folder, wav, more}), 3);
    EXPECT_NE(errors_.find("tindle-convert: cannot write " + folder + sep() +
                           "1.ogg: could not replace the previous file (permission denied)\n"),
              std::string::npos)
        << errors_;
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"0.ogg", "1.ogg", "index.txt"}));
    EXPECT_EQ(readWholeFile(folder + sep() + "index.txt"),
              "SAMPLES\t80000\r\nFILES\t1\r\nINIT\t0\r\n");
    EXPECT_EQ(decodedFrames(folder + sep() + "0.ogg"), 80000u);
}

// A small file system fills up part-way: every file left under a final name is whole, the index
// tells exactly those, no temporary file is left, and the run fails with the words "disk full".
TEST_F(HeadlessConverterThreaded, FullDiskKeepsTheProgrammeConsistent) {
    std::string folder = scratch_.path("small");
    ASSERT_TRUE(CreateDirectoryW(platform::widePath(folder.c_str()).c_str(), nullptr));
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=96k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN): "
                     << strerror(errno);
    }
    std::string wav = writeWav("long.wav", 8000, 1, makeTone(8000 * 300, 1, 8000, 300.0));
    int code = run({"--quality", "9", folder, wav});
    std::vector<std::string> entries = folderEntries(folder);
    std::string index = readWholeFile(folder + sep() + "index.txt");
    std::vector<size_t> frames;
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        frames.push_back(decodedFrames(folder + sep() + std::to_string(i) + ".ogg"));
    }
    umount(folder.c_str());

    EXPECT_EQ(code, 3);
    EXPECT_NE(errors_.find("(disk full)"), std::string::npos) << errors_;
    ASSERT_FALSE(entries.empty());
    ASSERT_EQ(entries.back(), "index.txt");
    size_t files = entries.size() - 1;
    ASSERT_GT(files, 0u);
    EXPECT_EQ(index, "SAMPLES\t80000\r\nFILES\t" + std::to_string(files) + "\r\nINIT\t0\r\n");
    EXPECT_EQ(frames, std::vector<size_t>(files, 80000u));
}

TEST_F(HeadlessConverterThreaded, BadUsageExitsWithTwoAndTouchesNothing) {
    std::string folder = scratch_.path("prog");
    std::string wav = writeWav("ok.wav", 8000, 1, makeTone(8000, 1, 8000, 300.0));
    const std::vector<std::vector<std::string>> bad = {
        {},
        {folder},
        {"--quality", "10", folder, wav},
        {"--quality", "-3", folder, wav},
        {"--quality", "1.5", folder, wav},
        {"--quality"},
        {"--volume", "0", folder, wav},
        {"--volume", "2.01", folder, wav},
        {"--volume", "1.234", folder, wav},
        {"--volume", "loud", folder, wav},
        {"--speed", "2", folder, wav},
        {"--jobs", "0", folder, wav},
        {"--jobs", "65", folder, wav},
        {"--jobs", "two", folder, wav},
    };
    for (const auto &arguments : bad) {
        std::string shown;
        for (const auto &argument : arguments) {
            shown += argument + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(run(arguments), 2);
        EXPECT_NE(errors_.find("usage: tindle-convert [--quality N] [--volume X] [--jobs J] "
                               "PROGRAMME_FOLDER FILE.wav..."),
                  std::string::npos);
        EXPECT_FALSE(fileExists(folder));
    }
}

} // namespace
