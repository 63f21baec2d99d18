// The converter's encoder threads: the same programme whatever their number, files committed in
// order, a lost file stopping the run, and a run ended by a signal.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/AppState.h"
#include "app/RunLifecycle.h"
#include "capture/ChunkQueues.h"
#include "convert/WavReader.h"
#include "encode/Segmenter.h"
#include "encode/VolumeCurve.h"
#include "platform/win32.h"
#include "tests/convert/WavFixture.h"
#include "tests/encode/PipelineTestSupport.h"
#include "tools/HeadlessConverter.h"

namespace {

std::string separator() { return std::string(1, static_cast<char>(PATH_SEPARATOR)); }

// The number in "<k>.ogg", or -1 for any other name.
int segmentNumber(const std::string &name) {
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".ogg") != 0) {
        return -1;
    }
    std::string digits = name.substr(0, name.size() - 4);
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::atoi(digits.c_str());
}

// The FILES value of an index, or -1 when there is none yet.
int indexedFiles(const std::string &index) {
    size_t at = index.find("FILES\t");
    return at == std::string::npos ? -1 : std::atoi(index.c_str() + at + 6);
}

// The main window's road without its screen: a message-only window whose paints run the
// segmenter step, a conversion thread reading the paths, the final step on conversion done.
LRESULT CALLBACK roadWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        int firstPeak = 0;
        int secondPeak = 0;
        runSegmenterStep(0, &firstPeak, &secondPeak);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
        if (wParam == static_cast<WPARAM>(CMD_CONVERT_DONE)) {
            endRun(window);
            PcmQueue.discardAll();
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void convertAlongTheWindowRoad(const std::string &folder, const std::vector<std::string> &files,
                               int quality, double volume) {
    std::wstring wideFolder = platform::widePath(folder.c_str());
    ASSERT_TRUE(CreateDirectoryW(wideFolder.c_str(), nullptr));
    wcscpy(appState.programmeFolder, wideFolder.c_str());
    appState.converting = 1;
    appState.qualityLevel = quality;
    buildVolumeCurve(volume, appState.volumeCurve);
    for (const std::string &file : files) {
        std::wstring path = platform::widePath(file.c_str());
        auto *queued = new wchar_t[path.size() + 1];
        wcscpy(queued, path.c_str());
        DropQueue.push(queued);
    }
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = roadWindowProc;
    windowClass.lpszClassName = L"windowRoadTestWClass";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"windowRoadTestWClass", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    appState.mainWindow = window;
    DWORD pause = setPaintPause(0);
    beginRun(window, RunKind::converting);
    ASSERT_TRUE(startConversion());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    setPaintPause(pause);
    DestroyWindow(window);
    UnregisterClassW(L"windowRoadTestWClass", nullptr);
    appState.mainWindow = nullptr;
}

class ParallelConverterThreaded : public PipelineTest {
protected:
    std::string writeWav(const std::string &name, int rate, int channels, int seconds) {
        WavSpec spec;
        spec.rate = static_cast<uint32_t>(rate);
        spec.channels = channels;
        spec.data = pcmBytes(makeTone(rate * seconds, channels, rate, 300.0 + 40.0 * channels));
        std::string path = scratch_.path(name);
        writeWholeFile(path, buildWav(spec));
        return path;
    }

    // Runs the converter in process; standard output and error are not captured, so that a
    // thread may poll meanwhile.
    static int run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "tindle-convert");
        std::vector<char *> argv;
        for (std::string &argument : arguments) {
            argv.push_back(argument.data());
        }
        return runHeadlessConverter(static_cast<int>(argv.size()), argv.data());
    }

    std::string file(const std::string &folder, const std::string &name) const {
        return folder + separator() + name;
    }

    ScratchFolder scratch_;
};

