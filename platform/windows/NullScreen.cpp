// The null display backend: what the layer does when no screen is open (tests of the window core,
// the headless converter, a thread other than the UI thread before the screen opens). Windows are
// records and messages only; their client area is the whole window rectangle.

#include "platform/windows/ScreenHooks.h"

namespace platform {
namespace {

void noWindowEvent(WindowRecord &) {}

void wholeWindow(const WindowRecord &record, RECT &client) {
    client = RECT{0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top};
}

PaintTarget noImage(WindowRecord &) { return PaintTarget{}; }

void nothingToShow() {}

DWORD noScreenThread() { return 0; }

std::wstring emptyClipboard() { return std::wstring(); }

void noClipboard(const std::wstring &) {}

void noInputMethod(HWND, RECT) {}

// Constant, so that the table is in place before any static initialiser creates a window.
constexpr ScreenHooks nullHooks{noWindowEvent, noWindowEvent, noWindowEvent,  wholeWindow,
                                noImage,       nothingToShow, noScreenThread, emptyClipboard,
                                noClipboard,   noInputMethod};

} // namespace

ScreenHooks nullScreenHooks() { return nullHooks; }

ScreenHooks screenHooks = nullHooks;

void installScreenHooks(const ScreenHooks &hooks) { screenHooks = hooks; }

} // namespace platform
