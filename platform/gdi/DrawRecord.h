#pragma once
// One primitive captured by a recording device context, in device
// coordinates, so painter tests can check what was drawn without pixels.

#include <string>
#include <vector>

#include "platform/gdi/GdiStructs.h"

namespace plat {

enum class DrawOp {
    Line,          // points: from, to (LineTo)
    Polyline,      // points
    Polygon,       // points
    Rectangle,     // rect
    RoundRect,     // rect, points[0] = corner ellipse size
    Ellipse,       // rect
    Arc,           // rect, points: start, end
    Pie,           // rect, points: start, end
    Chord,         // rect, points: start, end
    FillRect,      // rect, brush
    FrameRect,     // rect, brush
    InvertRect,    // rect
    FocusRect,     // rect
    SolidRect,     // rect, color (FillSolidRect)
    PatBlt,        // rect, brush, rop
    Blit,          // rect = destination, source = source rectangle, rop
    SetPixel,      // points[0], color
    FloodFill,     // points[0], color = border or surface colour, brush
    FillRegion,    // rect = region bounds, brush (FillRgn, PaintRgn, FrameRgn)
    InvertRegion,  // rect = region bounds
    Gradient,      // rect, color to color2, rop = GRADIENT_FILL_RECT_H or _V
    Text,          // text (GBK), rect = the text's cells, points[0] = the reference point,
                   // color = text colour, color2 = background colour, rop = background mode, font
    Image,         // rect, image = index in an image list (-1: a bitmap), rop = drawing style
    Icon,          // rect, rop = drawing flags
};

struct DrawRecord {
    DrawOp op = DrawOp::Line;
    std::vector<POINT> points;
    RECT rect{};
    RECT source{};
    LOGPEN pen{};  // width in device pixels
    LOGBRUSH brush{};
    DWORD rop = 0;  // mix mode for pens and brushes, raster code for blits
    COLORREF color = 0;
    COLORREF color2 = 0;
    RECT clipBox{};  // the DC's clip bounds when drawn
    std::string text;
    LOGFONT font{};
    int image = -1;
};

}  // namespace plat
