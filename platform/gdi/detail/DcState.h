#pragma once
// The attributes of a device context that SaveDC keeps and RestoreDC
// brings back: colours and modes, positions, the page transform, the
// clip region and the selected objects.

#include <optional>

#include "platform/gdi/RegionData.h"
#include "platform/gdi/detail/CoordinateMapping.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiBrush.h"
#include "platform/gdi/detail/GdiPalette.h"
#include "platform/gdi/detail/GdiPen.h"
#include "platform/gdi/detail/GdiSelection.h"

namespace plat::detail {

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
    GdiSelection<GdiObjectBase> font;
    GdiSelection<GdiPalette> palette;
};

}  // namespace plat::detail
