/*
 * Passes a scroll bar's reflected scroll notifications to the window its owner registered, and
 * forwards position, range, visibility and arrow calls to Win32 with SB_CTL. Both scroll
 * directions meet in PassOn, whose send is synchronous, so the receiver finishes before the
 * handler returns.
 */
#include "widgets/CScrollBarEx.h"

#include "platform/afx/MessageMap.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"

BEGIN_MESSAGE_MAP(CScrollBarEx, CScrollBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL_REFLECT()
    ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

CScrollBarEx::CScrollBarEx() = default;

CScrollBarEx::~CScrollBarEx() = default;

void CScrollBarEx::OnLButtonDownHook(UINT, CPoint) {}

void CScrollBarEx::OnLButtonDown(UINT nFlags, CPoint point) {
    // The default handling tracks the mouse until the button is released, so the hook runs after
    // the drag, not at the press.
    CScrollBar::OnLButtonDown(nFlags, point);
    OnLButtonDownHook(nFlags, point);
}

int CScrollBarEx::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }

void CScrollBarEx::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}

void CScrollBarEx::ShowScrollBar(BOOL bShow) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }

BOOL CScrollBarEx::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
    // Overwrites whatever mask the caller set; cbSize stays as the caller filled it.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

BOOL CScrollBarEx::EnableScrollBar(UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }

void CScrollBarEx::HScroll(UINT nSBCode, UINT nPos) { PassOn(WM_HSCROLL, nSBCode, nPos); }

void CScrollBarEx::VScroll(UINT nSBCode, UINT nPos) { PassOn(WM_VSCROLL, nSBCode, nPos); }

void CScrollBarEx::PassOn(UINT message, UINT nSBCode, UINT nPos) {
    // MAKEWPARAM keeps 16 bits of the position: 70000 arrives as 4464.
    if (m_hNotifyWnd) ::SendMessage(m_hNotifyWnd, message, MAKEWPARAM(nSBCode, nPos), reinterpret_cast<LPARAM>(this));
}
