/*
 * Holds a window's device context from construction until destruction releases it.
 */
#include "platform/afx/CClientDC.h"

#include "platform/afx/CWnd.h"
#include "platform/win/PaintApi.h"

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : HWND()) { Attach(GetDC(m_hWnd)); }

CClientDC::~CClientDC() { ReleaseDC(m_hWnd, Detach()); }
