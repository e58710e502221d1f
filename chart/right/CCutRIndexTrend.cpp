/*
 * Combines a name line, an index table and a small intraday trend, all on one stock. SetUpRegion
 * builds them once a stock is given, and SetStock moves all three to another. Layout puts the name
 * line on top and divides the rest between table and trend, or gives it all to the trend while
 * m_bTrendZoomed is set, which a double click toggles. The name line and the table draw on m_data,
 * while the trend builds the panel's requests.
 */
#include "chart/right/CCutRIndexTrend.h"

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/right/CDrawRIndexInfo.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/IndexPanelApi.h"
#include "chart/trend/CCutStockTrend.h"

IMPLEMENT_DYNCREATE(CCutRIndexTrend, CCutBase)

namespace {

constexpr char kPanelTrendTitle[] = "[大盘-右小图势]";

}  // namespace

CCutRIndexTrend::CCutRIndexTrend(const RECT& rect, CStockInfo* stock, CKxView* view) {
    SetUpRegion({.rect = rect, .view = view, .stock = stock});
}

BOOL CCutRIndexTrend::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutRIndexTrend)); }

void CCutRIndexTrend::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    if (args.view != nullptr) m_pView = args.view;
    SetTitle(kIndexPanelTitle);
    AddType(kIndexPanelTypes);
    if (args.stock == nullptr || m_pNameCode != nullptr) return;
    CKxView* view = m_pView;
    m_pNameCode = AdoptPanelObject(m_arrFigures, new CDrawRNameCode(CRect()), view);
    m_pNameCode->BuildRows(view);
    m_pNameCode->SetStocks(args.stock, 1, view);
    m_pIndexTable = AdoptPanelObject(m_arrFigures, new CDrawRIndexInfo(CRect()), view);
    m_pIndexTable->BuildRows(view);
    m_pIndexTable->SetStocks(args.stock, 1, view);
    m_data.SetStock(args.stock);
    m_pNameCode->SetPanelData(&m_data);
    m_pIndexTable->SetPanelData(&m_data);
    m_pTrend = new CCutStockTrend(CRect(), view, args.stock, kTrendStyle);
    m_pTrend->AddStyle(kTrendStyle);
    m_pTrend->SetTitle(kPanelTrendTitle);
    m_pTrend->SetParent(this);
    // The trend is a region of its own and goes into m_arrObjects, not m_arrFigures like the two
    // tables; AttachToView and RemoveFromView therefore handle it separately.
    m_arrObjects.emplace_back(m_pTrend);
    m_arrChildren.push_back(m_pTrend);
    SetStockInfo(args.stock);
}

void CCutRIndexTrend::RemoveAll() {
    m_pNameCode = nullptr;
    m_pIndexTable = nullptr;
    m_pTrend = nullptr;
    // Emptied before the base call, so that the list does not keep a plain pointer to a trend that
    // is gone.
    m_arrChildren.clear();
    CCutBase::RemoveAll();
}

int CCutRIndexTrend::AttachToView(CKxView* view, BOOL addSelf) {
    const int result = CCutBase::AttachToView(view, addSelf);
    if (m_pTrend != nullptr && view != nullptr) m_pTrend->AttachToView(view, TRUE);
    return result;
}

CKxBase* CCutRIndexTrend::RemoveFromView(CKxBase* object, BOOL withSelf) {
    // A null object asks for the whole panel to go; only then is the trend taken off the view as
    // well.
    if (object == nullptr && m_pTrend != nullptr) m_pTrend->RemoveFromView(nullptr, TRUE);
    return CCutBase::RemoveFromView(object, withSelf);
}

int CCutRIndexTrend::SetRect(const RECT& rect, CKxView* view) {
    const CRect old = m_rect;
    const int result = CKxDrawObj::SetRect(rect, view);
    // Flag 0 makes Layout split the area in half again instead of keeping the present proportions.
    if (old != CRect(rect)) Layout(rect, view, 0);
    return result;
}

