#pragma once
// The colour, font and option items of the display settings with their
// factory defaults, in the order they are registered. The saved colour,
// font and option templates and the rest of the program refer to these ids.

#include <cstdint>
#include <span>

#include "platform/base/WinTypes.h"

// A fixed colour, or a system colour read when the items are registered.
struct DefaultColour {
    COLORREF value;
    int sysColor;  // -1: use value
};

// member: the number of the settings object's colour member, or
// kIndicatorLineMember for the next item of the indicator line colours.
inline constexpr int kIndicatorLineMember = -1;

struct DefaultColourItem {
    std::int16_t id;
    int member;
    const char* name;
    DefaultColour colour;
    bool listed;
    int penStyle;  // -1: not a line
    int penWidth;
};

struct DefaultFontItem {
    std::int16_t id;
    int member;  // the number of the settings object's font member
    const char* name;
    const char* face;
    int pixelHeight;
    bool bold;
    bool listed;
};

struct DefaultOptionItem {
    std::int16_t id;
    const char* name;
    std::uint8_t kind;
    std::int32_t key;
    const char* value;
};

std::span<const DefaultColourItem> DefaultColourItems();
std::span<const DefaultFontItem> DefaultFontItems();
std::span<const DefaultOptionItem> DefaultOptionItems();
