#pragma once
// Case in GBK text: only ASCII letters have case, and a trail byte of a
// double-byte character is never taken for one.

#include <string>
#include <string_view>

namespace plat::detail {

std::string FoldCase(std::string_view text, bool upper);

}  // namespace plat::detail
