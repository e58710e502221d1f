/*
 * Plots one series from a private copy, on a range that a complete answer starts afresh.
 * SetDataCount sizes the copy, and OnUpdate fills it, hands its address to the base class and lets
 * the base grow the range and ask for the repaint. Draw and MinuteValueItems then read the copy
 * alone.
 */
#include "chart/trend/CDrawTOpenInterest.h"

#include <algorithm>
#include <cmath>

#include "chart/core/CChartPainter.h"
#include "chart/core/TitleItem.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/TrendLinePainter.h"
#include "chart/trend/TrendUpdate.h"

namespace {

// Colour items of the settings.
constexpr int kInterestAxisTextColour = 25;
constexpr int kInterestTitleColour = 27;
constexpr int kInterestLineColour = 35;

}  // namespace

CDrawTOpenInterest::CDrawTOpenInterest(const RECT& rect, const RECT& margins)
    : CDrawTMinuteIndicator(rect, margins, Look{20, CChartPainter::kSolidEvenLines, kInterestAxisTextColour, "[总持指标]"}) {
    // Virtual calls made while the base is being constructed do not reach this class, so the copy
    // gets its size here.
    SetDataCount(GetBarCount());
}

void CDrawTOpenInterest::SetDataCount(int count) {
    if (count != static_cast<int>(m_values.size())) {
        // A new size zeroes the copy, and m_nCopied at 0 makes the next update copy from the first
        // minute.
        m_values.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
        m_nCopied = 0;
    }
    CDrawTMinuteIndicator::SetDataCount(count);
}

void CDrawTOpenInterest::OnUpdate(const TrendUpdate& update, const std::int32_t* series, CKxView* view) {
    const int count = std::clamp(update.count, 0, static_cast<int>(m_values.size()));
    if (count == 0) {
        m_maxValue.value = 0.0;
        m_minValue.value = 0.0;
        std::fill(m_values.begin(), m_values.end(), 0);
        m_nCopied = 0;
        m_dValuePerRow = 0.0;
        TakeSeries(0, {});
        return;
    }
    const int first = std::clamp(update.firstChanged, 0, count);
    // Copying starts at the first minute not yet copied if that comes before the first changed
    // one: with 100 copied and a change from 105 on, it starts at 100.
    if (series != nullptr) {
        // A push hands a minute or two: copied one by one, which costs
        // less than a library call.
        for (int k = std::min(first, m_nCopied); k < count; ++k) m_values[static_cast<std::size_t>(k)] = series[k];
        m_nCopied = count;
    }
    // Handed over at each update, as resizing the copy can move its buffer.
    TakeSeries(count, {m_values.data()});
    double startMax = std::trunc(m_maxValue.value);
    double startMin = m_minValue.value;
    // Starting at the first value lets the range shrink and leave out 0: 500, 520, 490 give 490 to
    // 520.
    if (first == 0) {
        startMax = m_values.front();
        startMin = m_values.front();
    }
    RepaintUpdate(GrowRange(first, startMax, startMin), view);
}

void CDrawTOpenInterest::Draw(CDC* dc, const RECT& clip) {
    if (dc == nullptr || m_nRowCount < 1 || GetBarCount() < 1) return;
    // On false the painter was not begun, so there is nothing to end.
    if (!BeginIndicatorPaint(dc, 1, 0, TRUE)) return;
    const int count = PlottedCount();
    if (count >= 1) {
        TrendLinePainter(*GetPainter())
            .DrawIntLine(m_arrPoints, m_values.data(), m_nFirstBar, count, static_cast<int>(GetMaximum()),
                         static_cast<int>(GetMinimum()), CChartPainter::FindColorItem(kInterestLineColour));
    }
    // The values follow through the cursor.
    EndIndicatorPaint(dc, clip, false);
}

std::vector<TitleItem> CDrawTOpenInterest::MinuteValueItems(int minute) const {
    return {TitleItem{"总持指标", 0.0, CChartPainter::ItemColor(kInterestTitleColour), 0, 0},
            TitleItem{"总持:", double(m_values[static_cast<std::size_t>(minute)]), CChartPainter::ItemColor(kInterestLineColour), 0, 0}};
}
