#include "chart/trend/TrendLinePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/core/CChartPainter.h"
#include "chart/core/MarkerRequest.h"
#include "chart/trend/TrendPoint.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"

namespace {

// A pen of the item's style and colour, widened by extra pixels.
void MakeTrendLinePen(CPen& pen, const ColorItem& item, int extra) {
    const int style = item.penStyle < 0 || extra > 0 ? PS_SOLID : item.penStyle;
    pen.CreatePen(style, std::max(item.penWidth, 1) + extra, item.colour);
}

constexpr std::int32_t kTrendInvalidValue = 0x7FFFFFFF;

}  // namespace

bool TrendLinePainter::TakeRange(double max, double min) {
    m_dMax = max;
    m_dMin = min;
    return max > min && m_painter.GetDC() != nullptr;
}

int TrendLinePainter::RowOf(double value) const {
    const CRect area = m_painter.GetDrawArea();
    const double offset = (value - m_dMin) * area.Height() / (m_dMax - m_dMin);
    const int y = area.bottom - static_cast<int>(std::clamp(offset, 0.0, static_cast<double>(area.Height())));
    return y;
}

int TrendLinePainter::ShownCount(Positions positions, int first, int count) {
    if (first < 0) return 0;
    return std::clamp(count, 0, static_cast<int>(positions.size()));
}

template <class Valid, class Value>
void TrendLinePainter::DrawStroke(Positions positions, int first, int count, Valid valid, Value value) {
    CDC* dc = m_painter.GetDC();
    bool drawing = false;
    for (int i = 0; i < ShownCount(positions, first, count); ++i) {
        const int slot = first + i;
        if (!valid(slot)) {
            drawing = false;
            continue;
        }
        const CPoint point(static_cast<int>(positions[i].x), RowOf(value(slot)));
        if (drawing) {
            dc->LineTo(point);
        } else {
            dc->MoveTo(point);
            drawing = true;
        }
    }
}

void TrendLinePainter::DrawPointLine(Positions positions, const TrendPoint* points, int first, int count, double max,
                                     double min, const ColorItem* item, BOOL highlight) {
    if (points == nullptr || item == nullptr || !TakeRange(max, min)) return;
    CDC* dc = m_painter.GetDC();
    CPen pen;
    MakeTrendLinePen(pen, *item, highlight ? 1 : 0);
    CBrush brush(item->colour);
    CPen* previousPen = dc->SelectObject(&pen);
    CBrush* previousBrush = dc->SelectObject(&brush);
    const auto valid = [points](int slot) { return points[slot].price > 0; };
    DrawStroke(positions, first, count, valid, [points](int slot) { return double(points[slot].price); });
    for (int i = 0; i < ShownCount(positions, first, count); ++i) {
        const TrendPoint point = points[first + i];
        if ((point.flags & TrendPoint::kHasInfo) == 0 || point.price <= 0) continue;
        MarkerRequest mark;
        mark.x = static_cast<int>(positions[i].x);
        mark.y = RowOf(point.price) - kInfoMarkGap;
        mark.shape = MarkerRequest::kFilledUpTriangle;
        mark.size = kInfoMarkSize;
        m_painter.DrawMarker(mark);
    }
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

void TrendLinePainter::DrawIntLine(Positions positions, const std::int32_t* values, int first, int count, double max,
                                   double min, const ColorItem* item) {
    if (values == nullptr || item == nullptr || !TakeRange(max, min)) return;
    CDC* dc = m_painter.GetDC();
    CPen pen;
    MakeTrendLinePen(pen, *item, 0);
    CPen* previous = dc->SelectObject(&pen);
    DrawStroke(
        positions, first, count, [values](int slot) { return values[slot] != kTrendInvalidValue; },
        [values](int slot) { return double(values[slot]); });
    dc->SelectObject(previous);
}

void TrendLinePainter::DrawVolumeLines(Positions positions, const TrendPoint* points, const std::int32_t* volumes,
                                       int first, int count, double max, double min, const ColorItem* rising,
                                       const ColorItem* falling) {
    if (volumes == nullptr || rising == nullptr || falling == nullptr || !TakeRange(max, min)) return;
    CDC* dc = m_painter.GetDC();
    CPen up;
    CPen down;
    MakeTrendLinePen(up, *rising, 0);
    MakeTrendLinePen(down, *falling, 0);
    CPen* previous = dc->SelectObject(&up);
    const int bottom = m_painter.GetDrawArea().bottom;
    for (int i = 0; i < ShownCount(positions, first, count); ++i) {
        const int slot = first + i;
        const std::int32_t volume = volumes[slot];
        if (volume == kTrendInvalidValue || volume == min) continue;
        const bool fell = points != nullptr && slot > 0 && points[slot].price < points[slot - 1].price;
        dc->SelectObject(fell ? &down : &up);
        const int x = static_cast<int>(positions[i].x);
        dc->MoveTo(x, bottom);
        dc->LineTo(x, RowOf(volume));
    }
    dc->SelectObject(previous);
}

