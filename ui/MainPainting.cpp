// The drawing of one paint of the main window; see MainPainting.h.

#include "ui/MainPainting.h"

#include <array>
#include <cstddef>
#include <cwchar>

#include "app/AppState.h"

namespace {

// The one colour of the curve pen, the bar brush and the bars' null pen.
constexpr COLORREF kOrange = RGB(255, 128, 0);
constexpr wchar_t kIdeographicSpace = L'\u3000';

// Text origins.
constexpr POINT kNoticeOrigin = {10, 500};
constexpr POINT kStatusOrigin = {10, 235};

// The meter: a white frame with one bar per channel; a peak of 32768 reaches the right edge of
// the inner meter rectangle.
constexpr RECT kMeterFrame = {210, 260, 468, 305};
// A bar's right edge is kBarBase plus the peak over kPeakPerPixel: a peak of 16384 ends at x 338
// and 32768 at 466, inside the frame's right side at 468.
constexpr int kBarLeft = 211;
constexpr int kBarBase = 210;
constexpr int kPeakPerPixel = 128;
constexpr int kUpperBarTop = 265;
constexpr int kUpperBarBottom = 280;
constexpr int kLowerBarTop = 285;
constexpr int kLowerBarBottom = 300;

// The plot of the positive half of the curve: 128 points, one every 256 input samples, scaled
// down by 256 so that full scale spans the 128 pixels above the zero line.
constexpr RECT kCurveFrame = {340, 320, 470, 450};
// The curve's points go one pixel to the right each, from x 341 to 468.
constexpr int kCurveLeft = 341;
constexpr int kCurveZeroY = 448;
constexpr int kCurvePoints = 128;
constexpr int kCurveStep = 256;
constexpr int kCurveZeroIndex = 32768;

struct PlacedText {
    int x;
    int y;
    const wchar_t *text;
};

constexpr PlacedText kColumnHeadings[] = {
    {12, 40, L"in"},
    {55, 40, L"フォルダ名"},
    {210, 40, L"タイトル"},
};

constexpr PlacedText kAxisTexts[] = {
    {335, 455, L"0"},
    {430, 457, L"入力"},
    {310, 340, L"出力"},
};

// Each status text ends in its own run of ideographic spaces, drawn as part of it; over the
// transparent background the run leaves no mark.
template <std::size_t Spaces, std::size_t N>
constexpr std::array<wchar_t, N + Spaces> withIdeographicSpaces(const wchar_t (&text)[N]) {
    // Copies the N-1 characters of text, appends Spaces ideographic spaces and ends with a nul,
    // giving N + Spaces elements: the Save hint's 16 characters plus 30 spaces give 46.
    std::array<wchar_t, N + Spaces> padded{};
    for (std::size_t i = 0; i + 1 < N; ++i) {
        padded[i] = text[i];
    }
    for (std::size_t i = 0; i < Spaces; ++i) {
        padded[N - 1 + i] = kIdeographicSpace;
    }
    padded[N - 1 + Spaces] = L'\0';
    return padded;
}

constexpr auto kLoadHint =
    withIdeographicSpaces<19>(L"Loadをクリックして出力フォルダを決定してください");
constexpr auto kSaveHint = withIdeographicSpaces<30>(L"Save しないと録音できません");
constexpr auto kRecordHint =
    withIdeographicSpaces<14>(L"in を選択して、録音(Rec)またはファイルドロップしてください");

// These pin the character count of each padded hint, so changing a text or its space count must
// keep the total or update the check.
static_assert(kLoadHint.size() - 1 == 45);
static_assert(kSaveHint.size() - 1 == 46);
static_assert(kRecordHint.size() - 1 == 47);

void drawText(HDC dc, int x, int y, const wchar_t *text) {
    TextOutW(dc, x, y, text, static_cast<int>(std::wcslen(text)));
}

void drawNotice(HDC dc, const wchar_t *notice) {
    // A null notice draws nothing; otherwise drawing stops at the nul or at kNoticeLength
    // characters, whichever comes first.
    if (notice == nullptr) {
        return;
    }
    int length = 0;
    while (length < kNoticeLength && notice[length] != L'\0') {
        ++length;
    }
    TextOutW(dc, kNoticeOrigin.x, kNoticeOrigin.y, notice, length);
}

void drawPlacedTexts(HDC dc, const PlacedText *texts, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        drawText(dc, texts[i].x, texts[i].y, texts[i].text);
    }
}

