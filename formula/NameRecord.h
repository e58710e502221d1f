#pragma once
// A 22-byte record of two numbers, a short name and two words that a page
// frame hands to other windows: every field is given at construction.

#include <cstdint>
#include <string_view>

#include "comm/FixedText.h"
#include "platform/base/CString.h"

#pragma pack(push, 1)
struct NameRecord {
    static constexpr std::size_t kNameWidth = 8;

    // The name is cut to whole characters within its 8 bytes.
    NameRecord(std::int32_t first, std::int32_t second, std::string_view name, std::uint16_t word,
               std::uint32_t value)
        : first(first), second(second), word(word), value(value) {
        CopyFixedText(this->name, kNameWidth, name);
    }
    CString GetName() const { return CString(FixedTextView(name, kNameWidth)); }

    std::int32_t first;
    std::int32_t second;
    char name[kNameWidth];
    std::uint16_t word;
    std::uint32_t value;
};
#pragma pack(pop)
static_assert(sizeof(NameRecord) == 22, "the name record is 22 bytes");
