/*
 * Draws two minute series, buy and sell, as lines over sticks for their difference. SetDataCount
 * keeps the difference buffer as long as the minutes, Draw opens the paint, fills the buffer from
 * the first shown bar on, draws sticks and then lines, and closes the paint. The differences
 * therefore hold values only for bars that have been painted. The title texts are worked out from
 * the series themselves and do not need a paint.
 */
#include "chart/trend/CDrawTBuySellForce.h"

#include <algorithm>
#include <span>

#include "chart/core/CChartPainter.h"
#include "chart/core/TitleItem.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/TrendLinePainter.h"

namespace {

// Colour items of the settings.
constexpr int kForceRiseColour = 9;
constexpr int kForceFallColour = 10;
constexpr int kForceDifferenceColour = 16;
constexpr int kForceAxisTextColour = 27;
constexpr int kForceBuyColour = 38;
constexpr int kForceSellColour = 39;

}  // namespace

CDrawTBuySellForce::CDrawTBuySellForce(const RECT& rect, const RECT& margins)
    : CDrawTMinuteIndicator(rect, margins, Look{15, CChartPainter::kSolidEvenLines, kForceAxisTextColour, "[买卖力道]"}) {
    // A virtual call during the base's construction cannot reach this class's override, so the
    // buffer gets its first size here.
    SetDataCount(GetBarCount());
}

void CDrawTBuySellForce::SetDataCount(int count) {
    // Clears the old differences too, and treats a negative count as 0.
    m_differences.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
    CDrawTMinuteIndicator::SetDataCount(count);
}

void CDrawTBuySellForce::Draw(CDC* dc, const RECT& clip) {
    if (m_nRowCount < 1 || GetBarCount() < 1) return;
    if (!BeginIndicatorPaint(dc, m_nPeriodCode, m_nPeriodCount)) return;
    DrawSticksAndLines(PlottedCount());
    EndIndicatorPaint(dc, clip);
}

void CDrawTBuySellForce::DrawSticksAndLines(int count) {
    const std::int32_t* buy = Series(0);
    const std::int32_t* sell = Series(1);
    if (buy == nullptr || sell == nullptr || count < 1) return;
    // Bounded by the buffer as well as by the count, since both are indexed by the same bar
    // number.
    const int end = std::min(GetCount(), static_cast<int>(m_differences.size()));
    std::int32_t most = 0;
    std::int32_t least = 0;
    for (int i = m_nFirstBar; i < end; ++i) {
        const std::int32_t d = buy[i] - sell[i];
        m_differences[static_cast<std::size_t>(i)] = d;
        most = std::max(most, d);
        least = std::min(least, d);
    }
    // Both began at 0, so they are equal only if no difference was other than 0; the sticks would
    // then have a range of 0.
    if (most == least) return;
    const auto shown = std::span(m_arrPoints).first(std::min(m_arrPoints.size(), static_cast<std::size_t>(count)));
    // The range is doubled to leave room on both sides of the middle: 30 and -10 give 2 * 40 = 80.
    // The cast is unchecked, so the painter has to be a CAreaStatChart.
    static_cast<CAreaStatChart*>(GetPainter())
        ->DrawSignedSticks(shown, m_differences.data() + m_nFirstBar, count, 2.0 * (double(most) - least),
                           CChartPainter::FindColorItem(kForceRiseColour), CChartPainter::FindColorItem(kForceFallColour));
    TrendLinePainter lines(*GetPainter());
    // The lines share one scale, cut to whole numbers, so buy and sell can be compared by height.
    const double max = static_cast<int>(GetMaximum());
    const double min = static_cast<int>(GetMinimum());
    lines.DrawIntLine(m_arrPoints, buy, m_nFirstBar, count, max, min, CChartPainter::FindColorItem(kForceBuyColour));
    lines.DrawIntLine(m_arrPoints, sell, m_nFirstBar, count, max, min,
                      CChartPainter::FindColorItem(kForceSellColour));
}

// Needs both series and a minute within them; neither is tested. With a unit of 100, buy 199 and
// sell 101 show as 1 and 1, and the difference as 0.
std::vector<TitleItem> CDrawTBuySellForce::MinuteValueItems(int minute) const {
    const int unit = std::max(m_nPeriodCode, 1);
    const int buy = Series(0)[minute] / unit;
    const int sell = Series(1)[minute] / unit;
    return {TitleItem{"买卖力道   ", 0.0, CChartPainter::ItemColor(kForceAxisTextColour), 0, 0},
            TitleItem{" Buy：", double(buy), CChartPainter::ItemColor(kForceBuyColour), 0, 0},
            TitleItem{" Sell：", double(sell), CChartPainter::ItemColor(kForceSellColour), 0, 0},
            TitleItem{" Diff：", double(buy - sell), CChartPainter::ItemColor(kForceDifferenceColour), 0, 0}};
}
