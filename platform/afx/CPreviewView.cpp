/*
 * Draws a print view's pages on a printer DC and copies them, scaled, into bitmaps for the screen.
 * SetPrintView must succeed first: it sets up the print info and the DC that measuring, page tests
 * and drawing share. Commands change the page, page count or zoom and then call Relayout, which
 * settles how many pages show, sets the scroll range, updates the buttons and invalidates. OnDraw
 * then takes each page's place from GetPageRects and its picture from PageImage, which runs the
 * printing hooks only for pages not in its cache.
 */
#include "platform/afx/CPreviewView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/afx/CClientDC.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPrintPreviewState.h"
#include "platform/afx/CToolBar.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/controls/DialogResources.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/PrintApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"

namespace {

// Grey round the paper, and the paper's shadow.
constexpr int kPreviewMargin = 8;
constexpr int kPreviewShadow = 3;
constexpr UINT kOnePageText = 61504;
constexpr UINT kTwoPageText = 61505;
// The page's real size on the screen: 96 of the printer's dots per inch.
constexpr double kScreenDpi = 96.0;
constexpr int kPagesCached = 4;

}  // namespace

IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() { delete m_pPreviewState; }

// Order matters: the preparing hook supplies the printer DC, OnBeginPrinting needs it attached,
// and the page count is read last because both hooks may change the info.
BOOL CPreviewView::SetPrintView(CView* pPrintView) {
    m_pPrintView = pPrintView;
    m_pPreviewInfo = std::make_unique<CPrintInfo>();
    m_pPreviewInfo->m_bPreview = TRUE;
    if (!pPrintView || !pPrintView->OnPreparePrinting(m_pPreviewInfo.get())) return FALSE;
    m_pPreviewDC = std::make_unique<CDC>();
    // The handle is moved out of the print dialog, since ~CPrintInfo deletes a DC it still finds
    // there and this one is now m_pPreviewDC's.
    if (!m_pPreviewDC->Attach(std::exchange(m_pPreviewInfo->m_pPD->m_pd.hDC, HDC()))) return FALSE;
    m_pPreviewDC->m_bPrinting = TRUE;
    pPrintView->OnBeginPrinting(m_pPreviewDC.get(), m_pPreviewInfo.get());
    m_nPages = std::clamp<UINT>(m_pPreviewInfo->m_nNumPreviewPages, 1, 2);
    m_nCurrentPage = std::max<UINT>(m_pPreviewInfo->GetMinPage(), 1);
    if (m_nPages == 2 && !PageExists(m_nCurrentPage + 1)) m_nPages = 1;
    Relayout();
    return TRUE;
}

BOOL CPreviewView::CreateToolBar(UINT nIDResource) {
    const plat::DialogTemplate* bar = plat::DialogResources::Find(nIDResource);
    CFrameWnd* frame = GetParentFrame();
    if (!bar || !frame) return FALSE;
    m_pToolBar = std::make_unique<CToolBar>();
    // The bar is a child of the frame, not of this view, so OnDestroy has to destroy its window.
    if (!m_pToolBar->CreateEx(frame, TBSTYLE_FLAT | TBSTYLE_LIST, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0),
                              AFX_IDW_PREVIEW_BAR)) {
        return FALSE;
    }
    std::vector<UINT> ids;
    for (const plat::DialogItemTemplate& item : bar->items) ids.push_back(static_cast<UINT>(item.id));
    if (!m_pToolBar->SetButtons(ids.data(), static_cast<int>(ids.size()))) return FALSE;
    // Text buttons as wide as their texts.
    m_pToolBar->SetSizes(CSize(8, 8), CSize(0, 0));
    for (std::size_t index = 0; index < bar->items.size(); ++index) {
        const auto button = static_cast<int>(index);
        m_pToolBar->SetButtonStyle(button, m_pToolBar->GetButtonStyle(button) | TBSTYLE_AUTOSIZE);
        m_pToolBar->SetButtonText(button, bar->items[index].text.c_str());
    }
    UpdateBar();
    frame->RecalcLayout();
    return TRUE;
}

