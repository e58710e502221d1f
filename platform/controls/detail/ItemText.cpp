/*
 * Moves item texts between callers' C strings and the controls' own strings, and compares them
 * with both sides folded first.
 */
#include "platform/controls/detail/ItemText.h"

#include <algorithm>
#include <cstring>

#include "platform/base/GbkText.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/detail/CaseFolding.h"

namespace plat::detail {

bool IsTextCallback(LPCSTR text) { return text == LPSTR_TEXTCALLBACK; }

std::string ItemTextFrom(LPCSTR text) { return text && !IsTextCallback(text) ? std::string(text) : std::string(); }

// Letters fold, trail bytes of double-byte characters stay as they are.
int CompareItemText(std::string_view a, std::string_view b) {
    const std::string left = FoldCase(a, false), right = FoldCase(b, false);
    return std::string_view(left).compare(right);
}

bool StartsWithItemText(std::string_view text, std::string_view prefix) {
    // The size test comes first, so a text shorter than the prefix is no match.
    return text.size() >= prefix.size() && CompareItemText(text.substr(0, prefix.size()), prefix) == 0;
}

int CopyItemText(std::string_view text, LPSTR buffer, int size) {
    // Nothing is written here, not even the closing zero.
    if (!buffer || size <= 0) return 0;
    const std::size_t room = static_cast<std::size_t>(size - 1);
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = length + plat::GbkCharLength(text, length);
        // Stops before a character that would not fit whole: with size 2, room is 1, so a leading
        // double-byte character is left out and the buffer gets just the zero.
        if (next > room) break;
        length = next;
    }
    if (length) std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace plat::detail