void drawFrame(HDC dc, const RECT &frame) {
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
}

int curvePointY(int i) {
    // Plots the curve's value at input 32768 + 256 i, divided by 256, above y 448: a value of
    // 16384 lands at y 384. i runs to 127, so the highest index read is 65280.
    return kCurveZeroY - appState.volumeCurve[kCurveZeroIndex + kCurveStep * i] / kCurveStep;
}

void drawCurve(HDC dc) {
    MoveToEx(dc, kCurveLeft, curvePointY(0), nullptr);
    for (int i = 1; i < kCurvePoints; ++i) {
        LineTo(dc, kCurveLeft + i, curvePointY(i));
    }
}

void drawBars(HDC dc, int firstPeak, int secondPeak) {
    // Both bars start at x 211; the null pen selected by the caller leaves them without an
    // outline.
    Rectangle(dc, kBarLeft, kUpperBarTop, kBarBase + firstPeak / kPeakPerPixel, kUpperBarBottom);
    Rectangle(dc, kBarLeft, kLowerBarTop, kBarBase + secondPeak / kPeakPerPixel, kLowerBarBottom);
}

} // namespace

const wchar_t kDefaultNotice[] =
    L"番組フォルダには番号付きの ogg ファイルと index.txt が書き出されます";

const wchar_t *mainStatusText() {
    // The checks go in order, so with no base folder the Load hint shows whatever state the
    // buttons are in.
    if (appState.baseFolder[0] == L'\0') {
        return kLoadHint.data();
    }
    if (!IsWindowEnabled(appState.recButton) && !IsWindowEnabled(appState.stopButton)) {
        return kSaveHint.data();
    }
    return kRecordHint.data();
}

MainPaintState drawPaintTexts(HDC dc, const wchar_t *notice) {
    // The previous font is returned rather than restored, so drawPaintMeters must be called with
    // the result in the same paint to select it back.
    MainPaintState state = {dc, SelectObject(dc, appState.mainFont)};
    SetBkMode(dc, TRANSPARENT);
    drawNotice(dc, notice);
    drawPlacedTexts(dc, kColumnHeadings, std::size(kColumnHeadings));
    drawText(dc, kStatusOrigin.x, kStatusOrigin.y, mainStatusText());
    return state;
}

void drawPaintMeters(const MainPaintState &state, int firstPeak, int secondPeak) {
    HDC dc = state.dc;
    HBRUSH orangeBrush = CreateSolidBrush(kOrange);
    // The frames are drawn with the pen and brush already selected in the DC, before the orange
    // objects go in.
    drawFrame(dc, kMeterFrame);
    drawFrame(dc, kCurveFrame);
    drawPlacedTexts(dc, kAxisTexts, std::size(kAxisTexts));

    HPEN orangePen = CreatePen(PS_SOLID, 1, kOrange);
    HGDIOBJ previousPen = SelectObject(dc, orangePen);
    drawCurve(dc);

    HPEN nullPen = CreatePen(PS_NULL, 0, kOrange);
    HGDIOBJ previousBrush = SelectObject(dc, orangeBrush);
    // The pen returned here is orangePen and is not kept; restoring previousPen below deselects
    // nullPen and so every pen created here.
    SelectObject(dc, nullPen);
    drawBars(dc, firstPeak, secondPeak);

    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    SelectObject(dc, state.previousFont);
    // The objects are deleted only after the originals are selected back, as GDI objects should
    // not be deleted while selected in a DC.
    DeleteObject(orangeBrush);
    DeleteObject(orangePen);
    DeleteObject(nullPen);
}
