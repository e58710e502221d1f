#pragma once
// Other programs' windows.

#include "platform/base/WinTypes.h"

namespace plat {

// Brings the first top-level window of the process that is unowned,
// visible and titled to the front, restored when minimised: one of ours
// for our own process, else through the desktop. False when the process
// has no such window.
bool ActivateProcessWindow(DWORD processId);

}  // namespace plat
