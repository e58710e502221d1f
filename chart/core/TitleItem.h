#pragma once
// One entry of a figure's title line: a name, an optional value and the
// colour both are written in.

#include <cstdint>

#include "platform/base/WinTypes.h"

struct TitleItem {
    // Flag bits.
    static constexpr BYTE kSignMark = 1;
    static constexpr BYTE kHighlightName = 2;

    LPCTSTR name = nullptr;
    // 0: the name alone.
    double value = 0.0;
    COLORREF colour = 0;
    std::int16_t decimals = 0;
    BYTE flags = 0;
};
