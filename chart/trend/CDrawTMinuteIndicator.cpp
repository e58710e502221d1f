/*
 * Keeps pointers to per-minute series, one value range common to them and a cursor minute, and
 * paints all three. OnUpdate takes the pointers, widens the range through GrowRange and asks for a
 * repaint through RepaintUpdate. Draw puts the strategy's plot between BeginIndicatorPaint and
 * EndIndicatorPaint, and the latter writes the cursor's values once the painter is free again. A
 * new layout splits the same range into rows again through SpanStep. The series are not copied
 * here, so the pointers must stay good until they are replaced or an empty update drops them.
 */
#include "chart/trend/CDrawTMinuteIndicator.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/TitleItem.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/MinuteIndicatorStrategy.h"
#include "chart/trend/TrendLinePainter.h"
#include "chart/trend/TrendRegionHost.h"
#include "chart/trend/TrendUpdate.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CDC.h"

namespace {

constexpr int kIndicatorBackgroundColour = 4;

}  // namespace

CDrawTMinuteIndicator::CDrawTMinuteIndicator(const RECT& rect, const RECT& margins, const Look& look)
    : CDrawTechKLine(rect, margins, kTimeAxis, 2) {
    m_maxValue.value = 0.0;
    m_minValue.value = 0.0;
    // Draw passes these two as the unit and the decimals of the value axis, and MinuteValueItems
    // divides by the first.
    m_nPeriodCode = 1;
    m_nPeriodCount = 0;
    // Has to be set before RecalAxisScalePos runs below, which reads indexFigure from it.
    m_look = look;
    m_nTitleRoom = look.titleRoom;
    m_rcDrawArea.top += m_nTitleRoom;
    CChartPainter* painter = GetPainter();
    painter->AddFlags(look.painterOptions);
    painter->SetColorSlot(CChartPainter::kAxisTextSlot, CChartPainter::FindColorItem(look.axisTextColour));
    RecalAxisScalePos();
    SetTitle(look.name);
}

// The strategy is stored once the other constructor is done. A figure built from a Look alone
// keeps a null strategy, with which this class's Draw and MinuteValueItems do nothing.
CDrawTMinuteIndicator::CDrawTMinuteIndicator(const RECT& rect, const RECT& margins,
                                             const MinuteIndicatorStrategy& strategy)
    : CDrawTMinuteIndicator(rect, margins, strategy.GetLook()) {
    m_pStrategy = &strategy;
}

void CDrawTMinuteIndicator::Draw(CDC* dc, const RECT& clip) {
    if (m_pStrategy == nullptr || m_nRowCount < 1 || GetBarCount() < 1) return;
    BeginIndicatorPaint(dc, m_nPeriodCode, m_nPeriodCount);
    const int count = PlottedCount();
    if (Series(0) != nullptr && count >= 1) {
        TrendLinePainter lines(*GetPainter());
        m_pStrategy->Plot(lines, m_arrPoints, Series(0), m_nFirstBar, count, GetMaximum(), GetMinimum());
    }
    EndIndicatorPaint(dc, clip);
}

// The minute must lie within the series, which DrawMinuteValues checks before it calls. A unit
// below 1 counts as 1, so there is no division by zero; dividing as double keeps the fraction, so
// 1234 in units of 100 gives 12.34.
std::vector<TitleItem> CDrawTMinuteIndicator::MinuteValueItems(int minute) const {
    if (m_pStrategy == nullptr) return {};
    return m_pStrategy->ValueItems(Series(0)[minute] / static_cast<double>(std::max(m_nPeriodCode, 1)));
}

// The span is cut to a whole number and the maximum set again from it, while the value per row may
// be a fraction: 10 to 60 over 4 rows gives 12.5.
void CDrawTMinuteIndicator::SpanStep() {
    const double span = std::trunc(m_maxValue.value - m_minValue.value);
    if (m_nRowCount > 0) m_dValuePerRow = span / m_nRowCount;
    m_maxValue.value = m_minValue.value + span;
}

void CDrawTMinuteIndicator::RecalAxisScalePos() {
    // Laying out the time axis puts the cursor on the first minute; the
    // title keeps showing the minute it showed.
    const int cursor = m_nCursorBar;
    CDrawTechKLine::RecalAxisScalePos();
    m_nCursorBar = cursor;
    if (m_nRowCount >= 1 && (m_nCount >= 1 || m_look.indexFigure)) SpanStep();
}

void CDrawTMinuteIndicator::OnRectChanged(const RECT& rect) {
    // Held at the bottom edge so that a figure lower than its title room gets an empty drawing
    // area, not an inverted one: top 100, room 15 and bottom 108 give 108.
    m_rcDrawArea.top = std::min(rect.top + m_nTitleRoom, static_cast<int>(m_rcDrawArea.bottom));
    RecalAxisScalePos();
}

void CDrawTMinuteIndicator::OnUpdate(const TrendUpdate& update, std::initializer_list<const std::int32_t*> series,
                                     CKxView* view) {
    // Minutes beyond the bars of the time axis are left out.
    m_nCount = std::clamp(update.count, 0, GetBarCount());
    if (m_nCount == 0) {
        m_maxValue.value = 0.0;
        m_minValue.value = 0.0;
        m_series.clear();
        m_dValuePerRow = 0.0;
        m_nCursorBar = -1;
        return;
    }
    m_nCursorBar = m_nCount - 1;
    TakeSeries(m_nCount, series);
    // The scan goes on from the present range. As that starts at 0 to 0, values between 500 and
    // 800 give a range of 0 to 800.
    const bool changed =
        GrowRange(std::clamp(update.firstChanged, 0, m_nCount), std::trunc(m_maxValue.value), std::trunc(m_minValue.value));
    RepaintUpdate(changed, view);
}

