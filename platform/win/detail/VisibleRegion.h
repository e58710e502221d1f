#pragma once
// Where a window lies on its top-level window's surface and which of its
// pixels show there: inside every ancestor's client area, without the
// siblings above it (for each window on the way up with WS_CLIPSIBLINGS)
// and, when asked, without its own children. The caller holds the
// WindowTable lock.

#include "platform/gdi/RegionData.h"
#include "platform/win/WindowTable.h"

namespace plat::detail {

class VisibleRegion {
public:
    // The top-level window the window is drawn on; null for message-only
    // windows and the desktop.
    static const WindowObject* Root(const WindowTable& table, const WindowObject& window);
    // The window's top-left corner on the root's surface.
    static POINT Origin(const WindowTable& table, const WindowObject& window);
    // The client rectangle on the root's surface.
    static RECT ClientOnSurface(const WindowTable& table, const WindowObject& window);
    // The visible pixels of the client area (clientOnly) or of the whole
    // window, in surface coordinates; empty when the window does not show.
    static RegionData Of(const WindowTable& table, const WindowObject& window, bool clientOnly,
                         bool clipChildren);

private:
    static RegionData SiblingsAbove(const WindowTable& table, const WindowObject& window);
};

}  // namespace plat::detail