// Pages outside the range in the print info fail at once. For others the print view decides: its
// OnPrepareDC may clear m_bContinuePrinting. The DC is restored afterwards, but m_nCurPage stays
// at the page asked about, so PageImage sets it again before printing.
BOOL CPreviewView::PageExists(UINT nPage) {
    if (!m_pPreviewInfo || nPage < m_pPreviewInfo->GetMinPage() || nPage > m_pPreviewInfo->GetMaxPage()) return FALSE;
    const int saved = m_pPreviewDC->SaveDC();
    m_pPreviewInfo->m_nCurPage = nPage;
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(m_pPreviewDC.get(), m_pPreviewInfo.get());
    m_pPreviewDC->RestoreDC(saved);
    return m_pPreviewInfo->m_bContinuePrinting;
}

// For example, paper of 4960 x 7016 pixels at 600 dpi in a 1000 x 800 client, one page: real is 96
// / 600 = 0.16, wide is 984 / 4960 = 0.198 and high is 784 / 7016 = 0.112. The whole page shows at
// 0.112, the middle zoom at 0.136 and the nearest at 0.16. Where fit exceeds real, fit serves for
// every zoom. m_nShown must be settled before this is called.
double CPreviewView::Scale() const {
    const CSize paper(m_pPreviewDC->GetDeviceCaps(PHYSICALWIDTH), m_pPreviewDC->GetDeviceCaps(PHYSICALHEIGHT));
    const double real = kScreenDpi / m_pPreviewDC->GetDeviceCaps(LOGPIXELSY);
    CRect client;
    GetClientRect(&client);
    const auto pages = static_cast<int>(m_nShown);
    const double wide = static_cast<double>(client.Width() - kPreviewMargin * (pages + 1)) / (paper.cx * pages);
    const double high = static_cast<double>(client.Height() - 2 * kPreviewMargin) / paper.cy;
    const double fit = std::max(0.01, std::min(wide, high));
    if (m_nZoomState == ZOOM_OUT) return fit;
    return m_nZoomState == ZOOM_IN ? std::max(real, fit) : (fit + std::max(real, fit)) / 2;
}

// The row of pages is centred while there is room. Two pages of 400 in a client 1000 wide use 808,
// so they start at 96 and 504. Taking off the scroll position makes these client coordinates.
std::vector<CRect> CPreviewView::GetPageRects() const {
    std::vector<CRect> rects;
    if (!m_pPreviewDC) return rects;
    const double scale = Scale();
    const CSize page(static_cast<int>(std::lround(m_pPreviewDC->GetDeviceCaps(PHYSICALWIDTH) * scale)),
                     static_cast<int>(std::lround(m_pPreviewDC->GetDeviceCaps(PHYSICALHEIGHT) * scale)));
    CRect client;
    GetClientRect(&client);
    const auto pages = static_cast<int>(m_nShown);
    const int used = pages * page.cx + (pages - 1) * kPreviewMargin;
    const CPoint scroll = GetDeviceScrollPosition();
    int left = std::max(kPreviewMargin, (client.Width() - used) / 2) - scroll.x;
    const int top = std::max(kPreviewMargin, (client.Height() - page.cy) / 2) - scroll.y;
    for (int index = 0; index < pages; ++index) {
        rects.emplace_back(left, top, left + page.cx, top + page.cy);
        left += page.cx + kPreviewMargin;
    }
    return rects;
}

