#pragma once
// A scroll-bar control ("ScrollBar" class). Its members only send the
// control its messages (the SB_CTL calls). Scroll messages from a control
// name it as a CScrollBar: the object attached to the control when it is
// one, else a temporary of the asking thread.

#include "platform/afx/CWnd.h"
#include "platform/controls/ScrollBarConstants.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;

    static CScrollBar* FromHandle(HWND hWnd);

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(BOOL bShow = TRUE);
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    // The largest position: the range's end less the page.
    int GetScrollLimit();
};
