#include "platform/gdi/detail/DeviceCaps.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemMetricsApi.h"

namespace plat::detail {

DeviceCaps DeviceCaps::Screen() {
    DeviceCaps caps;
    SIZE screen = ScreenSize();
    caps.horzRes = screen.cx;
    caps.vertRes = screen.cy;
    return caps;
}

DeviceCaps DeviceCaps::Printer() {
    DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.bitsPixel = 24;
    caps.logPixelsX = caps.logPixelsY = 300;
    caps.physicalWidth = 2480;
    caps.physicalHeight = 3508;
    caps.physicalOffsetX = caps.physicalOffsetY = 50;
    caps.horzRes = caps.physicalWidth - 2 * caps.physicalOffsetX;
    caps.vertRes = caps.physicalHeight - 2 * caps.physicalOffsetY;
    return caps;
}

int DeviceCaps::Get(int index) const {
    constexpr int kRasterCaps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
                                RC_BIGFONT | RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    switch (index) {
        case TECHNOLOGY: return technology;
        case HORZSIZE: return horzRes * 254 / (logPixelsX * 10);
        case VERTSIZE: return vertRes * 254 / (logPixelsY * 10);
        case HORZRES: return horzRes;
        case VERTRES: return vertRes;
        case BITSPIXEL: return bitsPixel;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case RASTERCAPS: return kRasterCaps;
        case ASPECTX:
        case ASPECTY: return 36;
        case ASPECTXY: return 51;
        case LOGPIXELSX: return logPixelsX;
        case LOGPIXELSY: return logPixelsY;
        case COLORRES: return 24;
        case PHYSICALWIDTH: return physicalWidth;
        case PHYSICALHEIGHT: return physicalHeight;
        case PHYSICALOFFSETX: return physicalOffsetX;
        case PHYSICALOFFSETY: return physicalOffsetY;
        default: return 0;
    }
}

}  // namespace plat::detail
