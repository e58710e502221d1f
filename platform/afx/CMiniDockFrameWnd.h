#pragma once
// The frame of a floating bar: a small-captioned popup owned by the dock
// site's frame, holding a dock bar (AFX_IDW_DOCKBAR_FLOAT) with the one
// bar, sized to the bar (a resizable bar's frame is sized by the user and
// the bar fills it). Its caption is the bar's title; dragging the caption
// drags the bar (it may dock again), a double click on it docks the bar
// where it was, and the close button hides the bar.

#include "platform/afx/CDockBar.h"
#include "platform/afx/CFrameWnd.h"

class CMiniDockFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();

    CDockBar m_wndDockBar;

    // pParent: the dock site frame; bResizable: a frame the user sizes.
    virtual BOOL Create(CWnd* pParent, BOOL bResizable);
    // The window size of a floating frame around a bar of barSize.
    static CSize WindowSizeFor(CSize barSize, BOOL bResizable = FALSE);
    // The bar it holds, or null.
    CControlBar* GetBar() const;

    void RecalcLayout(BOOL bNotify = TRUE) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

    DECLARE_MESSAGE_MAP()

private:
    bool m_bInLayout = false;
};
