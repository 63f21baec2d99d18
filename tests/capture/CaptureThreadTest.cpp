// The capture thread and its window, recording from SDL's disk audio driver reading a generated
// file: what reaches PcmQueue can be checked byte for byte against the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "app/AppState.h"
#include "capture/CaptureThread.h"
#include "capture/ChunkQueues.h"
#include "platform/wavein/WaveInDevice.h"
#include "platform/win32.h"
#include "tests/platform/WaveInSupport.h"

using namespace testing_support;

namespace {

// CaptureThread needs this class to create its window; TearDown unregisters it, so each test
// registers it again.
void registerCaptureClass() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = CaptureWindowProc;
    windowClass.lpszClassName = kCaptureWindowClass;
    RegisterClassW(&windowClass);
}

// True when the wave-in layer reports no device left open.
bool deviceClosed() { return platform::openWaveInDevices().empty(); }

// The chunks taken from PcmQueue so far.
struct Recorded {
    std::vector<unsigned char> bytes;
    std::vector<int> lengths;

    // Appends every chunk now waiting in PcmQueue, keeping each chunk's length beside the bytes.
    void take() { takePcmQueue(bytes, lengths); }
    // Takes again on each poll of waitUntil, so bytes grow until count is reached or waitUntil
    // gives up and false comes back.
    bool atLeast(size_t count) {
        return waitUntil([&] {
            take();
            return bytes.size() >= count;
        });
    }
    // Every chunk must hold between 1 and kCaptureBufferSize bytes; an empty chunk fails as well
    // as an oversized one.
    bool chunkSizesValid() const {
        for (int length : lengths) {
            if (length < 1 || length > static_cast<int>(kCaptureBufferSize)) {
                return false;
            }
        }
        return true;
    }
    void clear() {
        bytes.clear();
        lengths.clear();
    }
};

// Runs the real capture thread, with a test window of this thread standing in for the main window.
class CaptureThreadThreaded : public ::testing::Test {
protected:
    // The main window is set before the thread starts, and captureWindow must still be null, which
    // catches a previous test that left the thread running. Returning only once captureWindow is
    // set means every send goes to a live window.
    void SetUp() override {
        registerCaptureClass();
        receivedMessages().clear();
        mainWindow_ = createTestWindow();
        ASSERT_NE(mainWindow_, nullptr);
        appState.mainWindow = mainWindow_;
        ASSERT_EQ(appState.captureWindow.load(), nullptr);
        thread_ = CreateThread(nullptr, 0, CaptureThread, nullptr, 0, nullptr);
        ASSERT_NE(thread_, nullptr);
        ASSERT_TRUE(waitUntil([] { return appState.captureWindow.load() != nullptr; }));
    }

    // A thread that a test has not closed is closed here and given two seconds. The format is put
    // back to 16000 and 2, and the main window's posted messages are pumped before it is
    // destroyed.
    void TearDown() override {
        if (thread_ != nullptr) {
            HWND captureWindow = appState.captureWindow.load();
            if (captureWindow != nullptr) {
                PostMessageW(captureWindow, WM_COMMAND, CMD_CLOSE_CAPTURE, 0);
            }
            EXPECT_EQ(WaitForSingleObject(thread_, 2000), WAIT_OBJECT_0);
            CloseHandle(thread_);
        }
        EXPECT_EQ(appState.captureWindow.load(), nullptr);
        EXPECT_TRUE(deviceClosed());
        PcmQueue.discardAll();
        appState.mainWindow = nullptr;
        appState.sampleRate = 16000;
        appState.channelCount = 2;
        pumpMessages(mainWindow_);
        DestroyWindow(mainWindow_);
        receivedMessages().clear();
        UnregisterClassW(kCaptureWindowClass, nullptr);
    }

    // SendMessageW blocks until the capture window handles the command, so the result is that
    // command's own return value, such as a failed open's MMRESULT.
    LRESULT send(int command) {
        return SendMessageW(appState.captureWindow.load(), WM_COMMAND, command, 0);
    }

