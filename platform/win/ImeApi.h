#pragma once
// The input method's composition as a window sees it: while the user
// composes, the focus window gets WM_IME_COMPOSITION (lParam GCS_COMPSTR)
// and reads the pre-edit text through its input context; an empty text
// means composing ended. What the input method commits arrives as
// WM_CHAR bytes.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

struct HIMCTag;
using HIMC = Handle<HIMCTag>;

inline constexpr DWORD GCS_COMPSTR = 0x0008;

// The input context of a window of the calling thread; null for another
// thread's window.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// GCS_COMPSTR: copies the pre-edit text (GBK, no terminator) into buffer,
// as much as `size` bytes hold without cutting a double-byte character,
// and returns the bytes copied; with size 0 returns the bytes needed.
// Negative for other indexes or a context of no window.
LONG ImmGetCompositionString(HIMC context, DWORD index, LPVOID buffer, DWORD size);
