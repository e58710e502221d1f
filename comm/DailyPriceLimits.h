#pragma once
// The exchanges' daily price limits: a security trades within a
// percentage of its reference price (the previous close). Stock-market
// shares, funds and bonds 10%, the growth board (0x1206) 20%, names under
// special treatment ("ST", "*ST") 5%; futures 5%; indexes, Hong Kong,
// foreign markets and foreign exchange have none.

#include <cstdint>
#include <string_view>

#include "platform/base/WinTypes.h"

// The percentage of the market type, 0 without a limit.
int DailyLimitPercent(WORD marketType, bool specialTreatment);
// A name under special treatment starts "ST" or "*ST".
bool IsSpecialTreatmentName(std::string_view name);
// The limit above (direction 1) or below (-1) the reference in whole price
// steps, half a step rounding up, as the exchanges reckon; 0 without a
// limit or a reference.
std::int32_t DailyLimitPrice(std::int32_t reference, std::int32_t step, int percent, int direction);
