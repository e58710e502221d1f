/*
 * Cuts text by stepping over whole GBK characters.
 */
#include "info/InfoTextApi.h"

#include "comm/FixedText.h"
#include "platform/base/GbkText.h"

std::string_view CutInfoText(std::string_view text, std::size_t width) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + plat::GbkCharLength(text, end);
        // Three two-byte characters in width 5: end goes 2, 4, and stops because 6 exceeds 5.
        if (next > width) break;
        end = next;
    }
    return text.substr(0, end);
}

void CopyInfoText(char* field, std::size_t width, std::string_view text) {
    CopyFixedText(field, width, CutInfoText(text, width));
}
