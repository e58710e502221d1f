#include "platform/afx/CWindowDC.h"

#include "platform/afx/CWnd.h"
#include "platform/win/PaintApi.h"

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : HWND()) { Attach(GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ReleaseDC(m_hWnd, Detach()); }
