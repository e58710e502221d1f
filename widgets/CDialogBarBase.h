#pragma once
// The base of the program's dialog bars: a framework dialog bar that
// draws everything itself. Nothing is painted in its non-client area
// (no border, no gripper, whatever its style says); size, key-down and
// button-up messages get the default window procedure; creation,
// destruction, colouring, dragging and double clicks are the control
// bar's.

#include "platform/afx/CDialogBar.h"

class CDialogBarBase : public CDialogBar {
    DECLARE_DYNAMIC(CDialogBarBase)
public:
    CDialogBarBase() = default;

protected:
    // 0 when the control bar's creation succeeded, -1 when it failed.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Child controls take the bar's face.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnNcPaint() {}
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
