// Internal to the layer: the range and position of a scroll bar, kept by a window with WS_VSCROLL
// in its record and by a scroll bar control in its state.
#pragma once

namespace platform {

struct ScrollState {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool disabled = false; // both arrows disabled
};

} // namespace platform
