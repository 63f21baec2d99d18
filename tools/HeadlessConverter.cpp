#include "tools/HeadlessConverter.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppState.h"
#include "convert/ConversionReport.h"
#include "convert/WavSoundReader.h"
#include "encode/OutputFile.h"
#include "encode/SegmentCutter.h"
#include "encode/SegmentFiles.h"
#include "encode/SegmentPipeline.h"
#include "encode/SegmentSizes.h"
#include "encode/VolumeCurve.h"
#include "encode/WriteFailures.h"
#include "tools/ConverterOptions.h"

namespace {

// Set by SIGINT or SIGTERM: the run ends after the file being committed.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets it");

extern "C" void onInterrupt(int) { interrupted = true; }

// Catches both signals for the run; a second one ends the process at once.
class InterruptCatcher {
public:
    InterruptCatcher() {
        interrupted = false;
        struct sigaction action = {};
        action.sa_handler = onInterrupt;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~InterruptCatcher() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    InterruptCatcher(const InterruptCatcher &) = delete;
    InterruptCatcher &operator=(const InterruptCatcher &) = delete;

private:
    struct sigaction previousInt_ = {};
    struct sigaction previousTerm_ = {};
};

// What the run has done so far, for the progress line and the exit status.
struct RunProgress {
    int filesInBatch = 0;
    int filesStarted = 0;
    int filesRead = 0;
    int64_t soundMicroseconds = 0;
};

// The progress line on a terminal: which file of the batch, and how much sound so far.
void reportProgress(const RunProgress &progress, bool last) {
    if (!isatty(fileno(stderr))) {
        return;
    }
    double seconds = static_cast<double>(progress.soundMicroseconds) / 1e6;
    fprintf(stderr, "\rfile %d of %d, %.1f s of sound converted", progress.filesStarted,
            progress.filesInBatch, seconds);
    if (last) {
        fputc('\n', stderr);
    }
    fflush(stderr);
}

// Makes the folder, with any missing parents; its path without a trailing separator, or an empty
// path when it cannot be made.
std::wstring prepareProgrammeFolder(const char *folder) {
    std::wstring path = platform::widePath(folder);
    while (path.size() > 1 && path.back() == PATH_SEPARATOR) {
        path.pop_back();
    }
    if (path.empty() || path.size() + 1 >= static_cast<size_t>(kPathCapacity)) {
        fprintf(stderr, "tindle-convert: bad programme folder '%s'\n", folder);
        return std::wstring();
    }
    std::wstring withSeparator = path + PATH_SEPARATOR;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (createPathFolders(withSeparator.c_str())) {
        attributes = GetFileAttributesW(path.c_str());
    }
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        fprintf(stderr, "tindle-convert: cannot create the programme folder '%s'\n", folder);
        return std::wstring();
    }
    return path;
}

void printWide(FILE *stream, const std::wstring &text) {
    std::vector<char> bytes(4 * text.size() + 1);
    if (WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr) > 0) {
        fputs(bytes.data(), stream);
    }
}

// Every refused file with its reason, every file that could not be written, and how the run
// ended when it ended early.
void reportProblems(bool lost, bool stoppedBySignal) {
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
    if (lost) {
        fputs("tindle-convert: the conversion stopped there; the files written before it and "
              "their index are kept\n",
              stderr);
    } else if (stoppedBySignal) {
        fputs("tindle-convert: interrupted; the files written so far and their index are "
              "kept\n",
              stderr);
    }
}

// The reader's chunks go to the cutter, whose segments go to the encoder threads.
class CutterSink : public WavChunkSink {
public:
    CutterSink(SegmentCutter *cutter, const SegmentPipeline *pipeline, RunProgress *progress)
        : cutter_(cutter), pipeline_(pipeline), progress_(progress) {}

    void takeFormat(int rate, int channels) override { cutter_->setFormat(rate, channels); }

