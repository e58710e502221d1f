#pragma once
// The highest or lowest bar a K-line chart marks: its index and price.

#include <cstdint>

struct PriceMark {
    std::int32_t bar = 0;
    double value = 0.0;
};