// Files of three formats, the last ending in a short remainder, give the same file names, index
// and decoded sound with one encoder thread as with four.
TEST_F(ParallelConverterThreaded, OneAndFourJobsMakeTheSameProgramme) {
    std::vector<std::string> inputs = {
        writeWav("a.wav", 16000, 2, 20), // 3 files of 100,000 frames, 20,000 left
        writeWav("b.wav", 8000, 1, 25),  // cut before it; 2 files of 80,000, 40,000 left
        writeWav("c.wav", 32000, 2, 7),  // cut before it; 2 files, 24,000 frames left
    };
    std::string one = scratch_.path("one");
    std::string four = scratch_.path("four");
    std::vector<std::string> common = {"--quality", "9"};
    std::vector<std::string> args1 = common;
    args1.insert(args1.end(), {"--jobs", "1", one});
    args1.insert(args1.end(), inputs.begin(), inputs.end());
    std::vector<std::string> args4 = common;
    args4.insert(args4.end(), {"--jobs=4", four});
    args4.insert(args4.end(), inputs.begin(), inputs.end());
    ASSERT_EQ(run(args1), 0);
    ASSERT_EQ(run(args4), 0);

    std::vector<std::string> names = folderEntries(one);
    EXPECT_EQ(names, folderEntries(four));
    ASSERT_EQ(names.size(), 11u); // 0.ogg .. 9.ogg and index.txt
    EXPECT_EQ(readWholeFile(file(one, "index.txt")), "SAMPLES\t100000\r\nFILES\t10\r\nINIT\t0\r\n");
    EXPECT_EQ(readWholeFile(file(four, "index.txt")), readWholeFile(file(one, "index.txt")));
    const std::vector<size_t> frames = {100000, 100000, 100000, 20000,  80000,
                                        80000,  40000,  100000, 100000, 24000};
    for (size_t k = 0; k < frames.size(); ++k) {
        std::string name = std::to_string(k) + ".ogg";
        SCOPED_TRACE(name);
        DecodedStream a = decodeOgg(readWholeFile(file(one, name)));
        DecodedStream b = decodeOgg(readWholeFile(file(four, name)));
        ASSERT_TRUE(a.ok && b.ok);
        EXPECT_EQ(a.frames(), frames[k]);
        EXPECT_EQ(a.rate, b.rate);
        EXPECT_EQ(a.channels, b.channels);
        EXPECT_TRUE(a.samples == b.samples);
    }
}

// The converter cuts segments as the main window does: a batch with a header whose sound starts
// late in the block, a file ending inside a frame, a change of format and a volume gives the same
// files, index and decoded sound along both roads.
TEST_F(ParallelConverterThreaded, TheConverterCutsAsTheMainWindowDoes) {
    WavSpec late;
    late.rate = 16000;
    late.channels = 2;
    late.before.push_back({"LIST", std::vector<unsigned char>(301, 'x')});
    late.data = pcmBytes(makeTone(16000 * 9, 2, 16000, 500.0));
    late.data.push_back(0x41);
    writeWholeFile(scratch_.path("late.wav"), buildWav(late));
    std::vector<std::string> inputs = {scratch_.path("late.wav"), writeWav("b.wav", 16000, 2, 5),
                                       writeWav("m.wav", 8000, 1, 13)};
    std::string road = scratch_.path("road");
    std::string converter = scratch_.path("converter");
    convertAlongTheWindowRoad(road, inputs, 9, 1.37);
    std::vector<std::string> arguments = {"--quality", "9", "--volume", "1.37",
                                          "--jobs",    "3", converter};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    ASSERT_EQ(run(arguments), 0);

    std::vector<std::string> names = folderEntries(road);
    ASSERT_EQ(names.size(), 6u) << names.size(); // 0.ogg .. 4.ogg and index.txt
    EXPECT_EQ(folderEntries(converter), names);
    EXPECT_EQ(readWholeFile(file(converter, "index.txt")), readWholeFile(file(road, "index.txt")));
    for (int k = 0; k < 5; ++k) {
        std::string name = std::to_string(k) + ".ogg";
        SCOPED_TRACE(name);
        DecodedStream a = decodeOgg(readWholeFile(file(road, name)));
        DecodedStream b = decodeOgg(readWholeFile(file(converter, name)));
        ASSERT_TRUE(a.ok && b.ok);
        EXPECT_EQ(a.rate, b.rate);
        EXPECT_EQ(a.channels, b.channels);
        EXPECT_TRUE(a.samples == b.samples);
    }
}

