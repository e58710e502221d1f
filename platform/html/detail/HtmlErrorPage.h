#pragma once
// The page a view shows for an address it could not load, unless its host
// cancels the error.

#include <string>
#include <string_view>

namespace plat::detail {

// GBK HTML naming the address and the error code.
std::string HtmlErrorPage(std::string_view url, long code);

}  // namespace plat::detail
