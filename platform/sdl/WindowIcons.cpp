// The icons of top-level windows: the class icon, decoded from the PNG built into the program, on
// the SDL window, where the window manager shows it in the title bar and the task switcher.

#include <SDL2/SDL_image.h>

#include <cstdlib>

#include "platform/sdl/ScreenWindow.h"
#include "platform/windows/Resources.h"

namespace platform {
namespace {

// What window managers show; they scale the image themselves where they want another size.
constexpr int windowIconSize = 48;

SDL_Surface *decodePng(const IconImage &image) {
    SDL_RWops *bytes = SDL_RWFromConstMem(image.png, static_cast<int>(image.size));
    return bytes ? IMG_LoadTyped_RW(bytes, 1, "PNG") : nullptr;
}

} // namespace

SDL_Surface *iconSurface(HICON icon, int size) {
    const IconResource *resource = iconResourceOf(icon);
    if (!resource || resource->imageCount == 0) {
        return nullptr;
    }
    SDL_Surface *best = nullptr;
    for (int i = 0; i < resource->imageCount; ++i) {
        SDL_Surface *image = decodePng(resource->images[i]);
        if (!image) {
            continue;
        }
        bool closer = !best || std::abs(image->w - size) < std::abs(best->w - size) ||
                      (std::abs(image->w - size) == std::abs(best->w - size) && image->w > best->w);
        if (closer) {
            SDL_FreeSurface(best);
            best = image;
        } else {
            SDL_FreeSurface(image);
        }
    }
    return best;
}

void showClassIcon(ScreenWindow &data, HICON icon) {
    SDL_Surface *image = iconSurface(icon, windowIconSize);
    if (!image) {
        return;
    }
    SDL_SetWindowIcon(data.sdl, image);
    SDL_FreeSurface(image);
    data.icon = icon;
}

} // namespace platform
