/*
 * Turns mouse input on the bar into actions of the page frame that is its parent.
 */
#include "shell/CPageCaptionBar.h"

#include "platform/afx/CPaintDC.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

BEGIN_MESSAGE_MAP(CPageCaptionBar, CDialogBarBase)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_PAINT()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_CREATE()
    ON_COMMAND(10070, &CPageCaptionBar::OnCaptionCommand)
END_MESSAGE_MAP()

void CPageCaptionBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // HTCAPTION makes the parent treat the press as one on its own title. It is posted, so the
    // drag starts only after this handler has returned.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    CDialogBarBase::OnLButtonDown(nFlags, point);
}

void CPageCaptionBar::OnLButtonUp(UINT, CPoint) { Default(); }

void CPageCaptionBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (PageFrame* page = AsPageFrame(GetParent())) page->ToggleWorkspaceFill();
    CDialogBarBase::OnLButtonDblClk(nFlags, point);
}

// The paint context must be made although nothing is drawn: it validates the window, and without
// it WM_PAINT would keep coming.
void CPageCaptionBar::OnPaint() { CPaintDC dc(this); }

void CPageCaptionBar::OnRButtonDown(UINT, CPoint) { Default(); }

void CPageCaptionBar::OnRButtonUp(UINT, CPoint) { Default(); }
