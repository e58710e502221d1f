#pragma once
// The tab strip of the report, details, line-tool, information, download
// and block dialogs. Its messages go to virtual operations, so a subclass
// changes painting and mouse handling by overriding them, without a
// message map of its own.

#include "platform/afx/CTabCtrl.h"

class CZelTabCtrl : public CTabCtrl {
    DECLARE_DYNCREATE(CZelTabCtrl)
public:
    CZelTabCtrl();
    ~CZelTabCtrl() override;

    // Where the tab scroller goes, added to its place; (0, 0) here.
    virtual void GetScrollerOffset(POINT* pOffset);
    virtual BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    virtual int HitTest(TCHITTESTINFO* pHitTestInfo) const;
    virtual BOOL HighlightItem(int nItem, BOOL bHighlight);

protected:
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnPaint();
    // Fills the client area black.
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // The scroller moved the tabs: everything is drawn again.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()
};
