/*
 * Keeps a value axis symmetric about a base price and paints the region's series on it. A push
 * enters through SeriesChanged, which settles base, deviation and value per row in that order,
 * publishes the axis range and asks the view for a repaint; Draw and DrawReplay later read those
 * fields through PaintTrend. The region lends its axis range and mode by pointer, so in modes
 * other than 0 the drawn scale comes from the region's range and not from the figure's own value
 * per row. Results that each push needs are kept beside their inputs and worked out again when one
 * of these changes.
 */
#include "chart/trend/CDrawTStockTrend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartValueRange.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/TrendAxisApi.h"
#include "chart/trend/TrendLinePainter.h"
#include "chart/trend/TrendLineStrategy.h"
#include "chart/trend/TrendRegionHost.h"
#include "chart/trend/TrendSeries.h"
#include "chart/trend/TrendUpdate.h"
#include "formula/IndicatorRef.h"

namespace {

constexpr char kPriceFigureName[] = "[分时走势]";
constexpr char kTickFigureName[] = "[TICK图]";

// A deviation the axis can show: the base plus or minus it stays an int.
std::int32_t AxisDeviation(long long deviation, std::int32_t base) {
    // Worked in long long so that neither difference can overflow. A base of 1000 leaves
    // 2147482647 above it and more below, so the smaller room, 2147482647, is the limit.
    const long long most = std::min<long long>(std::numeric_limits<std::int32_t>::max() - static_cast<long long>(base),
                                               static_cast<long long>(base) - std::numeric_limits<std::int32_t>::min());
    return static_cast<std::int32_t>(std::clamp<long long>(deviation, 0, most));
}

}  // namespace

IMPLEMENT_DYNCREATE(CDrawTStockTrend, CDrawTechKLine)

CDrawTStockTrend::CDrawTStockTrend() { InitPriceFigure(0); }

CDrawTStockTrend::CDrawTStockTrend(const RECT& rect, const RECT& margins, DWORD painterFlags)
    : CDrawTechKLine(rect, margins, kTimeAxis, 2) {
    InitPriceFigure(painterFlags);
    // Inside the constructor this reaches this class's version, not an override further down. The
    // row parity has to be set before this first layout.
    RecalAxisScalePos();
}

CDrawTStockTrend::~CDrawTStockTrend() = default;

void CDrawTStockTrend::InitPriceFigure(DWORD painterFlags) {
    m_nValuesOffset = 0;
    // An even row count puts the base on the middle grid line.
    m_nRowParity = 2;
    // PaintTrend and GetLines use this pointer without a null test, so it gets a strategy here and
    // again in each SeriesChanged.
    m_pLines = &TrendLineStrategy::PriceOnly();
    GetPainter()->AddFlags(painterFlags | kPainterFlags);
    SetTitle(kPriceFigureName);
}

BOOL CDrawTStockTrend::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawTStockTrend)); }

CString CDrawTStockTrend::GetTitle() const {
    return HasStyle(kTickStyle) ? CString(kTickFigureName) : CDrawTechKLine::GetTitle();
}

TrendRegionHost* CDrawTStockTrend::GetHost() const {
    const CKxBase* parent = GetParent();
    // The cast runs only when the parent pointer differs from the one last asked for. A figure
    // that never had a parent matches the initial null and gets the null members back.
    if (parent != m_pHostParent) {
        m_pHostParent = parent;
        m_pHost = dynamic_cast<TrendRegionHost*>(GetParent());
        // The host's range and mode stay where they are while it lives.
        m_pHostRange = m_pHost != nullptr ? m_pHost->GetTrendAxisRange() : nullptr;
        m_pHostMode = m_pHost != nullptr ? m_pHost->GetTrendAxisMode() : nullptr;
    }
    return m_pHost;
}

double* CDrawTStockTrend::GetAxisRange() const {
    // Called for its side effect: it brings the kept range and mode pointers in line with the
    // current parent.
    GetHost();
    return m_pHostRange;
}

BYTE* CDrawTStockTrend::GetAxisMode() const {
    GetHost();
    return m_pHostMode;
}

void CDrawTStockTrend::MoveTo(const RECT& rect) {
    CDrawTechKLine::MoveTo(rect);
    if (TrendRegionHost* host = GetHost()) host->MoveOverlays(rect);
}

// One price step is the unit over ten to the decimals, and half the rows of such steps, rounded to
// a whole price, is the least deviation. Unit 5 with 1 decimal is a step of 0.5; with 10 rows and
// base 1000 the sum 2.5 + 1000 + 0.5 gives 1003, so the result is 3. Without decimals there is no
// minimum.
long long CDrawTStockTrend::MinimumDeviation() const {
    if (m_nPeriodCount <= 0) return 0;
    KeptMinimum& kept = m_minimum;
    // Every input of the formula is compared, so a new input in the formula needs a field here
    // too. The initial row count of -1 keeps the empty record from matching a laid-out figure.
    if (kept.unit == m_nPeriodCode && kept.decimals == m_nPeriodCount && kept.rows == m_nRowCount &&
        kept.base == m_nBase) {
        return kept.deviation;
    }
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double ten = m_nPeriodCount < 10 ? kTens[m_nPeriodCount] : std::pow(10.0, m_nPeriodCount);
    const double step = m_nPeriodCode / ten;
    kept = {m_nPeriodCode, m_nPeriodCount, m_nRowCount, m_nBase,
            static_cast<long long>(step * (m_nRowCount / 2) + m_nBase + 0.5) - m_nBase};
    return kept.deviation;
}

