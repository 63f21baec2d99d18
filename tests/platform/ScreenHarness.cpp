// The UI thread of screen tests; see ScreenHarness.h.

#include "tests/platform/ScreenHarness.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>

#include "platform/gdi/Fonts.h"
#include "platform/kernel/Utf8.h"
#include "platform/sdl/ScreenWindow.h"

namespace {

// Private message numbers above WM_APP, used only by the hidden helper window.
constexpr UINT runMessage = WM_APP + 0x3F0;  // sent: lParam is a std::function<void()>*
constexpr UINT syncMessage = WM_APP + 0x3F1; // input marker: lParam is a std::promise<void>*

// Window procedure of the helper window. runMessage calls the function that lParam points to on
// the UI thread. syncMessage sets the promise, waking the test thread that waits on it. Every
// other message goes to the default procedure.
LRESULT CALLBACK helperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == runMessage) {
        (*reinterpret_cast<const std::function<void()> *>(lParam))();
        return 0;
    }
    if (message == syncMessage) {
        reinterpret_cast<std::promise<void> *>(lParam)->set_value();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t *helperClass = L"TindleScreenHarness";

} // namespace

// The third argument 0 keeps SDL driver choices already set in the environment. The constructor
// waits on startedFuture, so ready, failure and helper are set before it returns.
ScreenHarness::ScreenHarness() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    std::promise<void> started;
    std::future<void> startedFuture = started.get_future();
    // started is captured by reference. This works because the constructor waits until the thread
    // has set it, on the failure path and on the success path alike.
    ui = std::thread([this, &started] {
        threadId = GetCurrentThreadId();
        ready = platform::initScreen();
        if (!ready) {
            failure = platform::screenError();
            started.set_value();
            return;
        }
        WNDCLASSW cls = {};
        cls.lpfnWndProc = helperProc;
        cls.lpszClassName = helperClass;
        RegisterClassW(&cls);
        // HWND_MESSAGE makes an invisible message-only window, which serves only as the target of
        // runMessage and syncMessage.
        helper = CreateWindowExW(0, helperClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        started.set_value();
        uiMain();
    });
    startedFuture.wait();
}

// A WM_QUIT posted by a window under test is counted and its code kept, and the loop goes on. The
// loop ends only once the destructor has set stopping, and then it shuts the screen down on the
// thread that opened it.
void ScreenHarness::uiMain() {
    MSG msg;
    for (;;) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            if (stopping) {
                break;
            }
            ++quits;
            quitCode = static_cast<int>(msg.wParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    platform::shutdownScreen();
}

ScreenHarness::~ScreenHarness() {
    // stopping is set before the quit is posted; otherwise the loop would count this quit as one
    // from a window and keep running. If the screen failed to open, the thread has already
    // returned, so it is only joined.
    stopping = true;
    if (ready) {
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    }
    ui.join();
}

void ScreenHarness::runOnUi(const std::function<void()> &fn) {
    // The send waits until helperProc has run fn, so passing the address of the reference as
    // lParam is enough.
    SendMessageW(helper, runMessage, 0, reinterpret_cast<LPARAM>(&fn));
}

// Pushes a marker into the same input queue as the injected SDL events. When the UI thread reaches
// the marker, every earlier event has been handled; then pending paints are run on the UI thread.
void ScreenHarness::sync() {
    std::promise<void> done;
    std::future<void> future = done.get_future();
    if (!platform::pushInputMarker(helper, syncMessage, 0, reinterpret_cast<LPARAM>(&done))) {
        ADD_FAILURE() << "cannot reach the UI thread";
        return;
    }
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the UI thread did not get to the injected input";
        std::abort(); // the promise is still referenced by the queue
    }
    runOnUi([] { platform::flushPaints(); });
}

// Adds the client origin of window within its top-level window to x and y in place. A client point
// (5, 5) in a child at origin (10, 260) becomes (15, 265). If the window is not found, x and y are
// left unchanged.
Uint32 ScreenHarness::target(HWND window, int &x, int &y) {
    Uint32 id = 0;
    runOnUi([&] {
        platform::flushPaints(); // shows new windows, so that they have an SDL window
        POINT p = {x, y};
        platform::WindowsLock lock;
        platform::WindowRecord *record = platform::lookupWindow(window);
        if (!record) {
            return;
        }
        POINT origin = platform::clientOriginInTop(*record);
        x = p.x + origin.x;
        y = p.y + origin.y;
    });
    // SDL windows appear when the UI thread next waits for events.
    sync();
    id = platform::sdlWindowId(window);
    EXPECT_NE(id, 0u) << "the window is not on the screen";
    return id;
}

void ScreenHarness::push(SDL_Event event, bool wait) {
    // Each injected event is stamped with the current SDL time, as real input is, so code that
    // compares event times sees the real gaps between them.
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
    if (wait) {
        sync();
    }
}

