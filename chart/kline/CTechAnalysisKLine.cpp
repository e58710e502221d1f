/*
 * Gives the main chart's bars their value range, the marks of their highest and lowest point,
 * their drawing and their hit test. Extremes, statistics and painting come from the figure, which
 * FigureOr resolves from the argument, while the object keeps the settings and the results. A new
 * chart type shows up through the style record that Draw hands on.
 */
#include "chart/kline/CTechAnalysisKLine.h"

#include "chart/core/KLineBarRequest.h"
#include "chart/kline/CDrawTechKLine.h"

IMPLEMENT_DYNCREATE(CTechAnalysisKLine, CTechAnalysisObj)

CTechAnalysisKLine::CTechAnalysisKLine() {
    m_ref.formulaName = "KLINE";
    m_nRowCount = kDefaultRowCount;
}

BOOL CTechAnalysisKLine::IsChartType(int commandId) const {
    return commandId == -1 || commandId == m_marker.chartType ? TRUE : FALSE;
}

void CTechAnalysisKLine::ComputeRange(CDrawTechKLine* figure, int from, int to, int reset) {
    figure = FigureOr(figure);
    // Without bars the range goes back to its start, and IsRangeValid then refuses whatever is
    // asked for.
    if (m_nBarCount == 0) ResetRange();
    if (figure == nullptr || !IsRangeValid(from, to)) return;
    double low = 0.0;
    const double high = figure->GetHighLow(from, to, 0.0, &low);
    m_maximum = FormulaValue(high);
    m_minimum = FormulaValue(low);
    if (IsFormulaValid(high)) m_maximum.value = high + (high - low) * kRangeMargin;
    // Taken from the maximum already widened, so the lower margin is slightly larger: bars from
    // 100 to 110 give 110.5 above and 100 - 10.5 * 0.05 = 99.475 below.
    if (IsFormulaValid(low)) m_minimum.value = low - (m_maximum.value - low) * kRangeMargin;
    if (reset == kMarkRange) {
        MarkPoints(figure, from, to);
    } else {
        MarkPoints(figure, figure->GetFirstBar(), figure->GetEndIndex());
    }
}

void CTechAnalysisKLine::MarkPoints(CDrawTechKLine* figure, int from, int to) {
    if (figure != nullptr) figure->GetRangeStats(from, to, &m_high, &m_low, &m_marker);
}

void CTechAnalysisKLine::Draw(CDC* dc, CDrawTechKLine* figure, int firstBar, int count) {
    (void)firstBar, (void)count;
    figure = FigureOr(figure);
    // The menu's "删除" hides the bars until it is chosen again.
    if (figure == nullptr || m_nValue != 0) return;
    const KLineStyleRecord style{m_marker.first, m_marker.chartType, m_marker.value};
    figure->DrawBars(dc, style);
}

int CTechAnalysisKLine::HitTest(CDrawTechKLine* figure, int x, int y, int from, int count, int flags, Hit* hit) {
    CDrawTechKLine* owner = FigureOr(figure);
    // The bars are tried first; a negative answer falls through to the base class's test.
    const int bars = owner != nullptr ? owner->HitTestBars(static_cast<DWORD>(flags), x, y, from) : -1;
    if (bars >= 0) return bars;
    return CTechAnalysisObj::HitTest(figure, x, y, from, count, flags, hit);
}
