#pragma once
// What a chart region tells of a point of its chart: the stock drawn
// there (the 48 bytes of its record from the code on) and the price at
// the point in the stock's units.

#include <cstdint>

#include "comm/StockCode.h"

struct ChartPointInfo {
    std::uint32_t reserved = 0;
    StockCode code;
    char name[16] = {};
    char initials[16] = {};
    std::int32_t referencePrice = 0;
    std::int32_t extraValue = 0;
    double price = 0.0;
};
