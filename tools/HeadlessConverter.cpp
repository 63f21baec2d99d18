#include "tools/HeadlessConverter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppState.h"
#include "app/RunLifecycle.h"
#include "capture/ChunkQueues.h"
#include "convert/ConversionReport.h"
#include "convert/ConversionThread.h"
#include "convert/WavReader.h"
#include "encode/OutputFile.h"
#include "encode/Segmenter.h"
#include "encode/WriteFailures.h"
#include "encode/VolumeCurve.h"

namespace {

const wchar_t kConverterClass[] = L"tindleConvertWClass";
constexpr int kExitRead = 0;
constexpr int kExitNothingRead = 1;
constexpr int kExitUsage = 2;
// A file of the programme could not be written: the conversion stopped there, and a script must
// not take the run for a success (and, say, delete its recordings).
constexpr int kExitSegmentLost = 3;
// Some files were read, others refused.
constexpr int kExitSomeRefused = 4;

const char kUsage[] =
    "usage: tindle-convert [--quality N] [--volume X] PROGRAMME_FOLDER FILE.wav...\n"
    "  N: Vorbis quality level from -2 to 9 (default 1)\n"
    "  X: volume from 0.01 to 2.00 in steps of 0.01 (default 1.00)\n"
    "exit status:\n"
    "  0  every file was converted\n"
    "  1  no file could be read (each refused file is named on standard error)\n"
    "  2  bad usage\n"
    "  3  a file of the programme could not be written; the conversion stopped there, keeping\n"
    "     the files written before it and an index that matches them\n"
    "  4  some files were converted, others refused (named on standard error)\n";

struct ConverterOptions {
    int qualityLevel = 1;
    int volumePosition = 100;
    const char *folder = nullptr;
    std::vector<const char *> files;
};

bool parseQuality(const char *text, int *level) {
    char *end = nullptr;
    long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < -2 || value > 9) {
        return false;
    }
    *level = static_cast<int>(value);
    return true;
}

// The volume as the position of the main window's scroll bar: hundredths from 1 to 200.
bool parseVolume(const char *text, int *position) {
    char *end = nullptr;
    double value = strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    double hundredths = value * 100.0;
    long rounded = std::lround(hundredths);
    if (std::fabs(hundredths - static_cast<double>(rounded)) > 1e-6 || rounded < 1 ||
        rounded > 200) {
        return false;
    }
    *position = static_cast<int>(rounded);
    return true;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; null when it is not this
// option. *i moves past a separate value; *missing is set when there is none.
const char *optionValue(const char *name, int argc, char **argv, int *i, bool *missing) {
    const char *argument = argv[*i];
    size_t length = strlen(name);
    if (strncmp(argument, name, length) != 0) {
        return nullptr;
    }
    if (argument[length] == '=') {
        return argument + length + 1;
    }
    if (argument[length] != '\0') {
        return nullptr;
    }
    if (*i + 1 >= argc) {
        *missing = true;
        return nullptr;
    }
    *i += 1;
    return argv[*i];
}

bool parseArguments(int argc, char **argv, ConverterOptions *options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            bool missing = false;
            if (strcmp(argument, "--") == 0) {
                optionsEnded = true;
            } else if (const char *q = optionValue("--quality", argc, argv, &i, &missing)) {
                if (!parseQuality(q, &options->qualityLevel)) {
                    fprintf(stderr, "tindle-convert: bad quality '%s'\n", q);
                    return false;
                }
            } else if (const char *v = optionValue("--volume", argc, argv, &i, &missing)) {
                if (!parseVolume(v, &options->volumePosition)) {
                    fprintf(stderr, "tindle-convert: bad volume '%s'\n", v);
                    return false;
                }
            } else {
                fprintf(stderr, "tindle-convert: %s '%s'\n",
                        missing ? "no value for" : "unknown option", argument);
                return false;
            }
        } else if (options->folder == nullptr) {
            options->folder = argument;
        } else {
            options->files.push_back(argument);
        }
    }
    return options->folder != nullptr && !options->files.empty();
}

// Makes the folder, with any missing parents, the programme folder.
bool prepareProgrammeFolder(const char *folder) {
    std::wstring path = platform::widePath(folder);
    while (path.size() > 1 && path.back() == PATH_SEPARATOR) {
        path.pop_back();
    }
    if (path.empty() || path.size() + 1 >= static_cast<size_t>(kPathCapacity)) {
        fprintf(stderr, "tindle-convert: bad programme folder '%s'\n", folder);
        return false;
    }
    std::wstring withSeparator = path + PATH_SEPARATOR;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (createPathFolders(withSeparator.c_str())) {
        attributes = GetFileAttributesW(path.c_str());
    }
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        fprintf(stderr, "tindle-convert: cannot create the programme folder '%s'\n", folder);
        return false;
    }
    wcscpy(appState.programmeFolder, path.c_str());
    return true;
}

