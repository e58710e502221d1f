#pragma once
// The top-level window a snapshot draws its sample in, of a window class
// registered for it.

#include "platform/base/WinTypes.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowStructs.h"

inline constexpr int kNoBackground = -1;

// A visible window of the class (registered with the procedure and, unless
// kNoBackground, the system colour as background) at the top left corner.
HWND CreateSnapshotWindow(LPCSTR className, LPCSTR title, DWORD style, int width, int height,
                          int backgroundColour = kNoBackground, WNDPROC procedure = DefWindowProc);
