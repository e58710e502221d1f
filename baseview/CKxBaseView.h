#pragma once
// The base of every content view of a page: a scroll view that is also
// the chart view object hosting the page's chart objects. It paints them
// through a back buffer in logical units of 1/100 inch, converts between
// those and window pixels, hands them the server answers the frame sends
// it ("ZEL Comm Data"), and turns mouse and keys into selection, moving
// and resizing, rubber-band selection and key handling. Subclasses
// override the virtual operations; while the view is not its frame's
// active view the mouse does nothing.

#include <memory>

#include "baseview/ViewTabStrip.h"
#include "chart/core/CCutBase.h"
#include "chart/core/CKxView.h"
#include "platform/afx/CScrollView.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CKxBase;
class CKxDrawObj;
class CBitmap;
class CKxMinuteFigure;
class CMenu;
class CZelPrintWnd;
struct CPrintPreviewState;

class CKxBaseView : public CScrollView, public CKxView {
    DECLARE_DYNCREATE(CKxBaseView)
public:
    // Gestures of the left button.
    static constexpr int kDragNone = 0;
    static constexpr int kDragBand = 1;
    static constexpr int kDragMove = 2;
    static constexpr int kDragObject = 3;
    // The hit code of a drag the object runs itself.
    static constexpr int kSelfRunDrag = -32000;
    static constexpr int kTitleLineHeight = 20;
    // Object styles: resized by its handles, moved as a whole.
    static constexpr DWORD kObjectSizable = 1;
    static constexpr DWORD kObjectMovable = 2;
    // Current tools: view modes and the line tools.
    static constexpr int kToolModeSelect = 3;
    static constexpr int kToolTextLine = 30098;
    static constexpr UINT kPanCursor = 28546;
    static constexpr UINT kLineToolCursor = 28552;
    static constexpr UINT kTextToolCursor = 28557;
    static constexpr UINT kModeCursor = 28558;
    // The line-tool commands: tools up to kLastLineTool, then the
    // operations on the user lines.
    static constexpr UINT kFirstLineCommand = 30081;
    static constexpr UINT kLastLineTool = 30100;
    static constexpr UINT kLastLineCommand = 30111;

    // The current-stock holder of a page frame's main data object: the
    // frame's active page view (ChartServices); null for another object.
    static CKxView* StockHolderOf(CZelMainBase* mainObject);

    CKxBaseView();
    ~CKxBaseView() override;

    // CView.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL IsSelected(const CObject* pDocItem) const override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    // 1/100 inch per logical unit on every device.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // The scroll sizes become the client size, so the view never scrolls.
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Printing (CKxBaseViewPrint.cpp): the framework's preparation; one
    // page, the page drawn between a header and a footer band.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // CKxView: the window side of the view object.
    // Deletes the objects, the tab strip and the stock list.
    void DeleteContents() override;
    void LPtoDP(POINT* point) override;
    // Normalised.
    void LPtoDP(RECT* rect) override;
    void DPtoLP(RECT* rect) override;
    void DPtoLP(POINT* point) override;
    // The content rectangle without the title line, in logical units.
    void GetViewRect(RECT* rect) override;
    void OnViewSize(int cx, int cy) override;
    // Invalidates the object's update rectangle (with room for its
    // handles) inside the content; 1 for no object or an empty rectangle.
    int RepaintObject(CKxBase* object) override;
    // Scrolls the window's pixels in the area, and what would come from
    // outside the view's content area is invalidated.
    int ScrollObject(CKxBase* object, const RECT& area, int dy) override;
    void PrepareDC(CDC* dc) override { OnPrepareDC(dc); }
    BOOL IsSplitPane() override;
    BOOL IsInSplitView() override;
    // The view's document, else its frame's.
    CDocument* GetDocument() override;
    HWND GetSafeHwnd() override { return m_hWnd; }
    CWnd* GetWnd() override { return this; }
    CString GetPaneTitle() override { return CString(); }
    void ResetScrollSizes() override;
    // Places the view bar and the tab strip; a strip of fewer than two
    // tabs is hidden.
    void LayoutTabStrip() override;
    // For a page view, the nearest split view around it.
    CWnd* GetEnclosingSplitView() override;

