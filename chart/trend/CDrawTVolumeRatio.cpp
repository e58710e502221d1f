/*
 * Draws one line of whole-number ratios on the scale that the minute indicator base prepares, and
 * formats a single minute's value for the title. Painting must run between BeginIndicatorPaint and
 * EndIndicatorPaint.
 */
#include "chart/trend/CDrawTVolumeRatio.h"

#include "chart/core/CChartPainter.h"
#include "chart/core/TitleItem.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/TrendLinePainter.h"

namespace {

// Colour items of the settings.
constexpr int kRatioAxisTextColour = 26;
constexpr int kRatioTitleColour = 27;
constexpr int kRatioLineColour = 35;
// The ratios are kept in hundredths and shown with two decimals.
constexpr int kRatioUnit = 100;
constexpr int kRatioDecimals = 2;

}  // namespace

CDrawTVolumeRatio::CDrawTVolumeRatio(const RECT& rect, const RECT& margins)
    : CDrawTMinuteIndicator(rect, margins, Look{17, CChartPainter::kSolidEvenLines, kRatioAxisTextColour, "[量比指标]", false, 2}) {
    m_nPeriodCount = kRatioDecimals;
}

void CDrawTVolumeRatio::Draw(CDC* dc, const RECT& clip) {
    if (m_nRowCount < 1 || GetBarCount() < 1) return;
    // When the base declines to begin, nothing was opened, so the end call is left out too.
    if (!BeginIndicatorPaint(dc, kRatioUnit, m_nPeriodCount)) return;
    const int count = PlottedCount();
    // Without data the line is skipped, but EndIndicatorPaint still has to run.
    if (Series(0) != nullptr && count >= 1) {
        TrendLinePainter(*GetPainter())
            .DrawIntLine(m_arrPoints, Series(0), m_nFirstBar, count, static_cast<int>(GetMaximum()),
                         static_cast<int>(GetMinimum()), CChartPainter::FindColorItem(kRatioLineColour));
    }
    EndIndicatorPaint(dc, clip);
}

std::vector<TitleItem> CDrawTVolumeRatio::MinuteValueItems(int minute) const {
    // A stored 125 shows as 1.25. The series is indexed without a test, so callers must pass a
    // minute that it holds.
    return {TitleItem{"量比指标   ", 0.0, CChartPainter::ItemColor(kRatioTitleColour), 0, 0},
            TitleItem{" 量比：", Series(0)[minute] * 0.01, CChartPainter::ItemColor(kRatioLineColour), kRatioDecimals, 0}};
}
