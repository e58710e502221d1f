/*
 * Default() hands the message being processed, with its original parameters, to the control's own
 * window procedure, so these handlers skip the base class's and can ignore their arguments.
 */
#include "widgets/CGripperToolBar.h"

#include "platform/afx/MessageMap.h"

BEGIN_MESSAGE_MAP(CGripperToolBar, CToolBarEx)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CGripperToolBar::OnLButtonDblClk(UINT, CPoint) {}

void CGripperToolBar::OnRButtonDown(UINT, CPoint) { Default(); }

void CGripperToolBar::OnLButtonUp(UINT, CPoint) { Default(); }

BOOL CGripperToolBar::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }

void CGripperToolBar::OnSize(UINT, int, int) { Default(); }