// Grey round the paper; each page with its shadow, scaled from the page
// the print view drew.
void CPreviewView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    const CPoint scroll = GetDeviceScrollPosition();
    // pDC draws in scrolled coordinates, so this rectangle, and each page's below, is moved by the
    // scroll position.
    client.OffsetRect(scroll);
    pDC->FillSolidRect(&client, GetSysColor(COLOR_APPWORKSPACE));
    if (!m_pPreviewDC) return;
    const std::vector<CRect> pages = GetPageRects();
    for (std::size_t index = 0; index < pages.size(); ++index) {
        CRect paper = pages[index];
        paper.OffsetRect(scroll);
        CRect shadow = paper;
        shadow.OffsetRect(kPreviewShadow, kPreviewShadow);
        pDC->FillSolidRect(&shadow, GetSysColor(COLOR_BTNSHADOW));
        const CBitmap& image = PageImage(m_nCurrentPage + static_cast<UINT>(index), paper.Size());
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* old = memory.SelectObject(const_cast<CBitmap*>(&image));
        pDC->BitBlt(paper.left, paper.top, paper.Width(), paper.Height(), &memory, 0, 0, SRCCOPY);
        // A bitmap can be in one DC at a time and this one stays in the cache, so it is taken out
        // before the memory DC goes.
        memory.SelectObject(old);
        pDC->Draw3dRect(&paper, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    }
}

// Size is part of the key, so a new zoom or window size misses the cache. All misses draw on the
// same printer DC and copy the result into a new bitmap. The reference holds until that entry is
// evicted, oldest first, or RedrawPages clears the cache.
const CBitmap& CPreviewView::PageImage(UINT nPage, CSize size) {
    for (const CachedPage& cached : m_cache) {
        if (cached.page == nPage && cached.size == size) return *cached.image;
    }
    // The page as it prints.
    CDC& printer = *m_pPreviewDC;
    const int saved = printer.SaveDC();
    // The page drawn before may still be on the DC, so it is wiped first.
    printer.PatBlt(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES), WHITENESS);
    m_pPreviewInfo->m_nCurPage = nPage;
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(&printer, m_pPreviewInfo.get());
    m_pPreviewInfo->m_rectDraw.SetRect(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
    printer.DPtoLP(&m_pPreviewInfo->m_rectDraw);
    m_pPrintView->OnPrint(&printer, m_pPreviewInfo.get());
    // StretchBlt below reads the printer DC in logical units, so the view's mapping has to be
    // undone first.
    printer.RestoreDC(saved);
    // On paper, scaled to the screen.
    CachedPage cached{nPage, size, std::make_unique<CBitmap>()};
    CClientDC screen(this);
    cached.image->CreateCompatibleBitmap(&screen, size.cx, size.cy);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* old = memory.SelectObject(cached.image.get());
    memory.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
    // The printable area starts inside the paper's edge: at a scale of 0.1, an offset of 100
    // printer pixels leaves 10 white pixels on the screen.
    const double scale = static_cast<double>(size.cx) / printer.GetDeviceCaps(PHYSICALWIDTH);
    memory.SetStretchBltMode(HALFTONE);
    memory.StretchBlt(static_cast<int>(std::lround(printer.GetDeviceCaps(PHYSICALOFFSETX) * scale)),
                      static_cast<int>(std::lround(printer.GetDeviceCaps(PHYSICALOFFSETY) * scale)),
                      static_cast<int>(std::lround(printer.GetDeviceCaps(HORZRES) * scale)),
                      static_cast<int>(std::lround(printer.GetDeviceCaps(VERTRES) * scale)), &printer, 0, 0,
                      printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES), SRCCOPY);
    memory.SelectObject(old);
    if (m_cache.size() >= kPagesCached) m_cache.erase(m_cache.begin());
    m_cache.push_back(std::move(cached));
    return *m_cache.back().image;
}

// The cache cannot tell that a page's content changed, so it is dropped whole; UpdateWindow paints
// before returning.
void CPreviewView::RedrawPages() {
    m_cache.clear();
    Invalidate();
    UpdateWindow();
}

