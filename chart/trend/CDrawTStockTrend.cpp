#include "chart/trend/CDrawTStockTrend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartValueRange.h"
#include "chart/paint/CAreaStatChart.h"
#include "chart/trend/CTrendLineSet.h"
#include "chart/trend/TrendAxisApi.h"
#include "chart/trend/TrendLinePainter.h"
#include "chart/trend/TrendPoint.h"
#include "chart/trend/TrendRegionHost.h"
#include "chart/trend/TrendUpdate.h"
#include "formula/IndicatorRef.h"

namespace {

// Colour items of the settings.
constexpr int kPriceLineColour = 30;
constexpr int kAverageLineColour = 32;
constexpr char kPriceFigureName[] = "[分时走势]";
constexpr char kTickFigureName[] = "[TICK图]";

std::span<const BYTE> TrendPointBytes(const TrendPoint* points, int count) {
    return {reinterpret_cast<const BYTE*>(points), static_cast<std::size_t>(count) * sizeof(TrendPoint)};
}

// A deviation the axis can show: the base plus or minus it stays an int.
std::int32_t AxisDeviation(long long deviation, std::int32_t base) {
    const long long most = std::min<long long>(std::numeric_limits<std::int32_t>::max() - static_cast<long long>(base),
                                               static_cast<long long>(base) - std::numeric_limits<std::int32_t>::min());
    return static_cast<std::int32_t>(std::clamp<long long>(deviation, 0, most));
}

}  // namespace

IMPLEMENT_DYNCREATE(CDrawTStockTrend, CDrawTechKLine)

CDrawTStockTrend::CDrawTStockTrend() { InitPriceFigure(0); }

CDrawTStockTrend::CDrawTStockTrend(const RECT& rect, const RECT& margins, DWORD painterFlags)
    : CDrawTrendFigure(rect, margins, kTimeAxis, 2) {
    InitPriceFigure(painterFlags);
    RecalAxisScalePos();
}

CDrawTStockTrend::~CDrawTStockTrend() = default;

void CDrawTStockTrend::InitPriceFigure(DWORD painterFlags) {
    m_nValuesOffset = 0;
    // An even row count puts the base on the middle grid line.
    m_nRowParity = 2;
    GetPainter()->AddFlags(painterFlags | kPainterFlags);
    SetTitle(kPriceFigureName);
}

BOOL CDrawTStockTrend::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawTStockTrend)); }

CString CDrawTStockTrend::GetTitle() const {
    return HasStyle(kTickStyle) ? CString(kTickFigureName) : CDrawTechKLine::GetTitle();
}

TrendRegionHost* CDrawTStockTrend::GetHost() const { return dynamic_cast<TrendRegionHost*>(GetParent()); }

double* CDrawTStockTrend::GetAxisRange() const {
    TrendRegionHost* host = GetHost();
    return host != nullptr ? host->GetTrendAxisRange() : nullptr;
}

BYTE* CDrawTStockTrend::GetAxisMode() const {
    TrendRegionHost* host = GetHost();
    return host != nullptr ? host->GetTrendAxisMode() : nullptr;
}

void CDrawTStockTrend::MoveTo(const RECT& rect) {
    CDrawTechKLine::MoveTo(rect);
    if (TrendRegionHost* host = GetHost()) host->MoveOverlays(rect);
}

long long CDrawTStockTrend::MinimumDeviation() const {
    if (m_nPeriodCount <= 0) return 0;
    const double step = m_nPeriodCode / std::pow(10.0, m_nPeriodCount);
    return static_cast<long long>(step * (m_nRowCount / 2) + m_nBase + 0.5) - m_nBase;
}

long long CDrawTStockTrend::NewDeviation(const TrendUpdate& update, bool averageCounts) const {
    const int first = std::max(update.firstChanged, 0);
    const int count = update.count;
    // Marks that are no price are none.
    const long long above = std::max(update.extraAbove, 0);
    const long long below = std::max(update.extraBelow, 0);
    const long long extra = std::max(m_nBase - below, above - m_nBase);
    if (m_pLineSet != nullptr) {
        long long deviation = above > 0 && below > 0 ? extra : 0;
        for (POSITION pos = m_pLineSet->GetStartPosition(); pos != nullptr;) {
            WORD key = 0;
            void* value = nullptr;
            m_pLineSet->GetNextAssoc(pos, key, value);
            const auto* line = static_cast<const TrendLineEntry*>(value);
            const std::span<const std::int32_t> values(line->values.data(), line->values.size());
            deviation = std::max<long long>(deviation, MaxAbsDeviation(values, first, count, m_nBase, 0));
        }
        return deviation;
    }
    const std::int32_t prices =
        m_pMinutes != nullptr ? MaxAbsDeviationRec(TrendPointBytes(m_pMinutes, count), first, count, m_nBase, 0) : 0;
    const auto withAverage = [&](std::int32_t deviation) {
        if (!averageCounts || m_pAverage == nullptr) return deviation;
        const std::span<const std::int32_t> average(m_pAverage, static_cast<std::size_t>(count));
        return std::max(deviation, MaxAbsDeviation(average, first, count, m_nBase, deviation));
    };
    if (above == below && above != 0) return withAverage(prices);
    if (above != 0 && below != 0) return std::max<long long>({m_nDeviation, prices, extra});
    return withAverage(std::max(m_nDeviation, prices));
}

