// Throughput and memory of the headless converter against a plain libvorbis loop.
//
// Generates 10-minute WAV files (8 kHz mono, 16 kHz stereo, 32 kHz stereo) and converts each at
// quality 1 and 5 with tindle-convert --jobs 1 and --jobs 2, run as a child process next to this
// one, and encodes the same PCM as one stream with a plain libvorbis loop in this process (what
// one core can do). Each is the best of the runs; prints seconds of sound per second, the ratios
// to the plain loop, the converter's peak resident memory, and whether the targets are met.
//
//   tindle-bench [--runs N] [--seconds S] [--keep]
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace {

struct Setting {
    int rate;
    int channels;
};

// Each setting yields one generated WAV file. A channel count above two would overrun the two rows
// of makeSound's phase table.
const Setting kSettings[] = {{8000, 1}, {16000, 2}, {32000, 2}};
const int kQualities[] = {1, 5};
// Targets on two cores: --jobs 2 against the plain loop, and the converter's peak memory.
constexpr double kMainTargetRatio = 1.8; // 16 kHz stereo, quality 1
// Applies to every row except 16 kHz stereo at quality 1, which uses kMainTargetRatio (see
// printRow).
constexpr double kOtherTargetRatio = 1.6;
// Compared against the larger of the --jobs 1 and --jobs 2 peaks of a row.
constexpr double kMemoryTargetMiB = 16.0;

// Something like music: a few drifting partials with a slow envelope and a little noise, so that
// the encoder has real work to do.
std::vector<int16_t> makeSound(const Setting &setting, int seconds) {
    // For example, 16000 Hz for 600 s gives 9,600,000 frames, which is 19,200,000 interleaved
    // samples in stereo.
    int frames = setting.rate * seconds;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * setting.channels);
    const double twoPi = 6.283185307179586;
    const double partials[] = {110.0, 220.5, 331.0, 440.0, 661.5, 1210.0, 2750.0};
    uint32_t seed = 12345;
    // The phases accumulate from frame to frame, so the drifting frequencies change smoothly
    // instead of jumping.
    double phase[2][7] = {};
    for (int f = 0; f < frames; ++f) {
        double t = static_cast<double>(f) / setting.rate;
        // The envelope swings between 0.1 and 1.0 about once every 4.8 s.
        double envelope = 0.55 + 0.45 * std::sin(twoPi * 0.21 * t);
        for (int c = 0; c < setting.channels; ++c) {
            double value = 0;
            for (int p = 0; p < 7; ++p) {
                // The drift is at most ±1%. Adding c shifts the drift of each channel, so the two
                // stereo channels differ.
                double drift = 1.0 + 0.01 * std::sin(twoPi * (0.05 + 0.02 * p) * t + c);
                phase[c][p] += twoPi * partials[p] * drift / setting.rate;
                // Higher partials are quieter: the weights run from 1/1.5 down to 1/7.5 and sum to
                // about 2.04.
                value += std::sin(phase[c][p]) / (p + 1.5);
            }
            // A linear congruential generator with a fixed seed, so every run produces the same
            // sound. The top 24 bits, divided by 2^24, give a value in [0,1). Centred and scaled,
            // the noise is ±0.025 of full scale, about ±819.
            seed = seed * 1664525u + 1013904223u;
            double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.05;
            // The peak is about 9000 × 2.04 + 819 ≈ 19,200, so the clamp below is only a guard.
            double sample = 9000.0 * envelope * value + 32767.0 * noise;
            samples[static_cast<size_t>(f) * setting.channels + c] =
                static_cast<int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, sample))));
        }
    }
    return samples;
}

// Writes the value least significant byte first, as RIFF requires.
void put32(std::vector<unsigned char> *out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    }
}

void putTag(std::vector<unsigned char> *out, const char *tag) {
    for (const char *c = tag; *c != '\0'; ++c) {
        out->push_back(static_cast<unsigned char>(*c));
    }
}

