#pragma once
// A frame window as far as command routing needs it: a command goes
// first to the frame GetRoutingChild names (an MDI frame's active child),
// then to the active view (which passes it on to its document), then to
// the frame's own map, then to the application; the frame is the thread's
// routing frame meanwhile. Popup menus of the frame get the command-update
// walk before they show, and key messages the frame's accelerators.
// Frames whose routing children lead back to themselves route only their
// own view, map and the application. Layout, bars, titles and menus of
// their own come with the frame classes.

#include "platform/afx/CWnd.h"

class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    // Items without a handler are disabled in menu updates.
    BOOL m_bAutoMenuEnable = TRUE;
    HACCEL m_hAccelTable;

    CFrameWnd() = default;

    CView* GetActiveView() const { return m_pViewActive; }
    // The view that gets commands first; a view's destruction clears it.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The frame that stands for this one's activity: itself here; MDI
    // frames answer their active child.
    virtual CFrameWnd* GetActiveFrame();
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The frame offered every command before this one; none here.
    virtual CFrameWnd* GetRoutingChild();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Frames delete themselves once their window is gone.
    void PostNcDestroy() override;
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kMaxRoutingDepth = 16;

    // GetRoutingChild, unless following the routing children comes back here.
    CFrameWnd* RoutingChildOutsideLoop();

    CView* m_pViewActive = nullptr;
};
