#pragma once
// Names a formula and one of its lines inside a series object of a chart
// or report.

#include <cstdint>

#include "foundation/ColorItem.h"
#include "platform/base/CString.h"

class IndicatorRef {
public:
    std::uint16_t TestFlags(std::uint16_t mask) const { return flags & mask; }
    void SetFlagBits(std::uint16_t bits) { flags |= bits; }
    void ClearFlagBits(std::uint16_t bits) { flags &= static_cast<std::uint16_t>(~bits); }
    void ReplaceFlags(std::uint16_t value) { flags = value; }
    // The low byte of the flags is the formula kind.
    std::uint8_t Kind() const { return static_cast<std::uint8_t>(flags & 0xFF); }

    CString formulaName;
    CString secondText;
    CString thirdText;
    std::uint16_t flags = 0;
    ColorItem style;
};
