#pragma once
// The window-menu command range (SC_SIZE up to the last system command):
// these ids go to the frame's system handling, not its command routing.

#include "platform/base/WinTypes.h"

namespace plat::detail {

constexpr UINT kFirstSystemCommand = 0xF000;
constexpr UINT kLastSystemCommand = 0xF1EF;

constexpr bool IsSystemCommand(UINT id) { return id >= kFirstSystemCommand && id <= kLastSystemCommand; }

}  // namespace plat::detail