void CDrawTStockTrend::SeriesChanged(const TrendUpdate& update, double* axisRange, CKxView* view) {
    m_pLines = update.lines != nullptr ? update.lines : &TrendLineStrategy::PriceOnly();
    m_nCount = update.count;
    // Clears the scale along with the count and returns before any repaint request. The range is
    // zeroed directly, not through PublishAxisRange, so this holds in every axis mode.
    if (m_nCount <= 0 || m_pTrendSeries == nullptr) {
        m_nCount = 0;
        m_dValuePerRow = 0.0;
        m_nDeviation = 0;
        m_nBase = 0;
        if (axisRange != nullptr) *axisRange = 0.0;
        return;
    }
    const std::int32_t oldBase = m_nBase;
    const std::int32_t oldDeviation = m_nDeviation;
    // The new base must be stored before the next steps, because MinimumDeviation and
    // PublishAxisRange read the member. The deviation still holds its old value when the strategy
    // receives it.
    m_nBase = update.base;
    const long long deviation = m_pLines->Deviation(*m_pTrendSeries, update, m_nDeviation);
    m_nDeviation = AxisDeviation(std::max(deviation, MinimumDeviation()), m_nBase);
    // The axis covers the deviation both above and below the base, hence the factor 2: deviation 5
    // over 10 rows is 1 per row.
    if (m_nRowCount > 0) m_dValuePerRow = m_valuePerRow.Of(2.0 * m_nDeviation, m_nRowCount);
    // A new scale relabels the axes, which lie in the margins beside the
    // drawing area.
    m_rcUpdate = m_nBase != oldBase || m_nDeviation != oldDeviation ? m_rect : GetPainter()->GetDrawArea();
    PublishAxisRange(axisRange);
    if (view != nullptr) view->RepaintObject(this);
}

void CDrawTStockTrend::PublishAxisRange(double* axisRange) const {
    if (axisRange == nullptr) return;
    const BYTE* mode = GetAxisMode();
    // The published number changes meaning with the mode: a value per row in mode 0 or without a
    // mode, a part of the base in mode 1, a constant otherwise. Mode 1 only widens what is there:
    // 0.02 stays when this figure needs 0.01.
    if (mode == nullptr || *mode == 0) {
        *axisRange = m_dValuePerRow;
    } else if (*mode == 1) {
        // PercentRange divides by the base, so a base of 0 leaves the range as it was.
        if (m_nBase == 0) return;
        *axisRange = std::max(*axisRange, PercentRange());
    } else {
        *axisRange = kFixedTrendAxisRange;
    }
}

double CDrawTStockTrend::PercentRange() const {
    KeptPercent& kept = m_percentRange;
    if (kept.rows != m_nRowCount || kept.valuePerRow != m_dValuePerRow || kept.base != m_nBase) {
        // The top is cut to a whole price before the division. With 10 rows, 2 per row and base
        // 1000 it is 1010, which gives 0.01.
        const int top = static_cast<int>((m_nRowCount / 2) * m_dValuePerRow + m_nBase + 0.5);
        kept = {m_nRowCount, m_dValuePerRow, m_nBase, static_cast<double>(top - m_nBase) / m_nBase};
    }
    return kept.percent;
}

void CDrawTStockTrend::RecalAxisScalePos() {
    CDrawTechKLine::RecalAxisScalePos();
    // Derived again from the kept deviation after the layout, which settles the row count. Without
    // rows the old value stays, as there is nothing to divide by.
    if (m_nRowCount > 0) m_dValuePerRow = 2.0 * m_nDeviation / m_nRowCount;
    PublishAxisRange(GetAxisRange());
}

int CDrawTStockTrend::TransferAxisRange(ChartValueRange* range, BOOL set) {
    if (range == nullptr) return 0;
    if (!set) {
        range->value = m_dValuePerRow;
        range->first = m_nDeviation;
        range->second = m_nBase;
        return 1;
    }
    // Fields are stored as given and not derived from each other: a new deviation alone leaves the
    // value per row until the next RecalAxisScalePos or SeriesChanged.
    if (range->value != kKeepValue) m_dValuePerRow = range->value;
    if (range->first != kKeepValue) m_nDeviation = range->first;
    if (range->second != kKeepValue) m_nBase = range->second;
    Invalidate();
    return 1;
}

void CDrawTStockTrend::TakeAxisExtremes() {
    // One rounded half serves both ends, which keeps the base in the middle: 10 rows of 1.5 give
    // 7.5, rounded to 8, so base 1000 spans 992 to 1008. The conversions call this first because
    // the fields may have changed since.
    const double half = std::round((m_nRowCount / 2) * m_dValuePerRow);
    m_maxValue.value = static_cast<int>(m_nBase + half);
    m_minValue.value = static_cast<int>(m_nBase - half);
}