int CCutRIndexTrend::Layout(const RECT& rect, CKxView* view, int flag) {
    if (m_pNameCode == nullptr || m_pIndexTable == nullptr || m_pTrend == nullptr) return 0;
    const CRect region(rect);
    const int nameHeight = m_pNameCode->GetPosRect().Height();
    m_pNameCode->SetRect(CRect(region.left, region.top, region.right, region.top + nameHeight), view);
    const CRect area(region.left, m_pNameCode->GetPosRect().bottom, region.right, region.bottom);
    // Alone, the trend takes everything below the name line; the hidden table keeps its old
    // rectangle.
    if (m_bTrendZoomed) {
        m_pTrend->SetRect(CRect(area.left, area.top, area.right, area.bottom - kBottomGap), view);
        return 1;
    }
    const CRect table = m_pIndexTable->GetPosRect();
    int tableHeight = area.Height() / 2;
    // Keeps the table's share of the two objects: a table of 200 in a union of 400 takes 300 of an
    // area 600 high.
    if (flag != 0 && !table.IsRectEmpty()) {
        CRect both;
        both.UnionRect(table, m_pTrend->GetRect());
        if (both.Height() > 0) tableHeight = static_cast<int>(static_cast<double>(table.Height()) / both.Height() * area.Height());
    }
    m_pIndexTable->SetRect(CRect(area.left, area.top, area.right, area.top + tableHeight), view);
    const int trendTop = m_pIndexTable->GetPosRect().bottom + kTrendGap;
    // In a very low area the bottom would lie above the top: with 20 pixels the table ends at 10,
    // the trend starts at 20 and 20 - 3 is 17, so the bottom is raised to 20.
    m_pTrend->SetRect(CRect(area.left, trendTop, area.right, std::max(trendTop, area.bottom - kBottomGap)), view);
    return 1;
}

std::string CCutRIndexTrend::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return m_pTrend != nullptr ? m_pTrend->BuildRequests(requestIndex, stocks) : std::string();
}

CStockInfo* CCutRIndexTrend::SetStock(CStockInfo* stock) {
    const CStockInfo* held = GetStockInfo();
    if (stock == nullptr || m_pTrend == nullptr || (held != nullptr && held->code == stock->code)) return nullptr;
    SetStockInfo(stock);
    m_pNameCode->SetStocks(stock, 1, m_pView);
    m_data.SetStock(stock);
    m_pIndexTable->SetStocks(stock, 1, m_pView);
    m_pTrend->SetStock(stock);
    return nullptr;
}

bool CCutRIndexTrend::InNameLine(int x, int y) const {
    return m_pNameCode != nullptr && WidenedForClick(m_pNameCode->GetPosRect()).PtInRect(CPoint(x, y));
}

int CCutRIndexTrend::OnLButtonDown(UINT flags, int x, int y) {
    (void)flags;
    if (!InNameLine(x, y)) return 0;
    OpenMultiStockPage(m_pView);
    return 1;
}

int CCutRIndexTrend::OnLButtonDblClk(UINT flags, int x, int y) {
    (void)flags, (void)x, (void)y;
    if (m_pTrend == nullptr || !m_pTrend->HasStyle(kTrendStyle)) return 0;
    // The table is shown or hidden by the state before the switch, while Layout needs the new
    // state, so the flag changes between the two calls.
    m_pIndexTable->Show(m_bTrendZoomed ? TRUE : FALSE, m_pView);
    m_bTrendZoomed = !m_bTrendZoomed;
    Layout(m_rect, m_pView, 0);
    return 0;
}

int CCutRIndexTrend::OnSetCursor(UINT flags, int x, int y) {
    (void)flags;
    if (!InNameLine(x, y)) return 0;
    SetPanelLinkCursor();
    return 1;
}

CString CCutRIndexTrend::GetTitle() const {
    if (m_pIndexTable == nullptr || m_pTrend == nullptr) return CCutBase::GetTitle();
    // The visibility test is needed because a hidden table keeps a rectangle that now lies under
    // the trend.
    return m_pIndexTable->IsVisible() && m_pIndexTable->GetPosRect().PtInRect(ViewMousePoint(m_pView))
               ? m_pIndexTable->GetTitle()
               : m_pTrend->GetTitle();
}
