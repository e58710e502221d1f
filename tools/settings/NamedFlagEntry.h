#pragma once
// A named value of a chart's title row: its text, value, colour, a small
// value and a flag.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct NamedFlagEntry {
    NamedFlagEntry(const CString& text, double value, COLORREF colour, std::int16_t smallValue, BYTE flag)
        : text(text), value(value), colour(colour), smallValue(smallValue), flag(flag) {}

    CString text;
    double value = 0;
    COLORREF colour = 0;
    std::int16_t smallValue = 0;
    BYTE flag = 0;
};
