/*
 * Wraps one paint cycle; EndPaint runs while the DC is still attached.
 */
#include "platform/afx/CPaintDC.h"

#include "platform/afx/CWnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) { Attach(BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
    EndPaint(m_hWnd, &m_ps);
    Detach();
}
