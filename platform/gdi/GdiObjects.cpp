// GDI objects: the classic system colours, stock objects, brushes, pens and fonts, and the state
// of a device context (selected objects, colours, background mode).

#include "platform/gdi/GdiObjects.h"

#include <mutex>

#include "platform/gdi/Fonts.h"
#include "platform/messages.h"

namespace platform {
namespace {

// Any index not listed, including out-of-range ones, falls to the button-face grey, so GetSysColor
// never fails.
COLORREF classicColour(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_3DDKSHADOW:
        return RGB(0, 0, 0);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
        return RGB(128, 128, 128);
    case COLOR_3DLIGHT:
        return RGB(223, 223, 223);
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    case COLOR_BTNFACE:
    default:
        return RGB(192, 192, 192);
    }
}

// System colour indices 0..30 get stock brushes. The same bound decides which small integers
// brushColour and DeleteObject take as a system colour index plus 1 rather than as an object
// pointer.
constexpr int sysColourCount = 31;

// The stock flag makes DeleteObject keep the object.
GdiBrush *stockBrush(bool hollow, COLORREF colour) {
    auto *brush = new GdiBrush;
    brush->stock = true;
    brush->hollow = hollow;
    brush->colour = colour;
    return brush;
}

GdiPen *stockPen(int style, COLORREF colour) {
    auto *pen = new GdiPen;
    pen->stock = true;
    pen->style = style;
    pen->colour = colour;
    return pen;
}

// Brushes are indexed by WHITE_BRUSH..NULL_BRUSH (0..5). Pens are indexed by their constant minus
// WHITE_PEN, so the pens must stay in the order white, black, null to match WHITE_PEN, BLACK_PEN
// and NULL_PEN.
struct StockObjects {
    GdiBrush *brushes[6];
    GdiPen *pens[3];
    GdiBrush *sysBrushes[sysColourCount];
    StockObjects() {
        brushes[WHITE_BRUSH] = stockBrush(false, RGB(255, 255, 255));
        brushes[LTGRAY_BRUSH] = stockBrush(false, RGB(192, 192, 192));
        brushes[GRAY_BRUSH] = stockBrush(false, RGB(128, 128, 128));
        brushes[DKGRAY_BRUSH] = stockBrush(false, RGB(64, 64, 64));
        brushes[BLACK_BRUSH] = stockBrush(false, RGB(0, 0, 0));
        brushes[NULL_BRUSH] = stockBrush(true, 0);
        pens[0] = stockPen(PS_SOLID, RGB(255, 255, 255));
        pens[1] = stockPen(PS_SOLID, RGB(0, 0, 0));
        pens[2] = stockPen(PS_NULL, 0);
        for (int i = 0; i < sysColourCount; ++i) {
            sysBrushes[i] = stockBrush(false, classicColour(i));
        }
    }
};

// Stock objects live as long as the process.
StockObjects &stock() {
    // Built once, with thread-safe static initialisation, and never destroyed, so stock handles
    // stay valid for the whole process.
    static StockObjects *objects = new StockObjects;
    return *objects;
}

} // namespace

// Height -12 asks for a 12-pixel em. The empty face name leaves the choice to the font
// configuration. One font serves SYSTEM_FONT, DEFAULT_GUI_FONT and every new device context, so it
// is marked stock and DeleteObject keeps it.
GdiFont *defaultGuiFont() {
    static std::once_flag once;
    static GdiFont *font = nullptr;
    std::call_once(once, [] {
        LOGFONTW spec = {};
        spec.lfHeight = -12;
        spec.lfWeight = FW_NORMAL;
        font = openFont(spec);
        if (font) {
            font->stock = true;
        }
    });
    return font;
}

// Handle 0 is no brush. Handles 1..31 are a system colour index plus 1: handle 16 paints
// classicColour(15). Anything larger is taken as an object: a non-brush gives false, and a hollow
// brush writes its colour but still returns false.
bool brushColour(HBRUSH brush, COLORREF &colour) {
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value == 0) {
        return false;
    }
    if (value <= static_cast<std::uintptr_t>(sysColourCount)) {
        colour = classicColour(static_cast<int>(value) - 1);
        return true;
    }
    auto *object = reinterpret_cast<GdiObject *>(brush);
    if (object->kind != GdiKind::Brush) {
        return false;
    }
    auto *solid = static_cast<GdiBrush *>(object);
    colour = solid->colour;
    return !solid->hollow;
}

