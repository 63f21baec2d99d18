// The screen: SDL video on the UI thread, one SDL window per shown top-level window of that
// thread, the SDL backend's table of screen hooks, and the pump through which the UI thread's
// message loop waits for SDL events.

#include <cstring>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <string>

#include "platform/controls/ControlClasses.h"
#include "platform/kernel.h"
#include "platform/kernel/Utf8.h"
#include "platform/screen.h"
#include "platform/sdl/ScreenWindow.h"
#include "platform/windows/ScreenHooks.h"
#include "platform/windows/ThreadQueue.h"

namespace platform {
namespace {

// uiThread is 0 while the screen is closed. It is atomic because screenChanged, pushInputMarker
// and onScreenThread read it from any thread.
std::atomic<DWORD> uiThread{0};
std::string lastError;
// Set by screenChanged from any thread and consumed by present through exchange, so a change made
// during a present triggers the next one.
std::atomic<bool> imagesChanged{false};
// Keeps at most one wake event in the SDL queue; translateEvent clears it through acknowledgeWake.
std::atomic<bool> wakePending{false};
Uint32 wakeType = 0; // registered once per process: SDL keeps its counter across restarts
// markerType is always wakeType + 1, since both come from one SDL_RegisterEvents(2).
Uint32 markerType = 0;
std::vector<SDL_Window *> closedWindows; // SDL windows to destroy on the UI thread (windows lock)
std::vector<HWND> ownersToActivate;      // owners of closed windows (windows lock)

// Only parentless, non-message-only windows of the UI thread that are not being destroyed get SDL
// windows.
bool isTopLevelOnScreen(const WindowRecord &record) {
    return !record.parent && !record.messageOnly && !record.destroying &&
           record.threadId == uiThread.load();
}

// Only the caller that flips the flag from false pushes the event. If the push fails, the flag is
// reset so a later call tries again.
void pushWake() {
    if (wakePending.exchange(true)) {
        return;
    }
    SDL_Event event = {};
    event.type = wakeType;
    if (SDL_PushEvent(&event) != 1) {
        wakePending = false;
    }
}

void onCreated(WindowRecord &record) {
    WindowsLock lock;
    screenData(record);
}

// Held drops for the window are finished first. The surface is freed now, while the SDL window
// waits for syncWindows on the UI thread. screen is set to null so no later hook sees the freed
// data.
void onDestroyed(WindowRecord &record) {
    WindowsLock lock;
    forgetDropsFor(toHandle(&record));
    auto *data = static_cast<ScreenWindow *>(record.screen);
    if (!data) {
        return;
    }
    if (data->surface) {
        SDL_FreeSurface(data->surface);
    }
    if (data->sdl) {
        closedWindows.push_back(data->sdl);
        if (record.owner) {
            ownersToActivate.push_back(record.owner);
        }
    }
    delete data;
    record.screen = nullptr;
    screenChanged();
}

// Any change to a top-level window marks its title for syncWindows. Held drops are retried, since
// the change may have enabled the window they wait for.
void onChanged(WindowRecord &record) {
    WindowsLock lock;
    if (!record.parent) {
        screenData(record).titleDirty = true;
    }
    deliverHeldDrops();
    screenChanged();
}

// The client rectangle starts at the frame insets. For example, insets left 4 and top 24 with a
// 200x100 client give {4,24,204,124}.
void onClientArea(const WindowRecord &record, RECT &client) {
    Insets in = frameInsets(record);
    SIZE size = clientSize(record);
    client = RECT{in.left, in.top, in.left + size.cx, in.top + size.cy};
}

PaintTarget onPaintTarget(WindowRecord &record) {
    return PaintTarget{ensureSurface(record), clientOriginInSurface(record)};
}

// Aggregate initialisation is positional, so this order must follow the field order of
// ScreenHooks.
constexpr ScreenHooks sdlHooks{onCreated,           onDestroyed,   onChanged,    onClientArea,
                               onPaintTarget,       screenChanged, screenThread, sdlClipboardText,
                               setSdlClipboardText, placeTextInput};

// Creates, shows, hides, retitles and resizes the SDL windows after the records.
// When an owned window (a modal box) closes, its owner gets the keyboard back from the display,
// also where no window manager would hand it back.
void activateOwners() {
    // Each owner that is still a shown, enabled top-level window is raised and given input focus.
    for (HWND owner : ownersToActivate) {
        WindowRecord *record = lookupWindow(owner);
        if (!record || !isTopLevelOnScreen(*record) || !(record->style & WS_VISIBLE) ||
            !acceptsInput(*record)) {
            continue;
        }
        auto *data = static_cast<ScreenWindow *>(record->screen);
        if (data && data->sdl) {
            SDL_RaiseWindow(data->sdl);
            SDL_SetWindowInputFocus(data->sdl);
        }
    }
    // The list is cleared even for skipped owners, so they are not tried again.
    ownersToActivate.clear();
}

void syncWindows() {
    WindowsLock lock;
    // Closed windows are destroyed before the owners are activated, so the focus moves only after
    // the owned window has gone.
    for (SDL_Window *window : closedWindows) {
        SDL_DestroyWindow(window);
    }
    closedWindows.clear();
    activateOwners();
    for (WindowRecord *record : allWindows()) {
        if (!isTopLevelOnScreen(*record)) {
            continue;
        }
        ScreenWindow &data = screenData(*record);
        bool visible = (record->style & WS_VISIBLE) != 0;
        SIZE size = clientSize(*record);
        // A client area of 0x0 still gets a 1x1 SDL window, since SDL needs a positive size.
        int w = std::max<int>(1, size.cx), h = std::max<int>(1, size.cy);
        if (visible && !data.sdl) {
            Insets in = frameInsets(*record);
            // The SDL window covers only the client area, so its position is the record's outer
            // corner shifted by the frame insets. For example, left 100 with inset 4 gives x 104.
            int x = record->defaultPosition ? SDL_WINDOWPOS_UNDEFINED : record->rect.left + in.left;
            int y = record->defaultPosition ? SDL_WINDOWPOS_UNDEFINED : record->rect.top + in.top;
            // The window is created hidden; title, size and visibility are then set below within
            // the same pass.
            Uint32 flags = SDL_WINDOW_HIDDEN;
            if (record->exStyle & WS_EX_TOPMOST) {
                flags |= SDL_WINDOW_ALWAYS_ON_TOP;
            }
            if (record->owner) {
                flags |= SDL_WINDOW_SKIP_TASKBAR;
            }
            ScreenWindow *ownerData = nullptr;
            if (WindowRecord *owner = record->owner ? lookupWindow(record->owner) : nullptr) {
                ownerData = static_cast<ScreenWindow *>(owner->screen);
            }
            if (record->defaultPosition && ownerData && ownerData->sdl) {
                // An owned window the window manager would place: centred over its owner.
                int ox = 0, oy = 0, ow = 0, oh = 0;
                SDL_GetWindowPosition(ownerData->sdl, &ox, &oy);
                SDL_GetWindowSize(ownerData->sdl, &ow, &oh);
                // For example, an owner at (100,100) sized 400x300 and a 200x100 box give
                // (200,200).
                x = ox + (ow - w) / 2;
                y = oy + (oh - h) / 2;
            }
            data.sdl = SDL_CreateWindow("", x, y, w, h, flags);
            data.sdlId = data.sdl ? SDL_GetWindowID(data.sdl) : 0;
            if (data.sdl) {
                showClassIcon(data, record->cls.icon);
            }
            data.titleDirty = true;
            if (data.sdl && ownerData && ownerData->sdl) {
                SDL_SetWindowModalFor(data.sdl, ownerData->sdl);
            }
        }
        if (!data.sdl) {
            continue;
        }
        if (data.titleDirty) {
            std::string title = toUtf8(record->text.c_str(), static_cast<int>(record->text.size()));
            SDL_SetWindowTitle(data.sdl, title.c_str());
            data.titleDirty = false;
        }
        int cw = 0, ch = 0;
        SDL_GetWindowSize(data.sdl, &cw, &ch);
        // Resizes only when the SDL window's size differs from the client size.
        if (cw != w || ch != h) {
            SDL_SetWindowSize(data.sdl, w, h);
        }
        bool shown = (SDL_GetWindowFlags(data.sdl) & SDL_WINDOW_SHOWN) != 0;
        if (visible && !shown) {
            SDL_ShowWindow(data.sdl);
            // A newly shown window needs a first image, so present runs its compose right after
            // this pass.
            imagesChanged = true;
        } else if (!visible && shown) {
            SDL_HideWindow(data.sdl);
        }
    }
}

// Shows the current images of all visible screen windows.
void present() {
    // Does nothing unless something changed since the last present.
    if (!imagesChanged.exchange(false)) {
        return;
    }
    WindowsLock lock;
    for (WindowRecord *record : allWindows()) {
        if (!isTopLevelOnScreen(*record) || !(record->style & WS_VISIBLE)) {
            continue;
        }
        ScreenWindow &data = screenData(*record);
        if (!data.sdl) {
            continue;
        }
        // Windows whose surface SDL cannot provide are skipped until a later change.
        SDL_Surface *target = SDL_GetWindowSurface(data.sdl);
        if (!target) {
            continue;
        }
        composeWindow(*record, target);
        SDL_UpdateWindowSurface(data.sdl);
    }
}

// Windows are synced and presented before blocking, so the display is current while the thread
// waits. A negative timeout waits without limit. After the first event, the queue is drained
// without waiting.
void waitForEvents(int timeoutMs) {
    syncWindows();
    present();
    SDL_Event event;
    int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    // A timeout or a wait error returns with nothing translated.
    if (!got) {
        return;
    }
    translateEvent(event);
    while (SDL_PollEvent(&event)) {
        translateEvent(event);
    }
}

// Used at shutdown to free what queued events own, namely marker MSGs and drop file strings; all
// other events are discarded.
void dropQueuedEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == markerType) {
            delete static_cast<MSG *>(event.user.data1);
        } else if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
            SDL_free(event.drop.file);
        }
    }
}

} // namespace

