#include "platform/controls/detail/ItemText.h"

#include <algorithm>
#include <cstring>

#include "platform/base/GbkText.h"
#include "platform/controls/NotifyStructs.h"

namespace plat::detail {

bool IsTextCallback(LPCSTR text) { return text == LPSTR_TEXTCALLBACK; }

std::string ItemTextFrom(LPCSTR text) { return text && !IsTextCallback(text) ? std::string(text) : std::string(); }

namespace {

unsigned char FoldAscii(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

}  // namespace

int CompareItemText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = FoldAscii(a[i]) - FoldAscii(b[i]);
        if (difference) return difference;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool StartsWithItemText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareItemText(text.substr(0, prefix.size()), prefix) == 0;
}

int CopyItemText(std::string_view text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const std::size_t room = static_cast<std::size_t>(size - 1);
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = length + plat::GbkCharLength(text, length);
        if (next > room) break;
        length = next;
    }
    if (length) std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace plat::detail
