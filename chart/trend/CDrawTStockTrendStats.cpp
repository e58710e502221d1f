#include "chart/trend/CDrawTStockTrend.h"

#include <algorithm>
#include <cstdint>

#include "chart/kline/IntervalStats.h"
#include "chart/trend/TrendPoint.h"
#include "comm/CStockInfo.h"

int CDrawTStockTrend::GetIntervalStats(IntervalStats* stats) const {
    if (stats == nullptr || m_pMinutes == nullptr) return 0;
    // Only the selection can be found without the bars of a data block.
    if ((stats->from != -1 || stats->to != -1) && GetDataBlock() == nullptr) return 0;
    int first = 0;
    int count = 0;
    if (!FindIntervalBars(*stats, &first, &count)) return 0;
    const int last = std::min(first + count, m_nCount) - 1;
    if (last < first) return 0;
    const std::int32_t from = stats->from;
    const std::int32_t to = stats->to;
    *stats = IntervalStats();
    stats->from = from;
    stats->to = to;
    const CStockInfo* stock = GetStockInfo();
    if (stock != nullptr) stats->stock = stock->code;
    stats->count = last - first + 1;
    stats->firstOpen = m_pMinutes[first].price;
    stats->highest = m_pMinutes[first].price;
    stats->lowest = m_pMinutes[first].price;
    for (int i = first; i <= last; ++i) {
        const std::int32_t price = m_pMinutes[i].price;
        stats->highest = std::max(stats->highest, price);
        stats->lowest = std::min(stats->lowest, price);
    }
    stats->lastClose = m_pMinutes[last].price;
    if (first > 0) {
        stats->referencePrice = m_pMinutes[first - 1].price;
    } else {
        stats->referencePrice = stock != nullptr ? stock->referencePrice : m_pMinutes[first].price;
    }
    return 1;
}
