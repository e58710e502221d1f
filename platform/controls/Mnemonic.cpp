/*
 * Walks a text by GBK characters to its mnemonic, and searches a list of texts circularly with
 * that same test, keeping no state between calls.
 */
#include "platform/controls/Mnemonic.h"

#include "platform/base/GbkText.h"

namespace plat {
namespace {

BYTE FoldMnemonic(BYTE ch) { return ch >= 'a' && ch <= 'z' ? static_cast<BYTE>(ch - 'a' + 'A') : ch; }

}  // namespace

bool Mnemonic::Matches(std::string_view text, BYTE ch) {
    text = text.substr(0, text.find('\t'));
    // Stopping one byte early keeps text[i + 1] in range, so an "&" at the very end marks nothing.
    for (std::size_t i = 0; i + 1 < text.size(); i += GbkCharLength(text, i)) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto mnemonic = static_cast<BYTE>(text[i + 1]);
        return mnemonic < 0x80 && FoldMnemonic(mnemonic) == FoldMnemonic(ch);
    }
    return false;
}

Mnemonic::Match Mnemonic::Find(const std::vector<std::string_view>& texts, BYTE ch, int after) {
    Match match;
    const int count = static_cast<int>(texts.size());
    for (int step = 1; step <= count; ++step) {
        // With three texts and after = 1 the order is 2, 0, 1: after itself comes last. Adding
        // count keeps a negative after in range.
        const int at = ((after + step) % count + count) % count;
        if (!Matches(texts[static_cast<std::size_t>(at)], ch)) continue;
        if (match.first < 0) match.first = at;
        ++match.count;
    }
    return match;
}

}  // namespace plat
