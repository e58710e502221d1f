#pragma once
// The cursor shape, shared by all threads and shown by the backend. The
// cursors themselves (LoadCursor, the IDC_ values) are in platform/gdi.

#include "platform/base/Handle.h"

// The previous shape; null hides the cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The new display count; the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);

namespace plat {

// WM_SETCURSOR's default shape for a hit-test code: the class cursor in
// the client area (none set when the class has none), sizing arrows on
// the sizing borders, the arrow elsewhere. Whether a shape was set.
bool SetDefaultCursor(HWND hwnd, int hitTest);

}  // namespace plat