void ScreenHarness::mouseButton(HWND window, int x, int y, Uint8 button, bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = target(window, x, y);
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Every press reports a single click; two presses in a row are what the list box tests count
    // as a double-click.
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void ScreenHarness::press(HWND window, int x, int y, Uint8 button) {
    mouseButton(window, x, y, button, true);
}

void ScreenHarness::release(HWND window, int x, int y, Uint8 button) {
    mouseButton(window, x, y, button, false);
}

void ScreenHarness::click(HWND window, int x, int y, Uint8 button) {
    press(window, x, y, button);
    // Each half waits for dispatch, so the press is handled before the release is injected.
    release(window, x, y, button);
}

void ScreenHarness::move(HWND window, int x, int y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = target(window, x, y);
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void ScreenHarness::wheel(HWND window, int x, int y, int steps) {
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = target(window, x, y);
    // y carries whole notches and preciseY the same value as a float.
    e.wheel.y = steps;
    e.wheel.preciseY = static_cast<float>(steps);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    push(e);
}

void ScreenHarness::key(SDL_Keycode keyCode, Uint16 modifiers, const char *text) {
    // Key events go to the SDL window of the focus window, or to id 0 when nothing has the focus.
    HWND focus = call([] { return GetFocus(); });
    Uint32 id = focus ? platform::sdlWindowId(focus) : 0;
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = keyCode;
    // The scancode is derived from the key code so that the two fields agree.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(keyCode);
    e.key.keysym.mod = modifiers;
    // The press and the text are pushed without waiting. The queue keeps its order, so the single
    // wait after the key-up covers all of them.
    push(e, false);
    if (text) {
        SDL_Event typed = {};
        typed.type = SDL_TEXTINPUT;
        typed.text.windowID = id;
        // SDL_strlcpy cuts the text to fit the buffer and always ends it with a terminator.
        SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
        push(typed, false);
    }
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    push(e);
}

void ScreenHarness::typeText(const std::wstring &text) {
    HWND focus = call([] { return GetFocus(); });
    Uint32 id = focus ? platform::sdlWindowId(focus) : 0;
    // SDL carries committed text in pieces of at most 31 bytes.
    for (wchar_t c : text) {
        SDL_Event e = {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        std::string utf8 = platform::toUtf8(&c, 1);
        std::copy(utf8.begin(), utf8.end(), e.text.text);
        push(e, false);
    }
    // A single wait after the last piece covers every piece, since the queue keeps its order.
    sync();
}

void ScreenHarness::dropFiles(HWND window, const std::vector<std::string> &paths) {
    // The point (0, 0) only selects the SDL window; the drop itself carries no position.
    int x = 0, y = 0;
    Uint32 id = target(window, x, y);
    SDL_Event e = {};
    e.type = SDL_DROPBEGIN;
    e.drop.windowID = id;
    push(e, false);
    for (const std::string &path : paths) {
        SDL_Event file = {};
        file.type = SDL_DROPFILE;
        file.drop.windowID = id;
        // SDL_strdup gives each event its own copy of the path, which SDL expects the receiver of
        // a drop event to free with SDL_free.
        file.drop.file = SDL_strdup(path.c_str());
        push(file, false);
    }
    e.type = SDL_DROPCOMPLETE;
    // The same event, now of type SDL_DROPCOMPLETE, closes the drop, and this push waits for the
    // whole sequence.
    push(e);
}

void ScreenHarness::closeButton(HWND window) {
    int x = 0, y = 0;
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = target(window, x, y);
    // The close is sent to the SDL window that holds window.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    push(e);
}

void ScreenHarness::activate(HWND window) {
    int x = 0, y = 0;
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = target(window, x, y);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
}

bool ScreenHarness::snapshot(HWND window, const std::string &pngPath) {
    // The image is saved on the UI thread, where the windows live.
    return call([&] { return platform::saveWindowImage(window, pngPath.c_str()); });
}

// Composes the top-level window's image on the UI thread and shifts each client point by the
// client origin. Points outside the image are skipped, and -1 means no image could be composed.
// With origin (12, 12), the area {0, 0, 200, 124} reads image columns 12 to 211.
int ScreenHarness::countOtherThan(HWND window, RECT area, COLORREF colour) {
    return call([&] {
        SDL_Surface *image = platform::composeImage(window);
        if (!image) {
            return -1;
        }
        POINT origin;
        {
            platform::WindowsLock lock;
            origin = platform::clientOriginInTop(*platform::lookupWindow(window));
        }
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                int px = x + origin.x, py = y + origin.y;
                if (px < 0 || py < 0 || px >= image->w || py >= image->h) {
                    continue;
                }
                // pitch is in bytes, so the start of a row is found through a byte pointer before
                // indexing 32-bit pixels.
                auto *row = static_cast<Uint8 *>(image->pixels) + py * image->pitch;
                count +=
                    platform::unmapColour(image, reinterpret_cast<Uint32 *>(row)[px]) != colour;
            }
        }
        SDL_FreeSurface(image);
        return count;
    });
}

// Returns CLR_INVALID when no image could be composed or when the point falls outside it.
COLORREF ScreenHarness::pixel(HWND window, int x, int y) {
    return call([&] {
        SDL_Surface *image = platform::composeImage(window);
        COLORREF colour = CLR_INVALID;
        if (!image) {
            return colour;
        }
        POINT origin;
        {
            platform::WindowsLock lock;
            origin = platform::clientOriginInTop(*platform::lookupWindow(window));
        }
        int px = x + origin.x, py = y + origin.y;
        if (px >= 0 && py >= 0 && px < image->w && py < image->h) {
            auto *row = static_cast<Uint8 *>(image->pixels) + py * image->pitch;
            colour = platform::unmapColour(image, reinterpret_cast<Uint32 *>(row)[px]);
        }
        SDL_FreeSurface(image);
        return colour;
    });
}

HWND ScreenHarness::messageBox() {
    // "#32770" is the window class of dialog boxes; the first one found is returned.
    return call([] { return FindWindowW(L"#32770", nullptr); });
}
