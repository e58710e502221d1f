#pragma once
// A text argument of the Win32-style calls: a null pointer is an empty text.

#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat::detail {

inline std::string_view TextArgument(LPCTSTR text) { return text == nullptr ? std::string_view() : std::string_view(text); }

}  // namespace plat::detail
