#include "platform/afx/CView.h"

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CView::~CView() {
    // A view deleted with its window still open never saw WM_DESTROY.
    if (m_hWnd) LeaveFrame();
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::LeaveFrame() {
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = plat::FrameworkClass(plat::kAfxFrameOrViewClass);
    return TRUE;
}

void CView::PostNcDestroy() { delete this; }

void CView::OnDestroy() {
    LeaveFrame();
    CWnd::OnDestroy();
}
