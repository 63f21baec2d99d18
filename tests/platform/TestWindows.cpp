// Windows for screen tests; see TestWindows.h.

#include "tests/platform/TestWindows.h"

#include <map>

namespace {

// UI-thread state of the test windows.
std::vector<Recorded> recorded;
// The paths of each WM_DROPFILES in arrival order; the point for the same drop sits at the same
// index of droppedAt.
std::vector<std::vector<std::wstring>> dropped;
std::vector<POINT> droppedAt;
// Paint handler per window. A window with no entry falls through to DefWindowProcW for WM_PAINT.
std::map<HWND, std::function<void(HWND, HDC, const PAINTSTRUCT &)>> painters;
std::function<bool(HWND, UINT, WPARAM, LPARAM)> hook;

// Only these messages are kept in recorded, and taken() can only find these.
bool recordable(UINT message) {
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_DROPFILES:
    case WM_CLOSE:
    case WM_LBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_TIMER:
    case WM_PAINT:
        return true;
    default:
        return false;
    }
}

// Records first and then offers the message to the hook, so a message the hook claims is still
// recorded. A claim returns 0 and skips both the paint and drop handling and DefWindowProcW.
LRESULT CALLBACK testProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (recordable(message)) {
        recorded.push_back(Recorded{window, message, wParam, lParam});
    }
    if (hook && hook(window, message, wParam, lParam)) {
        return 0;
    }
    switch (message) {
    case WM_PAINT: {
        auto found = painters.find(window);
        if (found == painters.end()) {
            break;
        }
        // BeginPaint and EndPaint wrap the handler so its drawing is clipped to the update region
        // and the region is validated afterwards.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        found->second(window, dc, ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DROPFILES: {
        auto drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::wstring> paths;
        // 0xFFFFFFFF asks for the count. Each length is then taken without the terminator, the
        // buffer gets one more slot, and resize drops that slot. For "/d": length 2, buffer 3,
        // copied 2.
        UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            UINT length = DragQueryFileW(drop, i, nullptr, 0);
            std::wstring path(length + 1, L'\0');
            UINT copied = DragQueryFileW(drop, i, path.data(), length + 1);
            path.resize(copied);
            paths.push_back(path);
        }
        dropped.push_back(paths);
        // Starts at -1,-1 so a drop whose point could not be read stays recognisable in
        // dropPoints().
        POINT point = {-1, -1};
        DragQueryPoint(drop, &point);
        droppedAt.push_back(point);
        // The drop is finished here and 0 is returned, so DefWindowProcW never sees this handle.
        DragFinish(drop);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t *testClass = L"TindleTestWindow";

} // namespace

// Resets all shared UI-thread state so records from an earlier fixture do not show up in this one.
// The class is registered with COLOR_BTNFACE + 1 as its background, which the screen tests read as
// the face colour. The result of RegisterClassW is not checked.
TestWindows::TestWindows(ScreenHarness &harness) : ui(harness) {
    ui.runOnUi([] {
        recorded.clear();
        dropped.clear();
        droppedAt.clear();
        painters.clear();
        hook = nullptr;
        WNDCLASSW cls = {};
        cls.lpfnWndProc = testProc;
        cls.lpszClassName = testClass;
        cls.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
        RegisterClassW(&cls);
    });
}

TestWindows::~TestWindows() {
    ui.runOnUi([] {
        recorded.clear();
        dropped.clear();
        droppedAt.clear();
        painters.clear();
        hook = nullptr;
    });
}

// ShowWindow followed by UpdateWindow means the window's first paint has already run when the
// handle comes back.
HWND TestWindows::createTop(const wchar_t *title, int width, int height, DWORD style,
                            DWORD exStyle) {
    return ui.call([&] {
        HWND window =
            CreateWindowExW(exStyle, testClass, title, style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                            height, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        return window;
    });
}

HWND TestWindows::createChild(HWND parent, const wchar_t *cls, const wchar_t *text, DWORD style,
                              int x, int y, int width, int height, int id, DWORD exStyle) {
    // WS_CHILD and WS_VISIBLE are always added. The id travels in the HMENU argument, and
    // WM_COMMAND notices carry it.
    return ui.call([&] {
        return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                               height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                               nullptr, nullptr);
    });
}

void TestWindows::onPaint(HWND window, std::function<void(HWND, HDC, const PAINTSTRUCT &)> paint) {
    ui.runOnUi([&] { painters[window] = paint; });
}

void TestWindows::onMessage(std::function<bool(HWND, UINT, WPARAM, LPARAM)> handler) {
    ui.runOnUi([&] { hook = handler; });
}

// Copies matching records on the UI thread without removing them; only clear() forgets them.
std::vector<Recorded> TestWindows::taken(UINT message) {
    return ui.call([&] {
        std::vector<Recorded> found;
        for (const Recorded &r : recorded) {
            if (r.message == message) {
                found.push_back(r);
            }
        }
        return found;
    });
}

// Painters and the hook stay in place; only records and drops are forgotten.
void TestWindows::clear() {
    ui.runOnUi([] {
        recorded.clear();
        dropped.clear();
        droppedAt.clear();
    });
}

std::vector<std::vector<std::wstring>> TestWindows::drops() {
    return ui.call([] { return dropped; });
}

std::vector<POINT> TestWindows::dropPoints() {
    return ui.call([] { return droppedAt; });
}
