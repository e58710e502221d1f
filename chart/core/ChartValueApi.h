#pragma once
// Tests for the markers of missing values in the data series a chart
// draws: the integers 0x7FFFFFFF and 0x80000000, and doubles or floats
// equal to them.

#include <cstdint>
#include <limits>

inline constexpr std::int32_t kChartInvalidHigh = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kChartInvalidLow = std::numeric_limits<std::int32_t>::min();

// True when no value is one of the markers; no values are valid.
template <class... Values>
bool AreValuesValid(const Values*... values) {
    return ((*values != kChartInvalidHigh && *values != kChartInvalidLow) && ...);
}

template <class... Values>
bool AreDoubleValuesValid(const Values*... values) {
    return ((*values != static_cast<double>(kChartInvalidHigh) && *values != static_cast<double>(kChartInvalidLow)) &&
            ...);
}

// Floats are truncated to integers first; those outside the integer range
// count as invalid.
template <class... Values>
bool AreFloatValuesValid(const Values*... values) {
    const auto valid = [](float value) {
        if (!(value > -2147483648.0F && value < 2147483648.0F)) return false;
        const auto whole = static_cast<std::int32_t>(value);
        return whole != kChartInvalidHigh && whole != kChartInvalidLow;
    };
    return (valid(*values) && ...);
}
