#pragma once
// One bar of a K-line chart for CChartPainter::DrawKLineBar: the chart
// style, the bar's record, the figure group whose members' series may
// signal at the bar, the pixel geometry the figure computed and the pens
// and brushes of up and down bars.

#include <cstdint>

#include "platform/base/WinStructs.h"

class CBrush;
class CFigureGroup;
class CPen;
struct BarStyleState;
struct KLineRecord;

// The chart style of a K-line series, as the painter reads it.
struct KLineStyleRecord {
    // Event icons are drawn when it is not negative.
    std::int32_t eventMode = 0;
    // The style's menu command id (CChartPainter::kCandleStyle ...).
    std::int32_t styleId = 0;
    // The summed weights of the visible bars, for the compressed line.
    double totalWeight = 0.0;
};

struct KLineBarRequest {
    const KLineStyleRecord* style = nullptr;
    // Its volume weighs the compressed line; its flags carry the events.
    const KLineRecord* bar = nullptr;
    CFigureGroup* group = nullptr;
    // The paint's state for the close line and the tower line; without
    // one those styles draw nothing.
    BarStyleState* state = nullptr;
    // Non-zero when the bar closed at or above its open.
    int up = 0;
    // The bar's index into the members' indicator lines.
    int barIndex = 0;
    int x = 0;
    int highY = 0;
    int lowY = 0;
    // Between open and close rows; its width is the bar width.
    RECT body{};
    CPen* upPen = nullptr;
    CBrush* upBrush = nullptr;
    CPen* downPen = nullptr;
    CBrush* downBrush = nullptr;
};
