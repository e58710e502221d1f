#pragma once
// A view: a child window of a frame that shows a document. It joins the
// document of the creation context it is created with and leaves it when
// it is destroyed; a command it does not take goes on to its document.
//
// Painting: WM_PAINT prepares the paint DC (OnPrepareDC) and draws
// (OnDraw). Updates: WM_INITIALUPDATE runs OnInitialUpdate, which, like a
// document's UpdateAllViews, calls OnUpdate; by default that repaints the
// whole view. Activation: the frame's active view gets OnActivateView
// (and the focus, when its top-level window is active); a click in a view
// makes it its frame's active view. Printing runs the print hooks in
// order: OnPreparePrinting, OnBeginPrinting, OnPrepareDC and OnPrint for
// each page, OnEndPrinting. The print commands are the view's to map:
// OnFilePrint prints to the PDF printer with a dialog that can stop the
// job, OnFilePrintPreview shows the pages in a CPreviewView.

#include "platform/afx/CWnd.h"

class CDocument;
class CPreviewView;
class CPrintInfo;
struct CPrintPreviewState;
struct CRuntimeClass;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual void OnDraw(CDC* pDC) = 0;
    // Sets up the DC before drawing or printing; nothing here.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnInitialUpdate();
    // The document changed (pSender the view that changed it); repaints.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Whether a document item is selected in the view; FALSE here.
    virtual BOOL IsSelected(const CObject* pDocItem) const;
    // The view became (or stopped being) its frame's active view: an active
    // view takes the focus when its top-level window is active.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // Its frame was activated or deactivated; nothing here.
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    // Scrolling by a scroll-bar code or by an amount; FALSE (nothing
    // scrolls) here.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    // The print hooks: TRUE to go on printing; the page is drawn with OnDraw.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The preview closes: printing ends (OnEndPrinting), the frame is
    // given back and the preview view destroyed.
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);

    // ID_FILE_PRINT and ID_FILE_PRINT_DIRECT: every page from the first to
    // the last the view prints (OnPrepareDC clears m_bContinuePrinting
    // past the last), into the PDF file of the print information; a
    // failure to start, a failed page or Cancel in the dialog shown
    // meanwhile drops the document.
    void OnFilePrint();
    // ID_FILE_PRINT_PREVIEW: DoPrintPreview with the tool bar 426 and
    // CPreviewView; the framework's command-failure message when it fails.
    void OnFilePrintPreview();

protected:
    CView() = default;

    // The framework's print preparation: an inverted page range becomes
    // the first page; previewing or printing directly takes the printer's
    // defaults, else the print information's dialog runs and may cancel
    // the job (FALSE); the printer DC goes into the dialog's record (no
    // printer: a message and FALSE). Then the preview's page count comes
    // from the application and the page description from string 61508.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The top-level frame shows a preview of pPrintView's pages in place of
    // its pane: a view of pPreviewViewClass (a CPreviewView) with the tool
    // bar of template nIDResource. The preview owns pState from then on.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);

    // Framework classes; a border becomes a sunken client edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Views delete themselves once their window is gone.
    void PostNcDestroy() override;
    // Joins the creation context's document.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Stops being its frame's active view (the document is left when the
    // object goes).
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    void LeaveFrame();
    // The title of the document printed (else the window's text).
    CString PrintTitle() const;
    // Whether the view's top-level window is the active window.
    bool IsTopParentActive() const;

    friend class CDocument;
};
