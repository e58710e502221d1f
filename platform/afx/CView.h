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
// each page, OnEndPrinting.

#include "platform/afx/CWnd.h"

class CDocument;
class CPrintInfo;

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

protected:
    CView() = default;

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
    // Whether the view's top-level window is the active window.
    bool IsTopParentActive() const;

    friend class CDocument;
};
