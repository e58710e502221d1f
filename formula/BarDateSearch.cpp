/*
 * Finds bars by binary search on their dates, which must ascend; the other two searches build on
 * BarIndexAtOrAfter and adjust its index. Dates compare as unsigned numbers.
 */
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

int FindBarIndex(int date, const KLineRecord* bars, int count, int after) {
    const int at = BarIndexAtOrAfter(date, bars, count);
    if (at < 0 || at == count) return -1;
    if (static_cast<std::uint32_t>(bars[at].time) == static_cast<std::uint32_t>(date)) return at;
    // For a date between bars 3 and 4 the search gives 4: after 1 returns 4, after 0 returns 3.
    if (at > 0) return after != 0 ? at : at - 1;
    // Before the first bar: the search lands on bar 0 and takes its
    // neighbour as the bar after the date.
    if (count >= 2) return after != 0 ? 1 : 0;
    // A lone bar after the date.
    return after != 0 ? 0 : -1;
}

bool FindBarWindowBefore(int date, int maxBars, const KLineRecord* bars, int count, int& first, int& windowCount) {
    const int end = BarIndexAtOrAfter(date, bars, count);
    if (end <= 0) return false;
    // With end 12 and maxBars 5 the window is bars 7 to 11.
    first = maxBars > 0 && maxBars < end ? end - maxBars : 0;
    windowCount = end - first;
    return true;
}
