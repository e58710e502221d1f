/*
 * Fills a statistics record for a chosen run of minutes: the run is resolved to slots, cut to the
 * data held, then scanned once for its extremes. A result of 0 means that no run could be
 * evaluated.
 */
#include "chart/trend/CDrawTStockTrend.h"

#include <algorithm>
#include <cstdint>

#include "chart/kline/IntervalStats.h"
#include "chart/trend/TrendSeries.h"
#include "comm/CStockInfo.h"

int CDrawTStockTrend::GetIntervalStats(IntervalStats* stats) const {
    if (stats == nullptr || m_pTrendSeries == nullptr) return 0;
    const std::vector<TrendPoint>& minutes = m_pTrendSeries->minutes;
    // Only the selection can be found without the bars of a data block.
    if ((stats->from != -1 || stats->to != -1) && GetDataBlock() == nullptr) return 0;
    int first = 0;
    int count = 0;
    if (!FindIntervalBars(*stats, &first, &count)) return 0;
    // The run may reach past the data: first 10 and count 20 with 25 points give last 24, so 15
    // slots are counted.
    const int last = std::min({first + count, m_nCount, static_cast<int>(minutes.size())}) - 1;
    if (last < first) return 0;
    // Saved because the reset below wipes the whole record, the request included.
    const std::int32_t from = stats->from;
    const std::int32_t to = stats->to;
    *stats = IntervalStats();
    stats->from = from;
    stats->to = to;
    const CStockInfo* stock = GetStockInfo();
    if (stock != nullptr) stats->stock = stock->code;
    stats->count = last - first + 1;
    stats->firstOpen = minutes[static_cast<std::size_t>(first)].price;
    // Both extremes start from a real price, so the record's initial values can't take part in the
    // comparison.
    stats->highest = minutes[static_cast<std::size_t>(first)].price;
    stats->lowest = minutes[static_cast<std::size_t>(first)].price;
    for (int i = first; i <= last; ++i) {
        const std::int32_t price = minutes[static_cast<std::size_t>(i)].price;
        stats->highest = std::max(stats->highest, price);
        stats->lowest = std::min(stats->lowest, price);
    }
    stats->lastClose = minutes[static_cast<std::size_t>(last)].price;
    if (first > 0) {
        stats->referencePrice = minutes[static_cast<std::size_t>(first - 1)].price;
    } else {
        // Without stock data the first price of the run is its own reference.
        stats->referencePrice = stock != nullptr ? stock->referencePrice : minutes[static_cast<std::size_t>(first)].price;
    }
    return 1;
}