// Creates the data on first use. releaseScreen frees the surface and the data when the record
// releases them.
ScreenWindow &screenData(WindowRecord &record) {
    if (!record.screen) {
        record.screen = new ScreenWindow;
        record.releaseScreen = [](void *data) {
            auto *screen = static_cast<ScreenWindow *>(data);
            if (screen->surface) {
                SDL_FreeSurface(screen->surface);
            }
            delete screen;
        };
    }
    return *static_cast<ScreenWindow *>(record.screen);
}

DWORD screenThread() { return uiThread.load(); }

bool onScreenThread(const WindowRecord &record) {
    return uiThread.load() != 0 && record.threadId == uiThread.load() && !record.messageOnly;
}

// Callable from any thread; it wakes the pump only while the screen is open.
void screenChanged() {
    imagesChanged = true;
    if (uiThread.load() != 0) {
        pushWake();
    }
}

Uint32 wakeEventType() { return wakeType; }
Uint32 inputMarkerEventType() { return markerType; }

void acknowledgeWake() { wakePending = false; }

// Returns false while the screen is closed or when SDL refuses the event; the MSG is then freed
// here. On success, translateEvent frees it.
bool pushInputMarker(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (uiThread.load() == 0) {
        return false;
    }
    SDL_Event event = {};
    event.type = markerType;
    event.user.data1 = new MSG{window, message, wParam, lParam, 0, {0, 0}};
    if (SDL_PushEvent(&event) == 1) {
        return true;
    }
    delete static_cast<MSG *>(event.user.data1);
    return false;
}

