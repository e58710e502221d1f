/*
 * Adds up traded volume per price, split into buys and sells. Take turns ticks into single trades
 * and AddVolume books them; m_lastVolume lasts between calls, so later ticks continue the count.
 */
#include "chart/right/PriceLevels.h"

#include <algorithm>

#include "comm/TradeSideApi.h"

void PriceLevels::Clear() {
    m_levels.clear();
    m_levels.reserve(100);
}

void PriceLevels::AddVolume(std::int32_t price, std::int32_t volume, std::int32_t bid, std::int32_t ask) {
    // Highest price first.
    const auto at = std::lower_bound(m_levels.begin(), m_levels.end(), price,
                                     [](const Level& level, std::int32_t wanted) { return level.price > wanted; });
    auto level = at != m_levels.end() && at->price == price ? at : m_levels.insert(at, Level{price, 0, 0});
    const auto sold = static_cast<std::int32_t>(InnerShareOf(price, bid, ask, volume));
    level->sell += sold;
    // Buying gets the remainder, so both sides add up to the volume: 100 with 40 sold books 60.
    level->buy += volume - sold;
}

void PriceLevels::Take(const std::vector<TickRecord>& ticks, bool fresh, bool hongKong) {
    if (fresh) m_lastVolume = 0;
    for (const TickRecord& tick : ticks) {
        const auto total = static_cast<std::int32_t>(tick.volume);
        if (total == 0) continue;
        // Running totals 1000 and 1300 give a trade of 300; Hong Kong ticks already carry their
        // own volume.
        const std::int32_t traded = hongKong ? total : total - m_lastVolume;
        if (traded > 0) AddVolume(tick.price, traded, tick.bid, tick.ask);
        m_lastVolume = total;
    }
}