void printWide(FILE *stream, const std::wstring &text) {
    std::vector<char> bytes(4 * text.size() + 1);
    if (WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr) > 0) {
        fputs(bytes.data(), stream);
    }
}

// Every refused file with its reason, and every file that could not be written.
void reportProblems() {
    for (const RefusedFile &refused : refusedFiles()) {
        fputs("tindle-convert: refused ", stderr);
        printWide(stderr, refused.path + L": " + refusalText(refused.reason));
        fputc('\n', stderr);
    }
    for (const WriteFailure &failure : writeFailures()) {
        fputs("tindle-convert: cannot write ", stderr);
        printWide(stderr, describeWriteFailure(failure));
        fputc('\n', stderr);
    }
    if (segmenterHalted()) {
        fputs("tindle-convert: the conversion stopped there; the files written before it and "
              "their index are kept\n",
              stderr);
    }
}

int exitStatus(bool started) {
    if (!started || conversionProgress.filesRead == 0) {
        return kExitNothingRead;
    }
    if (!writeFailures().empty()) {
        return kExitSegmentLost;
    }
    if (conversionProgress.filesRead < conversionProgress.filesInBatch) {
        return kExitSomeRefused;
    }
    return kExitRead;
}

// The progress line on a terminal: which file of the batch, and how much sound so far.
void reportProgress(bool last) {
    if (!isatty(fileno(stderr))) {
        return;
    }
    int total = conversionProgress.filesInBatch;
    int started = conversionProgress.filesStarted;
    double seconds = static_cast<double>(conversionProgress.soundMicroseconds) / 1e6;
    fprintf(stderr, "\rfile %d of %d, %.1f s of sound converted", started, total, seconds);
    if (last) {
        fputc('\n', stderr);
    }
    fflush(stderr);
}

void finishConversion(HWND window) {
    endRun(window);
    PcmQueue.discardAll();
    reportProgress(true);
    DestroyWindow(window);
}

LRESULT CALLBACK converterWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        int firstPeak = 0;
        int secondPeak = 0;
        runSegmenterStep(0, &firstPeak, &secondPeak);
        EndPaint(window, &paint);
        reportProgress(false);
        return 0;
    }
    case WM_TIMER:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_COMMAND:
        if (wParam == static_cast<WPARAM>(CMD_CONVERT_DONE)) {
            finishConversion(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The state a dropped batch starts from: plain numbering, the chosen quality and curve, an empty
// accumulation, the paths queued.
void startBatch(const ConverterOptions &options) {
    PcmQueue.discardAll();
    appState.converting = 1;
    appState.loopRecording = 0;
    appState.qualityLevel = options.qualityLevel;
    appState.volumeFactor = options.volumePosition * 0.01;
    buildVolumeCurve(appState.volumeFactor, appState.volumeCurve);
    conversionProgress.filesInBatch = static_cast<int>(options.files.size());
    conversionProgress.filesStarted = 0;
    conversionProgress.filesRead = 0;
    conversionProgress.soundMicroseconds = 0;
    for (const char *file : options.files) {
        std::wstring path = platform::widePath(file);
        auto *queued = new wchar_t[path.size() + 1];
        wcscpy(queued, path.c_str());
        DropQueue.push(queued);
    }
}

HWND createConverterWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = converterWindowProc;
    windowClass.lpszClassName = kConverterClass;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, kConverterClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

} // namespace

int runHeadlessConverter(int argc, char **argv) {
    ConverterOptions options;
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(kUsage, stdout);
        return kExitRead;
    }
    if (!parseArguments(argc, argv, &options)) {
        fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (!prepareProgrammeFolder(options.folder)) {
        return kExitNothingRead;
    }

    HWND window = createConverterWindow();
    if (window == nullptr) {
        fprintf(stderr, "tindle-convert: cannot create the converter window\n");
        UnregisterClassW(kConverterClass, nullptr);
        return kExitNothingRead;
    }
    appState.mainWindow = window;
    startBatch(options);
    // No screen waits for its paints: the reader only drains the queue, it does not pause.
    DWORD screenPause = setPaintPause(0);

    beginRun(window, RunKind::converting);
    bool started = startConversion();
    if (!started) {
        fprintf(stderr, "tindle-convert: cannot start the conversion thread\n");
        DropQueue.discardAll();
        cancelRun(window);
        DestroyWindow(window);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    appState.mainWindow = nullptr;
    UnregisterClassW(kConverterClass, nullptr);

    setPaintPause(screenPause);
    reportProblems();
    return exitStatus(started);
}