CKxMinuteFigure::DataPoint CDrawTStockTrend::PointToValue(int x, int y) {
    TakeAxisExtremes();
    return PixelToData(x, y);
}

CPoint CDrawTStockTrend::ValueToPoint(double index, double value) {
    TakeAxisExtremes();
    return DataToPixel(index, value);
}

int CDrawTStockTrend::HitTestBar(int x, int y, BOOL inside) {
    if (m_arrPoints.empty()) return -1;
    if (!inside && m_fBarPitch > 0.0f) return PointToIndex(x, y, FALSE);
    return CDrawTechKLine::HitTestBar(x, y, inside);
}

BOOL CDrawTStockTrend::IsTitleWanted() const {
    return m_pView != nullptr && !m_pView->HasPageOption(kPageNoTitles);
}

double CDrawTStockTrend::DrawnValuePerRow() const {
    const BYTE* mode = GetAxisMode();
    const double* range = GetAxisRange();
    if (mode == nullptr || range == nullptr || *mode == 0 || m_nRowCount < 2) return m_dValuePerRow;
    // The region's range is a part of the base here: base 1000, range 0.02 and 10 rows give 20
    // over 5 rows, so 4 per row. Fewer than 2 rows would make the divisor 0, which the test above
    // keeps out.
    return m_nBase * *range / (m_nRowCount / 2);
}

int CDrawTStockTrend::ShownDataCount() const {
    // Can be negative when the first shown bar lies past the data, for example -2 for first bar 5
    // and 3 points; DrawLines turns away counts below 1.
    return std::min({GetShownCount(), GetBarCount() - m_nFirstBar, m_nCount - m_nFirstBar});
}

void CDrawTStockTrend::SetPainterRange(int bottom, int top, double perRow) {
    GetPainter()->SetValueRange(bottom, top, perRow, m_nBase, m_nPeriodCode, m_nPeriodCount, -1);
}

void CDrawTStockTrend::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    // One row more than half the rows each way.
    PaintTrend(dc, ShownDataCount(), m_nRowCount / 2 + 1, GetSeries() == nullptr);
}

void CDrawTStockTrend::DrawReplay(CDC* dc, const RECT& clip) {
    (void)clip;
    PaintTrend(dc, std::min(GetReplayShownBars(), ShownDataCount()), m_nRowCount / 2, true);
}

void CDrawTStockTrend::PaintTrend(CDC* dc, int count, int halfRows, bool plain) {
    // These exits come before BeginPaint, so each BeginPaint here is matched by the EndPaint
    // below.
    if (m_bShow == 0 || m_nRowCount < 1 || GetBarCount() < 1) return;
    // Both bits must be set to hide the figure; one alone still draws.
    if ((GetStyle() & kHiddenStyle) == kHiddenStyle) return;
    const double perRow = DrawnValuePerRow();
    CChartPainter* painter = GetPainter();
    painter->BeginPaint(dc);
    // Rounded once for both ends, so the middle line stays the base.
    const double half = std::round(halfRows * perRow);
    const int bottom = static_cast<int>(m_nBase - half);
    const int top = static_cast<int>(m_nBase + half);
    SetPainterRange(bottom, top, perRow);
    if (plain) {
        painter->DrawGrid();
        painter->DrawAxes(FALSE);
    }
    // With an indicator the figure's own lines appear only if the strategy asks for it; grid, axes
    // and title are left out then.
    if (m_pLines->DrawsOverIndicator() || plain) DrawLines(top, bottom, count);
    if (plain && IsTitleWanted()) {
        DrawTitleValues();
    } else {
        // Clears the offset of an earlier title, so the cursor values don't stay shifted.
        m_nValuesOffset = 0;
    }
    painter->EndPaint();
    // Runs after EndPaint and passes the same top, bottom and base, so the indicator can share the
    // price axis.
    if (TrendRegionHost* host = GetHost(); !plain && host != nullptr) {
        DrawSubIndicator(dc, nullptr, m_nCount, top, bottom, m_nBase, host->IndicatorUnits());
    }
}

void CDrawTStockTrend::DrawLines(double top, double bottom, int count) {
    if (m_pTrendSeries == nullptr || count < 1) return;
    TrendLinePainter lines(*GetPainter());
    m_pLines->Draw(lines, m_arrPoints, *m_pTrendSeries, m_nFirstBar, count, top, bottom);
}

void CDrawTStockTrend::DrawTitleValues() {
    CChartPainter* painter = GetPainter();
    if (TrendRegionHost* host = GetHost()) {
        // A title ending at x 200 puts the cursor values at 130.
        m_nValuesOffset = host->DrawTrendTitle(painter) - kValuesBack;
        return;
    }
    // Without a region the figure's display name stands in the title.
    IndicatorRef title = m_formula;
    // The name is changed on a local copy, so m_formula keeps its own.
    title.formulaName = GetTitle();
    m_nTitleEnd = painter->DrawFigureTitle(this, title, nullptr, 0, m_nPeriodCount, 0, 0, 0, 0);
}
