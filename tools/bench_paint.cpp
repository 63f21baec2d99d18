// How long the main window's paints take while it records: every paint runs one encoding step,
// so the longest paint is the longest the window stops answering the user.
//
// Records for 60 s (by default) at 32 kHz stereo through SDL's disk audio driver from a
// generated sound file, once at quality 1 and once at quality 9, with the program's own windows
// on the offscreen display. The main window's procedure is wrapped here to time each WM_PAINT;
// the program itself is unchanged. Prints, per quality, the number of paints, the longest and the
// mean paint time and the files written.
//
//   tindle-paint-bench [--seconds N] [--keep]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/AppState.h"
#include "app/WinMain.h"
#include "programmes/ListWindow.h"
#include "programmes/ProgrammeListFile.h"
#include "ui/MainWindow.h"

namespace {

constexpr int kRate = 32000;
constexpr int kChannels = 2;
constexpr int kQualities[] = {1, 9};
// The quality list holds the levels -2 to 9 in order.
constexpr int kLowestQuality = -2;

using Clock = std::chrono::steady_clock;

// Something like music: drifting partials under a slow envelope and a little noise, so the
// encoder has real work to do.
std::vector<unsigned char> makeSound(int seconds) {
    const int frames = kRate * seconds;
    std::vector<unsigned char> bytes(static_cast<size_t>(frames) * kChannels * 2);
    const double twoPi = 6.283185307179586;
    const double partials[] = {110.0, 220.5, 331.0, 440.0, 661.5, 1210.0, 2750.0, 5100.0};
    double phase[kChannels][8] = {};
    uint32_t seed = 2024;
    size_t at = 0;
    for (int f = 0; f < frames; ++f) {
        double t = static_cast<double>(f) / kRate;
        double envelope = 0.55 + 0.45 * std::sin(twoPi * 0.21 * t);
        for (int c = 0; c < kChannels; ++c) {
            double value = 0;
            for (int p = 0; p < 8; ++p) {
                double drift = 1.0 + 0.01 * std::sin(twoPi * (0.05 + 0.02 * p) * t + c);
                phase[c][p] += twoPi * partials[p] * drift / kRate;
                value += std::sin(phase[c][p]) / (p + 1.5);
            }
            seed = seed * 1664525u + 1013904223u;
            double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.05;
            double sample = std::fmax(
                -32768.0, std::fmin(32767.0, 9000.0 * envelope * value + 32767.0 * noise));
            auto value16 = static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample)));
            bytes[at++] = static_cast<unsigned char>(value16 & 0xFF);
            bytes[at++] = static_cast<unsigned char>(value16 >> 8);
        }
    }
    return bytes;
}

// The paint times of the main window, in microseconds, while counting is on.
WNDPROC mainProcedure = nullptr;
bool counting = false;
std::vector<double> paintMicros;

LRESULT CALLBACK timedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT || !counting) {
        return CallWindowProcW(mainProcedure, window, message, wParam, lParam);
    }
    Clock::time_point start = Clock::now();
    LRESULT result = CallWindowProcW(mainProcedure, window, message, wParam, lParam);
    paintMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    return result;
}

// Handles the thread's messages until the time has passed.
void pumpFor(std::chrono::milliseconds span) {
    Clock::time_point end = Clock::now() + span;
    MSG message;
    while (Clock::now() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(1);
    }
}

void command(int identifier) { SendMessageW(appState.mainWindow, WM_COMMAND, identifier, 0); }

// What Load, typing a folder name, Save and a click on the first row's selector leave: the
// programme "bench" below base, saved and selected.
bool prepareProgramme(const std::string &base) {
    std::wstring wide = platform::widePath(base.c_str());
    wcsncpy(appState.baseFolder, wide.c_str(), kPathCapacity - 1);
    loadProgrammeList();
    EnableWindow(appState.loadButton, FALSE);
    EnableWindow(appState.saveButton, TRUE);
    SetWindowTextW(GetDlgItem(appState.listWindow, kFolderEditBaseId), L"bench");
    SetWindowTextW(GetDlgItem(appState.listWindow, kTitleEditBaseId), L"計測");
    command(CMD_SAVE);
    SendMessageW(GetDlgItem(appState.listWindow, kRowSelectorBaseId), BM_CLICK, 0, 0);
    SendMessageW(appState.rate16kRadio, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(appState.rate32kRadio, BM_SETCHECK, BST_CHECKED, 0);
    return IsWindowEnabled(appState.recButton) != FALSE;
}

struct Figures {
    size_t paints = 0;
    double longestMs = 0;
    double meanMs = 0;
    int files = 0;
};

Figures record(int quality, int seconds) {
    SendMessageW(appState.qualityCombo, CB_SETCURSEL, quality - kLowestQuality, 0);
    paintMicros.clear();
    counting = true;
    command(CMD_REC);
    pumpFor(std::chrono::seconds(seconds));
    command(CMD_STOP);
    counting = false;
    pumpFor(std::chrono::milliseconds(200));
    Figures figures;
    figures.paints = paintMicros.size();
    figures.files = appState.fileCounter;
    if (!paintMicros.empty()) {
        figures.longestMs = *std::max_element(paintMicros.begin(), paintMicros.end()) / 1000.0;
        double total = 0;
        for (double micros : paintMicros) {
            total += micros;
        }
        figures.meanMs = total / static_cast<double>(paintMicros.size()) / 1000.0;
    }
    return figures;
}

bool writeFile(const std::string &path, const std::vector<unsigned char> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char **argv) {
    int seconds = 60;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else {
            std::fprintf(stderr, "usage: tindle-paint-bench [--seconds N] [--keep]\n");
            return 2;
        }
    }
    std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("tindle-paint-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::string sound = (work / "input.raw").string();
    // A little more sound than the recording takes, so the device never runs dry.
    if (!writeFile(sound, makeSound(seconds + 5))) {
        std::fprintf(stderr, "tindle-paint-bench: cannot write %s\n", sound.c_str());
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", sound.c_str(), 1);
    if (!platform::initScreen()) {
        std::fprintf(stderr, "tindle-paint-bench: no display: %s\n", platform::screenError());
        return 1;
    }
    if (!registerWindowClasses(nullptr) || !createWindows(nullptr)) {
        std::fprintf(stderr, "tindle-paint-bench: the windows could not be created\n");
        return 1;
    }
    mainProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        appState.mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(timedProcedure)));
    pumpFor(std::chrono::milliseconds(300));
    if (!prepareProgramme(work.string())) {
        std::fprintf(stderr, "tindle-paint-bench: the programme could not be made ready\n");
        return 1;
    }
    std::printf("recording %d s at %d Hz, %d channels, per paint of the main window:\n", seconds,
                kRate, kChannels);
    int status = 0;
    for (int quality : kQualities) {
        Figures figures = record(quality, seconds);
        std::printf("quality %d: %zu paints, longest %.2f ms, mean %.3f ms, %d files\n", quality,
                    figures.paints, figures.longestMs, figures.meanMs, figures.files);
        std::fflush(stdout);
        if (figures.files == 0) {
            status = 1;
        }
    }
    SendMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    pumpFor(std::chrono::milliseconds(100));
    DeleteObject(appState.mainFont);
    platform::shutdownScreen();
    if (!keep) {
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    } else {
        std::printf("files kept in %s\n", work.string().c_str());
    }
    return status;
}
