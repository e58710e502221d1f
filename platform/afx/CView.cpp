/*
 * Connects a view's window to its frame and document, and runs painting, printing and print
 * preview on top of the overridable hooks. Creation joins the document named in the creation
 * context; destroying the window gives up the frame's active view, then the object deletes itself
 * and leaves the document. Printing passes one CPrintInfo through the hooks: preparation sets up
 * its page range and printer DC, and the loop in OnFilePrint reads its range and continue flag.
 * Preview hands a heap-allocated state to the preview view, and OnEndPrintPreview takes it back
 * and frees it.
 */
#include "platform/afx/CView.h"

#include <memory>
#include <utility>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CPreviewView.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CPrintPreviewState.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/PrintFileApi.h"
#include "platform/afx/detail/PrintingDialog.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/PrintApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowTreeApi.h"

namespace {

constexpr UINT kPreviewToolBar = 426;
constexpr UINT kPageDescription = 61508;
constexpr UINT kCommandFailed = 61705;
constexpr UINT kNoPrinter = 61710;
constexpr UINT kPrintNotStarted = 61711;

}  // namespace

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
    // A view deleted with its window still open never saw WM_DESTROY.
    if (m_hWnd) LeaveFrame();
    // Leaving the document waits for the destructor, so code that runs while the window is being
    // destroyed can still reach it.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::LeaveFrame() {
    CFrameWnd* frame = GetParentFrame();
    // Clears the frame's active view only if it is this one; another view that has become active
    // since keeps its place.
    if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
}

bool CView::IsTopParentActive() const { return ::GetActiveWindow() == ::GetAncestor(m_hWnd, GA_ROOT); }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Without a known last page, a view prints one page.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // The value 0xFFFF stands for an unknown last page: page 1 then sets the flag to TRUE and page
    // 2 to FALSE, which ends the loop in OnFilePrint. With a last page of 5 the flag stays TRUE
    // and the loop's own bound stops it. Painting passes no pInfo.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

BOOL CView::IsSelected(const CObject*) const { return FALSE; }

void CView::OnActivateView(BOOL bActivate, CView*, CView*) {
    // Without the test, activating a view in a background window would pull the focus away from
    // the window the user is in.
    if (bActivate && IsTopParentActive()) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnScroll(UINT, UINT, BOOL) { return FALSE; }

BOOL CView::OnScrollBy(CSize, BOOL) { return FALSE; }

BOOL CView::OnPreparePrinting(CPrintInfo*) { return TRUE; }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo->GetMinPage() > pInfo->GetMaxPage()) pInfo->SetMaxPage(pInfo->GetMinPage());
    CPrintDialog& dialog = *pInfo->m_pPD;
    dialog.m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
    dialog.m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    dialog.m_pd.Flags |= PD_RETURNDC;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        dialog.GetDefaults();
    } else {
        dialog.m_pParentWnd = this;
        if (dialog.DoModal() != IDOK) return FALSE;
    }
    if (!dialog.m_pd.hDC) dialog.CreatePrinterDC();
    if (!dialog.m_pd.hDC) {
        AfxMessageBox(kNoPrinter);
        return FALSE;
    }
    const CWinApp* app = AfxGetApp();
    pInfo->m_nNumPreviewPages = app && app->m_nNumPreviewPages ? app->m_nNumPreviewPages : 1;
    plat::StringTable::Load(kPageDescription, pInfo->m_strPageDesc);
    return TRUE;
}

CString CView::PrintTitle() const {
    if (m_pDocument && !m_pDocument->GetTitle().IsEmpty()) return m_pDocument->GetTitle();
    CString text;
    GetWindowText(text);
    return text;
}