    // Painting steps around the objects; nothing here.
    virtual void DrawBackground(CDC* dc) { (void)dc; }
    virtual void DrawForeground(CDC* dc, const RECT& content) { (void)dc, (void)content; }
    virtual void DrawOverlay(CDC* dc, const RECT& content) { (void)dc, (void)content; }
    // Offers the key to the selected objects, then to all, visible ones in
    // list order; the first non-zero answer, else 0.
    virtual int KeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The cursor of the current tool; non-zero when the mouse move is
    // fully handled.
    virtual BOOL SetToolCursor(UINT nFlags, int x, int y);
    // Esc puts away a line or text tool picked and not used yet, so the
    // key leaves the tool before it leaves the page; TRUE when it did.
    BOOL DropPickedTool();
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    // OnViewKeyDown; a character key it leaves, handed on while the focus
    // is elsewhere, opens the keyboard spirit of the active page frame.
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The general menu, on the main-menu page only.
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    // "ZEL Comm Data": every object gets the answer, in list order. 0.
    virtual LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    virtual void OnContextMenu(CWnd* pWnd, CPoint point) { (void)pWnd, (void)point; }
    // A key no object takes makes the frame's active page view the active
    // view with the focus; 1 then, 0 without an active frame.
    virtual int OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The main region's caption text for the value; none without one.
    virtual LPCTSTR GetMainRegionCaption(int value);
    virtual CWnd* GetPaneTitleBar() { return nullptr; }
    virtual CWnd* GetViewBar() { return nullptr; }
    // Takes the view bar's height off the top or the bottom.
    virtual void ExcludeBars(RECT* rect);
    // Moves the view bar to the top (below the running top) or the bottom.
    virtual void PlaceBars(int* top, const RECT& client);
    virtual ViewTabStrip* GetTabStrip() { return m_pTabStrip.get(); }

    // The header: the print title centred, the subtitle right-aligned,
    // a line below. The footer: a line, the page number and the time.
    virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
    virtual int GetPrintTopMargin();
    // The text of the nearest ancestor window that has one.
    virtual CString GetPrintTitle();
    virtual CString GetPrintSubtitle();
    // The preview in a frame of its own, kept for the next preview.
    void OnFilePrintPreview();
    // The page painted into a new bitmap attached to the object, and onto
    // the window; 1.
    int RenderToBitmap(CBitmap* bitmap);
    // The page drawn into a bitmap of the content's size and written as a
    // bitmap file; 0 when it could not be made.
    int WriteImageFile(LPCTSTR path, CWnd* window);
    int SaveImage(LPCTSTR path, int value);
    CZelPrintWnd* GetPrintWnd() const { return m_pPrintWnd; }

