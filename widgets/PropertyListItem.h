#pragma once
// One row of the property list: a colour, font or option entry of the
// display settings, or a row that acts as a link or a command.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct PropertyListItem {
    // Kinds; any other value is drawn like a colour row.
    static constexpr BYTE kColor = 1;
    static constexpr BYTE kFont = 2;
    static constexpr BYTE kOption = 8;
    static constexpr BYTE kValueLink = 16;
    static constexpr BYTE kCommandLink = 32;
    static constexpr BYTE kPlain = 64;
    // Flags of option rows.
    static constexpr BYTE kCheckRow = 1;
    static constexpr BYTE kButtonRow = 2;

    BYTE kind = 0;
    BYTE flags = 0;
    // Colour, font and option rows: the item's id in the low 16 bits;
    // value links: the value reported on Enter.
    std::uint32_t value = 0;
    // Colour rows: the colour shown; option check rows: the option's flag
    // mask while it is set, else 0. Rows sort by it.
    std::uint32_t extra = 0;
    CString text;

    std::int16_t ItemId() const { return static_cast<std::int16_t>(value & 0xFFFF); }
};
