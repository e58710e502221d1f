#pragma once
// A scroll-bar control that passes its scroll notifications on to a
// window of its owner's choice (wParam MAKEWPARAM(code, position), lParam
// the CScrollBarEx); without one they are dropped. Its calls are virtual,
// so a chart's bar can change them.

#include "platform/afx/CScrollBar.h"
#include "platform/base/Handle.h"

class CScrollBarEx : public CScrollBar {
public:
    CScrollBarEx();
    ~CScrollBarEx() override;

    void SetNotifyWnd(HWND hWnd) { m_hNotifyWnd = hWnd; }

    // After a left press had its default handling; nothing here.
    virtual void OnLButtonDownHook(UINT nFlags, CPoint point);
    virtual int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    virtual void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    virtual void ShowScrollBar(BOOL bShow = TRUE);
    virtual BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    virtual BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void HScroll(UINT nSBCode, UINT nPos);
    void VScroll(UINT nSBCode, UINT nPos);

    DECLARE_MESSAGE_MAP()

private:
    void PassOn(UINT message, UINT nSBCode, UINT nPos);

    HWND m_hNotifyWnd;
};
