// The main window as a user meets it: the start state, the refusals of its commands, the volume
// scroll bar and the close.
#include <gtest/gtest.h>

#include <vector>

#include "capture/ChunkQueues.h"
#include "encode/VolumeCurve.h"
#include "tests/encode/PipelineTestSupport.h"
#include "tests/platform/WaveInSupport.h"
#include "tests/ui/MainWindowFixture.h"

namespace {

using MainWindowThreaded = MainWindowTest;

// Maps only the top-left corner from screen to parent-client coordinates and adds the width and
// height back. The parent is the direct parent, so a radio button is measured inside its group
// box, not the main window.
RECT clientRectOf(HWND child) {
    RECT r = {};
    GetWindowRect(child, &r);
    POINT topLeft = {r.left, r.top};
    ScreenToClient(GetParent(child), &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + (r.right - r.left),
                topLeft.y + (r.bottom - r.top)};
}

// handle points at the appState field, so the table can be written before the loop reads each
// HWND. typeBits is compared with the low four style bits, which hold the button, static or scroll
// bar kind.
struct ControlRow {
    HWND *handle;
    const wchar_t *text;
    DWORD typeBits;
    RECT rect;
    int id;
};

TEST_F(MainWindowThreaded, StartsWithEveryControlInItsPlaceAndOnlyLoadEnabled) {
    EXPECT_EQ(text(main), L"Pellory - Tindle Ver.1.0.0.2");
    // GetWindowRect gives the outer rectangle, so 500x560 includes the frame and caption, not just
    // the client area.
    RECT window = ui.call([this] {
        RECT r = {};
        GetWindowRect(main, &r);
        return r;
    });
    EXPECT_EQ(window.right - window.left, 500);
    EXPECT_EQ(window.bottom - window.top, 560);
    // WS_EX_ACCEPTFILES on the main window is what lets the refusal test drop files on it.
    EXPECT_TRUE(ui.call(
        [this] { return (GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }));

    RECT listRect = ui.call([this] { return clientRectOf(list); });
    EXPECT_EQ(listRect.left, 10);
    EXPECT_EQ(listRect.top, 55);
    EXPECT_EQ(listRect.right - listRect.left, 440);
    EXPECT_EQ(listRect.bottom - listRect.top, 168);
    LONG_PTR listExStyle = ui.call([this] { return GetWindowLongPtrW(list, GWL_EXSTYLE); });
    // Only these two bits are masked, so other extended styles on the list do not fail the check.
    EXPECT_EQ(listExStyle & (WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES),
              static_cast<LONG_PTR>(WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES));
    EXPECT_EQ(ui.call([this] { return GetParent(list); }), main);

    // An id of 0 is expected for the two labels and the loop check box. The radio rectangles are
    // relative to their group box, which is why 8kHz and Mono both start at (10,15).
    const ControlRow rows[] = {
        {&appState.loadButton, L"Load", BS_DEFPUSHBUTTON, {10, 2, 90, 26}, 40006},
        {&appState.saveButton, L"Save", BS_PUSHBUTTON, {100, 2, 180, 26}, 40007},
        {&appState.recButton, L"Rec", BS_PUSHBUTTON, {10, 260, 90, 290}, 40001},
        {&appState.stopButton, L"Stop", BS_PUSHBUTTON, {100, 260, 180, 290}, 40002},
        {&appState.volumeScroll, L"", SBS_HORZ, {20, 320, 180, 336}, 2050},
        {&appState.volumeLabel, L"小 ← Volume → 大", SS_CENTER, {20, 300, 180, 320}, 0},
        {&appState.rate8kRadio, L"8kHz", BS_AUTORADIOBUTTON, {10, 15, 70, 35}, 1010},
        {&appState.rate16kRadio, L"16kHz", BS_AUTORADIOBUTTON, {80, 15, 140, 35}, 1011},
        {&appState.rate32kRadio, L"32kHz", BS_AUTORADIOBUTTON, {150, 15, 210, 35}, 1012},
        {&appState.monoRadio, L"Mono", BS_AUTORADIOBUTTON, {10, 15, 80, 35}, 1020},
        {&appState.stereoRadio, L"Stereo", BS_AUTORADIOBUTTON, {100, 15, 190, 35}, 1021},
        {&appState.qualityLabel, L"Quority", SS_CENTER, {10, 450, 80, 470}, 0},
        {&appState.loopCheck, L"ループ録音", BS_AUTOCHECKBOX, {180, 448, 300, 468}, 0},
    };
    for (const ControlRow &row : rows) {
        HWND control = *row.handle;
        // The pointer difference gives the row index, so a failure on the scroll bar reports
        // "control 4".
        SCOPED_TRACE(testing::Message() << "control " << (&row - rows));
        // ASSERT returns from the whole test, not just this iteration, so a null handle ends the
        // check before any query on it.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(text(control), row.text);
        RECT rect = ui.call([control] { return clientRectOf(control); });
        EXPECT_EQ(rect.left, row.rect.left);
        EXPECT_EQ(rect.top, row.rect.top);
        EXPECT_EQ(rect.right, row.rect.right);
        EXPECT_EQ(rect.bottom, row.rect.bottom);
        EXPECT_EQ(ui.call([control] { return GetDlgCtrlID(control); }), row.id);
        LONG_PTR style = ui.call([control] { return GetWindowLongPtrW(control, GWL_STYLE); });
        // BS_ and SS_ kinds fit in these four bits; SBS_HORZ is 0, so the scroll bar row expects
        // no bits set.
        EXPECT_EQ(style & 0xF, static_cast<LONG_PTR>(row.typeBits));
        EXPECT_TRUE(style & WS_VISIBLE);
        bool hasFont = ui.call([control] {
            return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) ==
                   appState.mainFont;
        });
        // The scroll bar shows no text and is expected not to report the main font; every other
        // control must.
        EXPECT_EQ(hasFont, control != appState.volumeScroll);
    }
    // The radio buttons sit in two group boxes of their own.
    HWND rateGroup = ui.call([] { return GetParent(appState.rate8kRadio); });
    HWND channelGroup = ui.call([] { return GetParent(appState.monoRadio); });
    EXPECT_NE(rateGroup, channelGroup);
    EXPECT_EQ(ui.call([=] { return GetParent(rateGroup); }), main);
    RECT rateRect = ui.call([=] { return clientRectOf(rateGroup); });
    RECT channelRect = ui.call([=] { return clientRectOf(channelGroup); });
    // The group tops are measured in the main window's client space, because their parent is the
    // main window.
    EXPECT_EQ(rateRect.top, 350);
    EXPECT_EQ(channelRect.top, 390);

    // At start only the first position is lettered, meaning only Load is enabled.
    EXPECT_EQ(buttons(), "L...");
    EXPECT_FALSE(checked(appState.rate8kRadio));
    EXPECT_TRUE(checked(appState.rate16kRadio));
    EXPECT_FALSE(checked(appState.rate32kRadio));
    EXPECT_FALSE(checked(appState.monoRadio));
    EXPECT_TRUE(checked(appState.stereoRadio));
    EXPECT_FALSE(checked(appState.loopCheck));
    EXPECT_TRUE(enabled(appState.qualityCombo));
    EXPECT_TRUE(enabled(appState.volumeScroll));

    // The position maps to a factor of position * 0.01, so 100 is unity gain inside the range
    // 1..200.
    EXPECT_EQ(ui.call([] { return GetScrollPos(appState.volumeScroll, SB_CTL); }), 100);
    std::pair<int, int> range = ui.call([] {
        int low = 0, high = 0;
        GetScrollRange(appState.volumeScroll, SB_CTL, &low, &high);
        return std::make_pair(low, high);
    });
    EXPECT_EQ(range, std::make_pair(1, 200));

    std::vector<std::wstring> items = ui.call([] {
        std::vector<std::wstring> texts;
        int count = static_cast<int>(SendMessageW(appState.qualityCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Each item is at most two characters plus the terminator, with a leading space on
            // non-negative levels so the items line up.
            wchar_t item[8] = {};
            SendMessageW(appState.qualityCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
            texts.push_back(item);
        }
        return texts;
    });
    EXPECT_EQ(items, (std::vector<std::wstring>{L"-2", L"-1", L" 0", L" 1", L" 2", L" 3", L" 4",
                                                L" 5", L" 6", L" 7", L" 8", L" 9"}));
    // Index 3 is the fourth item, " 1", matching the default quality level of 1.
    EXPECT_EQ(ui.call([] { return SendMessageW(appState.qualityCombo, CB_GETCURSEL, 0, 0); }), 3);
    // Index 0 holds -32768 and index 65535 holds 32767, so at unity the curve spans the whole
    // 16-bit range.
    EXPECT_EQ(appState.volumeCurve[0], -32768);
    EXPECT_EQ(appState.volumeCurve[65535], 32767);

    // The capture thread is up and the window face is the button colour.
    EXPECT_NE(appState.captureWindow.load(), nullptr);
    // The point (480,240) lies right of the list, which ends at x 450, so no control covers it.
    EXPECT_EQ(ui.pixel(main, 480, 240), GetSysColor(COLOR_BTNFACE));
    ui.snapshot(main, ::testing::TempDir() + "main-window-start.png");
}

// Every refusal shows its words and changes nothing; refused drops stay queued.
TEST_F(MainWindowThreaded, RefusalsBeforeLoadAndBeforeSave) {
    // Each Case pairs a command with the words of its refusal.
    ScratchFolder scratch;
    struct Case {
        int command;
        const wchar_t *words;
    };
    const Case beforeLoad[] = {
        {CMD_REC, L"Loadされていません"},
        {CMD_SAVE, L"Loadされていません"},
        {CMD_CONVERT, L"Loadされていません"},
    };
    for (const Case &c : beforeLoad) {
        command(c.command);
        EXPECT_EQ(takeMessageBox(), c.words) << c.command;
        EXPECT_EQ(buttons(), "L...");
    }
    // A drop before Load is refused with a message, but its path stays queued, leaving a count of
    // 1.
    ui.dropFiles(main, {scratch.path("first.wav")});
    EXPECT_EQ(takeMessageBox(), L"Loadされていません");
    EXPECT_EQ(DropQueue.count(), 1u);

    // After a load only Save is enabled, and Rec and Convert now ask for a Save.
    pretendLoaded(scratch.widePath());
    const Case beforeSave[] = {
        {CMD_REC, L"Saveされていません"},
        {CMD_CONVERT, L"Saveされていません"},
    };
    for (const Case &c : beforeSave) {
        command(c.command);
        EXPECT_EQ(takeMessageBox(), c.words) << c.command;
        EXPECT_EQ(buttons(), ".S..");
    }
    // Drops on the list window reach the main window too.
    ui.dropFiles(list, {scratch.path("second.wav"), scratch.path("third.wav")});
    EXPECT_EQ(takeMessageBox(), L"Saveされていません");
    EXPECT_EQ(DropQueue.count(), 3u);
    EXPECT_EQ(appState.conversionThreadHandle, nullptr);
}

// A folder that does not exist makes writing the list fail, and the buttons stay as they were. A
// real folder gives no message box, enables Load, Save and Rec, and leaves plist.txt behind.
TEST_F(MainWindowThreaded, SaveThatCannotWriteTheListSaysSo) {
    ScratchFolder scratch;
    pretendLoaded(scratch.widePath("no-such-folder"));
    command(CMD_SAVE);
    EXPECT_EQ(takeMessageBox(), L"保存に失敗しました");
    EXPECT_EQ(buttons(), ".S..");

    pretendLoaded(scratch.widePath());
    command(CMD_SAVE);
    EXPECT_EQ(takeMessageBox(), L"");
    EXPECT_EQ(buttons(), "LSR.");
    EXPECT_TRUE(fileExists(scratch.path("plist.txt")));
}

// The scroll requests from a position, and where each one leaves the volume and its curve.
TEST_F(MainWindowThreaded, VolumeScrollRequestsMoveTheCurveWithinOneToTwoHundred) {
    struct Case {
        int from;
        int code;
        int thumb;
        int expected;
    };
    // A line step moves by 1 and a page step by 10. The two thumb codes take the thumb value.
    // Steps past either end clamp, so 195 + 10 gives 200 and 5 - 10 gives 1. SB_ENDSCROLL and
    // SB_TOP leave the position alone.
    const Case cases[] = {
        {100, SB_LINERIGHT, 0, 101},       {100, SB_LINELEFT, 0, 99},
        {100, SB_PAGERIGHT, 0, 110},       {100, SB_PAGELEFT, 0, 90},
        {100, SB_THUMBPOSITION, 150, 150}, {100, SB_THUMBTRACK, 20, 20},
        {200, SB_LINERIGHT, 0, 200},       {1, SB_LINELEFT, 0, 1},
        {195, SB_PAGERIGHT, 0, 200},       {5, SB_PAGELEFT, 0, 1},
        {100, SB_ENDSCROLL, 0, 100},       {100, SB_TOP, 0, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " code " << c.code);
        ui.call([&c] {
            // An SB_THUMBPOSITION message first sets the start position, so each case begins from
            // c.from whatever the previous case left.
            SendMessageW(appState.mainWindow, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.from),
                         reinterpret_cast<LPARAM>(appState.volumeScroll));
            SendMessageW(appState.mainWindow, WM_HSCROLL, MAKEWPARAM(c.code, c.thumb),
                         reinterpret_cast<LPARAM>(appState.volumeScroll));
        });
        EXPECT_EQ(ui.call([] { return GetScrollPos(appState.volumeScroll, SB_CTL); }), c.expected);
        // The factor follows the position exactly: 150 gives 1.5 and 20 gives 0.2.
        EXPECT_DOUBLE_EQ(appState.volumeFactor, c.expected * 0.01);
        std::vector<int> expectedCurve(65536);
        // At exactly 100 the window must fill the identity curve rather than build a curve for the
        // factor 1.0.
        if (c.expected == 100) {
            fillIdentityCurve(expectedCurve.data());
        } else {
            buildVolumeCurve(c.expected * 0.01, expectedCurve.data());
        }
        EXPECT_TRUE(std::equal(expectedCurve.begin(), expectedCurve.end(), appState.volumeCurve));
    }
    // Requests from another window are not the volume's.
    ui.call([] {
        // The lParam names the loop check box, so the message is ignored and the factor keeps the
        // 1.0 left by the last case.
        SendMessageW(appState.mainWindow, WM_HSCROLL, SB_LINERIGHT,
                     reinterpret_cast<LPARAM>(appState.loopCheck));
    });
    EXPECT_DOUBLE_EQ(appState.volumeFactor, 1.0);

    // A click on the right arrow is a line step.
    RECT bar = ui.call([] { return clientRectOf(appState.volumeScroll); });
    // The point 4 pixels in from the right end, at half of the 16-pixel height, lands on the right
    // arrow: 100 becomes 101.
    ui.click(appState.volumeScroll, bar.right - bar.left - 4, 8);
    EXPECT_EQ(ui.call([] { return GetScrollPos(appState.volumeScroll, SB_CTL); }), 101);
}

// A cancelled Load leaves the list where it came from: Save still writes there.
TEST_F(MainWindowThreaded, ACancelledLoadKeepsTheBaseFolder) {
    ScratchFolder scratch;
    pretendLoaded(scratch.widePath());
    command(CMD_SAVE);
    ASSERT_EQ(buttons(), "LSR.");
    // plist.txt is deleted so the later Save has to write it again.
    ASSERT_TRUE(DeleteFileW(scratch.widePath("plist.txt").c_str()));

    command(CMD_LOAD);
    // Escape cancels the Load dialog; sync waits until the window has handled it.
    ui.key(SDLK_ESCAPE);
    ui.sync();
    EXPECT_EQ(std::wstring(appState.baseFolder), scratch.widePath());
    EXPECT_EQ(buttons(), "LSR.");
    command(CMD_SAVE);
    EXPECT_TRUE(fileExists(scratch.path("plist.txt")));
}

TEST_F(MainWindowThreaded, CloseWhenIdleEndsTheCaptureThreadAndQuitsWithZero) {
    // The capture thread makes its window a moment after the main window starts it.
    ASSERT_TRUE(
        testing_support::waitUntil([] { return appState.captureWindow.load() != nullptr; }));
    // Closing while idle destroys the window, clears the capture window and thread handle, and
    // posts a quit with code 0.
    closeMainWindow();
    EXPECT_FALSE(ui.call([this] { return IsWindow(main) != FALSE; }));
    EXPECT_EQ(appState.captureWindow.load(), nullptr);
    EXPECT_EQ(appState.captureThreadHandle, nullptr);
    EXPECT_GE(ui.quitMessages(), 1);
    EXPECT_EQ(ui.lastQuitCode(), 0);
}

} // namespace
