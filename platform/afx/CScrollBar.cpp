#include "platform/afx/CScrollBar.h"

#include "platform/afx/detail/TypedWrapper.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar* CScrollBar::FromHandle(HWND hWnd) { return plat::detail::TypedWrapper<CScrollBar>(hWnd); }
