#pragma once
// The pixels of top-level windows: one RGB24 surface per top-level
// window, the size of its window rectangle, made on first use while the
// window shows and remade
// (keeping what still fits) when the size changes. DCs opened here draw on
// a window's part of that surface, clipped to what shows, and closing one
// presents what it touched to the backend.

#include "platform/base/Handle.h"
#include "platform/gdi/RegionData.h"

namespace plat::detail {

class WindowSurfaces {
public:
    enum class Area { Client, Window };

    // A DC with device (0, 0) at the area's top-left corner, limited to the
    // area's visible pixels (without the children when the window has
    // WS_CLIPCHILDREN) and to `limit` (area coordinates) when given. A
    // window that cannot be drawn (no surface) gets a DC that draws
    // nothing. Null for a dead window.
    static HDC Open(HWND hwnd, Area area, const RegionData* limit = nullptr);
    // A DC on a screen-sized surface that is never presented.
    static HDC OpenScreen();
    // Presents what the DC touched and deletes it; false for a DC not
    // opened here.
    static bool Close(HDC hdc);

    // Moves the client-area pixels of `source` (client coordinates) by
    // (dx, dy) where both ends show and the destination lies in `clip`;
    // returns the destination pixels that were written.
    static RegionData MovePixels(HWND hwnd, const RegionData& source, const RegionData& clip, int dx, int dy);
    // Copies the area as it is on the surface into the DC at (0, 0).
    static bool CopyTo(HWND hwnd, Area area, HDC target);
};

}  // namespace plat::detail
