#pragma once
// Fixed-width text fields of records: GBK bytes, zero-padded, not
// necessarily terminated.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/base/GbkText.h"

// The bytes up to the first zero, at most width.
inline std::string_view FixedTextView(const char* field, std::size_t width) {
    return std::string_view(field, strnlen(field, width));
}

// The longest start of the text that fits width bytes without ending in
// half a character.
inline std::string_view CutFixedText(std::string_view text, std::size_t width) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + plat::GbkCharLength(text, end);
        if (next > width) break;
        end = next;
    }
    return text.substr(0, end);
}

// The text cut to whole characters within width bytes, the rest
// zero-filled.
inline void CopyFixedText(char* field, std::size_t width, std::string_view text) {
    const std::string_view kept = CutFixedText(text, width);
    std::memcpy(field, kept.data(), kept.size());
    std::memset(field + kept.size(), 0, width - kept.size());
}
