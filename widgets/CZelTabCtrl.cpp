/*
 * Passes the tab strip's window messages on to the base control, except that the background is
 * filled black and scrolling ends in a full redraw. Apart from OnHScroll the handlers are virtual,
 * so a subclass's override runs through this class's message map.
 */
#include "widgets/CZelTabCtrl.h"

#include "platform/afx/MessageMap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"

IMPLEMENT_DYNCREATE(CZelTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CZelTabCtrl, CTabCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CZelTabCtrl::CZelTabCtrl() = default;

CZelTabCtrl::~CZelTabCtrl() = default;

void CZelTabCtrl::GetScrollerOffset(POINT* pOffset) { *pOffset = POINT{0, 0}; }

BOOL CZelTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const { return CTabCtrl::GetItemRect(nItem, lpRect); }

int CZelTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const { return CTabCtrl::HitTest(pHitTestInfo); }

BOOL CZelTabCtrl::HighlightItem(int nItem, BOOL bHighlight) {
    // Only the low word counts: 1 stays 1, while 0x10000 becomes 0 and turns the highlight off.
    return CTabCtrl::HighlightItem(nItem, static_cast<BOOL>(LOWORD(bHighlight)));
}

void CZelTabCtrl::OnLButtonDown(UINT nFlags, CPoint point) { CTabCtrl::OnLButtonDown(nFlags, point); }

void CZelTabCtrl::OnRButtonUp(UINT nFlags, CPoint point) { CTabCtrl::OnRButtonUp(nFlags, point); }

int CZelTabCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CTabCtrl::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CZelTabCtrl::OnPaint() { CTabCtrl::OnPaint(); }

BOOL CZelTabCtrl::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CBrush black(RGB(0, 0, 0));
    pDC->FillRect(&client, &black);
    // TRUE reports the background as done; the base is not called, so black stays wherever
    // painting does not cover it.
    return TRUE;
}

void CZelTabCtrl::OnSize(UINT nType, int cx, int cy) { CTabCtrl::OnSize(nType, cx, cy); }

HBRUSH CZelTabCtrl::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    return CTabCtrl::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CZelTabCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CTabCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    // Asked for after the base has moved the tabs; TRUE erases too, so OnEraseBkgnd blackens their
    // old places first.
    Invalidate(TRUE);
}
