/*
 * Forwards the Win32-style caret calls to the current Caret object and turns its bool results into
 * TRUE or FALSE.
 */
#include "platform/win/CaretApi.h"

#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/detail/Caret.h"

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    // Each zero is replaced on its own: width 0 with height 16 takes the border width and keeps
    // 16.
    const SIZE size{width ? width : GetSystemMetrics(SM_CXBORDER), height ? height : GetSystemMetrics(SM_CYBORDER)};
    return plat::detail::Caret::Current().Create(hwnd, bitmap, size) ? TRUE : FALSE;
}

BOOL DestroyCaret() { return plat::detail::Caret::Current().Destroy() ? TRUE : FALSE; }

BOOL ShowCaret(HWND hwnd) { return plat::detail::Caret::Current().Show(hwnd) ? TRUE : FALSE; }

BOOL HideCaret(HWND hwnd) { return plat::detail::Caret::Current().Hide(hwnd) ? TRUE : FALSE; }

BOOL SetCaretPos(int x, int y) { return plat::detail::Caret::Current().MoveTo({x, y}) ? TRUE : FALSE; }

// A null pt gives FALSE before the caret is asked.
BOOL GetCaretPos(LPPOINT pt) { return pt && plat::detail::Caret::Current().Position(*pt) ? TRUE : FALSE; }

UINT GetCaretBlinkTime() { return plat::detail::Caret::BlinkTime(); }

BOOL SetCaretBlinkTime(UINT ms) {
    plat::detail::Caret::SetBlinkTime(ms);
    return TRUE;
}
