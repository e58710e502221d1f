#pragma once
// The print preview: the pages of a view as they print, each drawn on a
// printer page by the view's own printing hooks and shown scaled down on
// paper, one or two side by side. Three zooms: the whole page, halfway,
// and the page's real size (one page, scrolled). Its tool bar, made from a
// dialog template's buttons (resource 426 by default), prints, pages,
// switches between one and two pages, zooms and closes; Escape closes
// too. Closing hands the frame back through the print view's
// OnEndPrintPreview.

#include <memory>
#include <vector>

#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CScrollView.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

class CToolBar;
struct CPrintPreviewState;

class CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    CPreviewView();
    ~CPreviewView() override;

    // The view whose pages show: its OnPreparePrinting (as a preview) and
    // OnBeginPrinting run now; FALSE when it will not print.
    virtual BOOL SetPrintView(CView* pPrintView);
    // The tool bar along the frame's top, from a dialog template's
    // buttons (their ids and texts).
    BOOL CreateToolBar(UINT nIDResource);
    CToolBar* GetToolBar() const { return m_pToolBar.get(); }
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPagesShown() const { return m_nShown; }
    int GetZoomState() const { return m_nZoomState; }
    // Where each page shown lies in the client area.
    std::vector<CRect> GetPageRects() const;
    // The page (from 1) exists: the view prints it.
    BOOL PageExists(UINT nPage);
    // Draws the pages shown again, now: what they print has changed.
    void RedrawPages();

    void OnDraw(CDC* pDC) override;

    // Owned by the view from DoPrintPreview on.
    CPrintPreviewState* m_pPreviewState = nullptr;
    CView* m_pPrintView = nullptr;
    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    // The printer page the print view draws each page on.
    std::unique_ptr<CDC> m_pPreviewDC;

    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNumPageChange();
    void OnNextPage();
    void OnPrevPage();
    void OnZoomIn();
    void OnZoomOut();

protected:
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    // The scale of printer pixels on the screen at the zoom.
    double Scale() const;
    void Relayout();
    // Buttons enabled as the state allows; the one/two page text.
    void UpdateBar();
    // The page drawn on the printer page, then scaled into a bitmap of
    // the page's size on the screen (kept until the page or zoom changes).
    const CBitmap& PageImage(UINT nPage, CSize size);

    std::unique_ptr<CToolBar> m_pToolBar;
    // Pages side by side when not zoomed, and those shown now.
    UINT m_nPages = 1;
    UINT m_nShown = 1;
    int m_nZoomState = ZOOM_OUT;
    UINT m_nCurrentPage = 1;
    struct CachedPage {
        UINT page = 0;
        CSize size;
        std::unique_ptr<CBitmap> image;
    };
    std::vector<CachedPage> m_cache;
};
