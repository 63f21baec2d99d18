// What the main window shows, for tests that look at many of its pixels: the client image read
// once, and the status texts with their runs of ideographic spaces.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/sdl/ScreenWindow.h"
#include "tests/platform/ScreenHarness.h"

inline constexpr COLORREF kOrange = RGB(255, 128, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kFace = RGB(192, 192, 192);

// Appends U+3000 ideographic spaces, so withSpaces(L"ab", 3) is five characters long.
inline std::wstring withSpaces(const std::wstring &text, int spaces) {
    return text + std::wstring(static_cast<size_t>(spaces), L'\u3000');
}

// Each hint has its own count of trailing spaces, so tests can compare the exact status text.
inline const std::wstring kLoadHint =
    withSpaces(L"Loadをクリックして出力フォルダを決定してください", 19);
inline const std::wstring kSaveHint = withSpaces(L"Save しないと録音できません", 30);
inline const std::wstring kRecordHint =
    withSpaces(L"in を選択して、録音(Rec)またはファイルドロップしてください", 14);

// The client image of a top-level window, composed once after pending paints.
class ClientImage {
public:
    // Syncs first so pending paints have landed, then composes and copies the image on the UI
    // thread; if composing fails, width and height stay 0 and every at() gives CLR_INVALID.
    ClientImage(ScreenHarness &ui, HWND window) {
        ui.sync();
        ui.runOnUi([&] {
            SDL_Surface *image = platform::composeImage(window);
            if (image == nullptr) {
                return;
            }
            width = image->w;
            height = image->h;
            for (int y = 0; y < height; ++y) {
                // Rows are stepped by pitch, not width, since a surface row can hold padding; each
                // pixel is read as one 32-bit value.
                auto *row = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(image->pixels) +
                                                       y * image->pitch);
                for (int x = 0; x < width; ++x) {
                    // Stored row after row, so the point (x, y) sits at index y * width + x.
                    pixels.push_back(platform::unmapColour(image, row[x]));
                }
            }
            SDL_FreeSurface(image);
        });
    }
    COLORREF at(int x, int y) const {
        // Points outside the image read as CLR_INVALID, so an area larger than the image counts
        // them as not matching the colour, and countDifferences sees two outside points as equal.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return CLR_INVALID;
        }
        return pixels[static_cast<size_t>(y) * width + x];
    }
    // Pixels of the colour in [left, right) x [top, bottom).
    int count(RECT area, COLORREF colour) const {
        return countWhere(area, [&](int x, int y) { return at(x, y) == colour; });
    }
    int countOtherThan(RECT area, COLORREF colour) const {
        return countWhere(area, [&](int x, int y) { return at(x, y) != colour; });
    }
    int countDifferences(const ClientImage &other, RECT area) const {
        return countWhere(area, [&](int x, int y) { return at(x, y) != other.at(x, y); });
    }

private:
    // Visits each point of [left, right) x [top, bottom) once; the area {0, 0, 2, 3} visits six
    // points, and an empty or inverted area gives 0.
    int countWhere(RECT area, const std::function<bool(int, int)> &test) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                n += test(x, y) ? 1 : 0;
            }
        }
        return n;
    }
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};