// Only the low 16 bits of v are written.
void put16(std::vector<unsigned char> *out, uint32_t v) {
    out->push_back(static_cast<unsigned char>(v & 0xFF));
    out->push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

bool writeWav(const std::string &path, const Setting &setting,
              const std::vector<int16_t> &samples) {
    // Two bytes per 16-bit sample. Ten minutes of 32 kHz stereo is 76,800,000 bytes, which fits in
    // 32 bits.
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> header;
    putTag(&header, "RIFF");
    // The RIFF size counts everything after this field: the 44-byte header minus 8, plus the data.
    put32(&header, 36 + dataBytes);
    putTag(&header, "WAVEfmt ");
    put32(&header, 16);
    put16(&header, 1);
    put16(&header, static_cast<uint32_t>(setting.channels));
    put32(&header, static_cast<uint32_t>(setting.rate));
    // Byte rate is rate × channels × 2, for example 16000 × 2 × 2 = 64000.
    put32(&header, static_cast<uint32_t>(setting.rate * setting.channels * 2));
    // Block align is the bytes in one frame of all channels.
    put16(&header, static_cast<uint32_t>(setting.channels * 2));
    put16(&header, 16);
    putTag(&header, "data");
    put32(&header, dataBytes);

    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = fwrite(header.data(), 1, header.size(), file) == header.size();
    ok = ok && fwrite(samples.data(), 2, samples.size(), file) == samples.size();
    // fclose runs even when a write failed, and its result is checked so a failed flush of
    // buffered data also counts as failure.
    return fclose(file) == 0 && ok;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The converter is expected beside this program's executable. readlink does not terminate the
// string, so only length bytes are used. If readlink fails, the path is empty, rfind yields npos,
// npos + 1 is 0, and the result is the bare name "tindle-convert".
std::string converterPath() {
    char self[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/') + 1) + "tindle-convert";
}

// Sent through a pipe as raw bytes, so it must stay a plain struct.
struct ChildRun {
    double seconds = -1.0; // negative: the conversion failed
    double peakMiB = 0.0;
};

// A conversion the spawner is asked to run.
struct SpawnRequest {
    // Fixed arrays let a request cross the pipe in one write of a fixed size. snprintf truncates
    // longer paths.
    char wav[1024];
    char folder[1024];
    int quality;
    int jobs;
};

// The converter is started by a small process forked before this one holds any sound: a child's
// peak resident memory (ru_maxrss) includes what it inherited at the fork, so a child forked
// from here would count the benchmark's own buffers.
class Spawner {
public:
    // If a pipe cannot be made, pid_ and both descriptors stay -1. Every run then fails its write
    // and returns a ChildRun marked failed.
    Spawner() {
        int requests[2];
        int replies[2];
        if (pipe(requests) != 0 || pipe(replies) != 0) {
            return;
        }
        pid_ = fork();
        // The spawner keeps only the read end of the requests and the write end of the replies.
        if (pid_ == 0) {
            close(requests[1]);
            close(replies[0]);
            serve(requests[0], replies[1]);
            // _exit keeps the spawner from returning into the constructor and running the rest of
            // main.
            _exit(0);
        }
        close(requests[0]);
        close(replies[1]);
        requests_ = requests[1];
        replies_ = replies[0];
    }
    // Closing the request pipe makes the spawner's read return 0, which ends serve. Only then can
    // waitpid return.
    ~Spawner() {
        close(requests_);
        close(replies_);
        if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
        }
    }
    Spawner(const Spawner &) = delete;
    Spawner &operator=(const Spawner &) = delete;

    // One blocking round trip: it returns only when the spawner reports the finished conversion.
    ChildRun run(const std::string &wav, const std::string &folder, int quality, int jobs) {
        SpawnRequest request = {};
        snprintf(request.wav, sizeof request.wav, "%s", wav.c_str());
        snprintf(request.folder, sizeof request.folder, "%s", folder.c_str());
        request.quality = quality;
        request.jobs = jobs;
        ChildRun result;
        if (write(requests_, &request, sizeof request) != sizeof request ||
            read(replies_, &result, sizeof result) != sizeof result) {
            return ChildRun();
        }
        return result;
    }

private:
    static void serve(int requests, int replies) {
        SpawnRequest request;
        // The loop ends when the parent closes its write end or a request arrives incomplete.
        while (read(requests, &request, sizeof request) == sizeof request) {
            ChildRun result = runConverter(request);
            if (write(replies, &result, sizeof result) != sizeof result) {
                return;
            }
        }
    }

    // One conversion by the converter as a child process, timed, with its peak resident memory.
    static ChildRun runConverter(const SpawnRequest &request) {
        std::string program = converterPath();
        std::string quality = std::to_string(request.quality);
        std::string jobs = std::to_string(request.jobs);
        std::vector<const char *> argv = {program.c_str(), "--quality",  quality.c_str(),
                                          "--jobs",        jobs.c_str(), request.folder,
                                          request.wav,     nullptr};
        ChildRun run;
        auto start = std::chrono::steady_clock::now();
        pid_t child = fork();
        if (child == 0) {
            // execv does not search PATH. If it fails, exit code 127 makes the run count as
            // failed.
            execv(argv[0], const_cast<char *const *>(argv.data()));
            _exit(127);
        }
        int status = 0;
        struct rusage usage = {};
        // wait4 returns the resource usage of this one child only, so the peak belongs to the
        // converter alone.
        if (child < 0 || wait4(child, &status, 0, &usage) != child) {
            return run;
        }
        // The time includes the fork and exec as well as the conversion.
        double seconds = secondsSince(start);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            run.seconds = seconds;
            // Kilobytes divided by 1024 give MiB. Any non-zero exit leaves seconds at -1 and peak
            // at 0.
            run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
        }
        return run;
    }

    pid_t pid_ = -1;
    int requests_ = -1;
    int replies_ = -1;
};

// Pages of one stream out of the analysis, counting their bytes; true at the end-of-stream page.
bool drainPackets(vorbis_dsp_state *dsp, vorbis_block *block, ogg_stream_state *stream,
                  size_t *bytes) {
    bool endOfStream = false;
    // vorbis_analysis_blockout returns 1 while a block is ready for analysis.
    while (vorbis_analysis_blockout(dsp, block) == 1) {
        vorbis_analysis(block, nullptr);
        vorbis_bitrate_addblock(block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(dsp, &packet)) {
            ogg_stream_packetin(stream, &packet);
            ogg_page page;
            // Once the end-of-stream page has been counted, no further pages are taken out.
            while (!endOfStream && ogg_stream_pageout(stream, &page)) {
                *bytes += static_cast<size_t>(page.header_len + page.body_len);
                endOfStream = ogg_page_eos(&page) != 0;
            }
        }
    }
    return endOfStream;
}

// One stream over all the sound with libvorbis alone, fed 1024 frames at a time.
double runPlainLoop(const std::vector<int16_t> &samples, const Setting &setting, int quality) {
    auto start = std::chrono::steady_clock::now();
    vorbis_info info;
    vorbis_info_init(&info);
    // The converter's quality maps to libvorbis's scale by a factor of 0.1, so quality 1 becomes
    // 0.1 and quality 5 becomes 0.5.
    if (vorbis_encode_init_vbr(&info, setting.channels, setting.rate, quality * 0.1f) != 0) {
        return -1.0;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet &header : headers) {
        ogg_stream_packetin(&stream, &header);
    }
    size_t bytes = 0;
    ogg_page page;
    // Flushing puts the three header packets on pages of their own before any audio, and their
    // bytes are counted too.
    while (ogg_stream_flush(&stream, &page) != 0) {
        bytes += static_cast<size_t>(page.header_len + page.body_len);
    }
    size_t frames = samples.size() / static_cast<size_t>(setting.channels);
    size_t frame = 0;
    bool endOfStream = false;
    while (!endOfStream) {
        // Once every frame has been fed, n is 0, and vorbis_analysis_wrote(0) marks the end of the
        // stream. The loop then drains until the end-of-stream page. For example, 600 s at 8 kHz
        // is 4,800,000 frames: 4687 full buffers, one of 512, then 0.
        size_t n = std::min<size_t>(1024, frames - frame);
        if (n > 0) {
            float **buffer = vorbis_analysis_buffer(&dsp, 1024);
            for (size_t f = 0; f < n; ++f) {
                for (int c = 0; c < setting.channels; ++c) {
                    // Scales 16-bit samples to [-1, 1).
                    buffer[c][f] = samples[(frame + f) * setting.channels + c] / 32768.0f;
                }
            }
            frame += n;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        endOfStream = drainPackets(&dsp, &block, &stream, &bytes);
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // The byte count is used only to tell that output was produced.
    return bytes > 0 ? secondsSince(start) : -1.0;
}

// Only the numbered .ogg files are segments.
int segmentFiles(const std::string &folder) {
    // Counts every .ogg directly in the folder. A missing folder sets error, the loop runs zero
    // times, and the count is 0.
    int files = 0;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".ogg") {
            ++files;
        }
    }
    return files;
}

struct Options {
    int runs = 3;
    int seconds = 600;
    bool keep = false;
};

bool parseOptions(int argc, char **argv, Options *options) {
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            // A value atoi cannot read gives 0, which is raised to 1.
            options->runs = std::max(1, atoi(argv[++i]));
        } else if (strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            options->seconds = std::max(1, atoi(argv[++i]));
        } else if (strcmp(argv[i], "--keep") == 0) {
            options->keep = true;
        } else {
            // Any unknown argument, or a flag with no value after it, is a usage error.
            return false;
        }
    }
    return true;
}

