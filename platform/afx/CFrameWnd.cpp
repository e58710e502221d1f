#include "platform/afx/CFrameWnd.h"

#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPushRoutingFrame.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MenuResources.h"
#include "platform/afx/detail/MenuCommandUpdate.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL) { m_pViewActive = pViewNew; }

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

CFrameWnd* CFrameWnd::GetRoutingChild() { return nullptr; }

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
    m_hAccelTable = LoadAccelerators(HINSTANCE(), lpszResourceName);
    return m_hAccelTable ? TRUE : FALSE;
}

CFrameWnd* CFrameWnd::RoutingChildOutsideLoop() {
    CFrameWnd* child = GetRoutingChild();
    // Frames naming each other would route forever: none of them passes on.
    int depth = 0;
    for (CFrameWnd* next = child; next; next = next->GetRoutingChild()) {
        if (next == this || ++depth > kMaxRoutingDepth) return nullptr;
    }
    return child;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CPushRoutingFrame push(this);
    CFrameWnd* child = RoutingChildOutsideLoop();
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !m_hAccelTable) return FALSE;
    return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = plat::FrameworkClass(plat::kAfxFrameOrViewClass);
    return TRUE;
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    if (!bSysMenu && pPopupMenu) plat::detail::MenuCommandUpdate::Run(this, pPopupMenu, m_bAutoMenuEnable);
}
