#pragma once
// The tool bar of the page frames and the base of the XP-look bar: a
// CToolBarEx whose mouse handling is cut down. A left press still drags
// the bar by its gripper (or opens the overflow menu of a vertical bar);
// a double click does nothing, so the bar never floats or docks from one;
// right presses, left releases, cursor and size messages go straight to
// the tool bar control. It has no run-time class of its own: it reports
// CToolBarEx's.

#include "widgets/CToolBarEx.h"

class CGripperToolBar : public CToolBarEx {
public:
    CGripperToolBar() = default;
    ~CGripperToolBar() override = default;

protected:
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
