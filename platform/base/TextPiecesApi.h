#pragma once
// Walking a text's pieces between separators without copying it.

#include <cstddef>
#include <string_view>

namespace plat {

// Calls visit(piece) for each non-empty piece of text between separators
// (a comma list, CR LF ended lines); a last piece needs no separator.
template <class Visit>
void ForEachPiece(std::string_view text, std::string_view separator, Visit visit) {
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty()) visit(piece);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + separator.size());
    }
}

}  // namespace plat
