// Internal to the layer: the classic three-dimensional drawing of the standard controls and of the
// frames the layer draws around client areas, all through the GDI.
#pragma once

#include <string>

#include "platform/gdi.h"

namespace platform {

void fillSolid(HDC dc, RECT area, COLORREF colour);
void raisedEdge(HDC dc, RECT area);
void sunkenEdge(HDC dc, RECT area);
// The one-pixel black frame and shadow of a pressed push button.
void pressedEdge(HDC dc, RECT area);
void etchedFrame(HDC dc, RECT area);
void dottedFrame(HDC dc, RECT area);
// Text in the font with a transparent background; greyed (embossed) when disabled.
void drawLabel(HDC dc, HFONT font, int x, int y, const std::wstring &text, bool enabled,
               COLORREF colour = 0);

} // namespace platform
