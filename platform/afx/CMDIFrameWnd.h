#pragma once
// The frame of a multiple-document program: its client area holds the
// MDI client window (id AFX_IDW_PANE_FIRST, the pane RecalcLayout sizes),
// in which the document frames (CMDIChildWnd) live. Commands and keys go
// to the active child first; its menu bar shows the active document's
// menu (its own default menu when no child is active) with the window
// list in the window menu, whose commands arrange, cascade and tile the
// children; Ctrl+F4, Ctrl+F6 and Ctrl+Tab close and cycle the children. Unhandled messages get DefFrameProc (MdiApi.h).
//
// A child hidden while it is the last one stays active for the client but
// counts as inactive ("pseudo-inactive"): MDIGetActive does not return it.

#include "platform/afx/CFrameWnd.h"

class CCmdUI;
class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    HWND m_hWndMDIClient;

    CMDIFrameWnd() = default;

    // Creates the MDI client (WS_EX_CLIENTEDGE, MDIS_ALLCHILDSTYLES, id
    // AFX_IDW_PANE_FIRST, children numbered from AFX_IDM_FIRST_MDICHILD)
    // with the window menu; the frame's scroll-bar styles move to it.
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    // The window menu of a menu bar: the last popup holding a command of
    // AFX_IDM_WINDOW_FIRST..AFX_IDM_WINDOW_LAST; null when none does.
    virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

    // The active child (and whether it is maximised); null when there is
    // none or it is pseudo-inactive.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    void MDIPrev();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    // The frame menu before.
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);

    // The active child, else the frame itself.
    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The active child's menu, else hMenuAlt or the default menu.
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CFrameWnd* GetRoutingChild() override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // The active child gets the command first; unhandled commands of the
    // window list and the children's system commands go to DefFrameProc.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The window menu's arrange, cascade and tile commands, enabled while
    // a child is active.
    BOOL OnMDIWindowCmd(UINT nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
