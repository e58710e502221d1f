#include "shell/PageFrame.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"

CFrameWnd* PageFrame::GetFrameWnd() { return dynamic_cast<CFrameWnd*>(this); }

CWnd* PageFrame::GetFocusView() {
    CFrameWnd* frame = GetFrameWnd();
    return frame ? frame->GetActiveView() : nullptr;
}

void PageFrame::SetFocusView(CWnd* view) {
    CFrameWnd* frame = GetFrameWnd();
    if (!frame || !view || !view->m_hWnd) return;
    if (auto* asView = dynamic_cast<CView*>(view)) frame->SetActiveView(asView);
    view->SetFocus();
}

int PageFrame::ShowMarketMenu(int, POINT) { return 0; }

void PageFrame::ExecuteInfoTreeItem(const CString&, const CString&, const CString&) {}

void PageFrame::SetActiveViewQuietly(CView* view) {
    if (CFrameWnd* frame = GetFrameWnd()) frame->SetActiveView(view, FALSE);
}

BOOL IsFrameIdle(PageFrame* frame) { return !frame || frame->IsIdle(); }
