// Internal to the SDL backend: what the screen keeps for each window, and the calls the screen's
// parts share. Nothing outside platform/sdl includes this (tests aside).
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/windows/DropHandles.h"
#include "platform/windows/FrameGeometry.h"
#include "platform/windows/KeyMessages.h"
#include "platform/windows/WindowRecord.h"

namespace platform {

struct ScreenWindow {
    // The window's image: the whole window rectangle for a child, the client area for a
    // top-level window (its frame and caption belong to the window manager).
    SDL_Surface *surface = nullptr;
    SDL_Window *sdl = nullptr; // top-level windows of the screen thread only
    Uint32 sdlId = 0;
    bool titleDirty = true;
    HICON icon = nullptr; // the class icon shown on the SDL window
};

// The screen data of a window, made on first use. Call with the windows lock held.
ScreenWindow &screenData(WindowRecord &record);

// True when the window belongs to the screen thread and may have an image.
bool onScreenThread(const WindowRecord &record);
DWORD screenThread();

// Makes the window's surface exist at its current size (with the windows lock held).
SDL_Surface *ensureSurface(WindowRecord &record);
// Marks the screen as needing to show new images and wakes the screen thread.
void screenChanged();
// Composes a top-level window's image with its children into dest (the client size).
void composeWindow(WindowRecord &top, SDL_Surface *dest);
// The composed image of the top-level window a window belongs to, after running pending paints;
// the caller frees it. UI thread only.
SDL_Surface *composeImage(HWND window);
// Runs pending paints of every shown window of the calling thread.
void flushPaints();

// Turns one SDL event into input messages (Input.cpp).
void translateEvent(const SDL_Event &event);
// Tells the input method where text is being typed (the textInputArea hook).
void placeTextInput(HWND window, RECT area);
// The clipboard's text (the clipboard hooks).
std::wstring sdlClipboardText();
void setSdlClipboardText(const std::wstring &text);
// Forgets the capture and any drop in progress (the screen closes).
void releaseScreenInput();
// A wake-up event was read: the next wake pushes a new one.
void acknowledgeWake();

// The virtual key of an SDL key (0 for keys the platform has none for).
int virtualKeyOf(const SDL_Keysym &key);

// Icons (WindowIcons.cpp): the image of an icon whose size is nearest to size (the caller frees
// it; null for system icons), and the class icon put on a new SDL window.
SDL_Surface *iconSurface(HICON icon, int size);
void showClassIcon(ScreenWindow &data, HICON icon);

// The top-level window shown in an SDL window (with the windows lock held).
WindowRecord *recordForSdlWindow(Uint32 id);

// Drops (Drops.cpp), all with the windows lock held. The SDL events of a drop, in order.
void translateDropEvent(const SDL_DropEvent &event);
// Where the screen last reported the pointer (mouse motion and buttons).
void notePointer(Uint32 windowId, POINT point);
// Hands the drops held for disabled windows to those that take input again, and frees those of
// windows gone.
void deliverHeldDrops();
// Frees the drops held for a window being destroyed.
void forgetDropsFor(HWND window);
// Frees every drop in progress or held (the screen closes).
void releaseDrops();

// SDL event types of the layer: a wake-up, and a message to post as input in event order.
Uint32 wakeEventType();
Uint32 inputMarkerEventType();
// Pushes an SDL event that turns into the given input message when the screen thread reads it,
// after every event pushed before it. Any thread.
bool pushInputMarker(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The SDL window id of a top-level window (0 when it has none).
Uint32 sdlWindowId(HWND window);

} // namespace platform
