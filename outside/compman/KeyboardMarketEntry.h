#pragma once
// One market of the keyboard spirit's list, in the order the spirit offers
// them: a market or sub-market and the positions of its securities in its
// market table. The spirit finds the table by type at every search, since
// tables are rebuilt while the program runs.

#include <cstdint>

#include "platform/base/WinTypes.h"

struct KeyboardMarketEntry {
    static constexpr int kNameLength = 20;

    // The market type; with sub-market bits, a sub-market of the table of
    // the type without them.
    WORD marketType = 0;
    // The position of the market's first security in its table and the
    // number of its securities.
    std::int32_t firstIndex = 0;
    std::int32_t stockCount = 0;
    // Shown beside its securities; not necessarily terminated.
    char name[kNameLength] = {};
};
