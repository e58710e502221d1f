#include "formula/BarDateSearch.h"

#include <algorithm>
#include <cstdint>

int BarIndexAtOrAfter(int date, const KLineRecord* bars, int count) {
    if (bars == nullptr || count <= 0) return -1;
    const auto key = static_cast<std::uint32_t>(date);
    const KLineRecord* found = std::lower_bound(bars, bars + count, key, [](const KLineRecord& bar, std::uint32_t day) {
        return static_cast<std::uint32_t>(bar.time) < day;
    });
    return static_cast<int>(found - bars);
}
