/*
 * Turns slot values into strokes on a painter's device context. A line call first stores its range
 * with TakeRange and cuts the count to the positions, then draws the connected runs and finally
 * the isolated slots, which a run would leave without a visible stroke. Price lines and volume
 * sticks go to the painter for the main drawing, while whole-number lines are stroked here. RowOf
 * uses the range of the current call, so TakeRange has to come before a row is computed.
 */
#include "chart/trend/TrendLinePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chart/core/ChartValueApi.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/TrendPoint.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"

namespace {

// A pen of the item's style and colour.
void MakeTrendLinePen(CPen& pen, const ColorItem& item) {
    // A negative style means solid, and a width below 1 becomes 1.
    pen.CreatePen(item.penStyle < 0 ? PS_SOLID : item.penStyle, std::max(item.penWidth, 1), item.colour);
}

constexpr std::int32_t kTrendInvalidValue = 0x7FFFFFFF;
// Pixels a lone slot's stroke reaches to each side of it.
constexpr int kLoneSlotReach = 2;

}  // namespace

bool TrendLinePainter::TakeRange(double max, double min) {
    m_dMax = max;
    m_dMin = min;
    return max > min && m_painter.GetDC() != nullptr;
}

int TrendLinePainter::RowOf(double value) const {
    const CRect area = m_painter.GetDrawArea();
    // With a range of 10 to 20 in an area 100 high with bottom 200, 15 lands on row 150 and 25 is
    // held at row 100. The division needs the maximum above the minimum, which TakeRange has
    // checked.
    const double offset = (value - m_dMin) * area.Height() / (m_dMax - m_dMin);
    const int y = area.bottom - static_cast<int>(std::clamp(offset, 0.0, static_cast<double>(area.Height())));
    return y;
}

// Keeps indexes inside positions: first 5, count 10 and 8 positions give 8 slots, 5 to 12.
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
        // After a gap the pen is moved without drawing, so the line is not carried across missing
        // slots.
        if (drawing) {
            dc->LineTo(point);
        } else {
            dc->MoveTo(point);
            drawing = true;
        }
    }
}

template <class Valid, class Value>
void TrendLinePainter::DrawLoneSlots(Positions positions, int first, int count, Valid valid, Value value) {
    CDC* dc = m_painter.GetDC();
    const int shown = ShownCount(positions, first, count);
    const auto drawn = [&](int i) { return AreFloatValuesValid(&positions[i].x) && valid(first + i); };
    for (int i = 0; i < shown; ++i) {
        // Neighbours outside the shown slots are not looked at, so a single shown slot gets its
        // stroke even when the series goes on beyond it.
        if (!drawn(i) || (i > 0 && drawn(i - 1)) || (i + 1 < shown && drawn(i + 1))) continue;
        const int x = static_cast<int>(positions[i].x);
        const int y = RowOf(value(first + i));
        dc->MoveTo(x - kLoneSlotReach, y);
        // LineTo leaves out its end pixel, hence the 1: x = 50 covers 48 to 52.
        dc->LineTo(x + kLoneSlotReach + 1, y);
    }
}

void TrendLinePainter::DrawPointLine(Positions positions, const TrendPoint* points, int first, int count, double max,
                                     double min, const ColorItem* item, BOOL highlight) {
    if (points == nullptr || item == nullptr || !TakeRange(max, min)) return;
    const int shown = ShownCount(positions, first, count);
    std::vector<CAreaStatChart::FlaggedValue> values(static_cast<std::size_t>(shown));
    for (int i = 0; i < shown; ++i) {
        const TrendPoint point = points[first + i];
        // The records mark a missing price by 0 or less, the drawn values by 0x7FFFFFFF, so one is
        // translated into the other.
        values[static_cast<std::size_t>(i)] = {point.price > 0 ? point.price : kTrendInvalidValue,
                                               (point.flags & TrendPoint::kHasInfo) != 0 ? 1 : 0};
    }
    m_painter.DrawFlaggedLine(positions.first(static_cast<std::size_t>(shown)), values.data(), shown, max, min, item,
                              highlight);
    CDC* dc = m_painter.GetDC();
    CPen pen;
    MakeTrendLinePen(pen, *item);
    CPen* previous = dc->SelectObject(&pen);
    DrawLoneSlots(
        positions, first, count, [points](int slot) { return points[slot].price > 0; },
        [points](int slot) { return double(points[slot].price); });
    // A pen cannot be deleted while it is selected, so the old one goes back before the new pen
    // leaves scope.
    dc->SelectObject(previous);
}

void TrendLinePainter::DrawIntLine(Positions positions, const std::int32_t* values, int first, int count, double max,
                                   double min, const ColorItem* item) {
    if (values == nullptr || item == nullptr || !TakeRange(max, min)) return;
    CDC* dc = m_painter.GetDC();
    CPen pen;
    MakeTrendLinePen(pen, *item);
    CPen* previous = dc->SelectObject(&pen);
    const auto valid = [values](int slot) { return values[slot] != kTrendInvalidValue; };
    const auto value = [values](int slot) { return double(values[slot]); };
    DrawStroke(positions, first, count, valid, value);
    DrawLoneSlots(positions, first, count, valid, value);
    dc->SelectObject(previous);
}

void TrendLinePainter::DrawVolumeLines(Positions positions, const TrendPoint* points, const std::int32_t* volumes,
                                       int first, int count, double max, double min, const ColorItem* rising,
                                       const ColorItem* falling) {
    // A negative first has to stop here, because it offsets the pointers below even when the count
    // comes out as 0.
    if (volumes == nullptr || first < 0) return;
    const int shown = ShownCount(positions, first, count);
    const auto* riseFall = points != nullptr ? reinterpret_cast<const BYTE*>(points + first) : nullptr;
    m_painter.DrawVolumeSticks(positions.first(static_cast<std::size_t>(shown)), riseFall, volumes + first, shown, max,
                               min, rising, falling);
}

