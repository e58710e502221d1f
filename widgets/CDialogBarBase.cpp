/*
 * Answers the bar's messages with the control bar's creation code, a system face brush or the
 * default window procedure.
 */
#include "widgets/CDialogBarBase.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"

IMPLEMENT_DYNAMIC(CDialogBarBase, CDialogBar)

BEGIN_MESSAGE_MAP(CDialogBarBase, CDialogBar)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCPAINT()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

int CDialogBarBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CControlBar::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

HBRUSH CDialogBarBase::OnCtlColor(CDC* pDC, CWnd*, UINT) {
    pDC->SetBkColor(::GetSysColor(COLOR_3DFACE));
    // The system owns this brush, so it must not be deleted; the text background set above matches
    // it.
    return ::GetSysColorBrush(COLOR_3DFACE);
}

// Default passes on the current message with its original parameters, so ignoring the arguments
// here loses nothing.
void CDialogBarBase::OnSize(UINT, int, int) { Default(); }

void CDialogBarBase::OnKeyDown(UINT, UINT, UINT) { Default(); }

void CDialogBarBase::OnLButtonUp(UINT, CPoint) { Default(); }
