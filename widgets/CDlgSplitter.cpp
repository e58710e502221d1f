/*
 * Tracks a drag of the gap between two controls and reports the distance moved to the owner.
 * GetBarRect derives the bar from the controls' current positions and stores the gap sizes that
 * Clamped later uses. A press starts the capture and draws the tracker, moves shift it, and the
 * release sends kSplitterMoved. The controls are not resized here unless the owner calls
 * MoveSplitControl in answer.
 */
#include "widgets/CDlgSplitter.h"

#include <algorithm>

#include "platform/afx/CClientDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr UINT kStackedCursor = 28551;
constexpr UINT kSideBySideCursor = 28549;

}  // namespace

CDlgSplitter::CDlgSplitter(int nOrientation)
    : m_nOrientation(nOrientation),
      m_hCursor(LoadCursor(AfxGetResourceHandle(),
                           MAKEINTRESOURCE((nOrientation & kSideBySide) ? kSideBySideCursor : kStackedCursor))) {}

CDlgSplitter::~CDlgSplitter() {
    if (m_hCursor) DestroyCursor(m_hCursor);
}

bool CDlgSplitter::Ready() const {
    for (CWnd* wnd : {m_pFirst, m_pSecond, m_pOwner}) {
        if (!wnd || !IsWindow(wnd->m_hWnd)) return false;
    }
    return true;
}

BOOL CDlgSplitter::GetBarRect(RECT* pRect) {
    if (!Ready()) return FALSE;
    CRect first;
    CRect second;
    m_pFirst->GetWindowRect(&first);
    m_pSecond->GetWindowRect(&second);
    m_pOwner->ScreenToClient(&first);
    m_pOwner->ScreenToClient(&second);
    // With the first control ending at x 200 and the second starting at 206, the bar spans 200 to
    // 206 and the gap is 6. The bar takes its height from the first control.
    if (SideBySide()) {
        *pRect = CRect(first.right, first.top, second.left, first.bottom);
        m_nGapX = second.left - first.right;
        m_nGapY = first.Height();
        return TRUE;
    }
    *pRect = CRect(first.left, first.bottom, first.right, second.top);
    m_nGapX = first.Width();
    m_nGapY = second.top - first.bottom;
    // Stacked controls that touch or overlap have no bar to grab.
    return first.bottom < second.top;
}

CPoint CDlgSplitter::Clamped(POINT point) const {
    CRect client;
    m_pOwner->GetClientRect(&client);
    CPoint kept(point);
    if (SideBySide()) {
        // Uses the gap from the latest GetBarRect. With a client area 400 wide and a gap of 6, x
        // stays within 12 to 388; if the area is too narrow for both limits, the left one wins.
        kept.x = std::max<int>(client.left + 2 * m_nGapX, std::min<int>(kept.x, client.right - 2 * m_nGapX));
    } else {
        kept.y = std::max<int>(client.top + 2 * m_nGapY, std::min<int>(kept.y, client.bottom - 2 * m_nGapY));
    }
    return kept;
}

BOOL CDlgSplitter::OnLButtonDown(UINT, POINT* pPoint, CWnd* pOwner) {
    CRect bar;
    if (!pOwner || !GetBarRect(&bar) || !bar.PtInRect(*pPoint)) return FALSE;
    // The capture brings the moves and the release here even when the pointer leaves the owner.
    pOwner->SetCapture();
    SetCursor(m_hCursor);
    m_bTracking = TRUE;
    m_ptStart = m_ptLast = *pPoint;
    m_rcTracker = bar;
    DrawTracker(&m_rcTracker);
    return TRUE;
}

BOOL CDlgSplitter::OnMouseMove(UINT, POINT* pPoint, CWnd*) {
    CRect bar;
    if (!GetBarRect(&bar)) return FALSE;
    if (bar.PtInRect(*pPoint)) SetCursor(m_hCursor);
    if (!m_bTracking) return FALSE;
    const CPoint point = Clamped(*pPoint);
    if (point == m_ptLast) return TRUE;
    // Inverting the old rectangle again erases it, so this must come before the rectangle is
    // shifted.
    DrawTracker(&m_rcTracker);
    if (SideBySide()) {
        m_rcTracker.OffsetRect(point.x - m_ptLast.x, 0);
    } else {
        m_rcTracker.OffsetRect(0, point.y - m_ptLast.y);
    }
    DrawTracker(&m_rcTracker);
    // Keeps the clamped point, not the raw one; otherwise the next offset would not match where
    // the tracker stands.
    m_ptLast = point;
    return TRUE;
}

BOOL CDlgSplitter::OnLButtonUp(UINT, POINT* pPoint, CWnd* pOwner) {
    if (!m_bTracking) return FALSE;
    if (Ready()) {
        const CPoint end = Clamped(*pPoint);
        // Measured from the press, not from the last move: pressed at x 200 and released at 230,
        // the owner gets wParam 1 and lParam 30.
        const int moved = SideBySide() ? end.x - m_ptStart.x : end.y - m_ptStart.y;
        if (moved != 0 && pOwner) pOwner->SendMessage(kSplitterMoved, SideBySide() ? 1 : 0, moved);
        // SendMessage has returned by now, so the owner has dealt with the move. The repaint wipes
        // the tracker, which is not inverted a last time.
        m_pOwner->InvalidateRect(&m_rcTracker, TRUE);
    }
    // Runs even when a window has gone, so that the drag cannot stay active.
    ReleaseCapture();
    m_bTracking = FALSE;
    m_ptStart = m_ptLast = CPoint(-1, -1);
    return TRUE;
}

void CDlgSplitter::DrawTracker(RECT* pRect) {
    if (!m_pOwner || !IsWindow(m_pOwner->m_hWnd)) return;
    CClientDC dc(m_pOwner);
    dc.SetROP2(R2_NOTXORPEN);
    CBrush* brush = CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE));
    CBrush* old = dc.SelectObject(brush);
    // PATINVERT combines brush and pixels by XOR, which is why a second call with the same
    // rectangle restores the picture.
    dc.PatBlt(pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top, PATINVERT);
    dc.SelectObject(old);
}

void CDlgSplitter::MoveSplitControl(CWnd* pControl, int nDelta, int nEdge, BOOL bAlongX) {
    if (!pControl || !m_pOwner) return;
    CRect rect;
    pControl->GetWindowRect(&rect);
    m_pOwner->ScreenToClient(&rect);
    // The references point into rect, so the edge changes below go straight to MoveWindow. For a
    // sideways move of 30, edge 1 on the first control takes its right from 200 to 230, and edge 0
    // on the second takes its left from 206 to 236, which keeps the gap.
    LONG& low = bAlongX ? rect.left : rect.top;
    LONG& high = bAlongX ? rect.right : rect.bottom;
    if (nEdge == 0 || nEdge == 2) low += nDelta;
    if (nEdge == 1 || nEdge == 2) high += nDelta;
    pControl->MoveWindow(&rect, TRUE);
}
