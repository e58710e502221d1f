/*
 * Draws one minute series as a line and gives its title and value. The public constructor supplies
 * the long/short texts and colours, and the second one lets a derived figure pass its own, so Draw
 * and MinuteValueItems work from the stored Look and Line alone.
 */
#include "chart/trend/CDrawTLongShort.h"

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/TitleItem.h"
#include "chart/paint/CAreaStatChart.h"
#include "chart/trend/TrendLinePainter.h"

namespace {

// Colour items of the settings.
constexpr int kLongShortAxisTextColour = 29;
constexpr int kLongShortLineColour = 37;

}  // namespace

CDrawTLongShort::CDrawTLongShort(const RECT& rect, const RECT& margins)
    : CDrawTLongShort(rect, margins, Look{15, 0x6000, kLongShortAxisTextColour, "[大盘-多空指标]", true, 1},
                      Line{kLongShortLineColour, "多空指标   ", " 多空：", false}) {}

CDrawTLongShort::CDrawTLongShort(const RECT& rect, const RECT& margins, const Look& look, const Line& line)
    : CDrawTMinuteIndicator(rect, margins, look), m_line(line) {}

void CDrawTLongShort::Draw(CDC* dc, const RECT& clip) {
    if (m_nRowCount < 1 || GetBarCount() < 1) return;
    BeginIndicatorPaint(dc, m_nPeriodCode, m_nPeriodCount);
    const int count = PlottedCount();
    // When the highest and lowest are equal, the line is left out unless its settings allow a flat
    // one. The paint is still closed below, as it was already begun.
    if (Series(0) != nullptr && count >= 1 && (m_line.plotsFlat || GetMaximum() != GetMinimum())) {
        TrendLinePainter(*GetPainter())
            .DrawIntLine(m_arrPoints, Series(0), m_nFirstBar, count, static_cast<int>(GetMaximum()),
                         static_cast<int>(GetMinimum()), CChartPainter::FindColorItem(m_line.colour));
    }
    EndIndicatorPaint(dc, clip);
}

std::vector<TitleItem> CDrawTLongShort::MinuteValueItems(int minute) const {
    // Divided as a double, so the fraction is kept: 150 with a unit of 100 gives 1.5. The series
    // must exist and contain the minute.
    const double value = Series(0)[minute] / static_cast<double>(std::max(m_nPeriodCode, 1));
    return {TitleItem{m_line.title, 0.0, CChartPainter::ItemColor(GetLook().axisTextColour), 0, 0},
            TitleItem{m_line.value, value, CChartPainter::ItemColor(m_line.colour), 0, 0}};
}
