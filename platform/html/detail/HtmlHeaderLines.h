#pragma once
// Request headers a host gives with a navigation, "Name: value\r\n" each,
// as name and value pairs (lines without a colon are dropped).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::detail {

std::vector<std::pair<std::string, std::string>> SplitHtmlHeaderLines(std::string_view headers);

}  // namespace plat::detail
