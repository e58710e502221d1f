#pragma once
// The day's traded volume per price that the price-level chart draws,
// highest price first: a trade nearer the bid counts as sold, nearer the
// ask as bought, halfway as half each (comm/TradeSideApi.h). Built from tick lists
// and pushes, whose volumes are the day's totals (a Hong Kong trade's is
// its own).

#include <cstdint>
#include <vector>

#include "comm/TickRecord.h"

class PriceLevels {
public:
    struct Level {
        std::int32_t price = 0;
        std::int32_t sell = 0;
        std::int32_t buy = 0;
    };

    void Clear();
    // Adds the trades; a fresh list counts its volumes from 0, others from
    // the last total taken.
    void Take(const std::vector<TickRecord>& ticks, bool fresh, bool hongKong);
    const std::vector<Level>& Levels() const { return m_levels; }

private:
    void AddVolume(std::int32_t price, std::int32_t volume, std::int32_t bid, std::int32_t ask);

    std::vector<Level> m_levels;
    std::int32_t m_lastVolume = 0;
};
