// Internal to the layer: the drop handles that WM_DROPFILES carries.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

// A drop handle holding the paths of one drop and the client point where they were let go;
// DragFinish frees it.
HDROP createDrop(std::vector<std::wstring> files, POINT point);

} // namespace platform
