#pragma once
// The attributes of a device context that SaveDC keeps and RestoreDC
// brings back: colours and modes, positions, the page transform, the
// clip region and the selected objects.

#include <optional>

#include "platform/gdi/CoordinateMapping.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/GdiBrush.h"
#include "platform/gdi/GdiPalette.h"
#include "platform/gdi/GdiPen.h"
#include "platform/gdi/GdiSelection.h"
#include "platform/gdi/RegionData.h"

namespace plat {

struct DcState {
    COLORREF textColor = 0;
    COLORREF bkColor = 0x00FFFFFF;
    int bkMode = 2;    // OPAQUE
    int mixMode = 13;  // R2_COPYPEN
    UINT textAlign = 0;
    int polyFillMode = 1;  // ALTERNATE
    int stretchMode = 1;   // BLACKONWHITE
    POINT brushOrg{};
    POINT currentPos{};
    // Pixels of the current pen's dash pattern used since the last MoveTo.
    long long stylePhase = 0;
    CoordinateMapping mapping;
    // The application's clip region in device coordinates; none = unclipped.
    std::optional<RegionData> clip;
    GdiSelection<GdiPen> pen;
    GdiSelection<GdiBrush> brush;
    GdiSelection<GdiBitmap> bitmap;
    GdiSelection<GdiObject> font;
    GdiSelection<GdiPalette> palette;
};

}  // namespace plat
