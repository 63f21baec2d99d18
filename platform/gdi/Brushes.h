// Internal to the layer: what a brush handle paints with, for the parts of the layer that fill
// with brushes without drawing through a device context of their own.
#pragma once

#include "platform/gdi.h"

namespace platform {

// The colour a brush handle paints with: false for a hollow (or null) brush. Small integers are a
// system colour index plus 1, as class backgrounds use them.
bool brushColour(HBRUSH brush, COLORREF &colour);

} // namespace platform
