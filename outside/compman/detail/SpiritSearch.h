#pragma once
// The keyboard spirit's search: the securities, pages, shortcuts, periods,
// listed blocks and indicators a typed text names, best first. A match is ranked by the
// first test it passes: its code equals the text, its code starts with
// it, its pinyin initials start with it (securities), its name starts with
// it, its name contains it. Within a rank securities come first, in market
// order, then pages, shortcuts, periods and listed blocks, then
// indicators. Letters
// compare without case, blanks do not count, and double-byte characters
// are never split.

#include <array>
#include <vector>

#include "outside/compman/detail/SpiritMatch.h"

namespace compman {

class FormulaStore;
class SpiritCommandTable;
class SpiritMarkets;

struct SpiritFilter {
    // Securities only, no commands.
    bool stocksOnly = false;
    // The market classes (type & 0xF000) offered, 0 for none; all when
    // every word is 0.
    std::array<WORD, 5> classes{};
};

class SpiritSearch {
public:
    static constexpr int kMaxMatches = 100;

    SpiritSearch(const SpiritMarkets& markets, const SpiritCommandTable& commands, FormulaStore& formulas)
        : markets_(markets), commands_(commands), formulas_(formulas) {}

    // At most kMaxMatches; none for a text of blanks.
    std::vector<SpiritMatch> Find(const CString& text, const SpiritFilter& filter) const;

private:
    const SpiritMarkets& markets_;
    const SpiritCommandTable& commands_;
    FormulaStore& formulas_;
};

}  // namespace compman
