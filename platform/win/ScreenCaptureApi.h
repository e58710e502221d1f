#pragma once
// The screen's pixels, including other programs' windows.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {

// A 32-bit bitmap of what the screen shows in `area` (screen
// coordinates) cut to the screen; null when nothing of it lies on the
// screen or the desktop cannot be read.
HBITMAP CaptureScreen(const RECT& area);

}  // namespace plat
