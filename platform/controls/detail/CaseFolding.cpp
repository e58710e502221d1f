/*
 * Works on a copy, one GBK character at a time, and swaps single bytes in place, so the byte
 * length and offsets stay as they were.
 */
#include "platform/controls/detail/CaseFolding.h"

#include "platform/base/GbkText.h"

namespace plat::detail {

std::string FoldCase(std::string_view text, bool upper) {
    std::string folded(text);
    for (std::size_t pos = 0; pos < folded.size(); pos += GbkCharLength(folded, pos)) {
        char& c = folded[pos];
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

}  // namespace plat::detail
