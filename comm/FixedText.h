#pragma once
// Fixed-width text fields of records: GBK bytes, zero-padded, not
// necessarily terminated.

#include <cstddef>
#include <cstring>
#include <string_view>

// The bytes up to the first zero, at most width.
inline std::string_view FixedTextView(const char* field, std::size_t width) {
    return std::string_view(field, strnlen(field, width));
}

// The text cut to width bytes, the rest zero-filled.
inline void CopyFixedText(char* field, std::size_t width, std::string_view text) {
    const std::size_t n = text.size() < width ? text.size() : width;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, width - n);
}
