#pragma once
// One output line of an indicator for CChartPainter::DrawIndicatorSeries:
// its drawing style (the style flags of formula/FormulaLineStyles.h), its
// points in device pixels, the row of the value 0, the width of its
// sticks, the colour item of its pen and the pens and brushes of rising
// and falling sticks.

#include <span>

#include "platform/base/CPoint.h"
#include "platform/base/WinTypes.h"

class CBrush;
class CPen;
class ColorItem;

struct IndicatorPoint {
    CPoint point;
    // A point without a value breaks the line.
    bool valid = false;
    // Whether a colour or volume stick here takes the rising colours.
    bool rising = true;
};

struct IndicatorSeriesRequest {
    DWORD flags = 0;
    std::span<const IndicatorPoint> points;
    int zeroY = 0;
    int stickWidth = 1;
    const ColorItem* item = nullptr;
    CPen* upPen = nullptr;
    CBrush* upBrush = nullptr;
    CPen* downPen = nullptr;
    CBrush* downBrush = nullptr;
};