// m_nShown comes first because Scale depends on it. m_nPages keeps the user's choice, so two pages
// return after zooming in and out again. A fitted page needs no scrolling, hence the 1 x 1 total.
// Without a printer DC, as before SetPrintView, nothing happens.
void CPreviewView::Relayout() {
    if (!m_pPreviewDC) return;
    m_nShown = (m_nZoomState == ZOOM_OUT && m_nPages == 2 && PageExists(m_nCurrentPage + 1)) ? 2 : 1;
    CSize total(1, 1);
    if (m_nZoomState != ZOOM_OUT) {
        const double scale = Scale();
        total = CSize(static_cast<int>(m_pPreviewDC->GetDeviceCaps(PHYSICALWIDTH) * scale) + 2 * kPreviewMargin,
                      static_cast<int>(m_pPreviewDC->GetDeviceCaps(PHYSICALHEIGHT) * scale) + 2 * kPreviewMargin);
    }
    SetScrollSizes(MM_TEXT, total);
    UpdateBar();
    Invalidate();
}

void CPreviewView::UpdateBar() {
    if (!m_pToolBar || !m_pToolBar->m_hWnd || !m_pPreviewInfo) return;
    const auto enable = [this](UINT id, bool on) {
        m_pToolBar->SendMessage(TB_ENABLEBUTTON, id, MAKELONG(on ? TRUE : FALSE, 0));
    };
    const bool zoomed = m_nZoomState != ZOOM_OUT;
    enable(AFX_ID_PREVIEW_NEXT, PageExists(m_nCurrentPage + m_nShown));
    enable(AFX_ID_PREVIEW_PREV, m_nCurrentPage > m_pPreviewInfo->GetMinPage());
    enable(AFX_ID_PREVIEW_NUMPAGE, !zoomed && (m_nPages == 2 || PageExists(m_nCurrentPage + 1)));
    enable(AFX_ID_PREVIEW_ZOOMIN, m_nZoomState != ZOOM_IN);
    enable(AFX_ID_PREVIEW_ZOOMOUT, zoomed);
    const int numPage = m_pToolBar->CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);
    CString text;
    // The button offers the other state: the one-page text goes up while two pages are chosen.
    if (numPage >= 0 && plat::StringTable::Load(m_nPages == 2 ? kOnePageText : kTwoPageText, text)) {
        m_pToolBar->SetButtonText(numPage, text);
    }
}

void CPreviewView::OnPreviewClose() {
    if (m_pPrintView) m_pPrintView->OnEndPrintPreview(m_pPreviewDC.get(), m_pPreviewInfo.get(), CPoint(0, 0), this);
}

// The print view prints as its print command does, once the preview is gone.
void CPreviewView::OnPreviewPrint() {
    // Copied first, as closing may destroy this view and its members must not be read afterwards.
    CView* printView = m_pPrintView;
    OnPreviewClose();
    if (printView && ::IsWindow(printView->m_hWnd)) printView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNumPageChange() {
    m_nPages = m_nPages == 2 ? 1 : 2;
    Relayout();
}

void CPreviewView::OnNextPage() {
    if (!PageExists(m_nCurrentPage + m_nShown)) return;
    m_nCurrentPage += m_nShown;
    Relayout();
}

// With 1 as the first page, going back from page 2 with two shown gives max(1, 0) = 1.
void CPreviewView::OnPrevPage() {
    if (m_nCurrentPage <= m_pPreviewInfo->GetMinPage()) return;
    m_nCurrentPage = std::max(m_pPreviewInfo->GetMinPage(), m_nCurrentPage - m_nShown);
    Relayout();
}

void CPreviewView::OnZoomIn() {
    if (m_nZoomState == ZOOM_IN) return;
    ++m_nZoomState;
    Relayout();
}

void CPreviewView::OnZoomOut() {
    if (m_nZoomState == ZOOM_OUT) return;
    --m_nZoomState;
    Relayout();
}

void CPreviewView::OnDestroy() {
    if (m_pToolBar && m_pToolBar->m_hWnd) m_pToolBar->DestroyWindow();
    CScrollView::OnDestroy();
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    Relayout();
}

void CPreviewView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Returns at once, since the view may be gone after closing.
    if (nChar == VK_ESCAPE) {
        OnPreviewClose();
        return;
    }
    Default();
    (void)nRepCnt;
    (void)nFlags;
}

// OnDraw fills the whole client area itself; erasing first would only flicker.
BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }
