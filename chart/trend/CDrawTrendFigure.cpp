/*
 * Keeps an indicator laid over a trend figure in step with the bars, and draws it on an axis that
 * can follow the price axis. RecalcTrendIndicator takes over the bars and calculates the series;
 * DrawTrendSubIndicator later computes its range, sets the painter's scale through
 * SetIndicatorRange and draws. The painter holds one value range at a time, so the order of range
 * and drawing calls matters.
 */
#include "chart/trend/CDrawTrendFigure.h"

#include <algorithm>
#include <optional>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/BarsUpdate.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/TrendRegionHost.h"
#include "formula/DataSourceOwnerScope.h"
#include "formula/FormulaDataContext.h"

void CDrawTrendFigure::RecalcTrendIndicator(const IndicatorUpdate& update) {
    // Declared at function level so that the owner stays in force through all the Calculate calls,
    // and is left on every return.
    std::optional<DataSourceOwnerScope> scope;
    if (CKxDataSource* source = GetFormulaDataSource()) scope.emplace(*source, update.owner);
    CTechAnalysisObj* series = GetSeries();
    const BarsUpdate* record = update.record;
    const int count = record != nullptr ? record->bars.Count() : 0;
    const KLineRecord* held = record != nullptr ? record->bars.Held() : nullptr;
    // An empty update leaves the earlier bars and lines as they were.
    if (series == nullptr || count == 0 || held == nullptr) return;
    m_bars = record->bars;
    const bool pushed = record->type == kPacketCodeList;
    const int bars = GetBarCount();
    const int shownEnd = std::min(bars, m_nFirstBar + GetShownCount());
    // The series needs one slot per bar of the figure before it is calculated. Whichever branch is
    // taken, the Calculate after it still runs over the changed bars.
    if (bars != series->GetDataCount()) {
        series->SetDataCount(bars);
    } else if (bars != count || update.mode == 2) {
        series->SetDataCount(bars);
        if (pushed) {
            // Only the lines drawn from the figure's geometry.
            int status = CTechAnalysisObj::kGeometryOnly;
            series->Calculate(held, m_nFirstBar, shownEnd, &status, this);
        } else {
            series->Calculate(held, record->firstChanged, count, nullptr, this);
        }
    }
    series->Calculate(held, record->firstChanged, count, nullptr, this);
    // Only a push refreshes the range here, and over the shown bars alone.
    if (pushed) series->ComputeRange(this, m_nFirstBar, shownEnd, 1);
    Invalidate(update.view);
}

void CDrawTrendFigure::SetIndicatorRange(double min, double max, double unit, int decimals, float base,
                                         double rowDivisor) {
    const double low = unit * min;
    // Unit 100, min 1.5 and max 4.5 give low 150 and span 300, so 3 rows get 100 each. A row
    // divisor of 100 turns that into 1.5 to 4.5 with 1 per row.
    const int span = static_cast<int>(unit * max - low);
    const double perRow = m_nRowCount > 0 ? span / static_cast<double>(m_nRowCount) : 0.0;
    GetPainter()->SetValueRange(low / rowDivisor, (low + span) / rowDivisor, perRow / rowDivisor, base,
                                static_cast<int>(unit), decimals, -1);
}

void CDrawTrendFigure::DrawTrendSubIndicator(CDC* dc, const BOOL* frame, int count, float top, float bottom,
                                             float base) {
    CTechAnalysisObj* series = GetSeries();
    const auto* host = dynamic_cast<const TrendRegionHost*>(GetParent());
    if (series == nullptr || host == nullptr) return;
    const int n = std::min({GetShownCount(), GetBarCount() - m_nFirstBar, count});
    int divisor = 1;
    int decimals = 0;
    host->GetBarUnits(&divisor, &decimals);
    const double unit = divisor;
    series->ComputeRange(this, 0, n, 1);
    double max = series->GetMaximum().value;
    double min = series->GetMinimum().value;
    // Both edges only ever rise to the price axis.
    if (top != kNoValue && unit != 0.0) max = std::max(max, top / unit);
    // The edges arrive in price units and the series in display units, hence the division: bottom
    // 900 with unit 100 is 9, which lifts a minimum of 8 but leaves 9.2.
    if (bottom != kNoValue && unit != 0.0) min = std::max(min, bottom / unit);
    // This first range, in price units, is for the grid and axis labels; it is replaced before the
    // lines are drawn.
    SetIndicatorRange(min, max, unit, decimals, base, 1.0);
    if (frame == nullptr) {
        CChartPainter* painter = GetPainter();
        painter->BeginPaint(dc);
        painter->DrawGrid();
        painter->DrawAxes(FALSE);
        painter->EndPaint();
    }
    // Checked after the frame, so an indicator without data still leaves the grid and axes.
    if (series->GetDataCount() < 1 || n < 1) return;
    // The lines go in display units.
    SetIndicatorRange(min, max, unit, decimals, base, unit != 0.0 ? unit : 1.0);
    series->Draw(dc, this, m_nFirstBar, n);
    DrawCursorValues(dc, m_nValuesOffset);
}
