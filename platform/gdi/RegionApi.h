#pragma once
// Region objects: sets of pixels in device coordinates, combined and
// tested; painting them is in Fills.h.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/gdi/RegionData.h"

// Edges are put in order.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// `fillMode` is ALTERNATE or WINDING; needs at least three points.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// Sets `destination` to a combination of the sources (RGN_COPY uses the
// first only) and returns the kind of the result, or ERROR.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT box);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);

namespace plat {

// Region objects from and to the window manager's own region data.
HRGN CreateRgnFromData(const RegionData& data);
// Empty for an unknown handle.
RegionData GetRgnData(HRGN region);

}  // namespace plat
