// Walking the window tree: GetWindow and GetAncestor.

#include <algorithm>

#include "platform/windows/FrameGeometry.h"
#include "platform/windows/WindowRecord.h"

using namespace platform;

namespace {

// Siblings follow the order of the parent's children list, skipping windows being destroyed. A
// top-level window, or one missing from its parent's list, gives null.
HWND nextSibling(WindowRecord &record) {
    if (record.parent == nullptr) {
        return nullptr;
    }
    const std::vector<WindowRecord *> &siblings = record.parent->children;
    auto self = std::find(siblings.begin(), siblings.end(), &record);
    for (auto it = self == siblings.end() ? self : self + 1; it != siblings.end(); ++it) {
        if (!(*it)->destroying) {
            return toHandle(*it);
        }
    }
    return nullptr;
}

// Windows being destroyed are skipped, so the first live child is returned, or null if there is
// none.
HWND firstChild(WindowRecord &record) {
    for (WindowRecord *child : record.children) {
        if (!child->destroying) {
            return toHandle(child);
        }
    }
    return nullptr;
}

} // namespace

HWND GetWindow(HWND window, UINT command) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr) {
        return nullptr;
    }
    // Only GW_CHILD and GW_HWNDNEXT are answered; any other command gives null.
    switch (command) {
    case GW_CHILD:
        return firstChild(*record);
    case GW_HWNDNEXT:
        return nextSibling(*record);
    default:
        return nullptr;
    }
}

HWND GetAncestor(HWND window, UINT flags) {
    WindowsLock lock;
    WindowRecord *record = lookupWindow(window);
    if (record == nullptr) {
        return nullptr;
    }
    // GA_PARENT gives the direct parent, null for a top-level window. Every other flag gives the
    // top-level window from topLevelOf.
    if (flags == GA_PARENT) {
        return record->parent != nullptr ? toHandle(record->parent) : nullptr;
    }
    return toHandle(topLevelOf(record));
}