bool CDrawTMinuteIndicator::GrowRange(int first, double startMax, double startMin) {
    // The old range is read before it is overwritten, since a caller may pass a start unlike it
    // and so let the range shrink. The series are folded into one maximum and one minimum, and
    // null entries are skipped.
    const int oldMax = static_cast<int>(m_maxValue.value);
    const int oldMin = static_cast<int>(m_minValue.value);
    int max = static_cast<int>(startMax);
    double min = startMin;
    for (const std::int32_t* values : m_series) {
        if (values == nullptr) continue;
        max = GetMaxMin(std::span<const std::int32_t>(values, static_cast<std::size_t>(m_nCount)), first, m_nCount, max,
                        &min);
    }
    m_maxValue.value = max;
    m_minValue.value = min;
    const bool changed = max != oldMax || static_cast<int>(min) != oldMin;
    if (changed) SpanStep();
    return changed;
}

void CDrawTMinuteIndicator::RepaintUpdate(bool rangeChanged, CKxView* view) {
    if (rangeChanged) {
        m_rcUpdate = m_rect;
    } else if (m_look.indexFigure) {
        // The shown points from the first.
        const int shown = PlottedCount();
        m_rcUpdate.SetRectEmpty();
        if (shown >= 0) GetBarRect(0, shown, &m_rcUpdate);
    } else {
        m_rcUpdate = GetPainter()->GetDrawArea();
    }
    if (view != nullptr) view->RepaintObject(this);
}

void CDrawTMinuteIndicator::SetCursorBar(int minute, CKxView* view, CDC* dc) {
    CDrawTechKLine::SetCursorBar(minute, view, nullptr);
    // For -1 an index figure keeps the cursor hidden, while the others go to the newest minute:
    // 239 when 240 are in.
    m_nCursorBar = minute >= 0 || m_look.indexFigure ? minute : m_nCount - 1;
    if (m_rect.Height() >= m_look.cursorValueHeight && dc != nullptr) DrawMinuteValues(dc);
}

void CDrawTMinuteIndicator::DrawMinuteValues(CDC* dc) {
    if (GetSeries() != nullptr && !m_look.indexFigure) {
        DrawCursorValues(dc, m_nValuesOffset);
        return;
    }
    // MinuteValueItems reads the series without checks, so the cursor must be a received minute
    // and no series may be null.
    if (dc == nullptr || m_nCursorBar < 0 || m_nCursorBar >= m_nCount || m_series.empty()) return;
    for (const std::int32_t* values : m_series) {
        if (values == nullptr) return;
    }
    CChartPainter* painter = GetPainter();
    // The old text is wiped only when the minute differs from the one last written.
    if (m_nCursorBar != m_nPaintedCursor) {
        CRect title = painter->GetTitleRect();
        title.DeflateRect(1, 0);
        const ColorItem* back = CChartPainter::FindColorItem(kIndicatorBackgroundColour);
        dc->FillSolidRect(&title, back != nullptr ? back->GetColor() : 0);
    }
    painter->BeginPaint(dc);
    const std::vector<TitleItem> items = MinuteValueItems(m_nCursorBar);
    // The pointers refer into items, which must therefore outlive the DrawTitleItems call.
    std::vector<const TitleItem*> pointers;
    for (const TitleItem& item : items) pointers.push_back(&item);
    painter->DrawTitleItems(pointers);
    painter->EndPaint();
    m_nPaintedCursor = m_nCursorBar;
}

int CDrawTMinuteIndicator::PlottedCount() const {
    if (m_nFirstBar >= m_nCount) return 0;
    // With 100 bars shown of 240, the first at 50 and 120 minutes in, the limits are 100, 190 and
    // 70, so 70 are plotted.
    return std::min({GetShownCount(), GetBarCount() - m_nFirstBar, m_nCount - m_nFirstBar});
}

bool CDrawTMinuteIndicator::BeginIndicatorPaint(CDC* dc, int unit, int decimals, BOOL axesArgument) {
    CChartPainter* painter = GetPainter();
    if (GetSeries() != nullptr && !m_look.indexFigure) {
        if (const TrendRegionHost* host = TrendRegionHost::Of(GetParent())) {
            DrawSubIndicator(dc, nullptr, m_nCount, kNoValue, kNoValue, 0.0f, host->IndicatorUnits());
        }
        return false;
    }
    painter->BeginPaint(dc);
    painter->SetValueRange(m_minValue.value, m_maxValue.value, m_dValuePerRow, 0.0, unit, decimals, -1);
    painter->DrawGrid();
    painter->DrawAxes(axesArgument);
    return true;
}

void CDrawTMinuteIndicator::EndIndicatorPaint(CDC* dc, const RECT& clip, bool values) {
    GetPainter()->EndPaint();
    // Forgetting the painted minute makes DrawMinuteValues wipe the title before it writes. The
    // painter is ended first because that method begins a paint of its own.
    m_nPaintedCursor = -1;
    if (values) DrawMinuteValues(dc);
    CKxMinuteFigure::Draw(dc, clip);
}