    // The content rectangle in window pixels: the client area without the
    // bar, the tab strip and the title line.
    void GetContentRect(RECT* rect);
    // The topmost visible object under the logical point.
    CKxDrawObj* ObjectAtPoint(CPoint point);
    // Unless add, the selection is emptied first; the object is appended
    // and repainted unless it is selected already.
    void SelectChartObject(CKxBase* object, BOOL add);
    // Selects every object meeting the window rectangle, visible or not.
    void SelectChartObjectsInRect(const RECT& rect, BOOL add);
    // Draws the objects in list order, with the handles of the selected
    // ones while the view is active.
    void DrawObjects(CDC* dc, const RECT& clip);
    // Shows the menu through its owner frame, at the point for this view
    // (screen coordinates), else at the cursor. 0 without an owner.
    int TrackContextMenu(CWnd* window, CPoint point, CMenu* menu, CWnd* owner);
    // A chart object's menu tracks as the view's own context menus do.
    int ShowPopupMenu(int type, POINT point, CMenu* menu, HWND owner) override;
    // The sheet "属性" of a line tool: its pen on the style page, its levels
    // (when the request has them) on the level page. OK writes the pen and
    // the positive levels back, stores them as the kind's defaults and
    // repaints the figure; 0.
    int ShowLineProperties(LinePropertyRecord* const* records) override;
    // Nothing: no view has a pane title bar.
    void ActivateAndFocus() {}
    // The view owns the strip.
    void SetTabStrip(std::unique_ptr<ViewTabStrip> strip) { m_pTabStrip = std::move(strip); }
    BOOL IsViewActive() const { return m_bViewActive; }
    int GetDragMode() const { return m_nDragMode; }
    int GetHitCode() const { return m_nHitCode; }

protected:
    // The preview in a frame of its own (an open one comes up again); one
    // that cannot start shows the framework's command-failure message.
    BOOL StartPrintPreview();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnNcPaint() {}
    void OnRButtonDown(UINT nFlags, CPoint point) { (void)nFlags, (void)point; }
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The popup menus of the view in the owner-drawn look.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    // "ZEL PRINT ONPRINT": prints with the context and information given.
    LRESULT OnPrintMessage(WPARAM wParam, LPARAM lParam);
    // Picks a line tool, or acts on the user lines of the page's main
    // figure (list, properties, duplicate, delete, delete all, save,
    // reload).
    void OnLineToolCommand(UINT id);

    BOOL m_bViewActive = 0;
    CString m_strCaption;
    int m_nDragMode = kDragNone;
    int m_nHitCode = 0;
    UINT m_nDownFlags = 0;
    CPoint m_ptDown;
    CPoint m_ptCurrent;
    CPoint m_ptLastLogical;
    CPoint m_ptLastMove;
    BOOL m_bClickEnabled = 1;
    std::unique_ptr<ViewTabStrip> m_pTabStrip;
    // Printing metrics of the last OnBeginPrinting.
    int m_nPrintCharWidth = 0;
    int m_nPrintCharHeight = 0;
    CSize m_sizePrintWindowExt;
    CSize m_sizePrintViewportExt;
    CZelPrintWnd* m_pPrintWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    // The single selected object, or none.
    CKxDrawObj* SingleSelection();
    BOOL IsPanMode() { return RegionHasStyle(CCutBase::kStylePan); }
    BOOL HoldsCapture() const;
    void DrawInto(CDC* dc, const RECT& content);
    // On a printer: the page drawn as on screen into a buffer at a screen
    // scale, inverted so that the dark background prints light, and
    // stretched to twice its size; straight into the printer when no
    // buffer can be made.
    void DrawForPrinter(CDC* printer, const RECT& content);
    // A drag step: moves or resizes the selected objects.
    void DragSelection(UINT nFlags, CPoint logical);
    void TrackBand(CPoint point);
    // The cursor over the single selected object's handle; false when it
    // has no handle there.
    bool SetHandleCursor(UINT nFlags, CPoint logical);
    // Sends the active page frame a key message; false without one.
    static bool SendToActiveFrame(UINT message, UINT nChar);
    void SetScrollSizesToClient(int cx, int cy);
    // The current region's figure that keeps the user lines, or none.
    CKxMinuteFigure* MainFigure();
    // Deletes the current stock's lines, rewrites its file and keeps the
    // lines of other stocks.
    void DeleteAllUserLines(CKxMinuteFigure* figure);
    // The preview owns the state unless this fails.
    BOOL RunPrintPreview(CPrintPreviewState* state);
    // The print settings' title, else GetPrintTitle.
    CString HeaderTitle();
    // The logical width of the printed page for the draw rectangle.
    int PrintPageWidth(const CRect& draw, int horz, int vert);
    // The print mapping of OnBeginPrinting with the window origin given.
    void SetPrintMapping(CDC* dc, int originY);

    bool m_bScrollSizesSet = false;
};
