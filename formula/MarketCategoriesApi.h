#pragma once
// The market categories the pickers list: every named sub-market that
// holds stocks, of every market table but the block quotes and the
// former names, in the tables' walk order.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct MarketCategory {
    CString name;  // trimmed
    WORD kind = 0;  // the sub-market's market type
};

// Only markets of the filter's class (0: all); kinds listed in excluded
// are left out.
std::vector<MarketCategory> CollectMarketCategories(WORD marketFilter, const std::vector<WORD>& excluded);
