// The main window's painting, drawn in a test window of the main window's size in the order of its
// paint handler: the texts, a stand-in for the encoding step that reports given peaks, the meters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "encode/VolumeCurve.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/platform/TestWindows.h"
#include "tests/ui/MainWindowImage.h"
#include "ui/MainPainting.h"

namespace {

struct PlacedText {
    int x;
    int y;
    std::wstring text;
};

class MainPainting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.ok()) << ui.error();
        savedCurve.assign(appState.volumeCurve, appState.volumeCurve + kVolumeCurveSize);
        main = windows.createTop(L"Pellory - Tindle Ver.1.0.0.2", 500, 560);
        reference = windows.createTop(L"reference", 500, 560);
        ui.runOnUi([&] {
            appState.mainFont = CreateFontIndirectW(&appState.mainFontSpec);
            appState.recButton = makeButton(L"Rec", 10);
            appState.stopButton = makeButton(L"Stop", 100);
            appState.baseFolder[0] = L'\0';
            fillIdentityCurve(appState.volumeCurve);
        });
        windows.onPaint(main, [this](HWND, HDC dc, const PAINTSTRUCT &) { paintMain(dc); });
        windows.onPaint(reference,
                        [this](HWND, HDC dc, const PAINTSTRUCT &) { paintReference(dc); });
    }

    void TearDown() override {
        if (!ui.ok()) {
            return;
        }
        ui.runOnUi([&] {
            DestroyWindow(main);
            DestroyWindow(reference);
            DeleteObject(appState.mainFont);
            appState.mainFont = nullptr;
            appState.recButton = nullptr;
            appState.stopButton = nullptr;
            appState.baseFolder[0] = L'\0';
            std::copy(savedCurve.begin(), savedCurve.end(), appState.volumeCurve);
        });
    }

    HWND makeButton(const wchar_t *text, int x) {
        return CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_DISABLED, x, 260, 80,
                               30, main, nullptr, nullptr, nullptr);
    }

    // Stands in for the encoding step between the two halves: it reports the peaks it was given.
    void fakeStep(int &first, int &second) const {
        first = firstPeak;
        second = secondPeak;
    }

    void paintMain(HDC dc) {
        int first = 0;
        int second = 0;
        MainPaintState state = drawPaintTexts(dc, notice.c_str());
        fakeStep(first, second);
        drawPaintMeters(state, first, second);
        objectsRestored = restoredToDefault(dc, GetStockObject(SYSTEM_FONT)) &&
                          restoredToDefault(dc, GetStockObject(BLACK_PEN)) &&
                          restoredToDefault(dc, GetStockObject(WHITE_BRUSH));
    }

    // A fresh device context holds the system font, the black pen and the white brush; selecting
    // each again hands back what the painting left selected.
    static bool restoredToDefault(HDC dc, HGDIOBJ stockObject) {
        return SelectObject(dc, stockObject) == stockObject;
    }

    void paintReference(HDC dc) {
        HGDIOBJ previous = SelectObject(dc, appState.mainFont);
        SetBkMode(dc, TRANSPARENT);
        for (const PlacedText &placed : referenceTexts) {
            TextOutW(dc, placed.x, placed.y, placed.text.c_str(),
                     static_cast<int>(placed.text.size()));
        }
        SelectObject(dc, previous);
    }

    ClientImage repaint(HWND window) {
        ui.runOnUi([&] { InvalidateRect(window, nullptr, TRUE); });
        return ClientImage(ui, window);
    }

    // Draws the texts in the reference window and checks that the main window shows exactly the
    // same pixels in the area, and that there is something to see there.
    void expectTextsAsReference(const std::vector<PlacedText> &texts, RECT area) {
        ClientImage painted = repaint(main);
        ui.runOnUi([&] { referenceTexts = texts; });
        ClientImage expected = repaint(reference);
        EXPECT_GT(expected.countOtherThan(area, kFace), 20);
        EXPECT_EQ(painted.countDifferences(expected, area), 0);
    }

    void setState(const wchar_t *baseFolder, bool recEnabled, bool stopEnabled) {
        ui.runOnUi([&] {
            wcscpy(appState.baseFolder, baseFolder);
            EnableWindow(appState.recButton, recEnabled);
            EnableWindow(appState.stopButton, stopEnabled);
        });
    }

    ScreenHarness ui;
    TestWindows windows{ui};
    HWND main = nullptr;
    HWND reference = nullptr;
    std::vector<int> savedCurve;
    // Read by the paint handlers on the UI thread; the test thread writes them before a repaint.
    std::wstring notice = kDefaultNotice;
    int firstPeak = 0;
    int secondPeak = 0;
    bool objectsRestored = false;
    std::vector<PlacedText> referenceTexts;
};

// The plot area inside the curve frame, and the meter inside the meter frame.
const RECT kCurveInside = {341, 321, 469, 449};
const RECT kMeterInside = {211, 261, 467, 304};

int curveY(int i) { return 448 - appState.volumeCurve[32768 + 256 * i] / 256; }

} // namespace

