// The K-line figure's bar statistics: the first open and the extremes of
// bars for the series objects and the percent axis, the rise of a bar for
// the candle colours, and the statistics of an interval of bars.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/IntervalStats.h"
#include "chart/kline/KLineDataBlock.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "formula/FormulaMarkers.h"
#include "formula/ValuePoint.h"
#include "foundation/DateTime.h"

namespace {

// Interval keys below this are not dates; the bars' own keys stand in.
constexpr std::int32_t kFirstDateKey = 19900101;
// A selection of bars ends this many bars after its end mark.
constexpr float kSelectionEndOffset = 2.0f;

// The two extremes of a 32-bit time mark a slot without a bar. The range methods skip such slots,
// so that their prices don't enter a high or low.
bool IsValidKLineBar(const KLineRecord& bar) {
    return bar.time != 0x7FFFFFFF && bar.time != static_cast<std::int32_t>(0x80000000u);
}

}  // namespace

// Measures the shown bars against the first valid open: with a base of 1000, a high of 1100 and a
// low of 950 give 10 and -5. Both outputs are 0 when the method returns early. The result is 0 as
// well when the range is flat at the base.
int CDrawTechKLine::GetPercentRange(double* maxPercent, double* minPercent) {
    *maxPercent = 0.0;
    *minPercent = 0.0;
    const double base = GetFirstVisibleOpen();
    // The base is the divisor below, so a missing or nearly zero open ends here.
    if (base == kFormulaInvalid || std::fabs(base) <= 0.001) return 0;
    double low = 0.0;
    const double high = GetHighLow(m_nFirstBar, GetEndIndex(), 0.0, &low);
    *maxPercent = (high - base) * 100 / base;
    *minPercent = (low - base) * 100 / base;
    return *maxPercent != 0.0 || *minPercent != 0.0 ? 1 : 0;
}

double CDrawTechKLine::GetFirstVisibleOpen() const {
    if (Bars() == nullptr) return kFormulaInvalid;
    const int end = std::min(GetEndIndex(), m_nValueCount);
    for (int i = std::max(0, m_nFirstBar); i < end; ++i) {
        if (IsValidKLineBar(Bars()[i])) return Bars()[i].open;
    }
    return kFormulaInvalid;
}

// Covers from up to but not including to, cut to the bars that exist. Without a valid bar both
// high and low are 0, which a caller can't tell from real zeros.
double CDrawTechKLine::GetHighLow(int from, int to, double unused, double* low) const {
    (void)unused;
    double high = 0.0;
    *low = 0.0;
    // The first valid bar sets both extremes; otherwise the starting 0 would stay as the low of
    // any positive prices.
    bool any = false;
    if (Bars() == nullptr) return high;
    for (int i = std::max(0, from); i < std::min(to, m_nValueCount); ++i) {
        const KLineRecord& bar = Bars()[i];
        if (!IsValidKLineBar(bar)) continue;
        high = any ? std::max<double>(high, bar.high) : bar.high;
        *low = any ? std::min<double>(*low, bar.low) : bar.low;
        any = true;
    }
    return high;
}

void CDrawTechKLine::GetRangeStats(int from, int to, ValuePoint* highest, ValuePoint* lowest,
                                   CTechAnalysisKLine::MarkerBlock* stats) const {
    // The starting values lie at opposite ends, so the first valid bar replaces both. If there is
    // none they remain, and the two index fields keep what the caller had in them.
    highest->value.value = kFormulaLowStart;
    lowest->value.value = kFormulaInvalid;
    stats->value = 0.0;
    std::fill(std::begin(stats->marks), std::end(stats->marks), -1);
    std::fill(std::begin(stats->spare), std::end(stats->spare), 0);
    if (Bars() == nullptr) return;
    for (int i = std::max(0, from); i < std::min(to, m_nValueCount); ++i) {
        const KLineRecord& bar = Bars()[i];
        if (!IsValidKLineBar(bar)) continue;
        // Strict comparisons here and below keep the earliest bar when several share the extreme.
        if (bar.high > highest->value.value) highest->value.value = bar.high, highest->index = i;
        if (bar.low < lowest->value.value) lowest->value.value = bar.low, lowest->index = i;
        stats->value += bar.volume;
    }
}

int CDrawTechKLine::IsUpBar(int bar) {
    if (m_pDataBlock == nullptr) return 0;
    return BarRises(m_pDataBlock->working.data(), m_pDataBlock->GetBarCount(), bar);
}

// The close against the open decides first. When they are equal, the previous close decides: open
// and close at 1000 after a close of 1010 is a fall, after 1000 a rise. The first bar has no
// predecessor and counts as rising. An index out of range gives FALSE.
BOOL CDrawTechKLine::BarRises(const KLineRecord* bars, int count, int bar) {
    if (bars == nullptr || bar < 0 || bar >= count) return FALSE;
    const KLineRecord& current = bars[bar];
    if (current.close != current.open) return current.open <= current.close;
    return bar == 0 || current.close >= bars[bar - 1].close;
}

