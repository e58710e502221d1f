#pragma once
// Finds the addresses in a text that a rich edit with link detection
// shows and reports as links: a word starting with a known scheme
// ("http://", "https://", "ftp://", "mailto:", "file:", "news:",
// "telnet:", "gopher:", "nntp:"; any case) or with "www.", up to the first
// blank, double-byte character, control character or one of <>"{}|\^`[],
// without the punctuation that ends a sentence after it.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::detail {

// The links' byte ranges [first, second), in order.
std::vector<std::pair<std::size_t, std::size_t>> FindLinks(std::string_view text);

}  // namespace plat::detail
