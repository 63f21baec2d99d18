// Internal to the layer: the one table through which the window core, the GDI and the controls
// reach a display backend. The SDL backend (platform/sdl) installs its table when the screen
// opens; until then, and after it closes, the null backend stands in: windows live only as
// records and messages, paint into no image, and there is no clipboard.
#pragma once

#include <string>

#include "platform/windows/WindowRecord.h"

// The GDI draws into SDL surfaces; the core passes them on without looking inside.
struct SDL_Surface;

namespace platform {

// Where a window paints: its image and where its client origin lies in that image. A null
// surface: painting reaches nothing.
struct PaintTarget {
    SDL_Surface *surface = nullptr;
    POINT clientOrigin = {};
};

struct ScreenHooks {
    // After the record exists and before WM_CREATE.
    void (*windowCreated)(WindowRecord &record);
    // After WM_DESTROY and WM_NCDESTROY (or when the thread that owned it ended), before the
    // record is freed.
    void (*windowDestroyed)(WindowRecord &record);
    // After style (visible, enabled), text or rectangle changed.
    void (*windowChanged)(WindowRecord &record);
    // The client area of a window in its own window coordinates (left and top are the widths of
    // the frame and caption), from its window rectangle and styles.
    void (*clientArea)(const WindowRecord &record, RECT &client);
    // The image a window paints into, made at its current size (with the windows lock held).
    PaintTarget (*paintTarget)(WindowRecord &record);
    // Something was drawn into a window's image, or its frame changed: show the images anew.
    void (*imagesChanged)();
    // The thread that owns the screen (0: none). Only its windows take the mouse capture.
    DWORD (*screenThread)();
    // The clipboard's text (empty when it holds none), and putting text there.
    std::wstring (*clipboardText)();
    void (*setClipboardText)(const std::wstring &text);
    // Where text is being typed (client coordinates of the window), so that the input method
    // opens its candidate window beside the caret. UI thread only.
    void (*textInputArea)(HWND window, RECT area);
};

// The table of the backend in use; never has a null entry.
extern ScreenHooks screenHooks;
// Installs a backend's table, or the null backend again with nullScreenHooks().
void installScreenHooks(const ScreenHooks &hooks);
ScreenHooks nullScreenHooks();

} // namespace platform
