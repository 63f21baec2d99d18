// Wave input over SDL's disk audio driver: the device reads a generated file, so every byte a
// buffer carries can be checked against where it came from.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "platform/wavein/WaveInDevice.h"
#include "platform/win32.h"
#include "tests/platform/WaveInSupport.h"

using namespace testing_support;

namespace {

// Derives the PCM fields from rate and channels. At 16000 Hz stereo a frame is 2 * 2 = 4 bytes,
// and a second is 16000 * 4 = 64000 bytes.
WAVEFORMATEX pcmFormat(DWORD rate, WORD channels) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    format.wBitsPerSample = 16;
    return format;
}

// Each test gets a fresh window that receives the device notices. consumed_ counts how many of
// receivedMessages() next() has already handed out.
class WaveInThreaded : public ::testing::Test {
protected:
    void SetUp() override {
        receivedMessages().clear();
        window_ = createTestWindow();
        ASSERT_NE(window_, nullptr);
    }

    // Resets and closes every device a test left open, and pumps its last notices before the
    // window goes. The final check expects closing the last device to have shut SDL audio down.
    void TearDown() override {
        for (const platform::WaveInState &state : platform::openWaveInDevices()) {
            waveInReset(state.handle);
            waveInClose(state.handle);
        }
        pumpMessages(window_);
        DestroyWindow(window_);
        receivedMessages().clear();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the sound system was left running";
    }

    // With CALLBACK_WINDOW the notices arrive as messages to window_, each with the device handle
    // in wParam.
    MMRESULT open(HWAVEIN &device, const WAVEFORMATEX &format) {
        return waveInOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(window_), 0,
                          CALLBACK_WINDOW);
    }

    // The next notification the test window received, pumping until one is there.
    bool next(MSG &msg) {
        // Fails when pumpUntil gives up. Otherwise it advances consumed_, so each notice is read
        // exactly once.
        if (!pumpUntil(window_, [&] { return receivedMessages().size() > consumed_; })) {
            return false;
        }
        msg = receivedMessages()[consumed_++];
        return true;
    }

    // Expects the next notification to return the given header and appends its bytes.
    void expectReturned(HWAVEIN device, const WAVEHDR &header, std::vector<unsigned char> &bytes) {
        MSG msg;
        ASSERT_TRUE(next(msg));
        // lParam must be this very header. It must be marked done and no longer queued, with no
        // more bytes recorded than it holds.
        ASSERT_EQ(msg.message, static_cast<UINT>(MM_WIM_DATA));
        EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(device));
        ASSERT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&header));
        EXPECT_TRUE(header.dwFlags & WHDR_DONE);
        EXPECT_FALSE(header.dwFlags & WHDR_INQUEUE);
        ASSERT_LE(header.dwBytesRecorded, header.dwBufferLength);
        bytes.insert(bytes.end(), header.lpData, header.lpData + header.dwBytesRecorded);
    }

    void expectNotification(UINT message, HWAVEIN device) {
        MSG msg;
        ASSERT_TRUE(next(msg));
        EXPECT_EQ(msg.message, message);
        EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(device));
    }

    HWND window_ = nullptr;
    size_t consumed_ = 0;
};

// Owns the storage its header points at. The header is neither prepared nor queued here.
struct Buffer {
    explicit Buffer(DWORD length) : bytes(length) {
        header.lpData = reinterpret_cast<LPSTR>(bytes.data());
        header.dwBufferLength = length;
    }
    std::vector<unsigned char> bytes;
    WAVEHDR header = {};
};