// The best of the runs of the converter with the given jobs.
ChildRun bestConversion(Spawner &spawner, const std::string &root, const std::string &wav,
                        int quality, int jobs, int runs, int *files) {
    ChildRun best;
    for (int run = 0; run < runs; ++run) {
        std::string folder = root + "/q" + std::to_string(quality) + "-j" + std::to_string(jobs) +
                             "-" + std::to_string(run);
        ChildRun one = spawner.run(wav, folder, quality, jobs);
        *files = segmentFiles(folder);
        std::error_code error;
        // Each run's folder is removed before the next run, so every conversion starts from an
        // empty folder.
        std::filesystem::remove_all(folder, error);
        if (one.seconds < 0) {
            // A single failed run fails the whole row and is returned with seconds -1.
            return one;
        }
        if (best.seconds < 0 || one.seconds < best.seconds) {
            best.seconds = one.seconds;
        }
        // The time is the best of the runs, while the peak memory is the worst.
        best.peakMiB = std::max(best.peakMiB, one.peakMiB);
    }
    return best;
}

struct Row {
    Setting setting;
    int quality;
    double plain;
    ChildRun one;
    ChildRun two;
    int files;
};

// Prints one line of the table; false when a target is missed.
bool printRow(const Row &row, int seconds) {
    // Seconds of sound per second of wall time: 600 s encoded in 20 s gives 30.
    double plainRate = seconds / row.plain;
    double oneRate = seconds / row.one.seconds;
    double twoRate = seconds / row.two.seconds;
    // This equals plain time over --jobs 2 time. A plain loop of 30 s against 15 s with --jobs 2
    // gives 2.0.
    double ratio = twoRate / plainRate;
    bool main = row.setting.rate == 16000 && row.setting.channels == 2 && row.quality == 1;
    double target = main ? kMainTargetRatio : kOtherTargetRatio;
    double peak = std::max(row.one.peakMiB, row.two.peakMiB);
    // Both the speed ratio and the memory target must hold.
    bool met = ratio >= target && peak <= kMemoryTargetMiB;
    printf("| %2d kHz %-6s | %d | %7.1f | %7.1f (%.2f) | %7.1f (%.2f) | %4.1f / %4.1f | %3d | %s "
           "(>= %.1f) |\n",
           row.setting.rate / 1000, row.setting.channels == 1 ? "mono" : "stereo", row.quality,
           plainRate, oneRate, oneRate / plainRate, twoRate, ratio, row.one.peakMiB,
           row.two.peakMiB, row.files, met ? "met" : "MISSED", target);
    fflush(stdout);
    return met;
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        fprintf(stderr, "usage: tindle-bench [--runs N] [--seconds S] [--keep]\n");
        return 2;
    }
    // Must come before makeSound: the spawner is forked while this process holds no sound.
    Spawner spawner;
    std::error_code error;
    std::string root = (std::filesystem::temp_directory_path(error) / "tindle-bench").string();
    // Removes what an earlier run started with --keep left behind.
    std::filesystem::remove_all(root, error);
    std::filesystem::create_directories(root, error);

    printf("%d s of sound per file, best of %d; throughput in seconds of sound per second, "
           "ratio to the plain loop in brackets; peak resident memory of tindle-convert\n\n",
           options.seconds, options.runs);
    printf("| sound | quality | plain libvorbis loop | --jobs 1 | --jobs 2 | peak MiB (1 / 2) | "
           "files | target |\n|---|---|---|---|---|---|---|---|\n");
    bool allMet = true;
    for (const Setting &setting : kSettings) {
        std::vector<int16_t> samples = makeSound(setting, options.seconds);
        std::string wav = root + "/" + std::to_string(setting.rate) + "-" +
                          std::to_string(setting.channels) + ".wav";
        if (!writeWav(wav, setting, samples)) {
            fprintf(stderr, "tindle-bench: cannot write %s\n", wav.c_str());
            return 1;
        }
        for (int quality : kQualities) {
            Row row = {setting, quality, -1.0, {}, {}, 0};
            for (int run = 0; run < options.runs; ++run) {
                double plain = runPlainLoop(samples, setting, quality);
                // -1 marks no result yet. A failed run returns -1, which min keeps, and the check
                // below catches it.
                row.plain = row.plain < 0 ? plain : std::min(row.plain, plain);
            }
            row.one = bestConversion(spawner, root, wav, quality, 1, options.runs, &row.files);
            // After this call, row.files holds the segment count of the last --jobs 2 run.
            row.two = bestConversion(spawner, root, wav, quality, 2, options.runs, &row.files);
            if (row.plain < 0 || row.one.seconds < 0 || row.two.seconds < 0) {
                fprintf(stderr, "tindle-bench: a conversion failed (%s)\n",
                        converterPath().c_str());
                return 1;
            }
            // printRow is called first, so every row is printed even after a target was missed.
            allMet = printRow(row, options.seconds) && allMet;
        }
    }
    printf("\n%s\n", allMet ? "every target met" : "some targets MISSED");
    if (!options.keep) {
        std::filesystem::remove_all(root, error);
    }
    // Returns 1 both for a missed target and for a failure; usage errors return 2.
    return allMet ? 0 : 1;
}
