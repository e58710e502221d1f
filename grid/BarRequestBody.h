#pragma once
// The body of the bar detail's history request (0x0402, from offset 20):
// the period, how many bars came from the local files and from the
// servers so far, how many are asked for and the stock.

#include <cstdint>

#include "comm/StockCode.h"

struct BarRequestBody {
    std::uint16_t periodCount;
    std::uint16_t localPosition;
    std::int32_t serverPosition;
    std::uint16_t wanted;
    std::uint16_t periodUnit;
    StockCode code;
};

static_assert(sizeof(BarRequestBody) == 20);
