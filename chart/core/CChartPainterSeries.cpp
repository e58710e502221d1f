// The painter's drawing of an indicator's output line in its drawing
// style: a curve, marks at its points, dotted joins, sticks or boxes.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/core/IndicatorSeriesRequest.h"
#include "chart/core/KLineBarRequest.h"
#include "chart/core/MarkerRequest.h"
#include "foundation/ColorItem.h"
#include "formula/FormulaLineStyles.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"

namespace {

// Draws an indicator's output line from points already turned into pixels. DrawIndicatorSeries
// selects a pen and brush made from the series' colour item, then takes one of two paths. Colour
// and volume sticks go through DrawRiseFallSticks, which uses the pens and brushes of the request.
// Other styles go point by point through DrawSeriesPoint, which also gets the previous point when
// that one was valid. The zero line comes last and is added to whichever style was drawn.
constexpr DWORD kRiseFallSticks = kLineDrawColourStick | kLineDrawVolumeStick;
constexpr DWORD kMarks = kLineDrawCrosses | kLineDrawCircles | kLineDrawDots;

// A stick's box from the value's row to the zero row, as wide as a stick.
CRect StickBox(const IndicatorSeriesRequest& series, CPoint at) {
    // A width of 5 at column 100 gives left 98 and right 103.
    const int left = at.x - series.stickWidth / 2;
    // The value may lie on either side of the zero row, so the smaller row becomes the top and the
    // rectangle is never upside down.
    return CRect(left, std::min<int>(at.y, series.zeroY), left + series.stickWidth, std::max<int>(at.y, series.zeroY));
}

}  // namespace

void CChartPainter::DrawIndicatorSeries(const IndicatorSeriesRequest& series) {
    // A stick width below 1 stops the drawing for plain curves too.
    if ((series.flags & kLineDrawNothing) != 0 || series.stickWidth < 1 || series.item == nullptr) return;
    CPen pen;
    MakeItemPen(pen, *series.item);
    CBrush fill(series.item->GetColor());
    const ChartPenSelection selection(m_pDC, &pen, &fill);
    if ((series.flags & kRiseFallSticks) != 0) {
        DrawRiseFallSticks(series);
    } else {
        const IndicatorPoint* previous = nullptr;
        for (const IndicatorPoint& point : series.points) {
            if (point.valid) DrawSeriesPoint(series, point.point, previous != nullptr ? &previous->point : nullptr);
            // An invalid point clears the predecessor, so a curve breaks at a gap: valid, invalid,
            // valid draws no join between the outer two.
            previous = point.valid ? &point : nullptr;
        }
    }
    if ((series.flags & kLineDrawZeroLine) != 0) {
        m_pDC->MoveTo(m_rcChart.left, series.zeroY);
        m_pDC->LineTo(m_rcChart.right, series.zeroY);
    }
}

void CChartPainter::DrawSeriesPoint(const IndicatorSeriesRequest& series, CPoint at, const CPoint* previous) {
    const DWORD flags = series.flags;
    // The tests run in order of precedence: with several style flags set, boxes win over dotted
    // joins, those over sticks, and sticks over marks. The plain curve is what remains.
    if ((flags & kLineDrawBoxes) != 0) {
        const CRect box = StickBox(series, at);
        // The extra row keeps the box visible when the value lies on the zero row, where its
        // height would be 0.
        DrawRectOutline(box.left, box.top, box.right, box.bottom + 1);
    } else if ((flags & kLineDrawDotted) != 0) {
        if (previous != nullptr) DrawDottedJoin(*series.item, *previous, at);
        // LineTo leaves out its end pixel, so this one-pixel stroke sets the point itself, even
        // when there is no predecessor to join.
        m_pDC->MoveTo(at);
        m_pDC->LineTo(at.x, at.y + 1);
    } else if ((flags & kLineDrawStick) != 0) {
        m_pDC->MoveTo(at.x, series.zeroY);
        m_pDC->LineTo(at);
    } else if ((flags & kMarks) != 0) {
        // Every point with a value gets its mark, the newest one too.
        MarkerRequest mark;
        mark.x = at.x, mark.y = at.y;
        // Crosses come before circles and circles before dots if several are set. Only circles
        // grow with the stick width; the others have fixed sizes.
        if ((flags & kLineDrawCrosses) != 0) {
            mark.shape = MarkerRequest::kPlus, mark.size = 4;
        } else if ((flags & kLineDrawCircles) != 0) {
            mark.shape = MarkerRequest::kSmallCircle, mark.size = series.stickWidth;
        } else {
            mark.shape = MarkerRequest::kFilledCircle, mark.size = 1;
        }
        DrawMarker(mark);
    } else if (previous != nullptr) {
        m_pDC->MoveTo(*previous);
        m_pDC->LineTo(at);
    }
}

void CChartPainter::DrawDottedJoin(const ColorItem& item, CPoint from, CPoint to) {
    // The style is changed on a copy, which leaves the series' own item as it was. The pen is
    // selected for this one join only.
    ColorItem dotted = item;
    dotted.penStyle = PS_DOT;
    CPen pen;
    MakeItemPen(pen, dotted);
    const ChartPenSelection selection(m_pDC, &pen, nullptr);
    m_pDC->MoveTo(from);
    m_pDC->LineTo(to);
}

// Colour sticks rise from the zero row or fall below it in their pens,
// volume sticks are boxes in the colours of their bars.
void CChartPainter::DrawRiseFallSticks(const IndicatorSeriesRequest& series) {
    for (const IndicatorPoint& point : series.points) {
        if (!point.valid) continue;
        const CPoint at = point.point;
        // The volume style wins if both stick flags are set. It reuses the candle drawing, with
        // the shadow and the body both running from the value's row to the zero row.
        if ((series.flags & kLineDrawVolumeStick) != 0) {
            KLineBarRequest stick;
            stick.up = point.rising ? 1 : 0;
            stick.x = at.x;
            stick.highY = at.y;
            stick.lowY = series.zeroY;
            stick.body = StickBox(series, at);
            stick.upPen = series.upPen;
            stick.upBrush = series.upBrush;
            stick.downPen = series.downPen;
            stick.downBrush = series.downBrush;
            DrawCandle(stick);
            continue;
        }
        // The pens belong to the request, which has to supply them for this style. The choice
        // follows the point's rising flag, not the side of the zero row on which the value lies.
        m_pDC->SelectObject(point.rising ? series.upPen : series.downPen);
        m_pDC->MoveTo(at.x, series.zeroY);
        m_pDC->LineTo(at);
    }
}
