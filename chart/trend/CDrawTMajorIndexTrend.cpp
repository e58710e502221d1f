/*
 * Draws an index's minutes as a line centred on a base value, with an average line and signed bars
 * when the update carries lead series. SeriesChanged stores the count, the base and the lead flag,
 * measures how far the points stray from the base and derives the half range and the value per
 * row. Draw builds its value range from that stored state and scans no extremes itself.
 * RecalAxisScalePos renews the value per row when the layout changes. SetTrendSeries has to come
 * before SeriesChanged, which treats a null series like an empty update.
 */
#include "chart/trend/CDrawTMajorIndexTrend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <span>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/core/CKxView.h"
#include "chart/trend/TrendLinePainter.h"
#include "chart/trend/TrendRegionHost.h"
#include "chart/trend/TrendSeries.h"
#include "chart/trend/TrendUpdate.h"
#include "foundation/ColorItem.h"
#include "foundation/ErrorDump.h"
#include "platform/gdi/CDC.h"

namespace {

// Colour items of the lines.
constexpr int kIndexFigureLineColour = 30;
constexpr int kIndexAverageColour = 32;
constexpr int kIndexRiseColour = 9;
constexpr int kIndexFallColour = 10;
constexpr char kIndexFigureName[] = "[大盘-分时走势]";
constexpr char kIndexRecalFailure[] = "void CDrawTMajorIndexTrend::RecalAxisScalePos()";
constexpr char kIndexUpdateFailure[] = "void CDrawTMajorIndexTrend::OnUpdate(void* pNewData, CKxView* pView)";

// Adding a half before the truncating cast rounds to the nearest integer for values of zero and
// above.
int IndexRounded(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

CDrawTMajorIndexTrend::CDrawTMajorIndexTrend(const RECT& rect, const RECT& margins, DWORD painterFlags)
    : CDrawTechKLine(rect, margins, kTimeAxis, 2) {
    // An even row count puts the base on the middle grid line.
    m_nRowParity = 2;
    CChartPainter* painter = GetPainter();
    CChartPainter::MarginRecord* top = painter->GetMargin(1);
    top->size = kTopMargin;
    top->second = kTopMargin;
    painter->AddFlags(painterFlags | kPainterFlags);
    RecalAxisScalePos();
    SetTitle(kIndexFigureName);
}

CDrawTMajorIndexTrend::~CDrawTMajorIndexTrend() = default;

void CDrawTMajorIndexTrend::ReportFailure(LPCTSTR signature) {
    AppendErrorDump(signature, static_cast<int>(std::char_traits<char>::length(signature)));
}

// The half range survives a new layout; only its split into rows is renewed, after the base class
// has laid out the axis. A half range of 60 over 4 rows gives 30 per row. With no bars or no rows
// the division is skipped. An exception from the base layout is logged and goes no further.
void CDrawTMajorIndexTrend::RecalAxisScalePos() {
    try {
        CDrawTechKLine::RecalAxisScalePos();
    } catch (const std::exception&) {
        ReportFailure(kIndexRecalFailure);
    }
    if (GetBarCount() != 0 && m_nRowCount > 0) m_dValuePerRow = m_dHalfRange * 2 / m_nRowCount;
}

// The scan starts from the current deviation and the first changed minute, so an update can widen
// the result but not narrow it. Only an empty update sets the deviation back to 0.
std::int32_t CDrawTMajorIndexTrend::ScanDeviation(const TrendUpdate& update) const {
    const int first = std::max(update.firstChanged, 0);
    const std::vector<TrendPoint>& points = m_pTrendSeries->minutes;
    // The points are viewed in place as raw bytes: the span's length is in bytes, while first and
    // m_nCount remain numbers of points.
    const std::span<const BYTE> records(reinterpret_cast<const BYTE*>(points.data()),
                                        points.size() * sizeof(TrendPoint));
    std::int32_t deviation = MaxAbsDeviationRec(records, first, m_nCount, m_nBase, m_nDeviation);
    if (m_bLeadSeries) {
        const std::vector<std::int32_t>& average = m_pTrendSeries->averages;
        deviation = MaxAbsDeviation(std::span<const std::int32_t>(average.data(), average.size()), first, m_nCount,
                                    m_nBase, deviation);
    }
    return deviation;
}

// Takes the next whole percent unless the deviation already is one to within 0.01 percent. With a
// base of 3055 and a deviation of 50, 500000 / 3055 is 163, which leaves 63, so percent becomes 1
// + 1 = 2, the half range 61.1 and the deviation 61. A base of 0 has no percent, so the raw
// deviation is then the half range.
void CDrawTMajorIndexTrend::TakeHalfRange() {
    m_dHalfRange = m_nDeviation;
    if (m_nBase != 0) {
        // Widened to 64 bits because the product with 10000 leaves the 32-bit range once the
        // deviation passes 214748.
        const long long deviation = m_nDeviation;
        if (deviation * 10000 / m_nBase % 100 != 0) {
            const long long percent = 1 + deviation * 100 / m_nBase;
            m_dHalfRange = m_nBase * percent * 0.01;
            m_nDeviation = static_cast<std::int32_t>(m_dHalfRange);
        }
    }
    if (m_nRowCount > 0) m_dValuePerRow = m_dHalfRange * 2 / m_nRowCount;
}

void CDrawTMajorIndexTrend::SeriesChanged(const TrendUpdate& update, CKxView* view) {
    m_nCount = update.count;
    m_bLeadSeries = update.leadSeries;
    // An empty update returns here without asking the view to repaint.
    if (m_nCount <= 0 || m_pTrendSeries == nullptr) {
        m_nCount = 0;
        m_nDeviation = 0;
        m_dValuePerRow = 0.0;
        m_bLeadSeries = false;
        return;
    }
    const std::int32_t oldDeviation = m_nDeviation;
    const std::int32_t oldBase = m_nBase;
    // The new base must be in place before the scan, which measures the points against m_nBase.
    // The old pair is kept above to tell whether the axis changes.
    m_nBase = update.base;
    try {
        m_nDeviation = ScanDeviation(update);
        if (m_nDeviation == oldDeviation && m_nBase == oldBase) {
            // With the same deviation and base the axis labels stay right, so the drawing area
            // alone is repainted.
            m_rcUpdate = GetPainter()->GetDrawArea();
        } else {
            TakeHalfRange();
            m_rcUpdate = m_rect;
            m_rcUpdate.top = 0;
        }
    } catch (const std::exception&) {
        // A failed scan is logged and ends the update without a repaint.
        ReportFailure(kIndexUpdateFailure);
        return;
    }
    if (view != nullptr) view->RepaintObject(this);
}

void CDrawTMajorIndexTrend::Draw(CDC* dc, const RECT& clip) {
    if (m_nRowCount < 1 || GetBarCount() < 1) return;
    // The count can fall to zero or below when the first shown bar lies past the data; DrawSeries
    // then still paints the grid and the axes.
    DrawSeries(dc, m_nFirstBar, std::min({GetShownCount(), GetBarCount() - m_nFirstBar, m_nCount - m_nFirstBar}));
    CKxMinuteFigure::Draw(dc, clip);
}

void CDrawTMajorIndexTrend::DrawSeries(CDC* dc, int first, int count) {
    // Rounded once for both ends, so the middle line stays the base.
    const double half = std::round((m_nRowCount / 2) * m_dValuePerRow);
    // Four rows of 30.55 about a base of 3055 give a half of 61.1, rounded to 61, and so a range
    // of 2994 to 3116.
    const int top = IndexRounded(m_nBase + half);
    const int bottom = IndexRounded(m_nBase - half);
    CChartPainter* painter = GetPainter();
    painter->BeginPaint(dc);
    painter->SetValueRange(bottom, top, m_dValuePerRow, m_nBase, GetUnit(), GetDecimals(), -1);
    painter->DrawGrid();
    painter->DrawAxes(FALSE);
    if (m_pTrendSeries != nullptr && first >= 0) count = TrendSeries::Held(m_pTrendSeries->minutes, first, count);
    if (count > 0 && m_pTrendSeries != nullptr && first >= 0) {
        const TrendSeries& series = *m_pTrendSeries;
        TrendLinePainter lines(*GetPainter());
        lines.DrawPointLine(m_arrPoints, series.minutes.data(), first, count, top, bottom,
                            CChartPainter::FindColorItem(kIndexFigureLineColour), FALSE);
        if (m_bLeadSeries) {
            DrawLeadBars(first, count);
            lines.DrawIntLine(m_arrPoints, TrendSeries::First(series.averages, first + count), first, count, top,
                              bottom, CChartPainter::FindColorItem(kIndexAverageColour));
        }
    }
    // The title's end is where the cursor values and the highlight end.
    if (auto* host = dynamic_cast<TrendRegionHost*>(GetParent())) m_nValuesOffset = host->DrawTrendTitle(painter);
    painter->EndPaint();
}

void CDrawTMajorIndexTrend::DrawLeadBars(int first, int count) {
    const std::vector<std::int32_t>& bars = m_pTrendSeries->leadBars;
    // Also limited by the point array, because the span taken below must not ask for more points
    // than it holds.
    const int shown = std::min(TrendSeries::Held(bars, first, count), static_cast<int>(m_arrPoints.size()));
    if (shown < 1) return;
    // A market of many stocks gives differences far beyond the scale: the
    // tallest bar then reaches half way to the edge instead of every bar
    // filling the half of the figure.
    int tallest = 0;
    for (int i = first; i < first + shown; ++i) tallest = std::max(tallest, std::abs(bars[static_cast<std::size_t>(i)]));
    // Up to a tallest bar of 50 the scale stays at 200; a tallest bar of 1000 raises it to 4000.
    const double full = std::max(static_cast<double>(kLeadBarScale), kLeadBarRoom * tallest);
    GetPainter()->DrawSignedSticks(std::span(m_arrPoints).first(static_cast<std::size_t>(shown)), &bars[first], shown,
                                   full, CChartPainter::FindColorItem(kIndexRiseColour),
                                   CChartPainter::FindColorItem(kIndexFallColour));
}
