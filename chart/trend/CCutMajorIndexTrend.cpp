/*
 * Shows one index as a line figure above a volume figure, both reading the same m_series.
 * SetUpRegion copies the stock and builds the figures once; SetStock later switches to another
 * index by renewing units and base, zeroing the points and telling the figures. SetPointCount and
 * UpdateFigures are the virtual points where a derived region adds its own panes. The units come
 * from the market's table, so both paths stop early while that table has no trade date.
 */
#include "chart/trend/CCutMajorIndexTrend.h"

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/RegionKindApi.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawHorzSplitter.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/TrendUpdate.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "foundation/PageWord.h"
#include "platform/base/ObjectIdTable.h"

IMPLEMENT_DYNCREATE(CCutMajorIndexTrend, CCutBase)
REGISTER_REGION_KIND(CCutMajorIndexTrend, RegionKind::kMajorIndexTrend);

namespace {

// The region's own style bit.
constexpr DWORD kIndexTrendRegionStyle = 0x1;

}  // namespace

// The key stands for this region in the object-id table for as long as it lives. Every constructor
// must add it, since the destructor removes it.
CCutMajorIndexTrend::CCutMajorIndexTrend() : m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {}

CCutMajorIndexTrend::CCutMajorIndexTrend(const RECT& rect, CKxView* view, CStockInfo* stock)
    : CCutIndexBase(rect, view), m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {
    // Inside a constructor this call runs this class's SetUpRegion even when a derived object is
    // being built. A derived class therefore starts from the default constructor and runs its own
    // set-up.
    SetUpRegion({.rect = rect, .view = view, .stock = stock});
}

CCutMajorIndexTrend::~CCutMajorIndexTrend() {
    ReplaceInfoGroups(nullptr);
    // After this a late lookup of the key no longer finds the destroyed region.
    plat::ObjectIdTable::Instance().Remove(m_requestKey);
}

BOOL CCutMajorIndexTrend::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutMajorIndexTrend)); }

void CCutMajorIndexTrend::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    // A null view in the arguments keeps the one the region already has.
    CKxView* view = args.view != nullptr ? args.view : m_pView;
    m_pView = view;
    SetHasHintBoxes(TRUE);
    SetDataBoxKind(kIndexDataBox);
    AddStyle(kIndexTrendRegionStyle);
    // Must come before CreateFigures, which reads units, previous close and the view's stock from
    // the copy made here.
    TakeStock(args.stock);
    CreateFigures(view, args.stock);
    m_rcUpdate = m_rect;
}

void CCutMajorIndexTrend::CreateFigures(CKxView* view, CStockInfo* stock) {
    // A repeated set-up keeps the existing figures.
    if (m_pIndexFigure != nullptr) return;
    const CRect none;
    m_pIndexFigure = AttachFigure(std::make_unique<CDrawTMajorIndexTrend>(none, none, CChartPainter::kRightTexts), view);
    m_nZoomLevel = m_pIndexFigure->GetPointLevel();
    m_pVolumeFigure = AttachFigure(std::make_unique<CDrawTVolume>(none, none, CChartPainter::kTimeAxisRow), view);
    // Both figures point at the data inside m_series, so new values need only a notice through
    // UpdateFigures and no new hand-over.
    m_pIndexFigure->SetTrendSeries(&m_series.Data());
    m_pVolumeFigure->SetTrendSeries(&m_series.Data());
    // Has to precede ApplyPageKind, which finds the page kind through the region's view.
    SetView(view);
    ApplyPageKind(view);
    CreateSplitter(view);
    // A stock whose market is not ready leaves the figures without a point count and base;
    // SetStock goes through these steps again. Without a stock the test is skipped and empty
    // figures are sized.
    if (stock != nullptr && !ApplyMarketUnits()) return;
    SetPointCount(kDayPoints);
    if (stock != nullptr) m_pIndexFigure->SetBase(StockPreviousClose());
}

void CCutMajorIndexTrend::CreateSplitter(CKxView* view) {
    auto splitter = std::make_unique<CDrawHorzSplitter>(CRect(), view, this);
    splitter->AddAboveItem(CDrawSplitterBar::IdItem(m_pIndexFigure->GetId()));
    splitter->AddBelowItem(CDrawSplitterBar::IdItem(m_pVolumeFigure->GetId()));
    splitter->RecalcLayout();
    // The fixed id is what a layout uses to find this bar again.
    splitter->SetFixedId(kSplitterId, kDragVertical);
    m_arrChildren.push_back(splitter.get());
    m_arrObjects.push_back(std::move(splitter));
}

// The figure pointers, current child and child list do not own what they point to, so they are
// cleared before the base removes the objects.
void CCutMajorIndexTrend::RemoveAll() {
    m_pIndexFigure = nullptr;
    m_pVolumeFigure = nullptr;
    m_pCurrentChild = nullptr;
    m_arrChildren.clear();
    CCutBase::RemoveAll();
}

// True on just two page kinds, the Shanghai and Shenzhen index trend pages; false without a view.
bool CCutMajorIndexTrend::IsLeadPage() const {
    CKxView* view = GetView();
    if (view == nullptr) return false;
    const int kind = static_cast<int>(view->GetPageInfo()->pageWord);
    return kind == pageword::kShanghaiIndexTrend || kind == pageword::kShenzhenIndexTrend;
}

