// The drawing of one paint of the main window, in two halves around its Segmenter step: the
// texts before it, the meters and the curve after it. Nothing is kept between paints.
#pragma once

#include "platform/win32.h"

// The notice line holds at most this many characters.
inline constexpr int kNoticeLength = 64;

// A notice for the main window that fits its one line.
extern const wchar_t kDefaultNotice[];

// The status line for the current state: the Load hint while no base folder is chosen, the Save
// hint while Rec and Stop are both disabled, else the hint to record or drop files. Each ends in
// the run of ideographic spaces that is drawn with it.
const wchar_t *mainStatusText();

// What the first half leaves selected for the second half to restore.
struct MainPaintState {
    HDC dc;
    HGDIOBJ previousFont;
};

// Selects mainFont with a transparent background and draws the notice line (at most
// kNoticeLength characters of notice), the column headings and the status line for the current
// state of the main window.
MainPaintState drawPaintTexts(HDC dc, const wchar_t *notice);
// Draws the meter frame, the curve frame with its axis texts, the curve of volumeCurve and the
// two peak bars, then selects back what drawPaintTexts replaced.
void drawPaintMeters(const MainPaintState &state, int firstPeak, int secondPeak);