void CDrawTechKLine::SetSelection(float selectedCount, float selectionEnd) {
    m_fSelectedCount = selectedCount;
    m_fSelectionEnd = selectionEnd;
}

// The bars the statistics run over: the figure's selection, or the bars
// of the two date keys (each its nearest earlier bar when it has none).
bool CDrawTechKLine::FindIntervalBars(const IntervalStats& stats, int* first, int* count) const {
    const int end = GetEndIndex();
    if (stats.from == -1 && stats.to == -1) {
        // Here last is one past the selection. Bars 5 to 9 are stored as count 5 and end 8, which
        // gives last 10 and first 5.
        int last = static_cast<int>(m_fSelectionEnd + kSelectionEndOffset);
        *first = static_cast<int>(static_cast<float>(last) - m_fSelectedCount);
        if (*first >= end) return false;
        *first = std::max(*first, 0);
        // Now last becomes an index within the page, so a selection that runs past the end is cut
        // short. With bars 5 to 9 selected and a page end of 8, last is 7 and the count becomes 3.
        last = std::min(last, end - 1);
        *count = std::min({static_cast<int>(m_fSelectedCount), last - *first + 1, m_nValueCount});
        return *count >= 1;
    }
    if (stats.from > stats.to) return false;
    int nearest = -1;
    int last = FindBarByTime(static_cast<std::uint32_t>(stats.to), &nearest);
    // A key later than all bars, or one without any earlier bar, needs a fallback: the end key
    // takes the nearest bar, else the last one on the page.
    if (last < 0) last = nearest >= 0 ? nearest : end - 1;
    *first = FindBarByTime(static_cast<std::uint32_t>(stats.from), &nearest);
    // A start key before the first bar has no earlier bar, so the interval begins at bar 0.
    if (*first < 0) *first = std::max(nearest, 0);
    *count = last - *first + 1;
    return *first < end && *count >= 1;
}

double CDrawTechKLine::GetStockShares() const {
    if (m_pDataBlock == nullptr) return 0.0;
    // Without a finance record the result is 0, the same as for a negative figure.
    const FinanceRecord* finance = FindFinanceRecord(&m_pDataBlock->stock);
    // A missing figure is negative.
    const double shares = finance != nullptr ? GetCirculatingShares(finance->values, &m_pDataBlock->stock) : 0.0;
    return std::max(shares, 0.0);
}

// The structure is both input and output: its from and to choose the interval, then all of it is
// rewritten. When the method returns 0 the caller's structure is unchanged.
int CDrawTechKLine::GetIntervalStats(IntervalStats* stats) const {
    if (stats == nullptr || Bars() == nullptr || m_nValueCount < 1) return 0;
    int first = 0;
    int count = 0;
    if (!FindIntervalBars(*stats, &first, &count)) return 0;
    const int last = std::min(first + count, m_nValueCount) - 1;
    // Both keys must be saved here, since the reset below wipes them.
    const std::int32_t from = stats->from;
    const std::int32_t to = stats->to;
    *stats = IntervalStats();
    // The -1 that stands for a selection is below kFirstDateKey, so the interval then reports the
    // times of its own first and last bars.
    stats->from = from < kFirstDateKey ? Bars()[first].time : from;
    stats->to = to < kFirstDateKey ? Bars()[last].time : to;
    if (m_pDataBlock != nullptr) stats->stock = m_pDataBlock->stock;
    stats->count = count;
    const auto timeOf = [this](int bar) { return static_cast<std::int32_t>(DateToTime(Bars()[bar].time)); };
    stats->firstOpen = Bars()[first].open;
    stats->firstOpenTime = timeOf(first);
    // Reversed extremes, so that the first bar of the loop sets both prices and their times.
    stats->highest = static_cast<std::int32_t>(0x80000000u);
    stats->lowest = 0x7FFFFFFF;
    for (int i = first; i <= last; ++i) {
        const KLineRecord& bar = Bars()[i];
        if (bar.high > stats->highest) stats->highest = bar.high, stats->highestTime = timeOf(i);
        if (bar.low < stats->lowest) stats->lowest = bar.low, stats->lowestTime = timeOf(i);
        stats->volumeSum += bar.volume;
        stats->amountSum += bar.amount;
        stats->closeSum += bar.close;
    }
    stats->lastClose = Bars()[last].close;
    stats->lastCloseTime = timeOf(last);
    // The close before the interval is the reference, so an interval starting at bar 5 is measured
    // from bar 4. Bar 0 has no earlier close and uses its own open.
    stats->referencePrice = first > 0 ? Bars()[first - 1].close : Bars()[first].open;
    stats->circulatingShares = GetStockShares();
    return 1;
}