void CView::OnFilePrint() {
    CPrintInfo info;
    const MSG* message = GetCurrentMessage();
    // The handler can serve both print commands; the low word of wParam holds the command ID, and
    // the direct one makes DoPreparePrinting skip the dialog.
    if (message && message->message == WM_COMMAND && LOWORD(message->wParam) == ID_FILE_PRINT_DIRECT) info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info)) return;
    const CString title = PrintTitle();
    CDC printer;
    // The handle moves out of the dialog's record, so that only one object is left holding the DC.
    if (!printer.Attach(std::exchange(info.m_pPD->m_pd.hDC, HDC()))) return;
    printer.m_bPrinting = TRUE;
    // The view may name the file as its printing begins.
    OnBeginPrinting(&printer, &info);
    const CString output = info.m_strOutputFile.IsEmpty() ? DefaultPrintFile(title) : info.m_strOutputFile;
    // The record keeps bare pointers, so title and output must outlive the StartDoc call.
    DOCINFO doc;
    doc.lpszDocName = title;
    doc.lpszOutput = output;
    bool failed = false;
    {
        plat::detail::PrintingDialog progress(this, title);
        printer.SetAbortProc(&plat::detail::PrintingDialog::AbortProc);
        // OnBeginPrinting has already run, so this exit must call OnEndPrinting too, or whatever
        // the view set up for the job would stay behind.
        if (printer.StartDoc(&doc) <= 0) {
            OnEndPrinting(&printer, &info);
            AfxMessageBox(kPrintNotStarted);
            return;
        }
        for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= info.GetToPage() && !failed; ++info.m_nCurPage) {
            OnPrepareDC(&printer, &info);
            // Tested before StartPage, so a page the view declines does not come out blank.
            if (!info.m_bContinuePrinting) break;
            progress.ShowPage(info.m_nCurPage);
            info.m_rectDraw.SetRect(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
            // The page size in device units is converted with the mapping OnPrepareDC has just set
            // up, so this must follow that call. It is redone for each page because the mapping
            // may differ.
            printer.DPtoLP(&info.m_rectDraw);
            failed = printer.StartPage() <= 0;
            if (!failed) OnPrint(&printer, &info);
            // A failed StartPage short-circuits this, so EndPage is called only for a page that
            // was started.
            failed = failed || printer.EndPage() <= 0;
        }
    }
    OnEndPrinting(&printer, &info);
    if (failed) {
        printer.AbortDoc();
        return;
    }
    TellPrintedFile(output, printer.EndDoc() > 0);
}

void CView::OnFilePrintPreview() {
    auto* state = new CPrintPreviewState;
    // FALSE means that the state was not taken over, so it is freed here. After TRUE it must not
    // be touched, as the preview may already have closed and freed it.
    if (!DoPrintPreview(kPreviewToolBar, this, RUNTIME_CLASS(CPreviewView), state)) {
        AfxMessageBox(kCommandFailed);
        delete state;
    }
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState) {
    CFrameWnd* frame = GetTopLevelFrame();
    CObject* made = pPreviewViewClass ? pPreviewViewClass->CreateObject() : nullptr;
    auto* preview = dynamic_cast<CPreviewView*>(made);
    if (!frame || !preview) {
        // The object made may be of another class, or there may be no frame; deleting a null
        // pointer does nothing.
        delete made;
        return FALSE;
    }
    frame->OnSetPreviewMode(TRUE, pState);
    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;
    if (!preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST,
                         &context)) {
        frame->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    // Both fields are set before the tool bar and the pages, because the failure path below goes
    // through OnEndPrintPreview, which takes the state from the preview.
    preview->m_pPreviewState = pState;
    preview->m_pPrintView = pPrintView;
    if (!preview->CreateToolBar(nIDResource) || !preview->SetPrintView(pPrintView)) {
        // Closing frees the state, so TRUE is returned although no preview is left; FALSE would
        // make OnFilePrintPreview delete it a second time.
        pPrintView->OnEndPrintPreview(preview->m_pPreviewDC.get(), preview->m_pPreviewInfo.get(), CPoint(0, 0), preview);
        return TRUE;
    }
    frame->SetActiveView(preview);
    frame->RecalcLayout();
    frame->UpdateWindow();
    return TRUE;
}

// The preview goes first, so that the pane it covered takes its place.
void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView) {
    if (pDC) OnEndPrinting(pDC, pInfo);
    // Taken out before DestroyWindow, because the preview deletes itself with its window. The
    // local pointer keeps the state alive for OnSetPreviewMode and frees it on return.
    std::unique_ptr<CPrintPreviewState> state(std::exchange(pView->m_pPreviewState, nullptr));
    CFrameWnd* frame = pView->GetTopLevelFrame();
    if (frame) frame->SetActiveView(nullptr, FALSE);
    pView->DestroyWindow();
    if (frame && state) frame->OnSetPreviewMode(FALSE, state.get());
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = plat::FrameworkClass(plat::kAfxFrameOrViewClass);
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return TRUE;
}

void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    const auto* context = static_cast<const CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    LeaveFrame();
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
    CFrameWnd* frame = GetParentFrame();
    // A view in a pop-up the frame owns is no view of that frame: made its
    // active view, the frame would focus it again when it is activated as
    // the pop-up closes, and the keys would go to a window that is gone.
    if (!frame || (pDesktopWnd != frame && !(pDesktopWnd && pDesktopWnd->IsChild(frame)))) return result;
    // Focus in a child window of the view counts as the view's own, so a click does not take it
    // from a control inside.
    const HWND focus = ::GetFocus();
    if (frame->GetActiveView() == this && focus != m_hWnd && !::IsChild(m_hWnd, focus)) {
        // Already active, but the focus is elsewhere: take it back.
        OnActivateView(TRUE, this, this);
    } else {
        frame->SetActiveView(this);
    }
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}
