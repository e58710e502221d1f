#pragma once
// The caret: one per thread, in one of the thread's windows. It starts
// hidden; ShowCaret and HideCaret count, so each HideCaret needs a
// ShowCaret. While shown it blinks on the platform clock by inverting its
// rectangle. BeginPaint hides it and EndPaint shows it again.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

// A null bitmap makes a solid caret of width x height (0: the border
// width, or height of the system font), (HBITMAP)1 a grey one, any other
// bitmap a caret of that picture.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Null: the caret's window; otherwise the caret must be in hwnd.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT pt);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);
