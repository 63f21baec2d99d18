/*
 * Generates a sound in which every four bytes hold their own group index as a little-endian
 * number, writes it to a temporary file, and points SDL's disk audio driver at that file through
 * environment variables that the destructor restores. locateInSound then works out where any
 * captured stretch of the sound came from. A hidden test window records wave-input notifications
 * in a static vector. pumpMessages posts a marker to itself so it dispatches only what was queued
 * before the call, and pumpUntil and waitUntil poll a predicate against a tick-count timeout.
 * takePcmQueue drains PcmQueue and frees each chunk's buffer.
 */
#include "tests/platform/WaveInSupport.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "capture/ChunkQueues.h"
#include "capture/CaptureThread.h"

namespace testing_support {

// The index is cut to 32 bits, then one byte of it is taken. For example, offset 1028 gives index
// 257 (0x101) and shift 0, so the byte is 1. Offset 1029 gives shift 8, so the byte is also 1.
unsigned char soundByte(size_t offset) {
    auto index = static_cast<uint32_t>(offset / 4);
    return static_cast<unsigned char>(index >> (8 * (offset % 4)));
}

// Compares byte by byte and stops at the first difference, so an empty vector matches at any
// offset.
bool matchesSound(const std::vector<unsigned char> &bytes, size_t offset) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != soundByte(offset + i)) {
            return false;
        }
    }
    return true;
}

size_t locateInSound(const std::vector<unsigned char> &bytes) {
    // Reading an index at phase 3 touches bytes[6], so input shorter than 8 bytes is reported as
    // not in the sound.
    if (bytes.size() < 8) {
        return kNotInSound;
    }
    // Try the four positions a group boundary can have in the first bytes.
    for (size_t phase = 0; phase < 4; ++phase) {
        size_t index = 0;
        for (size_t i = 0; i < 4; ++i) {
            // If bytes starts phase bytes before a group boundary, bytes[phase..phase+3] is a
            // whole group and holds its index. For example, data from offset 9 at phase 3 reads
            // index 3, giving offset 12 - 3 = 9.
            index |= static_cast<size_t>(bytes[phase + i]) << (8 * i);
        }
        // Skips a candidate that would put the start before offset 0, such as index 0 at phase 2.
        if (index * 4 < phase) {
            continue;
        }
        size_t offset = index * 4 - phase;
        // A wrong phase yields a misaligned index, and the full comparison rejects it.
        if (matchesSound(bytes, offset)) {
            return offset;
        }
    }
    return kNotInSound;
}

DiskSoundInput::DiskSoundInput(size_t bytes, int delayMs) {
    char name[] = "/tmp/tindle-sound-XXXXXX";
    // mkstemp writes the generated name into the array in place, so path_ is copied after the
    // call. When fd is -1, the write loop and close are skipped.
    int fd = mkstemp(name);
    path_ = name;
    std::vector<unsigned char> data(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        data[i] = soundByte(i);
    }
    size_t written = 0;
    while (fd >= 0 && written < bytes) {
        // Loops because write may take fewer bytes than asked; a zero or negative return ends the
        // loop.
        ssize_t n = write(fd, data.data() + written, bytes - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (fd >= 0) {
        close(fd);
    }
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    // The value is copied into a std::string because the pointer from getenv may not survive the
    // setenv calls below.
    hadDriver_ = driver != nullptr;
    if (hadDriver_) {
        savedDriver_ = driver;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", path_.c_str(), 1);
    setDelay(delayMs);
}

// Removes the file and both disk-driver variables, then puts SDL_AUDIODRIVER back as it was before
// construction.
DiskSoundInput::~DiskSoundInput() {
    unlink(path_.c_str());
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIODELAY");
    if (hadDriver_) {
        setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

void DiskSoundInput::setDelay(int delayMs) {
    // The delay is passed as decimal text; calling this again replaces the earlier value.
    setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
}

namespace {

const wchar_t *const kTestWindowClass = L"WaveInTestWindow";
// Posted to the test window to mark the end of what was queued before it.
const UINT kPumpMarker = WM_APP + 0x3F0;
// Shared only between pumpMessages and testWindowProc on the thread that pumps.
bool markerSeen = false;

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MM_WIM_OPEN:
    case MM_WIM_DATA:
    case MM_WIM_CLOSE:
    // Each notification is recorded with its window and parameters and is not passed on to
    // DefWindowProcW.
    case WM_CAPTURE_LOST: {
        MSG msg = {};
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        receivedMessages().push_back(msg);
        return 0;
    }
    case kPumpMarker:
        markerSeen = true;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

std::vector<MSG> &receivedMessages() {
    // The vector is created on first use and nothing here clears it, so tests reset it themselves.
    static std::vector<MSG> messages;
    return messages;
}

HWND createTestWindow() {
    static bool registered = false;
    // A failed RegisterClassW leaves registered false, so the next call tries to register again.
    if (!registered) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = testWindowProc;
        windowClass.lpszClassName = kTestWindowClass;
        registered = RegisterClassW(&windowClass) != 0;
    }
    // A 1×1 popup without WS_VISIBLE, so it is never shown.
    return CreateWindowExW(0, kTestWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr);
}

void pumpMessages(HWND window) {
    markerSeen = false;
    // Posted messages are retrieved in order, so everything posted before the marker is dispatched
    // first. A WM_QUIT or an error return from GetMessageW also ends the loop.
    PostMessageW(window, kPumpMarker, 0, 0);
    MSG msg;
    while (!markerSeen && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool pumpUntil(HWND window, const std::function<bool()> &done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        pumpMessages(window);
        if (done()) {
            return true;
        }
        // Unsigned DWORD subtraction stays correct when GetTickCount wraps around.
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(1);
    }
}

// Does not dispatch, so it suits conditions that another thread sets.
bool waitUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(1);
    }
    return true;
}

void takePcmQueue(std::vector<unsigned char> &out, std::vector<int> &lengths) {
    // The count is read once, so chunks pushed during the loop are left for a later call.
    uint32_t n = PcmQueue.count();
    for (uint32_t i = 0; i < n; ++i) {
        PcmChunk chunk = PcmQueue.front();
        PcmQueue.pop();
        lengths.push_back(chunk.length);
        // A chunk with null data still has its length recorded, and delete[] of null does nothing.
        if (chunk.data != nullptr) {
            out.insert(out.end(), chunk.data, chunk.data + chunk.length);
        }
        delete[] chunk.data;
    }
}

} // namespace testing_support