void CDrawTStockTrend::OnUpdate(const TrendUpdate* update, double* axisRange, CKxView* view) {
    if (update == nullptr) return;
    m_nCount = update->count;
    if (m_nCount <= 0) {
        m_nCount = 0;
        m_dValuePerRow = 0.0;
        m_nDeviation = 0;
        m_nBase = 0;
        m_pMinutes = nullptr;
        m_pAverage = nullptr;
        m_pLineSet = nullptr;
        if (axisRange != nullptr) *axisRange = 0.0;
        return;
    }
    m_pMinutes = update->Series<const TrendPoint>(0);
    m_pAverage = update->Series<const std::int32_t>(1);
    m_pLineSet = update->Series<const CTrendLineSet>(2);
    const std::int32_t oldBase = m_nBase;
    m_nBase = update->base;
    m_nDeviation = AxisDeviation(std::max(NewDeviation(*update, update->entries > 3), MinimumDeviation()), m_nBase);
    if (m_nRowCount > 0) m_dValuePerRow = 2.0 * m_nDeviation / m_nRowCount;
    m_rcUpdate = GetPainter()->GetDrawArea();
    if (m_nBase != oldBase) m_rcUpdate.top = 0;
    PublishAxisRange(axisRange);
    if (view != nullptr) view->RepaintObject(this);
}

void CDrawTStockTrend::PublishAxisRange(double* axisRange) const {
    if (axisRange == nullptr) return;
    const BYTE* mode = GetAxisMode();
    if (mode == nullptr || *mode == 0) {
        *axisRange = m_dValuePerRow;
    } else if (*mode == 1) {
        if (m_nBase == 0) return;
        const int top = static_cast<int>((m_nRowCount / 2) * m_dValuePerRow + m_nBase + 0.5);
        *axisRange = std::max(*axisRange, static_cast<double>(top - m_nBase) / m_nBase);
    } else {
        *axisRange = kFixedTrendAxisRange;
    }
}

void CDrawTStockTrend::RecalAxisScalePos() {
    CDrawTechKLine::RecalAxisScalePos();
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
    if (range->value != kKeepValue) m_dValuePerRow = range->value;
    if (range->first != kKeepValue) m_nDeviation = range->first;
    if (range->second != kKeepValue) m_nBase = range->second;
    Invalidate();
    return 1;
}

void CDrawTStockTrend::TakeAxisExtremes() {
    const double half = (m_nRowCount / 2) * m_dValuePerRow;
    m_maxValue.value = static_cast<int>(m_nBase + half + 0.5);
    m_minValue.value = static_cast<int>(m_nBase - half + 0.5);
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
    return m_nBase * *range / (m_nRowCount / 2);
}

int CDrawTStockTrend::ShownDataCount() const {
    return std::min({GetShownCount(), GetBarCount() - m_nFirstBar, m_nCount - m_nFirstBar});
}

void CDrawTStockTrend::SetPainterRange(int bottom, int top, double perRow) {
    GetPainter()->SetValueRange(bottom, top, perRow, m_nBase, m_nPeriodCode, m_nPeriodCount, -1);
}

void CDrawTStockTrend::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    if (m_bShow == 0 || m_nRowCount < 1 || GetBarCount() < 1) return;
    if ((GetStyle() & kHiddenStyle) == kHiddenStyle) return;
    const int count = ShownDataCount();
    const double perRow = DrawnValuePerRow();
    CChartPainter* painter = GetPainter();
    painter->BeginPaint(dc);
    // One row more than half the rows each way.
    const double half = (m_nRowCount / 2 + 1) * perRow;
    const int bottom = static_cast<int>(m_nBase - half);
    const int top = static_cast<int>(m_nBase + half);
    SetPainterRange(bottom, top, perRow);
    const bool plain = GetSeries() == nullptr;
    if (plain) {
        painter->DrawGrid();
        painter->DrawAxes(FALSE);
    }
    if (m_pLineSet != nullptr || plain) DrawLines(top, bottom, count);
    if (plain && IsTitleWanted()) {
        DrawTitleValues();
    } else {
        m_nValuesOffset = 0;
    }
    painter->EndPaint();
    if (!plain) DrawTrendSubIndicator(dc, nullptr, m_nCount, top, bottom, m_nBase);
}

void CDrawTStockTrend::DrawLines(int top, int bottom, int count) {
    TrendLinePainter lines(*GetPainter());
    if (m_pLineSet != nullptr) {
        for (POSITION pos = m_pLineSet->GetStartPosition(); pos != nullptr;) {
            WORD key = 0;
            void* value = nullptr;
            m_pLineSet->GetNextAssoc(pos, key, value);
            const auto* line = static_cast<const TrendLineEntry*>(value);
            if (line->Count() < m_nFirstBar + count) continue;
            lines.DrawIntLine(m_arrPoints, line->values.data(), m_nFirstBar, count, top, bottom, line->style);
        }
        return;
    }
    lines.DrawIntLine(m_arrPoints, m_pAverage, m_nFirstBar, count, top, bottom,
                      CChartPainter::FindColorItem(kAverageLineColour));
    lines.DrawPointLine(m_arrPoints, m_pMinutes, m_nFirstBar, count, top, bottom,
                        CChartPainter::FindColorItem(kPriceLineColour), FALSE);
}

void CDrawTStockTrend::DrawTitleValues() {
    CChartPainter* painter = GetPainter();
    if (TrendRegionHost* host = GetHost()) {
        m_nValuesOffset = host->DrawTrendTitle(painter) - kValuesBack;
        return;
    }
    // Without a region the figure's display name stands in the title.
    IndicatorRef title = m_formula;
    title.formulaName = GetTitle();
    m_nTitleEnd = painter->DrawFigureTitle(this, title, nullptr, 0, m_nPeriodCount, 0, 0, 0, 0);
}
