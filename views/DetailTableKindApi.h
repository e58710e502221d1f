#pragma once
// The detail table a page record asks for when F1 (tick details) or F2
// (price table) is pressed on a chart or report page: the detail kind,
// 97 to 104, written into the record's page type.

#include "chart/core/PageInfo.h"

// The keys that choose a detail table.
constexpr int kDetailKeyTicks = 0x70;
constexpr int kDetailKeyPrices = 0x71;

// For F1 or F2 the detail kind of the record's page type and stock; any
// other key only corrects a kind that does not suit the stock (an index
// has the index minute lists, a stock the tick and price lists). 0 for no
// record or page type 144, which has no detail table; else 1.
int SelectDetailTableKind(PageInfo* record, int key);
