// Icons and cursors: LoadIconW finds the program's icons in the table built into it; the system's
// icons and cursors are handles that stand for their names.

#include "platform/windows/Resources.h"

#include "platform/kernel.h"
#include "platform/messages.h"

namespace platform {
namespace {

constexpr DWORD resourceNotFound = 1814; // the resource name is not in the image

bool isIntegerName(LPCWSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

} // namespace

const IconResource *iconResourceOf(HICON icon) {
    auto *resource = reinterpret_cast<const IconResource *>(icon);
    for (int i = 0; i < builtInIconCount; ++i) {
        if (resource == &builtInIcons[i]) {
            return resource;
        }
    }
    return nullptr;
}

} // namespace platform

using namespace platform;

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (isIntegerName(name)) {
        WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        for (int i = 0; i < builtInIconCount; ++i) {
            if (builtInIcons[i].id == id) {
                return reinterpret_cast<HICON>(const_cast<IconResource *>(&builtInIcons[i]));
            }
        }
    }
    if (instance == nullptr) {
        // A system icon such as IDI_APPLICATION.
        return reinterpret_cast<HICON>(const_cast<LPWSTR>(name));
    }
    SetLastError(resourceNotFound);
    return nullptr;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    return reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(name));
}
