/*
 * Runs a page built of nested panes on top of the ordinary page frame. Before an answer is fanned
 * out the push-view list is refilled with at most one window, so the base fan-out reaches the
 * other views through that one.
 */
#include "frame/CChildFrameSplit.h"

#include "foundation/ClassRoleApi.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/afx/CPaintDC.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNCREATE(CChildFrameSplit, CChildFrame)

BEGIN_MESSAGE_MAP(CChildFrameSplit, CChildFrame)
    ON_WM_PAINT()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// The client view of the page type, which its window's end leaves to the
// frame.

}  // namespace

CChildFrameSplit::CChildFrameSplit() = default;

CChildFrameSplit::~CChildFrameSplit() = default;

BOOL CChildFrameSplit::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (!CChildFrame::OnCreateClient(lpcs, pContext)) return FALSE;
    CWnd* client = GetDlgItem(AFX_IDW_PANE_FIRST);
    const CRuntimeClass* owned = ClassOfRole(ClassRole::kSplitClientView);
    // Ownership is taken for this role's class and classes derived from it. A view that deletes
    // itself with its window must not be held here, or it would be freed twice.
    if (client && owned && client->IsKindOf(owned)) m_pClientView.reset(client);
    return TRUE;
}

void CChildFrameSplit::FillPushViews() {
    std::vector<HWND>& views = PushViews();
    views.clear();
    // Handles whose windows have gone are passed over; the first live one ends the search.
    for (HWND view : PageViews()) {
        if (::IsWindow(view)) {
            views.push_back(view);
            return;
        }
    }
    if (m_pClientView && ::IsWindow(m_pClientView->m_hWnd)) views.push_back(m_pClientView->m_hWnd);
}

void CChildFrameSplit::FanOutPushData(CommEvent& event) {
    FillPushViews();
    CChildFrame::FanOutPushData(event);
}

void CChildFrameSplit::OnPaint() { CPaintDC dc(this); }

void CChildFrameSplit::OnRButtonDown(UINT, CPoint) {}

void CChildFrameSplit::OnContextMenu(CWnd*, CPoint) {}