// Keeps two copies: m_pStockInfo as given, for display, and m_requestStock with its code mapped
// for requests. Null drops only the first.
void CCutMajorIndexTrend::TakeStock(const CStockInfo* stock) {
    if (stock == nullptr) {
        m_pStockInfo.reset();
        return;
    }
    // The object is reused for the next stock, so its address, which ApplyPageKind hands to the
    // view, stays the same.
    if (!m_pStockInfo) m_pStockInfo = std::make_unique<CStockInfo>();
    m_pStockInfo->Copy(stock);
    m_requestStock.Copy(stock);
    // Must follow the copy above, which would otherwise overwrite the mapped code.
    MapIndexCode(&stock->code, &m_requestStock.code);
}

// The flag is removed as well as added, because the method runs again at each change of stock.
// Without a view or stock only this flag is settled.
void CCutMajorIndexTrend::ApplyPageKind(CKxView* view) {
    if (m_pIndexFigure == nullptr) return;
    CChartPainter* painter = m_pIndexFigure->GetPainter();
    if (IsLeadPage()) {
        painter->AddFlags(CChartPainter::kTopMargin);
    } else {
        painter->RemoveFlags(CChartPainter::kTopMargin);
    }
    if (view == nullptr || !m_pStockInfo) return;
    view->SetStock(0, m_pStockInfo.get());
    // The right-hand index panel shows the index of the page.
    view->SyncRightPaneStock(m_pStockInfo.get());
}

// False means that the stock or its market data is not there yet; the callers then leave out the
// steps that depend on units.
bool CCutMajorIndexTrend::ApplyMarketUnits() {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return false;
    // The mask keeps three bits of the market type: 0x1101 looks up the table of 0x1100.
    const CMarketTable* table = GetMarketTable(stock->code.marketType & 0x1300);
    if (table == nullptr || table->marketImage.header.tradeDate <= 0) return false;
    m_pIndexFigure->SetPeriod(GetPriceUnit(&stock->code), GetRecordPriceDecimals(stock), FALSE);
    m_pVolumeFigure->SetPeriod(1, 0, FALSE);
    return true;
}

// Series and figures must agree on the count, so change it only through here. Both figures must
// exist.
void CCutMajorIndexTrend::SetPointCount(int n) {
    m_series.SetPointCount(n);
    m_pIndexFigure->SetDataCount(n);
    m_pVolumeFigure->SetDataCount(n);
}

std::int32_t CCutMajorIndexTrend::StockPreviousClose() const {
    const CStockInfo* stock = GetStockInfo();
    return stock != nullptr ? stock->referencePrice : 0;
}

CStockInfo* CCutMajorIndexTrend::SetStock(CStockInfo* stock) {
    TakeStock(stock);
    if (m_pIndexFigure == nullptr) return GetStockInfo();
    ApplyPageKind(m_pView);
    // A null stock goes on, so that the panes are emptied; the last previous close then stays in
    // use.
    if (stock != nullptr && !ApplyMarketUnits()) return GetStockInfo();
    SetPointCount(kDayPoints);
    if (stock != nullptr) {
        m_nPreviousClose = StockPreviousClose();
        m_pIndexFigure->SetBase(m_nPreviousClose);
    }
    m_series.ZeroPoints();
    // A count of 0 empties the figures. With both passed values equal to the previous close, say
    // 3000 and 3000, nothing widens the range around the base.
    UpdateFigures(0, 0, m_nPreviousClose, {m_nPreviousClose, m_nPreviousClose}, false, m_pView);
    RepaintRegion(m_pView);
    // The information belonged to the former index, so it is marked as not loaded and its groups
    // are dropped.
    m_bInfoLoaded = FALSE;
    ReplaceInfoGroups(nullptr);
    return GetStockInfo();
}

// Both figures get the same change, so that they stay in step. Before the set-up and after
// RemoveAll there are no figures and it does nothing.
void CCutMajorIndexTrend::UpdateFigures(int count, int firstChanged, std::int32_t base,
                                        const CCutMajorIndexTrendSeries::PassedValues& values, bool lead,
                                        CKxView* view) {
    if (m_pIndexFigure == nullptr) return;
    TrendUpdate update;
    update.count = count;
    update.firstChanged = firstChanged;
    update.base = base;
    update.extraAbove = values.above;
    update.extraBelow = values.below;
    update.leadSeries = lead;
    m_pIndexFigure->SeriesChanged(update, view);
    m_pVolumeFigure->SeriesChanged(update, view);
}

void CCutMajorIndexTrend::OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) {
    CCutBase::OnCompileUpdate(view, wParam, lParam);
    if (m_pIndexFigure == nullptr || view == nullptr) return;
    CChartPainter* painter = m_pIndexFigure->GetPainter();
    // The title is marked only while the view has the focus and is active; losing either clears
    // the mark at the next update.
    if (view->IsFocusState() && view->IsActiveState()) {
        CRect title = painter->GetTitleRect();
        // The mark starts one pixel left of the title and ends where the values begin, so it
        // covers the name but not the numbers.
        painter->SetSelectRect(title.left - 1, title.top, m_pIndexFigure->GetValuesOffset(), title.bottom,
                               m_pIndexFigure, 0);
    } else {
        painter->ClearSelectRect();
    }
}
