#pragma once
// A document frame inside an MDI frame's client. LoadFrame takes the
// shared menu and accelerators of the creation context's template; the
// child is created through the client (WM_MDICREATE) and shown and
// activated when its style asks for it. While active it puts its
// document's menu (or the shared menu) on the MDI frame's menu bar and
// its document's title into the captions. Unhandled messages get
// DefMDIChildProc (MdiApi.h).

#include "platform/afx/CFrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    // The menu and accelerators shared by the frames of one template.
    HMENU m_hMenuShared;
    // Hidden while it was the last child: the client still counts it
    // active, the frame does not (CMDIFrameWnd::MDIGetActive).
    BOOL m_bPseudoInactive = FALSE;

    CMDIChildWnd() = default;

    // Creates the child in pParentWnd's client (the main window when null);
    // FALSE when it cannot be made (the object has deleted itself).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    // Destroys the child through the client (WM_MDIDESTROY), keeping the
    // MDI frame's caption still meanwhile.
    BOOL DestroyWindow() override;
    // nCmdShow -1 shows the child maximised when the active one is.
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // Activating: the MDI frame shows hMenuAlt, else the document's menu,
    // else the shared menu; the last child going: the frame's default menu;
    // otherwise the window list is refreshed.
    virtual void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The MDI frame around the client; null when there is none.
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The creation context comes in the MDICREATESTRUCT.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    // The MDI frame's caption follows a child being maximised or restored.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
