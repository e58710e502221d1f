#pragma once
// Command lines as Windows programs write them.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Parameters separated by blanks; double quotes group blanks into one
// and are dropped.
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace plat
