#include "platform/win/CaretApi.h"

#include "platform/gdi/SystemMetrics.h"
#include "platform/win/Caret.h"

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    const SIZE size{width ? width : GetSystemMetrics(SM_CXBORDER), height ? height : GetSystemMetrics(SM_CYBORDER)};
    return plat::Caret::Current().Create(hwnd, bitmap, size) ? TRUE : FALSE;
}

BOOL DestroyCaret() { return plat::Caret::Current().Destroy() ? TRUE : FALSE; }

BOOL ShowCaret(HWND hwnd) { return plat::Caret::Current().Show(hwnd) ? TRUE : FALSE; }

BOOL HideCaret(HWND hwnd) { return plat::Caret::Current().Hide(hwnd) ? TRUE : FALSE; }

BOOL SetCaretPos(int x, int y) { return plat::Caret::Current().MoveTo({x, y}) ? TRUE : FALSE; }

BOOL GetCaretPos(LPPOINT pt) { return pt && plat::Caret::Current().Position(*pt) ? TRUE : FALSE; }

UINT GetCaretBlinkTime() { return plat::Caret::BlinkTime(); }

BOOL SetCaretBlinkTime(UINT ms) {
    plat::Caret::SetBlinkTime(ms);
    return TRUE;
}