TEST_F(WaveInThreaded, FillsBuffersInQueueOrderWithTheDeviceSoundAndNoGaps) {
    DiskSoundInput input(1 << 20, 5);
    HWAVEIN device = nullptr;
    ASSERT_EQ(open(device, pcmFormat(16000, 2)), MMSYSERR_NOERROR);
    expectNotification(MM_WIM_OPEN, device);
    std::vector<platform::WaveInState> states = platform::openWaveInDevices();
    ASSERT_EQ(states.size(), 1u);
    // The device runs at the requested format and does not convert.
    EXPECT_EQ(states[0].deviceRate, 16000);
    EXPECT_EQ(states[0].deviceChannels, 2);

    // All three buffers are built before any is prepared, because the vector may move its elements
    // while growing, and a prepared header's address must stay put.
    std::vector<Buffer> buffers;
    for (int i = 0; i < 3; ++i) {
        buffers.emplace_back(3000);
    }
    for (Buffer &buffer : buffers) {
        ASSERT_EQ(waveInPrepareHeader(device, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        EXPECT_TRUE(buffer.header.dwFlags & WHDR_PREPARED);
        ASSERT_EQ(waveInAddBuffer(device, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(waveInStart(device), MMSYSERR_NOERROR);

    std::vector<unsigned char> recorded;
    size_t front = 0;
    // Each returned buffer must be the front one, full with 3000 bytes, and it is queued again at
    // the back. 60000 bytes is 20 returns, a little under one second at 64000 bytes a second. Each
    // 100 ms pause is about 6400 bytes, roughly two buffers, that the device has to keep.
    for (int returned = 1; recorded.size() < 60000; ++returned) {
        WAVEHDR &header = buffers[front].header;
        ASSERT_NO_FATAL_FAILURE(expectReturned(device, header, recorded));
        EXPECT_EQ(header.dwBytesRecorded, 3000u);
        if (returned % 4 == 0) {
            // The window's thread is busy for a while; the device goes on recording.
            Sleep(100);
        }
        ASSERT_EQ(waveInAddBuffer(device, &header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        front = (front + 1) % buffers.size();
    }

    // The reset hands back all three queued buffers in queue order, filled or not.
    ASSERT_EQ(waveInReset(device), MMSYSERR_NOERROR);
    // The reset returns the buffers starting at the one that was at the front.
    for (size_t i = 0; i < buffers.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(
            expectReturned(device, buffers[(front + i) % buffers.size()].header, recorded));
    }
    // The joined bytes must match the generated sound from its start, so the pauses lost or
    // repeated nothing.
    EXPECT_TRUE(matchesSound(recorded, 0));

    ASSERT_EQ(waveInClose(device), MMSYSERR_NOERROR);
    expectNotification(MM_WIM_CLOSE, device);
    // After close, the handle is refused by every call, including a second close.
    EXPECT_EQ(waveInAddBuffer(device, &buffers[0].header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInStart(device), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInClose(device), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveInThreaded, KeepsBuffersWhileQueuedAndReturnsThemEmptyOnReset) {
    DiskSoundInput input(1 << 16, 5);
    HWAVEIN device = nullptr;
    ASSERT_EQ(open(device, pcmFormat(8000, 1)), MMSYSERR_NOERROR);
    expectNotification(MM_WIM_OPEN, device);
    // At 8000 Hz mono a frame is 2 bytes, so partFrame's single byte cannot take one.
    Buffer a(8000), b(8000), partFrame(1);

    // Queuing before preparing, and preparing with a size other than sizeof(WAVEHDR), are both
    // refused.
    EXPECT_EQ(waveInAddBuffer(device, &a.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    EXPECT_EQ(waveInPrepareHeader(device, &a.header, 32), MMSYSERR_INVALPARAM);
    ASSERT_EQ(waveInPrepareHeader(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInPrepareHeader(device, &b.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInPrepareHeader(device, &partFrame.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // Buffers take whole frames only; one byte cannot hold a frame.
    EXPECT_EQ(waveInAddBuffer(device, &partFrame.header, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
    ASSERT_EQ(waveInAddBuffer(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(device, &b.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // While a header is queued, it cannot be queued again or unprepared, and the device cannot be
    // closed.
    EXPECT_EQ(waveInAddBuffer(device, &a.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInUnprepareHeader(device, &a.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInClose(device), WAVERR_STILLPLAYING);

    // The device was never started, so both buffers come back empty, in queue order.
    ASSERT_EQ(waveInReset(device), MMSYSERR_NOERROR);
    std::vector<unsigned char> recorded;
    ASSERT_NO_FATAL_FAILURE(expectReturned(device, a.header, recorded));
    ASSERT_NO_FATAL_FAILURE(expectReturned(device, b.header, recorded));
    EXPECT_TRUE(recorded.empty());

    // Once returned, a header can be unprepared, and it must then be prepared again before it can
    // be queued.
    EXPECT_EQ(waveInUnprepareHeader(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_FALSE(a.header.dwFlags & WHDR_PREPARED);
    EXPECT_EQ(waveInAddBuffer(device, &a.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    ASSERT_EQ(waveInClose(device), MMSYSERR_NOERROR);
    expectNotification(MM_WIM_CLOSE, device);
}

struct RefusedOpen {
    const char *what;
    UINT deviceId;
    WAVEFORMATEX format;
    DWORD flags;
    MMRESULT expected;
};

// Works on a copy, so each case below starts from the same good format.
WAVEFORMATEX changed(WAVEFORMATEX format, void (*change)(WAVEFORMATEX &)) {
    change(format);
    return format;
}

TEST_F(WaveInThreaded, RefusesFormatsDevicesAndCallbacksItCannotServe) {
    DiskSoundInput input(1 << 16, 5);
    const WAVEFORMATEX good = pcmFormat(16000, 2);
    // Each case changes one property. The lambdas use the comma operator to keep the related
    // fields consistent, so only the named property is wrong: 8-bit stereo gets block align 2, and
    // three 16-bit channels get 6. "byte rate disagrees" keeps align 4 but sets 32000 where 64000
    // follows.
    const RefusedOpen cases[] = {
        {"device 1", 1, good, CALLBACK_WINDOW, MMSYSERR_BADDEVICEID},
        {"function callback", WAVE_MAPPER, good, 0x00030000u, MMSYSERR_INVALPARAM},
        {"8-bit", WAVE_MAPPER,
         changed(good, [](WAVEFORMATEX &f) { f.wBitsPerSample = 8, f.nBlockAlign = 2; }),
         CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"not PCM", WAVE_MAPPER, changed(good, [](WAVEFORMATEX &f) { f.wFormatTag = 3; }),
         CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"three channels", WAVE_MAPPER,
         changed(good, [](WAVEFORMATEX &f) { f.nChannels = 3, f.nBlockAlign = 6; }),
         CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"block align disagrees", WAVE_MAPPER,
         changed(good, [](WAVEFORMATEX &f) { f.nBlockAlign = 2; }), CALLBACK_WINDOW,
         WAVERR_BADFORMAT},
        {"byte rate disagrees", WAVE_MAPPER,
         changed(good, [](WAVEFORMATEX &f) { f.nAvgBytesPerSec = 32000; }), CALLBACK_WINDOW,
         WAVERR_BADFORMAT},
        {"no rate", WAVE_MAPPER,
         changed(good, [](WAVEFORMATEX &f) { f.nSamplesPerSec = 0, f.nAvgBytesPerSec = 0; }),
         CALLBACK_WINDOW, WAVERR_BADFORMAT},
    };
    for (const RefusedOpen &c : cases) {
        SCOPED_TRACE(c.what);
        // The handle starts non-null, so the check shows that a refused open clears it.
        HWAVEIN device = reinterpret_cast<HWAVEIN>(1);
        EXPECT_EQ(waveInOpen(&device, c.deviceId, &c.format, reinterpret_cast<DWORD_PTR>(window_),
                             0, c.flags),
                  c.expected);
        EXPECT_EQ(device, nullptr);
    }
    HWAVEIN device = nullptr;
    // Refused: a null handle pointer, a window callback with no window, and no format at all.
    EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &good, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInOpen(&device, WAVE_MAPPER, &good, 0, 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInOpen(&device, WAVE_MAPPER, nullptr, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);

    // No refused open sent MM_WIM_OPEN or left a device behind.
    pumpMessages(window_);
    EXPECT_TRUE(receivedMessages().empty());
    EXPECT_TRUE(platform::openWaveInDevices().empty());
}

TEST_F(WaveInThreaded, ReportsASoundSystemOrDeviceThatCannotBeOpened) {
    struct Case {
        const char *what;
        const char *driver;
        bool removeInput;
        MMRESULT expected;
    };
    const Case cases[] = {
        {"no such driver", "nosuchdriver", false, MMSYSERR_NODRIVER},
        {"input that cannot be read", "disk", true, MMSYSERR_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DiskSoundInput input(1 << 16, 5);
        // The driver choice takes effect at this open. With "disk" and the input file removed,
        // opening fails with MMSYSERR_ERROR. In both cases SDL audio is left uninitialised.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.removeInput) {
            unlink(input.path().c_str());
        }
        WAVEFORMATEX format = pcmFormat(16000, 2);
        HWAVEIN device = nullptr;
        EXPECT_EQ(open(device, format), c.expected);
        EXPECT_EQ(device, nullptr);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    pumpMessages(window_);
    EXPECT_TRUE(receivedMessages().empty());
    EXPECT_TRUE(platform::openWaveInDevices().empty());
}

TEST_F(WaveInThreaded, ALostDeviceReturnsItsBuffersAndRefusesMore) {
    DiskSoundInput input(1 << 20, 20);
    HWAVEIN device = nullptr;
    ASSERT_EQ(open(device, pcmFormat(16000, 2)), MMSYSERR_NOERROR);
    expectNotification(MM_WIM_OPEN, device);
    Buffer a(8000), b(8000);
    for (Buffer *buffer : {&a, &b}) {
        ASSERT_EQ(waveInPrepareHeader(device, &buffer->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(device, &buffer->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(waveInStart(device), MMSYSERR_NOERROR);
    // Waits until the front buffer holds some sound, so the loss happens in the middle of a
    // buffer.
    ASSERT_TRUE(waitUntil([] {
        std::vector<platform::WaveInState> states = platform::openWaveInDevices();
        return states.size() == 1 && states[0].buffers.frontBytesRecorded > 0;
    }));

    // After the loss both buffers come back at once, and the partly filled one carries the sound
    // from its start. Later add and start calls get MMSYSERR_NODRIVER, but close still works and
    // still notifies.
    ASSERT_TRUE(platform::waveInDeviceLost(device));
    std::vector<unsigned char> recorded;
    ASSERT_NO_FATAL_FAILURE(expectReturned(device, a.header, recorded));
    ASSERT_NO_FATAL_FAILURE(expectReturned(device, b.header, recorded));
    EXPECT_FALSE(recorded.empty());
    EXPECT_TRUE(matchesSound(recorded, 0));
    EXPECT_EQ(waveInAddBuffer(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NODRIVER);
    EXPECT_EQ(waveInStart(device), MMSYSERR_NODRIVER);

    ASSERT_EQ(waveInClose(device), MMSYSERR_NOERROR);
    expectNotification(MM_WIM_CLOSE, device);
}

TEST_F(WaveInThreaded, KeepsTenSecondsOfSoundWhileNoBufferIsQueued) {
    DiskSoundInput input(4 << 20, 1);
    HWAVEIN device = nullptr;
    ASSERT_EQ(open(device, pcmFormat(8000, 1)), MMSYSERR_NOERROR);
    expectNotification(MM_WIM_OPEN, device);
    ASSERT_EQ(waveInStart(device), MMSYSERR_NOERROR);
    // Ten seconds of 8000 Hz mono at 2 bytes a frame: 10 * 16000 = 160000 bytes.
    const size_t capacity = 10 * 16000;
    // With no buffer queued, the device keeps sound only up to this capacity, and the wait ends
    // once that is full.
    ASSERT_TRUE(waitUntil([&] {
        std::vector<platform::WaveInState> states = platform::openWaveInDevices();
        return states.size() == 1 && states[0].buffers.keptBytes == capacity;
    }));
    EXPECT_EQ(platform::openWaveInDevices()[0].buffers.keptCapacity, capacity);
    // Let the device record well past the limit.
    Sleep(100);

    // kept is exactly the capacity, so it takes every kept byte. later then takes 8000 bytes
    // recorded after buffers were queued.
    Buffer kept(capacity), later(8000);
    for (Buffer *buffer : {&kept, &later}) {
        ASSERT_EQ(waveInPrepareHeader(device, &buffer->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(device, &buffer->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    std::vector<unsigned char> first, second;
    ASSERT_NO_FATAL_FAILURE(expectReturned(device, kept.header, first));
    ASSERT_NO_FATAL_FAILURE(expectReturned(device, later.header, second));
    // The oldest ten seconds come first; what followed them was dropped until buffers came.
    EXPECT_TRUE(matchesSound(first, 0));
    ASSERT_EQ(second.size(), 8000u);
    // Finds where the second buffer's bytes sit in the generated sound. An offset past the
    // capacity shows that the sound after the first ten seconds was dropped, not kept; kNotInSound
    // would mean no match.
    size_t resumedAt = locateInSound(second);
    EXPECT_NE(resumedAt, kNotInSound);
    EXPECT_GT(resumedAt, capacity);
}

} // namespace
