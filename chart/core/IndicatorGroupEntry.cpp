/*
 * Cuts a set's text at ";" into panes and each pane at "," into names. The pieces are views into
 * the caller's text and are copied into CStrings before the result is returned.
 */
#include "chart/core/IndicatorGroupEntry.h"

#include <string_view>

namespace {

// The pieces of the text between separators, empty ones left out.
std::vector<std::string_view> SplitPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The last piece needs no separator after it: for "A;B" the pieces start at 0 and 2, then
    // start becomes 4, past the size 3, and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

std::vector<IndicatorGroupEntry> ParseIndicatorSet(const CString& text) {
    std::vector<IndicatorGroupEntry> groups;
    const std::string_view whole(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    for (std::string_view group : SplitPieces(whole, ';')) {
        const std::vector<std::string_view> names = SplitPieces(group, ',');
        // A pane of commas alone is not an empty piece but yields no names; skipping it keeps
        // names.front() valid.
        if (names.empty()) continue;
        IndicatorGroupEntry entry;
        entry.first = CString(names.front().data(), static_cast<int>(names.front().size()));
        for (std::size_t i = 1; i < names.size(); ++i) {
            entry.further.emplace_back(names[i].data(), static_cast<int>(names[i].size()));
        }
        groups.push_back(std::move(entry));
    }
    return groups;
}