    // Posts the close command and waits as the main window does when it closes.
    bool closeCapture() {
        PostMessageW(appState.captureWindow.load(), WM_COMMAND, CMD_CLOSE_CAPTURE, 0);
        bool ended = WaitForSingleObject(thread_, 2000) == WAIT_OBJECT_0;
        if (ended) {
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        return ended;
    }

    // A chunk left over from the previous recording (the buffer that was filling when it
    // stopped) may come before the new recording's sound; it is set aside here.
    static void dropLeftover(Recorded &recorded) {
        // Nothing is dropped when no chunk was taken, when fewer than 8 bytes are too few to
        // locate, or when locateInSound puts the bytes at offset 0.
        if (recorded.lengths.empty() || recorded.bytes.size() < 8 ||
            locateInSound(recorded.bytes) == 0) {
            return;
        }
        // Exactly the first chunk's bytes go, with its length, so bytes and lengths stay paired.
        size_t first = static_cast<size_t>(recorded.lengths.front());
        recorded.bytes.erase(recorded.bytes.begin(), recorded.bytes.begin() + first);
        recorded.lengths.erase(recorded.lengths.begin());
    }

    HWND mainWindow_ = nullptr;
    HANDLE thread_ = nullptr;
};

TEST_F(CaptureThreadThreaded, RecordsTheDeviceSoundAndEachRecordingTakesTheCurrentFormat) {
    struct Case {
        int rate;
        int channels;
        WORD blockAlign;
        DWORD bytesPerSecond;
    };
    // Block align is channels times 2 bytes of a 16-bit sample, and bytes per second is rate times
    // block align: 16000 × 4 = 64000 and 8000 × 2 = 16000.
    const Case cases[] = {{16000, 2, 4, 64000}, {8000, 1, 2, 16000}};
    DiskSoundInput input(1 << 20, 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        appState.sampleRate = c.rate;
        appState.channelCount = c.channels;
        // Chunks of the previous case are thrown away so that the match starts from this
        // recording.
        PcmQueue.discardAll();
        ASSERT_EQ(send(CMD_REC), 0);

        std::vector<platform::WaveInState> open = platform::openWaveInDevices();
        ASSERT_EQ(open.size(), 1u);
        const WAVEFORMATEX &format = open[0].format;
        EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format.nChannels, c.channels);
        EXPECT_EQ(format.nSamplesPerSec, static_cast<DWORD>(c.rate));
        EXPECT_EQ(format.nBlockAlign, c.blockAlign);
        EXPECT_EQ(format.nAvgBytesPerSec, c.bytesPerSecond);
        EXPECT_EQ(format.wBitsPerSample, 16);
        EXPECT_EQ(format.cbSize, 0);
        EXPECT_EQ(open[0].deviceRate, c.rate);
        EXPECT_EQ(open[0].deviceChannels, c.channels);

        Recorded recorded;
        // 40000 bytes span many chunks of this recording.
        ASSERT_TRUE(recorded.atLeast(40000));
        dropLeftover(recorded);
        EXPECT_TRUE(recorded.chunkSizesValid());
        EXPECT_TRUE(matchesSound(recorded.bytes, 0)) << "the recording is not the device's sound";

        ASSERT_EQ(send(CMD_STOP), 0);
        // The next case's open needs the device gone, so the stop's closing is awaited.
        ASSERT_TRUE(waitUntil(deviceClosed));
    }
}

TEST_F(CaptureThreadThreaded, CloseWhileIdleEndsTheThread) {
    ASSERT_TRUE(closeCapture());
    EXPECT_EQ(appState.captureWindow.load(), nullptr);
}

TEST_F(CaptureThreadThreaded, CloseDuringARecordingEndsTheThreadAndReleasesTheDevice) {
    DiskSoundInput input(1 << 20, 5);
    ASSERT_EQ(send(CMD_REC), 0);
    Recorded recorded;
    ASSERT_TRUE(recorded.atLeast(8000));
    ASSERT_TRUE(closeCapture());
    EXPECT_EQ(appState.captureWindow.load(), nullptr);
    EXPECT_TRUE(deviceClosed());
}

