/*
 * Wraps the Win32 scroll bar calls for a bar that is a window of its own, passing SB_CTL so that
 * m_hWnd is taken as the bar itself and not as a window with built-in bars.
 */
#include "platform/afx/CScrollBar.h"

#include <algorithm>

#include "platform/afx/detail/TypedWrapper.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar* CScrollBar::FromHandle(HWND hWnd) { return plat::detail::TypedWrapper<CScrollBar>(hWnd); }

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_SCROLLBAR, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}

void CScrollBar::ShowScrollBar(BOOL bShow) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }

BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }

// The system call returns the bar's position, not success, so its result is dropped; FALSE here
// means only that the pointer was null.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    if (!lpScrollInfo) return FALSE;
    ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (!lpScrollInfo) return FALSE;
    // Overwrites the caller's mask: nMask alone selects the fields to be filled in.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

int CScrollBar::GetScrollLimit() {
    SCROLLINFO info;
    if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE)) return 0;
    // A bar stops once its page touches the end of the range. With nMax 99 and a page of 10 the
    // limit is 99 - 9 = 90; with no page it is 99 itself.
    return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}