// A reader polling the folder while four threads encode never sees k.ogg before (k-1).ogg, nor
// an index naming a file that is not there.
TEST_F(ParallelConverterThreaded, APollingReaderSeesTheFilesInOrder) {
    std::string wav = writeWav("long.wav", 8000, 1, 200); // 20 files at quality 9
    std::string folder = scratch_.path("prog");
    std::atomic<bool> done{false};
    std::atomic<int> code{-1};
    std::thread converter([&] {
        code = run({"--quality", "9", "--jobs", "4", folder, wav});
        done = true;
    });
    int polls = 0;
    int highestSeen = -1;
    while (!done) {
        // The index first: every file it names was in place before it was written.
        int indexed = indexedFiles(readWholeFile(file(folder, "index.txt")));
        int highest = -1;
        for (const std::string &name : folderEntries(folder)) {
            highest = std::max(highest, segmentNumber(name));
        }
        // Files are never removed, so whatever came before the highest one is there now.
        for (int k = 0; k < std::max(highest, indexed); ++k) {
            ASSERT_TRUE(fileExists(file(folder, std::to_string(k) + ".ogg")))
                << k << ".ogg missing with " << highest << ".ogg there and FILES " << indexed;
        }
        highestSeen = std::max(highestSeen, highest);
        ++polls;
    }
    converter.join();
    EXPECT_EQ(code, 0);
    EXPECT_GT(polls, 1);
    EXPECT_EQ(readWholeFile(file(folder, "index.txt")),
              "SAMPLES\t80000\r\nFILES\t20\r\nINIT\t0\r\n");
}

// The fourth file cannot be written while the threads are busy with the ones after it: the run
// stops there, nothing after it is committed, the index tells the three before it and no
// temporary file is left.
TEST_F(ParallelConverterThreaded, ALostFileStopsTheRunWithSeveralThreadsBusy) {
    std::string wav = writeWav("long.wav", 8000, 1, 120); // 12 files at quality 9
    std::string folder = scratch_.path("prog");
    ASSERT_TRUE(CreateDirectoryW(platform::widePath(folder.c_str()).c_str(), nullptr));
    ASSERT_TRUE(
        CreateDirectoryW(platform::widePath(file(folder, "3.ogg").c_str()).c_str(), nullptr));
    testing::internal::CaptureStderr();
    int code = run({"--quality", "9", "--jobs", "4", folder, wav});
    std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 3);
    EXPECT_NE(errors.find("cannot write " + file(folder, "3.ogg") +
                          ": could not replace the previous file (permission denied)"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("the conversion stopped there"), std::string::npos);
    EXPECT_EQ(folderEntries(folder),
              (std::vector<std::string>{"0.ogg", "1.ogg", "2.ogg", "3.ogg", "index.txt"}));
    EXPECT_EQ(readWholeFile(file(folder, "index.txt")),
              "SAMPLES\t80000\r\nFILES\t3\r\nINIT\t0\r\n");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(decodeOgg(readWholeFile(file(folder, std::to_string(k) + ".ogg"))).frames(),
                  80000u);
    }
}

// The converter executable next to the test executable.
std::string converterPath() {
    char self[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/') + 1) + "tindle-convert";
}

// Starts the converter as a child process with standard output and error in a file.
pid_t startConverter(const std::vector<std::string> &arguments, const std::string &output) {
    std::vector<std::string> all = {converterPath()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// SIGINT or SIGTERM while files are being written: the file being committed is finished and no
// later one begun, no temporary file is left, the index tells exactly the files there, and the
// converter says so and exits with 5.
TEST_F(ParallelConverterThreaded, ASignalEndsTheRunBetweenFiles) {
    ASSERT_EQ(access(converterPath().c_str(), X_OK), 0) << converterPath();
    std::string wav = writeWav("long.wav", 8000, 1, 1200); // 120 files at quality 9
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        std::string folder = scratch_.path("prog" + std::to_string(signal));
        std::string output = scratch_.path("output" + std::to_string(signal));
        pid_t child = startConverter({"--quality", "9", "--jobs", "2", folder, wav}, output);
        ASSERT_GT(child, 0);
        int status = 0;
        pid_t ended = 0;
        while (ended == 0 && !fileExists(file(folder, "index.txt"))) {
            usleep(1000);
            ended = waitpid(child, &status, WNOHANG);
        }
        ASSERT_EQ(ended, 0) << "the converter ended before its first file: "
                            << readWholeFile(output);
        kill(child, signal);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 5);
        EXPECT_NE(readWholeFile(output).find("tindle-convert: interrupted; the files written "
                                             "so far and their index are kept\n"),
                  std::string::npos)
            << readWholeFile(output);

        std::vector<std::string> names = folderEntries(folder);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), "index.txt");
        int files = static_cast<int>(names.size()) - 1;
        EXPECT_LT(files, 120);
        EXPECT_EQ(readWholeFile(file(folder, "index.txt")),
                  "SAMPLES\t80000\r\nFILES\t" + std::to_string(files) + "\r\nINIT\t0\r\n");
        for (int k = 0; k < files; ++k) {
            EXPECT_EQ(decodeOgg(readWholeFile(file(folder, std::to_string(k) + ".ogg"))).frames(),
                      80000u)
                << k;
        }
    }
}

} // namespace