TEST_F(CaptureThreadThreaded, AFailedOpenIsReportedAndLeavesTheCaptureSideIdle) {
    struct Case {
        const char *what;
        const char *driver;
        MMRESULT expected;
    };
    const Case cases[] = {
        {"no such driver", "nosuchdriver", MMSYSERR_NODRIVER},
        {"no input file", "disk", MMSYSERR_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            DiskSoundInput input(1 << 16, 5);
            // The driver is changed and the input file removed before the send, giving the two
            // refusals of the cases.
            setenv("SDL_AUDIODRIVER", c.driver, 1);
            unlink(input.path().c_str());
            EXPECT_EQ(send(CMD_REC), static_cast<LRESULT>(c.expected));
            EXPECT_TRUE(deviceClosed());
            // A stop after a refused open still answers 0.
            EXPECT_EQ(send(CMD_STOP), 0);
        }
        // The next recording starts clean: its first buffer is kept, not taken for a stop.
        DiskSoundInput input(1 << 20, 5);
        ASSERT_EQ(send(CMD_REC), 0);
        Recorded recorded;
        // One full buffer is enough to show that the first buffer of the new recording is kept.
        ASSERT_TRUE(recorded.atLeast(kCaptureBufferSize));
        EXPECT_TRUE(matchesSound(recorded.bytes, 0));
        ASSERT_EQ(send(CMD_STOP), 0);
        ASSERT_TRUE(waitUntil(deviceClosed));
        PcmQueue.discardAll();
    }
    // A failed open followed by a stop leaves nothing that keeps the close from ending the thread.
    DiskSoundInput input(1 << 16, 5);
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    EXPECT_NE(send(CMD_REC), 0);
    EXPECT_EQ(send(CMD_STOP), 0);
    EXPECT_TRUE(closeCapture());
    // Anything the thread posted to the main window is delivered before the check, so an empty
    // list shows that nothing was sent.
    pumpMessages(mainWindow_);
    EXPECT_TRUE(receivedMessages().empty()) << "a refused open is reported by the send alone";
}

TEST_F(CaptureThreadThreaded, ALostDeviceEndsTheRecordingAndTellsTheMainWindow) {
    DiskSoundInput input(1 << 20, 5);
    ASSERT_EQ(send(CMD_REC), 0);
    Recorded recorded;
    ASSERT_TRUE(recorded.atLeast(kCaptureBufferSize));
    std::vector<platform::WaveInState> open = platform::openWaveInDevices();
    ASSERT_EQ(open.size(), 1u);
    // The open device is made to fail as if it were lost.
    ASSERT_TRUE(platform::waveInDeviceLost(open[0].handle));

    // The main window is pumped until the capture side's report arrives; exactly one message,
    // WM_CAPTURE_LOST with MMSYSERR_NODRIVER in wParam, is expected.
    ASSERT_TRUE(pumpUntil(mainWindow_, [] { return !receivedMessages().empty(); }));
    ASSERT_EQ(receivedMessages().size(), 1u);
    EXPECT_EQ(receivedMessages()[0].message, WM_CAPTURE_LOST);
    EXPECT_EQ(receivedMessages()[0].wParam, static_cast<WPARAM>(MMSYSERR_NODRIVER));
    EXPECT_TRUE(deviceClosed());
    // Chunks queued before the loss are still whole and still the device's sound.
    recorded.take();
    EXPECT_TRUE(recorded.chunkSizesValid());
    EXPECT_TRUE(matchesSound(recorded.bytes, 0));

    // The main window's stop then finds nothing to stop, and the next recording starts afresh.
    EXPECT_EQ(send(CMD_STOP), 0);
    // The lost recording's chunks are thrown away before the new one starts.
    PcmQueue.discardAll();
    ASSERT_EQ(send(CMD_REC), 0);
    recorded.clear();
    ASSERT_TRUE(recorded.atLeast(kCaptureBufferSize));
    dropLeftover(recorded);
    EXPECT_TRUE(matchesSound(recorded.bytes, 0));
    ASSERT_EQ(send(CMD_STOP), 0);
    ASSERT_TRUE(waitUntil(deviceClosed));
}

} // namespace
