#pragma once
// A rectangle the desktop gave a top-level window travels to the window's
// thread as a posted message of our own, which DispatchMessage applies
// instead of handing it to the window procedure.

#include "platform/base/WinStructs.h"
#include "platform/win/WinMessages.h"

namespace plat::detail {

inline constexpr UINT kDesktopPlacementMessage = 0x03A0;

// Any thread.
void PostDesktopPlacement(HWND topLevel, const RECT& screenRect);
// The window's thread: moves and sizes the window as the message says.
LRESULT ApplyDesktopPlacement(const MSG& msg);

}  // namespace plat::detail