Uint32 mapColour(const SDL_Surface *surface, COLORREF colour) {
    return SDL_MapRGB(surface->format, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF unmapColour(const SDL_Surface *surface, Uint32 pixel) {
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return RGB(r, g, b);
}

// Area is in surface coordinates and is cut to the clip first. Area (-5, 0, 10, 10) with clip (0,
// 0, 8, 8) fills (0, 0, 8, 8); an empty result fills nothing.
void fillSurfaceRect(DeviceContext &dc, RECT area, COLORREF colour) {
    if (!dc.surface) {
        return;
    }
    RECT cut = {std::max(area.left, dc.clip.left), std::max(area.top, dc.clip.top),
                std::min(area.right, dc.clip.right), std::min(area.bottom, dc.clip.bottom)};
    if (cut.right <= cut.left || cut.bottom <= cut.top) {
        return;
    }
    SDL_Rect r = {cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top};
    SDL_FillRect(dc.surface, &r, mapColour(dc.surface, colour));
}

// The clip is half-open, so right and bottom are outside. The pixel is written as 32 bits at the
// row found through pitch.
void putSurfacePixel(DeviceContext &dc, int x, int y, COLORREF colour) {
    if (!dc.surface || x < dc.clip.left || x >= dc.clip.right || y < dc.clip.top ||
        y >= dc.clip.bottom) {
        return;
    }
    auto *row = static_cast<Uint8 *>(dc.surface->pixels) + y * dc.surface->pitch;
    reinterpret_cast<Uint32 *>(row)[x] = mapColour(dc.surface, colour);
}

// The clip is cut to the surface's bounds. An inverted clip is collapsed to zero width or height
// at its left or top edge, so width and height are never negative. Without a surface, the clip is
// only collapsed. New contexts start with the default GUI font, the black pen and the white brush.
DeviceContext *createDeviceContext(SDL_Surface *surface, POINT origin, RECT clip) {
    auto *dc = new DeviceContext;
    dc->surface = surface;
    dc->origin = origin;
    if (surface) {
        clip.left = std::max<LONG>(clip.left, 0);
        clip.top = std::max<LONG>(clip.top, 0);
        clip.right = std::min<LONG>(clip.right, surface->w);
        clip.bottom = std::min<LONG>(clip.bottom, surface->h);
    }
    if (clip.right < clip.left) {
        clip.right = clip.left;
    }
    if (clip.bottom < clip.top) {
        clip.bottom = clip.top;
    }
    dc->clip = clip;
    dc->font = defaultGuiFont();
    dc->pen = stock().pens[1];
    dc->brush = stock().brushes[WHITE_BRUSH];
    return dc;
}

void deleteDeviceContext(DeviceContext *dc) { delete dc; }

} // namespace platform

using namespace platform;

DWORD GetSysColor(int index) { return classicColour(index); }

// Out-of-range indices give null; valid ones give the long-lived stock brush.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= sysColourCount) {
        return nullptr;
    }
    return reinterpret_cast<HBRUSH>(stock().sysBrushes[index]);
}

HGDIOBJ GetStockObject(int object) {
    // Brush constants index the brush array directly, and pen constants are shifted down by
    // WHITE_PEN. Both font constants give the one default font.
    if (object >= WHITE_BRUSH && object <= NULL_BRUSH) {
        return stock().brushes[object];
    }
    if (object >= WHITE_PEN && object <= NULL_PEN) {
        return stock().pens[object - WHITE_PEN];
    }
    if (object == SYSTEM_FONT || object == DEFAULT_GUI_FONT) {
        return defaultGuiFont();
    }
    return nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext *dc = toDc(hdc);
    // A null object returns null and leaves the device context unchanged.
    if (!dc || !object) {
        return nullptr;
    }
    // The returned handle is the replaced object of the same kind, ready to be selected back.
    auto *gdi = static_cast<GdiObject *>(object);
    switch (gdi->kind) {
    case GdiKind::Font: {
        GdiFont *previous = dc->font;
        dc->font = static_cast<GdiFont *>(gdi);
        return previous;
    }
    case GdiKind::Brush: {
        GdiBrush *previous = dc->brush;
        dc->brush = static_cast<GdiBrush *>(gdi);
        return previous;
    }
    case GdiKind::Pen: {
        GdiPen *previous = dc->pen;
        dc->pen = static_cast<GdiPen *>(gdi);
        return previous;
    }
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto value = reinterpret_cast<std::uintptr_t>(object);
    // Small integers stand for system colour brushes: 1..31 report success with nothing freed, and
    // 0 reports failure.
    if (value <= static_cast<std::uintptr_t>(sysColourCount)) {
        return value != 0;
    }
    auto *gdi = static_cast<GdiObject *>(object);
    // Stock objects report success but are kept.
    if (gdi->stock) {
        return TRUE;
    }
    switch (gdi->kind) {
    case GdiKind::Font:
        // closeFont also closes the font's opened face under the text lock.
        closeFont(static_cast<GdiFont *>(gdi));
        break;
    case GdiKind::Brush:
        delete static_cast<GdiBrush *>(gdi);
        break;
    case GdiKind::Pen:
        delete static_cast<GdiPen *>(gdi);
        break;
    }
    return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto *brush = new GdiBrush;
    // The top byte is masked off, so only the 24-bit colour is kept.
    brush->colour = colour & 0xFFFFFF;
    return reinterpret_cast<HBRUSH>(static_cast<GdiObject *>(brush));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    // Unknown styles become solid, and widths below 1 become 1.
    if (style != PS_SOLID && style != PS_NULL) {
        style = PS_SOLID;
    }
    auto *pen = new GdiPen;
    pen->style = style;
    pen->width = width < 1 ? 1 : width;
    pen->colour = colour & 0xFFFFFF;
    return reinterpret_cast<HPEN>(static_cast<GdiObject *>(pen));
}

HFONT CreateFontIndirectW(const LOGFONTW *logFont) {
    if (!logFont) {
        return nullptr;
    }
    // Only the description is stored; the face is resolved and opened when text is first measured
    // or drawn.
    GdiFont *font = openFont(*logFont);
    return reinterpret_cast<HFONT>(static_cast<GdiObject *>(font));
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext *dc = toDc(hdc);
    // An unknown mode returns 0 and keeps the current mode.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    DeviceContext *dc = toDc(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    COLORREF previous = dc->bkColour;
    dc->bkColour = colour & 0xFFFFFF;
    return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    DeviceContext *dc = toDc(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    COLORREF previous = dc->textColour;
    // TextOutW draws in this colour.
    dc->textColour = colour & 0xFFFFFF;
    return previous;
}
