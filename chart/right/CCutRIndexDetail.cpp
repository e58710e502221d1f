/*
 * Stacks a caption, an index table and a list in one panel and keeps all three on the same stock.
 * SetUpRegion builds them once, on the first call that brings a stock; Layout then places them
 * from top to bottom, and SetStock passes a later stock to each. Both tables are given the same
 * m_data, which OnAnswer feeds. A null m_pTitle marks a panel with nothing built.
 */
#include "chart/right/CCutRIndexDetail.h"

#include "chart/core/CDrawTitle.h"
#include "chart/core/CKxView.h"
#include "chart/right/CDrawRIndexInfo.h"
#include "chart/right/CDrawRTickDetail.h"
#include "chart/right/IndexPanelApi.h"
#include "chart/right/RTableColours.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CCutRIndexDetail, CCutBase)

namespace {

constexpr char kPanelListTitle[] = "[大盘-右小图明]";
// Centred on one line.
constexpr UINT kCaptionFormat = 0x25;
constexpr int kCaptionFontItem = 2004;  // "名称标题文本"
// A double-clicked row hands its stock to the main window.
constexpr WPARAM kOpenPickedStock = 0x1000;
// Codes, names and initials.
constexpr int kListFindOptions = 0x11;

// The name the market tables hold for the stock: a page's record may
// carry its code alone.
CString NameOf(const CStockInfo* stock) {
    const CStockInfo* known = FindStockByCode(&stock->code, FALSE);
    return CString((known != nullptr ? known : stock)->NameView());
}

}  // namespace

CCutRIndexDetail::CCutRIndexDetail(const RECT& rect, CStockInfo* stock, CKxView* view) {
    SetUpRegion({.rect = rect, .view = view, .stock = stock});
}

CCutRIndexDetail::~CCutRIndexDetail() = default;

BOOL CCutRIndexDetail::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutRIndexDetail)); }

void CCutRIndexDetail::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    if (args.view != nullptr) m_pView = args.view;
    SetTitle(kIndexPanelTitle);
    AddType(kIndexPanelTypes);
    // The rectangle and title above are renewed on each call, but the objects are built only once
    // and only with a stock.
    if (args.stock == nullptr || m_pTitle != nullptr) return;
    CKxView* view = m_pView;
    const COLORREF* colour = rtable::ColourOf(rtable::kNameTextItem);
    // The colour is kept in a member because the caption is given its address; the address of a
    // local would be void once this method returns.
    m_titleColour = colour != nullptr ? *colour : 0;
    m_pTitle = AdoptPanelObject(m_arrFigures, new CDrawTitle(CRect(), NameOf(args.stock), &m_titleColour,
                                                             kCaptionFormat), view);
    MeasureTitle(view);
    m_pIndexTable = AdoptPanelObject(m_arrFigures, new CDrawRIndexInfo(CRect()), view);
    m_pIndexTable->BuildRows(view);
    m_pIndexTable->SetStocks(args.stock, 1, view);
    m_data.SetStock(args.stock);
    m_pIndexTable->SetPanelData(&m_data);
    SetStockInfo(args.stock);
    m_pList = AdoptPanelObject(m_arrFigures, new CDrawRTickDetail(CRect()), view);
    m_pList->SetTitle(kPanelListTitle);
    m_pList->BuildRows(view, CDrawRTickDetail::kLayoutIndexList);
    m_pList->SetStocks(args.stock, 1, view);
    m_pList->SetPanelData(&m_data);
}

