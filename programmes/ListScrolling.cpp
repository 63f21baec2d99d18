// Moving the visible rows of the list window over the list: the scroll bar's requests and the
// mouse wheel. Every move keeps what was typed by copying the edits into the list first.
#include <optional>

#include "programmes/ListWindow.h"
#include "programmes/ListWindowRows.h"
#include "programmes/ProgrammeList.h"

namespace {

// The start row a request leads to from p; none when the request does nothing there.
std::optional<int> startRowFor(int request, int thumb, int p, int rows, int n) {
    bool above = p > 0;
    bool below = p + rows < n;
    switch (request) {
    case SB_LINEUP:
        return above ? std::optional<int>(p - 1) : std::nullopt;
    case SB_LINEDOWN:
        return below ? std::optional<int>(p + 1) : std::nullopt;
    case SB_PAGEUP:
        return above ? std::optional<int>(p - rows > 0 ? p - rows : 0) : std::nullopt;
    case SB_PAGEDOWN:
        return below ? std::optional<int>(p + 2 * rows < n ? p + rows : n - rows) : std::nullopt;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // A thumb above the top (only a forged message carries one) means the top.
        thumb = thumb < 0 ? 0 : thumb;
        return thumb + rows < n ? thumb : n - rows;
    case SB_TOP:
        return p != 0 ? std::optional<int>(0) : std::nullopt;
    case SB_BOTTOM:
        return below ? std::optional<int>(n - rows) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

void scrollList(HWND listWindow, int request, int thumb) {
    int p = listStartRow(listWindow);
    std::optional<int> next =
        startRowFor(request, thumb, p, visibleRowCount(), ProgrammeList.count());
    if (!next) {
        return;
    }
    copyEditsToList(listWindow);
    showListFrom(listWindow, *next);
}

void wheelList(HWND listWindow, int delta) {
    if (delta < 0) {
        scrollList(listWindow, SB_LINEDOWN, 0);
    } else if (delta > 0) {
        scrollList(listWindow, SB_LINEUP, 0);
    }
}
