// Internal to the layer: the icons built into the program. The build turns the PNG images under
// resources/ into the table below, so that no file is looked up at run time.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

struct IconImage {
    const unsigned char *png;
    size_t size;
};

// One icon resource: the same picture at several sizes, smallest first.
struct IconResource {
    WORD id;
    const IconImage *images;
    int imageCount;
};

// Generated at build time.
extern const IconResource builtInIcons[];
extern const int builtInIconCount;

// The resource behind an icon handle that LoadIconW returned, or null for a system icon.
const IconResource *iconResourceOf(HICON icon);

} // namespace platform