// The height is the font's line height plus its external leading plus 2, for example 16 + 0 + 2 =
// 18. Without the font the former height stays, 0 at first.
void CCutRIndexDetail::MeasureTitle(CKxView* view) {
    // Without a window, the screen's.
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    FontItem* font = GetPublicData()->GetFontItem(kCaptionFontItem);
    if (font == nullptr || font->GetFont() == nullptr) return;
    CClientDC dc(window);
    CFont* old = dc.SelectObject(font->GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // The old font goes back before the device context is released, as GDI expects of selected
    // objects.
    dc.SelectObject(old);
    m_nTitleHeight = metrics.tmHeight + metrics.tmExternalLeading + 2;
}

void CCutRIndexDetail::RemoveAll() {
    // Cleared first so that no method can reach an object the base call removes; a null m_pTitle
    // also lets SetUpRegion build again.
    m_pTitle = nullptr;
    m_pIndexTable = nullptr;
    m_pList = nullptr;
    CCutBase::RemoveAll();
}

int CCutRIndexDetail::SetRect(const RECT& rect, CKxView* view) {
    // Copied first, because m_rect may already hold the new rectangle after the base call.
    const CRect old = m_rect;
    const int result = CKxDrawObj::SetRect(rect, view);
    if (old != CRect(rect)) Layout(rect, view, 1);
    return result;
}

// The caption and the table keep their heights and the list takes the rest. In a region from 0 to
// 600, a caption of 18 and a table of 200 give 0 to 18, 18 to 218 and 218 to 600.
int CCutRIndexDetail::Layout(const RECT& rect, CKxView* view, int flag) {
    (void)flag;
    if (m_pTitle == nullptr) return 0;
    const CRect region(rect);
    m_pTitle->SetRect(CRect(region.left, region.top, region.right, region.top + m_nTitleHeight), view);
    const int tableTop = region.top + m_nTitleHeight;
    m_pIndexTable->SetRect(CRect(region.left, tableTop, region.right, tableTop + m_pIndexTable->GetPosRect().Height()),
                           view);
    // The table's bottom is read back after its SetRect, so the list starts where the table really
    // ends.
    m_pList->SetRect(CRect(region.left, m_pIndexTable->GetPosRect().bottom, region.right, region.bottom), view);
    return 1;
}

std::string CCutRIndexDetail::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return m_pList != nullptr ? m_pList->BuildRequests(requestIndex, stocks) : std::string();
}

CStockInfo* CCutRIndexDetail::SetStock(CStockInfo* stock) {
    if (stock == nullptr || m_pTitle == nullptr) return nullptr;
    SetStockInfo(stock);
    m_pTitle->SetText(NameOf(stock), m_pView);
    m_data.SetStock(stock);
    m_pIndexTable->SetStocks(stock, 1, m_pView);
    m_pList->SetStocks(stock, 1, m_pView);
    return nullptr;
}

bool CCutRIndexDetail::InCaption(int x, int y) const {
    return m_pTitle != nullptr && WidenedForClick(m_pTitle->GetPosRect()).PtInRect(CPoint(x, y));
}

int CCutRIndexDetail::OnLButtonDown(UINT flags, int x, int y) {
    (void)flags;
    // CaptionOpensPage is false in this class, so the click is left alone unless a derived panel
    // overrides it.
    if (!CaptionOpensPage() || !InCaption(x, y)) return 0;
    OpenMultiStockPage(m_pView);
    return 1;
}

int CCutRIndexDetail::OnLButtonDblClk(UINT flags, int x, int y) {
    if (m_pList != nullptr && m_pList->IsVisible()) OpenListStock(x, y);
    CCutBase::OnLButtonDblClk(flags, x, y);
    return 0;
}

void CCutRIndexDetail::OpenListStock(int x, int y) {
    CString text;
    const int cell = m_pList->HitTestText(x, y, m_pView, &text);
    const int columns = m_pList->GetColumnCount();
    if (cell < 0 || columns <= 0) return;
    // The first cell of the row holds the text to look up: with 5 columns, cell 17 gives 17 - 2 =
    // 15. Its text replaces that of the cell that was hit.
    m_pList->GetCellText(cell - cell % columns, text);
    text.Trim();
    const CStockInfo* stock = text.IsEmpty() ? nullptr : FindStock(text, 0, kListFindOptions, FALSE);
    CWnd* main = AfxGetMainWnd();
    if (stock == nullptr || main == nullptr) return;
    // The posted message is handled after this method returns, so it carries the address of the
    // shared record and not of a local one. Clear removes what an earlier use left in it.
    DragDataRecord& record = GetSharedDragData();
    record.Clear();
    record.SetStockCode(&stock->code);
    main->PostMessage(g_msgCompileDragData, kOpenPickedStock, reinterpret_cast<LPARAM>(&record));
}

int CCutRIndexDetail::OnSetCursor(UINT flags, int x, int y) {
    (void)flags;
    if (!InCaption(x, y)) return 0;
    SetPanelLinkCursor();
    return 1;
}

int CCutRIndexDetail::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat, (void)flags;
    if (m_pList == nullptr || !m_pList->IsVisible()) return 0;
    return m_pList->OnCursorKey(key, 0, 0, m_pView);
}

int CCutRIndexDetail::OnMouseWheel(UINT flags, short delta, int x, int y) {
    return m_pList != nullptr ? m_pList->OnMouseWheel(flags, delta, x, y) : 0;
}

CString CCutRIndexDetail::GetTitle() const {
    if (m_pIndexTable == nullptr || m_pList == nullptr) return CCutBase::GetTitle();
    // The title follows the mouse: the table's while the pointer is over it, the list's everywhere
    // else.
    return m_pIndexTable->GetPosRect().PtInRect(ViewMousePoint(m_pView)) ? m_pIndexTable->GetTitle()
                                                                          : m_pList->GetTitle();
}