TEST_F(MainPainting, CurvePlotFollowsTheTableInsideABlackFrame) {
    struct CurveCase {
        const char *name;
        std::function<void(int *)> fill;
    };
    const CurveCase cases[] = {
        {"identity", fillIdentityCurve},
        {"volume 2.00", [](int *curve) { buildVolumeCurve(2.0, curve); }},
        {"volume 0.50", [](int *curve) { buildVolumeCurve(0.5, curve); }},
        // -1 / 256 truncates to 0: the point stays on the zero line instead of the frame.
        {"-1 at input 0",
         [](int *curve) {
             fillIdentityCurve(curve);
             curve[32768] = -1;
         }},
    };
    for (const CurveCase &c : cases) {
        SCOPED_TRACE(c.name);
        ui.runOnUi([&] { c.fill(appState.volumeCurve); });
        ClientImage image = repaint(main);
        // Every point but the last starts a line, and a line includes its first point.
        for (int i = 0; i < 127; ++i) {
            ASSERT_EQ(image.at(341 + i, curveY(i)), kOrange) << "point " << i;
        }
        // Nothing orange outside the plot area (the bars are empty), the rest of it white.
        RECT around = {300, 310, 494, 480};
        int orange = image.count(kCurveInside, kOrange);
        EXPECT_EQ(image.count(around, kOrange), orange);
        EXPECT_EQ(image.count(kCurveInside, kWhite), 128 * 128 - orange);
        for (POINT corner : {POINT{340, 320}, POINT{469, 320}, POINT{340, 449}, POINT{469, 449},
                             POINT{341, 449}, POINT{400, 320}}) {
            EXPECT_EQ(image.at(corner.x, corner.y), kBlack) << corner.x << "," << corner.y;
        }
        EXPECT_EQ(image.at(470, 400), kFace);
    }
}

TEST_F(MainPainting, IdentityCurveIsTheDiagonalFromTheZeroLineToFullScale) {
    ClientImage image = repaint(main);
    for (int i = 0; i < 127; ++i) {
        EXPECT_EQ(image.at(341 + i, 448 - i), kOrange) << i;
        EXPECT_EQ(image.at(341 + i, 447 - i), kWhite) << i;
        if (i > 0) {
            EXPECT_EQ(image.at(341 + i, 449 - i), kWhite) << i;
        }
    }
    // The last line leaves out its end point (468, 321), as lines do.
    EXPECT_EQ(image.count(kCurveInside, kOrange), 127);
}

TEST_F(MainPainting, BarsShowThePeaksOfThisPaintInsideABlackFrame) {
    // Ends are exclusive pixel columns; 211 is an empty bar. The null pen fills one pixel less
    // than the rectangle passed, so a bar ends one column left of 210 + peak / 128.
    struct BarCase {
        int first;
        int second;
        int upperEnd;
        int lowerEnd;
    };
    const BarCase cases[] = {
        {32768, 32767, 465, 464}, // full scale: the widest bars stay inside the inner meter
        {12800, 0, 309, 211},     // mono: no lower bar
        {20000, 12000, 365, 302},
        {384, 383, 212, 211}, // the narrowest bar is one column; less draws nothing
        {0, 0, 211, 211},     // an empty queue leaves the meter white
    };
    setState(L"/base", false, false);
    for (const BarCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
        firstPeak = c.first;
        secondPeak = c.second;
        ClientImage image = repaint(main);
        EXPECT_TRUE(objectsRestored);
        EXPECT_EQ(image.countOtherThan(RECT{211, 265, c.upperEnd, 279}, kOrange), 0);
        EXPECT_EQ(image.countOtherThan(RECT{211, 285, c.lowerEnd, 299}, kOrange), 0);
        int orange = (c.upperEnd - 211) * 14 + (c.lowerEnd - 211) * 14;
        EXPECT_EQ(image.count(kMeterInside, kOrange), orange);
        EXPECT_EQ(image.count(kMeterInside, kWhite), 256 * 43 - orange);
        for (POINT edge : {POINT{210, 260}, POINT{467, 260}, POINT{210, 304}, POINT{467, 304},
                           POINT{300, 260}, POINT{210, 280}}) {
            EXPECT_EQ(image.at(edge.x, edge.y), kBlack) << edge.x << "," << edge.y;
        }
        EXPECT_EQ(image.at(468, 280), kFace);
        if (c.first == 20000) {
            std::string png = testing::TempDir() + "main-painting.png";
            EXPECT_TRUE(ui.snapshot(main, png)) << png;
        }
    }
}

TEST_F(MainPainting, StatusLineTellsTheNextStep) {
    struct StatusCase {
        const char *name;
        const wchar_t *baseFolder;
        bool recEnabled;
        bool stopEnabled;
        const std::wstring &expected;
    };
    const StatusCase cases[] = {
        {"not loaded", L"", false, false, kLoadHint},
        {"no folder wins over the buttons", L"", true, false, kLoadHint},
        {"loaded, or converting", L"/base", false, false, kSaveHint},
        {"saved and idle", L"/base", true, false, kRecordHint},
        {"recording", L"/base", false, true, kRecordHint},
    };
    const RECT statusRow = {0, 230, 494, 256};
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        setState(c.baseFolder, c.recEnabled, c.stopEnabled);
        EXPECT_EQ(ui.call([] { return std::wstring(mainStatusText()); }), c.expected);
        expectTextsAsReference({{10, 235, c.expected}}, statusRow);
    }
}

TEST_F(MainPainting, HeadingsAxisTextsAndTheNoticeAreDrawnInMainFont) {
    expectTextsAsReference({{12, 40, L"in"}, {55, 40, L"フォルダ名"}, {210, 40, L"タイトル"}},
                           RECT{0, 35, 494, 58});
    // Beside and below the curve frame.
    expectTextsAsReference({{310, 340, L"出力"}}, RECT{300, 330, 340, 360});
    expectTextsAsReference({{335, 455, L"0"}, {430, 457, L"入力"}}, RECT{300, 451, 494, 480});

    const RECT noticeRow = {0, 495, 494, 520};
    expectTextsAsReference({{10, 500, kDefaultNotice}}, noticeRow);
    // A longer notice is cut at its 64th character.
    notice = std::wstring(kNoticeLength, L'-') + L"WWWW";
    expectTextsAsReference({{10, 500, std::wstring(kNoticeLength, L'-')}}, noticeRow);
}