    void takeChunk(const unsigned char *bytes, uint32_t length) override {
        SegmentFormat format = cutter_->format();
        cutter_->take(bytes, length);
        int64_t bytesPerSecond = static_cast<int64_t>(format.rate) * 2 * format.channels;
        progress_->soundMicroseconds += static_cast<int64_t>(length) * 1000000 / bytesPerSecond;
    }

    void pace() override { reportProgress(*progress_, false); }

    bool stopWanted() override { return pipeline_->stopped(); }

private:
    SegmentCutter *cutter_;
    const SegmentPipeline *pipeline_;
    RunProgress *progress_;
};

struct RunResult {
    bool lost = false;
    bool interrupted = false;
};

// The closing index of a run that wrote files and was not stopped: the nominal frames per file
// of the last format, and the number of files.
void writeClosingIndex(const std::wstring &folder, const SegmentFormat &format, int qualityLevel,
                       int files, RunResult *result) {
    int frames = segmentSize(format.rate, format.channels, qualityLevel) / format.channels;
    if (!writeIndexFile(folder.c_str(), frames, files, 0)) {
        result->lost = true;
    }
}

// Reads the files in order into one programme: the reader cuts segments on this thread, the
// pipeline encodes them on its threads and commits them in order.
RunResult convertBatch(const ConverterOptions &options, const std::wstring &folder,
                       RunProgress *progress) {
    clearWriteFailures();
    clearConversionFiles();
    removeLeftoverTemporaries(folder.c_str());

    std::vector<int> curve(kVolumeCurveSize);
    buildVolumeCurve(options.volumePosition * 0.01, curve.data());
    int jobs = options.jobs > 0 ? options.jobs : std::min(availableCores(), kMostJobs);
    SegmentPipeline pipeline(folder, options.qualityLevel, jobs, &interrupted);
    SegmentCutter cutter(curve.data(), options.qualityLevel, [&pipeline](PcmSegment segment) {
        return pipeline.submit(std::move(segment));
    });
    CutterSink sink(&cutter, &pipeline, progress);

    for (const char *file : options.files) {
        if (pipeline.stopped()) {
            break;
        }
        ++progress->filesStarted;
        std::wstring path = platform::widePath(file);
        reportFileStarted(path.c_str());
        if (readWavFile(path.c_str(), sink)) {
            ++progress->filesRead;
        }
        reportFileFinished();
    }
    cutter.flush();
    pipeline.finish();

    RunResult result;
    result.lost = pipeline.halted();
    result.interrupted = interrupted;
    if (!pipeline.stopped() && pipeline.filesWritten() > 0) {
        writeClosingIndex(folder, cutter.format(), options.qualityLevel, pipeline.filesWritten(),
                          &result);
    }
    // A signal during a write leaves no file half-made; a temporary name is cleared all the same.
    removeLeftoverTemporaries(folder.c_str());
    return result;
}

int exitStatus(const RunProgress &progress, const RunResult &result) {
    if (result.lost) {
        return kExitSegmentLost;
    }
    if (result.interrupted) {
        return kExitInterrupted;
    }
    if (progress.filesRead == 0) {
        return kExitNothingRead;
    }
    if (progress.filesRead < progress.filesInBatch) {
        return kExitSomeRefused;
    }
    return kExitRead;
}

} // namespace

int runHeadlessConverter(int argc, char **argv) {
    ConverterOptions options;
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(kConverterUsage, stdout);
        return kExitRead;
    }
    if (!parseConverterArguments(argc, argv, &options)) {
        fputs(kConverterUsage, stderr);
        return kExitUsage;
    }
    std::wstring folder = prepareProgrammeFolder(options.folder);
    if (folder.empty()) {
        return kExitNothingRead;
    }

    InterruptCatcher catcher;
    RunProgress progress;
    progress.filesInBatch = static_cast<int>(options.files.size());
    RunResult result = convertBatch(options, folder, &progress);
    reportProgress(progress, true);
    reportProblems(result.lost, result.interrupted);
    return exitStatus(progress, result);
}
