/*
 * Shortens a GBK text to a byte limit by stepping over whole tokens until the next would pass it.
 * A limit of zero or less gives an empty text.
 */
#include "info/CutTextAtTokens.h"

#include <cctype>
#include <cstddef>
#include <string_view>

#include "platform/base/GbkText.h"

namespace {

bool IsWordByte(unsigned char c) { return c < 0x80 && std::isalnum(c); }

// The end of the token that starts at `pos`.
std::size_t TokenEnd(std::string_view text, std::size_t pos) {
    if (!IsWordByte(static_cast<unsigned char>(text[pos]))) return pos + plat::GbkCharLength(text, pos);
    while (pos < text.size() && IsWordByte(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

}  // namespace

CString CutTextAtTokens(const CString& text, int length) {
    const std::string_view whole(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    const std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::size_t end = 0;
    while (end < whole.size()) {
        const std::size_t next = TokenEnd(whole, end);
        // With limit 5, "ab 中国" ends its tokens at 2, 3, 5 and 7, so "ab 中" is kept. "abcdef" with
        // limit 4 keeps no token and is cut to "abcd" below.
        if (next > limit) break;
        end = next;
    }
    if (end == 0) {
        // One long word: cut it between characters instead.
        while (end < whole.size() && end + plat::GbkCharLength(whole, end) <= limit) end += plat::GbkCharLength(whole, end);
    }
    return CString(whole.substr(0, end));
}
