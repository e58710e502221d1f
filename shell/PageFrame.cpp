/*
 * Default behaviour of a page frame, built on the framework window that the same object also is.
 * Each method fetches that window through GetFrameWnd and does without it when there is none.
 */
#include "shell/PageFrame.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/MdiApi.h"
#include "platform/win/WinMessages.h"

// A cast across to the other base class; null when the object is no CFrameWnd.
CFrameWnd* PageFrame::GetFrameWnd() { return dynamic_cast<CFrameWnd*>(this); }

void PageFrame::SetPageCaption(const CString& caption) {
    m_pageCaption = caption;
    CFrameWnd* frame = GetFrameWnd();
    // An empty caption is remembered but leaves the window's old text standing.
    if (caption.IsEmpty() || frame == nullptr || !frame->m_hWnd) return;
    // A page frame drops the WM_SETTEXT others send it: its caption is set
    // here only, straight through the default procedure of a page.
    ::DefMDIChildProc(frame->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.GetString()));
}

CWnd* PageFrame::GetFocusView() {
    CFrameWnd* frame = GetFrameWnd();
    return frame ? frame->GetActiveView() : nullptr;
}

void PageFrame::SetFocusView(CWnd* view) {
    CFrameWnd* frame = GetFrameWnd();
    if (!frame || !view || !view->m_hWnd) return;
    // Any window can take the focus, but only a CView can become the active view.
    if (auto* asView = dynamic_cast<CView*>(view)) frame->SetActiveView(asView);
    view->SetFocus();
}

int PageFrame::ShowMarketMenu(int, POINT) { return 0; }

void PageFrame::ExecuteInfoTreeItem(const CString&, const CString&, const CString&) {}

void PageFrame::SetActiveViewQuietly(CView* view) {
    if (CFrameWnd* frame = GetFrameWnd()) frame->SetActiveView(view, FALSE);
}

BOOL IsFrameIdle(PageFrame* frame) { return !frame || frame->IsIdle(); }