Uint32 sdlWindowId(HWND window) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (!record) {
        return 0;
    }
    // A child window reports the id of its top-level SDL window; the result is 0 for an unknown
    // window or one without screen data.
    ScreenWindow *data = static_cast<ScreenWindow *>(topLevelOf(record)->screen);
    return data ? data->sdlId : 0;
}

// When no real display answers, SDL falls back to drivers that draw nowhere. Those serve only
// when they were asked for by name (tests and headless runs); otherwise the user would get a
// program that runs with no window to see.
static bool headlessDriverAllowed() {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    // Any driver other than offscreen or dummy passes. A headless driver passes only if
    // SDL_VIDEODRIVER contains its name as a substring.
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
        return true;
    }
    const char *asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && std::strstr(asked, driver) != nullptr;
}

bool initScreen() {
    DWORD self = GetCurrentThreadId();
    // A second call on the UI thread succeeds without initialising again.
    if (uiThread.load() != 0) {
        if (uiThread.load() == self) {
            return true;
        }
        lastError = "the screen is already open on another thread";
        return false;
    }
    // When no driver is named and neither display variable is set, this fails before SDL_Init is
    // tried.
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr &&
        SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        lastError = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // These hints are set before SDL_Init so that it sees them. They turn off SDL's signal
    // handlers, keep SDL from quitting when the last window closes, and deliver the first click on
    // an inactive window as input.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Window images are plain surfaces: no renderer (and no GL driver) behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        lastError = SDL_GetError();
        if (lastError.empty()) {
            lastError = "no video device";
        }
        SDL_Quit();
        return false;
    }
    if (!headlessDriverAllowed()) {
        lastError = "no display found (DISPLAY and WAYLAND_DISPLAY reach no screen)";
        SDL_Quit();
        return false;
    }
    // Event types are registered only on the first successful open.
    if (wakeType == 0) {
        Uint32 first = SDL_RegisterEvents(2);
        // SDL_RegisterEvents returns (Uint32)-1 when no event types are left.
        if (first == static_cast<Uint32>(-1)) {
            lastError = "no SDL event types left";
            SDL_Quit();
            return false;
        }
        wakeType = first;
        markerType = first + 1;
    }
    IMG_Init(IMG_INIT_PNG);
    // Only these drop events are enabled here.
    SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
    SDL_StartTextInput();
    // uiThread is set before the hooks and the pump are installed, so screenChanged calls made
    // through them reach pushWake.
    uiThread = self;
    wakePending = false;
    installScreenHooks(sdlHooks);
    setThreadPump(self, ThreadPump{waitForEvents, pushWake});
    registerStandardControls();
    return true;
}

const char *screenError() { return lastError.c_str(); }

void shutdownScreen() {
    DWORD self = uiThread.load();
    // Ignored unless called on the UI thread while the screen is open.
    if (self == 0 || self != GetCurrentThreadId()) {
        return;
    }
    // Every window of the UI thread goes with the screen, children with their top-level window.
    std::vector<HWND> tops;
    {
        WindowsLock lock;
        for (WindowRecord *record : allWindows()) {
            if (record->threadId == self && !record->parent && !record->destroying) {
                tops.push_back(toHandle(record));
            }
        }
    }
    // The top-level windows are destroyed outside the lock held while collecting them; their
    // onDestroyed hooks take the lock themselves.
    for (HWND window : tops) {
        DestroyWindow(window);
    }
    clearThreadPump(self);
    {
        WindowsLock lock;
        // The last syncWindows destroys the SDL windows those destroys queued. After it, null
        // hooks and uiThread 0 stop later window changes from reaching SDL.
        syncWindows();
        installScreenHooks(nullScreenHooks());
        uiThread = 0;
    }
    // Input state and queued events are released before SDL shuts down, so the drop and marker
    // data they hold are freed first.
    releaseScreenInput();
    dropQueuedEvents();
    SDL_StopTextInput();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

} // namespace platform
