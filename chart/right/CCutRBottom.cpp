/*
 * Makes, fills and switches the objects of the right-hand panel for one stock. SetBottomMode and
 * SetPageKind pick a mode, make its object through a lazy creator, ask for data, tell the view and
 * lay the panel out; SelectTables picks the top and bottom tables from the stock's market. The
 * creators keep raw pointers in member slots, while the lists m_arrFigures and m_arrObjects take
 * the objects in. All tables share m_data, which reads the answers, and the panel's own stock
 * record, which SetStock overwrites in place. RemoveAll has to reset each slot, because the
 * creators trust a non-null one.
 */
#include "chart/right/CCutRBottom.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "chart/core/CKxView.h"
#include "chart/core/ChartModeParams.h"
#include "chart/right/CCutRCostChart.h"
#include "chart/right/CDrawRFuturesDetail.h"
#include "chart/right/CDrawRFuturesInfo.h"
#include "chart/right/CDrawRFuturesPosition.h"
#include "chart/right/CDrawRHKBidAsk.h"
#include "chart/right/CDrawRHKBrokers.h"
#include "chart/right/CDrawRHKOrderQuote.h"
#include "chart/right/CDrawRHKQuote.h"
#include "chart/right/CDrawRHKRelated.h"
#include "chart/right/CDrawRHKStatic.h"
#include "chart/right/CDrawRHKTextQuote.h"
#include "chart/right/CDrawRHighLow.h"
#include "chart/right/CDrawRIndexInfo.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/CDrawRPriceTable.h"
#include "chart/right/CDrawRQuote.h"
#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/CDrawRTickDetail.h"
#include "chart/right/HkQuote.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/MarketType.h"
#include "comm/PacketReader.h"
#include "comm/StockLookup.h"
#include "foundation/RunLog.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CWnd.h"
#include "platform/core/CArchive.h"
#include "platform/win/WinMessages.h"

// Creation at run time goes through the default constructor, so that one must leave a usable
// panel: it has a stock record and a data object, but no stock and no view yet.
IMPLEMENT_DYNCREATE(CCutRBottom, CCutBase)

namespace {

constexpr char kRegionTitle[] = "[个股-右小图基本信息]";
constexpr char kStockTrendTitle[] = "[商品-右小图势]";
constexpr char kIndexTrendTitle[] = "[个股-右小图指]";
constexpr char kSourceName[] = "CutRBottom";
constexpr int kMissingStockLine = 230;
constexpr char kMissingStockText[] = "出错了";
// The small charts' construction flags and the styles they take after.
constexpr DWORD kStockTrendFlags = 0x4000;
// The stock chart's flag 0x4000 with bit 0x80000 added; MakeTrend uses the value both for
// construction and as styles.
constexpr DWORD kIndexTrendFlags = 0x84000;
constexpr DWORD kPriceTableStyle = 0x2000;
constexpr RECT kPriceTableMargins{60, 30, 30, 40};
// The index of a stock's market: number 17 for Shanghai, 26 for others.
constexpr int kShanghaiIndexKind = 17;
constexpr int kOtherIndexKind = 26;
// Market types of the stock tables' layouts.
constexpr int kBondKind = 3;
constexpr int kFundKinds[] = {4, 8};
// The related table's rows of entries per column.
constexpr int kHkRelatedRows = 3;
// The futures tick list's column shares, and the markets that show the
// stock columns instead.
const std::vector<int> kFuturesTickWeights = {70, 60, 50, 50, 40};
constexpr WORD kForeignStockColumnsType = 0x5100;
constexpr int kStockColumnsMode = 3;

// A null record counts as type 0, the value SetStock also reads as a panel that has no stock yet.
WORD MarketTypeOf(const CStockInfo* stock) { return stock != nullptr ? stock->code.marketType : 0; }

}  // namespace

CCutRBottom::CCutRBottom() {
    // The record is made before m_data is given its address. Later stocks are copied into this
    // same record, so the address stays valid for the life of the panel.
    m_pStockInfo = std::make_unique<CStockInfo>();
    m_data.SetStock(OwnStock());
    SetTitle(kRegionTitle);
}

CCutRBottom::CCutRBottom(const RECT& rect, const CStockInfo* stock, CKxView* view) : CCutBase(rect, view) {
    m_pStockInfo = std::make_unique<CStockInfo>();
    if (stock != nullptr) {
        m_pStockInfo->Copy(stock);
    } else {
        WriteErrorLine(kLogModuleChart, kSourceName, kMissingStockLine, kMissingStockText);
    }
    m_data.SetStock(OwnStock());
    SetTitle(kRegionTitle);
}

// The qualified name makes plain that only this class's version runs: during destruction a virtual
// call no longer reaches a derived override.
CCutRBottom::~CCutRBottom() { CCutRBottom::RemoveAll(); }

BOOL CCutRBottom::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutRBottom)); }

void CCutRBottom::Serialize(CArchive& ar) { (void)ar; }

// Takes the panel apart from the outside in: objects off the view, page window destroyed, slots
// cleared, then the base's own removal. The first two steps need m_pView and are skipped without
// one. The mode and page kind are left alone, so the creators can build the same panel again.
void CCutRBottom::RemoveAll() {
    if (m_pView != nullptr) {
        RemoveFromView(nullptr, FALSE);
        if (m_pPageWindow != nullptr) {
            ChartModeParams params;
            params.request = kPageWindowDestroy;
            params.window = m_pPageWindow;
            m_pView->OnObjectRequest(kModeWebPage, &params);
        }
    }
    m_pPageWindow = nullptr;
    // This list does not own its objects, so clearing it deletes nothing. Every slot below is
    // nulled for the creators' sake: one that was missed would be handed out later as an existing
    // object. A new lazy member needs a line here too.
    m_objects.clear();
    m_pNameCode = nullptr;
    std::fill(std::begin(m_pStockTables), std::end(m_pStockTables), nullptr);
    std::fill(std::begin(m_pTicks), std::end(m_pTicks), nullptr);
    std::fill(std::begin(m_pCost), std::end(m_pCost), nullptr);
    std::fill(std::begin(m_pFutures), std::end(m_pFutures), nullptr);
    m_pFuturesTicks = m_pPosition = m_pForexQuote = m_pHighLow = nullptr;
    std::fill(std::begin(m_pHkText), std::end(m_pHkText), nullptr);
    std::fill(std::begin(m_pHkBrokers), std::end(m_pHkBrokers), nullptr);
    std::fill(std::begin(m_pHkStatic), std::end(m_pHkStatic), nullptr);
    std::fill(std::begin(m_pHkBidAsk), std::end(m_pHkBidAsk), nullptr);
    m_pHkQuote = m_pHkOrders = m_pHkRelated = nullptr;
    m_pIndexTable = m_pForexTicks = m_pTop = m_pBottomTable = nullptr;
    m_pPrice = nullptr;
    m_pStockTrend = m_pIndexTrend = nullptr;
    m_pBottomFigure = nullptr;
    CCutBase::RemoveAll();
}

// Views.

bool CCutRBottom::ViewHasFlag(DWORD bits) const { return m_pView != nullptr && m_pView->TestViewFlags(bits); }

bool CCutRBottom::IsEmbedded() const { return m_pView != nullptr && m_pView->IsEmbedded(); }

// The history window's panel: the region's style, or a view showing a
// past day.
bool CCutRBottom::IsHistory() const {
    return HasStyle(kStyleHistory) || (m_pView != nullptr && m_pView->IsPageMode(2));
}

// Outside an embedded view the list does not matter and the answer is yes. Inside one, the current
// mode has to be listed: a stock tick list, allowed in 40010 and 40025, is refused while the mode
// is 40001.
bool CCutRBottom::EmbeddedAllows(std::initializer_list<int> modes) const {
    return !IsEmbedded() || std::ranges::find(modes, m_nMode) != modes.end();
}

CStockInfo* CCutRBottom::OwnStock() const { return m_pStockInfo.get(); }

// In the modes that set a bottom figure this is the figure's stock, so in 40004 it is the index
// and not the share. Code here that means the panel's own stock calls OwnStock.
CStockInfo* CCutRBottom::GetStockInfo() const {
    return m_pBottomFigure != nullptr ? m_pBottomFigure->GetStockInfo() : OwnStock();
}

// Creators.

void CCutRBottom::AdoptObject(CKxDrawObj* object) {
    object->SetView(m_pView);
    if (IsHistory()) object->AddStyle(kStyleHistory);
    m_objects.push_back(object);
}

// For tables whose rows need nothing but the view. Tables with a layout, a side or column weights
// pass their own build step to the overload below.
template <class Table>
Table* CCutRBottom::AdoptTable(CDrawRTable*& slot, Table* table) {
    return AdoptTable(slot, table, [this](Table* made) { made->BuildRows(m_pView); });
}

// The order counts: the table gets its view and history style first, then its rows, then the stock
// and the shared data, and only then joins the view, so that it arrives there complete. The slot
// is filled last. Without a view the table is still made and kept.
template <class Table, class Build>
Table* CCutRBottom::AdoptTable(CDrawRTable*& slot, Table* table, Build build) {
    m_arrFigures.emplace_back(table);
    AdoptObject(table);
    build(table);
    table->SetStocks(OwnStock(), 1, m_pView);
    table->SetPanelData(&m_data);
    if (m_pView != nullptr) m_pView->AddObject(table);
    slot = table;
    return table;
}

CDrawRNameCode* CCutRBottom::NameCode() {
    if (m_pNameCode != nullptr) return m_pNameCode;
    // AdoptTable fills a slot of the base table type, to which m_pNameCode cannot be bound; the
    // local takes that value and the typed result is stored instead.
    CDrawRTable* slot = nullptr;
    m_pNameCode = AdoptTable(slot, new CDrawRNameCode(CRect()));
    return m_pNameCode;
}

CDrawRStockInfo* CCutRBottom::StockTable(int layout) {
    // Layouts count from kLayoutStock, which lands in slot 0; the three slots allow for layouts up
    // to two above it.
    CDrawRTable*& slot = m_pStockTables[layout - CDrawRStockInfo::kLayoutStock];
    if (slot != nullptr) return static_cast<CDrawRStockInfo*>(slot);
    // The test limits only the making. A table that exists was already returned above, whatever
    // the mode is now. The plain stock layout is open to more embedded modes than the bond and
    // fund layouts, which are made only in 40000.
    const bool allowed = layout == CDrawRStockInfo::kLayoutStock
                             ? EmbeddedAllows({kModeTopOnly, 40012, 40021, 40026, 40027})
                             : EmbeddedAllows({kModeTopOnly});
    if (!allowed) return nullptr;
    return AdoptTable(slot, new CDrawRStockInfo(CRect(), layout));
}

CDrawRIndexInfo* CCutRBottom::IndexTable() {
    if (m_pIndexTable != nullptr) return static_cast<CDrawRIndexInfo*>(m_pIndexTable);
    // An embedded view in another mode gets null, which SelectTables then stores as the top table,
    // so users of m_pTop must expect null.
    if (!EmbeddedAllows({kModeTopOnly})) return nullptr;
    return AdoptTable(m_pIndexTable, new CDrawRIndexInfo(CRect()));
}

CDrawRTickDetail* CCutRBottom::TickList(int option) {
    // The forex list has a slot of its own; any other option is used directly as an index into two
    // slots and must be 0 or 1.
    CDrawRTable*& slot = option == CDrawRTickDetail::kLayoutForex ? m_pForexTicks : m_pTicks[option];
    if (slot != nullptr) return static_cast<CDrawRTickDetail*>(slot);
    // The stock layout is refused for markets other than stock and Hong Kong, and in embedded
    // views outside 40010 and 40025. The forex layout has only the embedded condition, and the
    // trades layout passes with neither.
    const WORD marketClass = MarketClassOf(MarketTypeOf(OwnStock()));
    if (option == CDrawRTickDetail::kLayoutStock) {
        if (marketClass != kMarketClassStock && marketClass != kMarketClassHongKong) return nullptr;
        if (!EmbeddedAllows({kModeTicksOnly, kModeFuturesTicks})) return nullptr;
    } else if (option == CDrawRTickDetail::kLayoutForex && !EmbeddedAllows({kModeTicksOnly, kModeFuturesTicks})) {
        return nullptr;
    }
    auto* list = new CDrawRTickDetail(CRect());
    m_arrFigures.emplace_back(list);
    AdoptObject(list);
    list->BuildRows(m_pView, option);
    list->SetStocks(OwnStock(), 1, m_pView);
    list->SetPanelData(&m_data);
    if (m_pView != nullptr) m_pView->AddObject(list);
    slot = list;
    return list;
}

CDrawRFuturesInfo* CCutRBottom::FuturesTable(int index) {
    // The index counts from 1 to 3, so table 3 is kept in slot 2. There is no range check;
    // FuturesTop passes only 1, 2 or 3.
    CDrawRTable*& slot = m_pFutures[index - 1];
    if (slot != nullptr) return static_cast<CDrawRFuturesInfo*>(slot);
    // The rows depend on the stock as well as on the view, so the record is passed to the build
    // step before SetStocks runs.
    return AdoptTable(slot, new CDrawRFuturesInfo(CRect()),
                               [this](CDrawRFuturesInfo* made) { made->BuildRows(m_pView, OwnStock()); });
}

CDrawRFuturesInfo* CCutRBottom::FuturesTop() {
    if (!EmbeddedAllows({kModeTopOnly, kModeFuturesTop})) return nullptr;
    // Three and five levels share table 2, depth has table 3, and the plain layout leaves the
    // switch for table 1, as would a layout without a case.
    switch (CDrawRFuturesInfo::LayoutOf(MarketTypeOf(OwnStock()))) {
        case CDrawRFuturesInfo::Layout::kThreeLevels:
        case CDrawRFuturesInfo::Layout::kFiveLevels: return FuturesTable(2);
        case CDrawRFuturesInfo::Layout::kDepth: return FuturesTable(3);
        case CDrawRFuturesInfo::Layout::kPlain: break;
    }
    return FuturesTable(1);
}

CDrawRFuturesDetail* CCutRBottom::FuturesTickList() {
    auto* list = static_cast<CDrawRFuturesDetail*>(m_pFuturesTicks);
    if (list == nullptr) {
        if (!EmbeddedAllows({kModeFuturesTicks})) return nullptr;
        list = AdoptTable(m_pFuturesTicks, new CDrawRFuturesDetail(CRect()), [this](CDrawRFuturesDetail* made) {
            made->SetColumnWeights(m_pView, CDrawRTickDetail::kLayoutFutures, kFuturesTickWeights);
        });
    }
    // The list outlives a change of stock, so its columns are chosen again on each call and not
    // only when it is made. Type 0x5100 and the foreign types other than kDepthType get the stock
    // columns with no weights of their own; other types get the futures columns.
    const WORD type = MarketTypeOf(OwnStock());
    const bool stockColumns = type == kForeignStockColumnsType ||
                              (MarketClassOf(type) == kMarketClassForeign && type != CDrawRFuturesInfo::kDepthType);
    if (stockColumns) {
        list->SetColumnWeights(m_pView, kStockColumnsMode, {});
    } else {
        list->SetColumnWeights(m_pView, CDrawRTickDetail::kLayoutFutures, kFuturesTickWeights);
    }
    return list;
}

CDrawRFuturesPosition* CCutRBottom::PositionTable() {
    if (m_pPosition != nullptr) return static_cast<CDrawRFuturesPosition*>(m_pPosition);
    return AdoptTable(m_pPosition, new CDrawRFuturesPosition(CRect()),
                               [this](CDrawRFuturesPosition* made) { made->BuildRows(m_pView); });
}

CDrawRQuote* CCutRBottom::ForexQuote() {
    if (m_pForexQuote != nullptr) return static_cast<CDrawRQuote*>(m_pForexQuote);
    // As elsewhere, this stops only the making: a quote made earlier is returned before the mode
    // is looked at.
    if (IsEmbedded() && m_nMode != kModeFuturesTop && m_nMode != kModeForexTop) return nullptr;
    return AdoptTable(m_pForexQuote, new CDrawRQuote(CRect()));
}

CDrawRHighLow* CCutRBottom::HighLowTable() {
    if (m_pHighLow != nullptr) return static_cast<CDrawRHighLow*>(m_pHighLow);
    return AdoptTable(m_pHighLow, new CDrawRHighLow(CRect()),
                               [this](CDrawRHighLow* made) { made->BuildRows(m_pView); });
}

CDrawRHKQuote* CCutRBottom::HkQuoteTable() {
    if (m_pHkQuote != nullptr) return static_cast<CDrawRHKQuote*>(m_pHkQuote);
    // With the tall style, a nested view gets this table made only in 40003; callers must be ready
    // for null.
    if (HkQuote::TallStyle() && ViewHasFlag(viewflag::kNested) && m_nMode != kModeStockTrend) return nullptr;
    return AdoptTable(m_pHkQuote, new CDrawRHKQuote());
}

CDrawRHKTextQuote* CCutRBottom::HkTextQuote(int variant) {
    // Unlike the other creators, this one checks the mode before the slot, so even a text quote
    // already made is withheld outside its mode.
    if (m_nMode != (variant != 0 ? kModeHkTextQuote : kModeHkWarrantText)) return nullptr;
    CDrawRTable*& slot = m_pHkText[variant != 0 ? 1 : 0];
    if (slot != nullptr) return static_cast<CDrawRHKTextQuote*>(slot);
    return AdoptTable(slot, new CDrawRHKTextQuote(variant));
}

CDrawRHKOrderQuote* CCutRBottom::HkOrderQuote() {
    if (m_pHkOrders != nullptr) return static_cast<CDrawRHKOrderQuote*>(m_pHkOrders);
    return AdoptTable(m_pHkOrders, new CDrawRHKOrderQuote());
}

CDrawRHKBrokers* CCutRBottom::HkBrokers(int mode) {
    // The mode must lie in 40014 to 40017, as it is turned into an index unchecked. For 40017 the
    // slot is 3, the side is ask and the names are Chinese; for 40014 the slot is 0, with bid and
    // codes.
    CDrawRTable*& slot = m_pHkBrokers[mode - kModeHkBidCodes];
    if (slot != nullptr) return static_cast<CDrawRHKBrokers*>(slot);
    const bool bid = mode == kModeHkBidCodes || mode == kModeHkBidNames;
    const int names = mode == kModeHkBidNames || mode == kModeHkAskNames ? CDrawRHKBrokers::kChineseNames
                                                                          : CDrawRHKBrokers::kCodes;
    return AdoptTable(slot, new CDrawRHKBrokers(bid ? CDrawRHKBrokers::kBidSide : CDrawRHKBrokers::kAskSide),
                      [this, names](CDrawRHKBrokers* made) { made->BuildRows(m_pView, names); });
}

CDrawRHKRelated* CCutRBottom::HkRelated() {
    if (m_pHkRelated != nullptr) return static_cast<CDrawRHKRelated*>(m_pHkRelated);
    return AdoptTable(m_pHkRelated, new CDrawRHKRelated(),
                      [this](CDrawRHKRelated* made) { made->BuildRows(m_pView, kHkRelatedRows); });
}

CDrawRHKStatic* CCutRBottom::HkStatic(int variant) {
    CDrawRTable*& slot = m_pHkStatic[variant != 0 ? 1 : 0];
    if (slot != nullptr) return static_cast<CDrawRHKStatic*>(slot);
    return AdoptTable(slot, new CDrawRHKStatic(variant));
}

CDrawRHKBidAsk* CCutRBottom::HkBidAsk(int setting) {
    // Any non-zero setting shares slot 1, yet the build step gets the value as passed. The setting
    // of the first call therefore decides how the rows of that slot are built.
    CDrawRTable*& slot = m_pHkBidAsk[setting != 0 ? 1 : 0];
    if (slot != nullptr) return static_cast<CDrawRHKBidAsk*>(slot);
    return AdoptTable(slot, new CDrawRHKBidAsk(),
                               [this, setting](CDrawRHKBidAsk* made) { made->BuildRows(m_pView, setting); });
}

// Repeats the steps of AdoptTable by hand, since this chart has a slot of its own type, an extra
// style and its own call, SetPriceStock, for taking the stock.
CDrawRPriceTable* CCutRBottom::PriceTable() {
    if (m_pPrice != nullptr) return m_pPrice;
    m_pPrice = new CDrawRPriceTable(CRect(), kPriceTableMargins);
    m_arrFigures.emplace_back(m_pPrice);
    AdoptObject(m_pPrice);
    m_pPrice->AddStyle(kPriceTableStyle);
    m_pPrice->SetPriceStock(OwnStock(), 1, m_pView);
    m_pPrice->SetPanelData(&m_data);
    if (m_pView != nullptr) m_pView->AddObject(m_pPrice);
    return m_pPrice;
}

// A small chart is owned among the region's objects and joins its
// children; it goes on the view with its figures, so that it takes its
// answers there.
CCutStockTrend* CCutRBottom::MakeTrend(const CStockInfo* stock, DWORD flags, LPCTSTR title) {
    // The view goes in at construction, and the attach at the end needs it as well; with no view
    // yet, the chart is attached later by AttachToView, which walks m_arrObjects.
    auto* trend = new CCutStockTrend(CRect(), m_pView, stock, flags);
    trend->SetTitle(title);
    trend->AddStyle(flags | CKxBase::kStyleNoView);
    trend->SetViewFlag(0);
    m_arrObjects.emplace_back(trend);
    AdoptObject(trend);
    trend->SetParent(this);
    m_arrChildren.push_back(trend);
    if (m_pView != nullptr) trend->AttachToView(m_pView, TRUE);
    return trend;
}

// Shanghai stocks look up index 17, all other markets 26. If the lookup finds nothing, the panel's
// own stock is returned, so the index chart always has a record to start from.
const CStockInfo* CCutRBottom::IndexStockOf() const {
    const WORD type = MarketTypeOf(OwnStock());
    const CStockInfo* index = FindIndexStock(MarketKeyOf(type) == kMarketShanghai ? kShanghaiIndexKind : kOtherIndexKind);
    return index != nullptr ? index : OwnStock();
}

CCutStockTrend* CCutRBottom::StockTrend() {
    if (m_pStockTrend == nullptr) m_pStockTrend = MakeTrend(OwnStock(), kStockTrendFlags, kStockTrendTitle);
    return m_pStockTrend;
}

CCutStockTrend* CCutRBottom::IndexTrend() {
    // The index is looked up only when the chart is made; a later change of market reaches it
    // through SetStock.
    if (m_pIndexTrend == nullptr) m_pIndexTrend = MakeTrend(IndexStockOf(), kIndexTrendFlags, kIndexTrendTitle);
    return m_pIndexTrend;
}

// The variant is 0 or 1 and indexes m_pCost unchecked: 0 is set up for mode 40008, 1 for 40041.
CCutRCostChart* CCutRBottom::CostChart(int variant) {
    if (m_pCost[variant] != nullptr) return m_pCost[variant];
    auto* chart = new CCutRCostChart(CRect(), OwnStock(), m_pView, variant);
    m_arrObjects.emplace_back(chart);
    AdoptObject(chart);
    chart->SetUp(variant == 0 ? kModeCost : kModeCost2);
    // Only the first chart becomes a child of the panel. The second is still among the region's
    // objects, so it is attached, taken off and removed with them.
    if (variant == 0) {
        chart->SetParent(this);
        m_arrChildren.push_back(chart);
    }
    if (m_pView != nullptr) chart->AttachToView(m_pView, TRUE);
    m_pCost[variant] = chart;
    return chart;
}

// Table choice.

void CCutRBottom::SelectTables() {
    const CStockInfo* stock = OwnStock();
    if (stock == nullptr) return;
    // These two modes show neither table, so both pointers are cleared and no table is made.
    if (m_nMode == kModeNameOnly || m_nMode == kModeWebPage) {
        m_pTop = m_pBottomTable = nullptr;
        return;
    }
    const WORD type = stock->code.marketType;
    switch (MarketClassOf(type)) {
        case kMarketClassFutures:
        case kMarketClassForeign:
            m_pTop = FuturesTop();
            m_pBottomTable = FuturesTickList();
            break;
        case kMarketClassForex:
            m_pTop = ForexQuote();
            m_pBottomTable = TickList(CDrawRTickDetail::kLayoutForex);
            break;
        case kMarketClassHongKong: SelectHongKongTables(); break;
        case kMarketClassStock: {
            // An index code is tested first and wins over the sub-market. Otherwise kind 3 gives
            // the bond table, 4 and 8 the fund table, and the rest the stock table. The list below
            // depends on the exchange alone: a Shenzhen fund gets the fund table with the trades
            // layout.
            const int kind = SubMarketOf(type);
            if (IsIndexCodeType(type)) {
                m_pTop = IndexTable();
            } else if (kind == kBondKind) {
                m_pTop = StockTable(CDrawRStockInfo::kLayoutBond);
            } else if (std::ranges::find(kFundKinds, kind) != std::end(kFundKinds)) {
                m_pTop = StockTable(CDrawRStockInfo::kLayoutFund);
            } else {
                m_pTop = StockTable(CDrawRStockInfo::kLayoutStock);
            }
            m_pBottomTable = TickList(MarketKeyOf(type) == kMarketShenzhen ? CDrawRTickDetail::kLayoutTrades
                                                                          : CDrawRTickDetail::kLayoutStock);
            break;
        }
        // A market class without a case leaves both pointers as they were.
        default: break;
    }
}

// Modes.

void CCutRBottom::SetPageKind(int pageKind) {
    // Sub-views and web-page views keep their mode; not even the page kind is recorded for them.
    if (m_pView != nullptr && (m_pView->IsSubView() || m_pView->TestViewFlags(viewflag::kWebPageOnly))) return;
    m_nPageKind = pageKind;
    // Minus one means that no mode was chosen yet. Only then does the page kind set a default; a
    // mode picked earlier survives a change of page.
    if (m_nMode == -1) {
        if (pageKind == viewkind::kTrend || pageKind == viewkind::kStarField) m_nMode = kModeTicks;
        if (pageKind == viewkind::kStockKLine) m_nMode = kModeStockTrend;
    }
    // A history panel stops here, with its page kind and perhaps a default mode set, but with no
    // command sent and no data asked for.
    if (IsHistory()) return;
    CWnd* window = m_pView != nullptr ? m_pView->GetWnd() : nullptr;
    if (pageKind == viewkind::kTrend || pageKind == viewkind::kStarField ||
        pageKind == viewkind::kGann) {
        // SendMessage returns only after the window has handled the command, so the handler may
        // already have switched the panel to 40001. The test that follows then ends the call; the
        // steps below do the switch directly when there is no window or the mode is still another.
        if (window != nullptr) window->SendMessage(WM_COMMAND, kModeTicks, 0);
        if (m_nMode == kModeTicks) return;
        m_pBottomFigure = nullptr;
        m_nMode = kModeTicks;
        TickList(CDrawRTickDetail::kLayoutStock);
        RequestData();
        NotifyMode();
        Layout(m_rect, m_pView, 0);
    } else if (pageKind == viewkind::kStockKLine && window != nullptr) {
        // The K-line page only sends the command. Without a window nothing happens beyond the
        // default mode set above.
        window->SendMessage(WM_COMMAND, kModeStockTrend, 0);
    }
}

// Works in a fixed order: store the mode, make its object, ask for data, tell the view, lay out.
// The mode has to be stored first because the creators test m_nMode, as ForexQuote does in an
// embedded view.
int CCutRBottom::SetBottomMode(int mode) {
    if (mode == m_nMode) return 0;
    m_nMode = mode;
    // Only 40004, 40008 and 40041 set this again below. Left over from the old mode, it would go
    // on answering for the stock and the context menu.
    m_pBottomFigure = nullptr;
    bool request = true;
    switch (mode) {
        case kModeTopOnly: break;
        case kModeTicks:
        case kModeTicksOnly: TickList(CDrawRTickDetail::kLayoutStock); break;
        case kModePriceLevels: PriceTable(); break;
        case kModeStockTrend: StockTrend(); break;
        case kModeIndexTrend: m_pBottomFigure = IndexTrend(); break;
        case kModeWebPage:
            request = false;
            // The view creates the window and hands it back in params.window. It is kept when the
            // mode changes, so coming back to 40007 does not create a second one.
            if (m_pPageWindow == nullptr) {
                ChartModeParams params;
                params.request = kPageWindowCreate;
                NotifyView(kModeWebPage, &params);
                m_pPageWindow = params.window;
            }
            break;
        case kModeCost: m_pBottomFigure = CostChart(0); break;
        case kModeCost2: m_pBottomFigure = CostChart(1); break;
        case kModeHighLow: HighLowTable(); break;
        case kModeFuturesTicks: FuturesTickList(); break;
        case kModeFuturesTop:
            request = false;
            FuturesTop();
            break;
        case kModeForexTop:
            request = false;
            ForexQuote();
            break;
        case kModePosition:
            request = false;
            PositionTable();
            break;
        case kModeHkRelated:
            request = false;
            HkRelated();
            break;
        case 40031:
        case kModeWholePane:
        case 40034: break;
        // Other modes ask for data, and have their table made here, only if AsksForHkTable says
        // so. For the rest the call still announces the mode and lays out.
        default:
            request = AsksForHkTable(mode);
            if (request) HkModeTable(mode);
            break;
    }
    // The cost modes send no request from here; their announcement to the view waits until after
    // the layout.
    const bool cost = mode == kModeCost || mode == kModeCost2;
    if (cost) request = false;
    if (request) RequestData();
    // The cost panel is announced once its figure is placed, so that the
    // chips can be computed into it.
    if (!cost) NotifyMode();
    if (auto* figure = dynamic_cast<CCutBase*>(m_pBottomFigure); figure != nullptr && m_pView != nullptr) {
        // Painted above the others.
        figure->RemoveFromView(nullptr, TRUE);
        figure->AttachToView(m_pView, TRUE);
    }
    Layout(m_rect, m_pView, 0);
    if (cost) NotifyMode();
    return 0;
}

int CCutRBottom::NotifyView(int code, ChartModeParams* params) {
    return m_pView != nullptr ? m_pView->OnObjectRequest(code, params) : 0;
}

// The view gets the mode as the request code, with the panel's own stock and the page window,
// which is null until 40007 has been used. Without a view NotifyView returns 0.
void CCutRBottom::NotifyMode() {
    ChartModeParams params;
    params.stock = OwnStock();
    params.window = m_pPageWindow;
    NotifyView(m_nMode, &params);
}

CKxBase* CCutRBottom::GetBottomFigure(int mode) {
    // In 40004 this may make the index chart, while the cost branch below only reads its slot and
    // returns null if no chart is there.
    if (m_nMode == kModeIndexTrend && mode == kModeIndexTrend) return IndexTrend();
    if (m_nMode == kModeCost || m_nMode == kModeCost2) {
        CCutRCostChart* chart = m_pCost[m_nMode == kModeCost ? 0 : 1];
        // Both cost charts are asked for the same figure code, 40008, and in the cost modes the
        // mode argument plays no part.
        return chart != nullptr ? chart->GetFigure(kModeCost) : nullptr;
    }
    return nullptr;
}

CKxBase* CCutRBottom::GetCommandTarget(UINT command) {
    // The pointer is read without making the chart. In 40004 only the command 40004 has a target,
    // whereas in a cost mode every command goes to the chart's figure.
    if (m_nMode == kModeIndexTrend) return command == kModeIndexTrend ? m_pIndexTrend : nullptr;
    return m_nMode == kModeCost || m_nMode == kModeCost2 ? GetBottomFigure(m_nMode) : nullptr;
}

int CCutRBottom::GetContextMenuId(int x, int y) {
    // A bottom figure answers alone, so the broker test is reached only in modes without one.
    if (m_pBottomFigure != nullptr) return m_pBottomFigure->GetContextMenuId(x, y);
    // The broker tables offer their language commands.
    const bool brokers = m_nMode >= kModeHkBidCodes && m_nMode <= kModeHkAskNames;
    // The range test comes first because HkBrokers accepts only these four modes. Minus one means
    // no menu at that point.
    return brokers && HkBrokers(m_nMode)->GetPosRect().PtInRect(CPoint(x, y)) ? kBrokerMenu : -1;
}

// Stocks.

CStockInfo* CCutRBottom::SetStock(CStockInfo* stock) {
    if (stock == nullptr) return nullptr;
    CStockInfo* own = OwnStock();
    // With the history style on the view's region, the same stock is accepted again instead of
    // being taken as no change.
    const bool history = m_pView != nullptr && m_pView->RegionHasStyle(kStyleHistory);
    // Compares the whole code structure byte by byte, market type included, so equal codes on two
    // markets are different stocks. A null result tells the caller that nothing changed.
    if (own->code.marketType != 0 && std::memcmp(&own->code, &stock->code, sizeof own->code) == 0 && !history) {
        return nullptr;
    }
    // Copied into the existing record, not replaced by a new one, so pointers to it that were
    // handed out stay valid. The data object is pointed at it before the layout and the tables
    // follow.
    own->Copy(stock);
    m_data.SetStock(own);
    Layout(m_rect, m_pView, 0);
    // The index chart moves only while its mode is on and an index is found. It is given the index
    // record, never the share.
    if (m_nMode == kModeIndexTrend && m_pIndexTrend != nullptr) {
        if (CStockInfo* index = FindIndexStock(MarketKeyOf(own->code.marketType) == kMarketShanghai ? kShanghaiIndexKind
                                                                                                    : kOtherIndexKind)) {
            m_pIndexTrend->SetStock(index);
        }
    }
    // The two pointers are read after the layout. Other tables kept from earlier stocks are not
    // updated here, apart from the groups below.
    for (CDrawRTable* table : {m_pTop, m_pBottomTable}) {
        if (table != nullptr) table->SetStocks(own, 1, m_pView);
    }
    const WORD marketClass = MarketClassOf(own->code.marketType);
    if (marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) {
        // These two are handled for futures and foreign stocks only, and may be null because each
        // is made on first need.
        for (CDrawRTable* table : {m_pHighLow, m_pPosition}) {
            if (table != nullptr) table->SetStocks(own, 1, m_pView);
        }
    }
    if (marketClass == kMarketClassHongKong) GiveHongKongTablesStock(own);
    // Updated whenever it exists, shown or not: first the stock, then the notice that its levels
    // changed.
    if (m_pPrice != nullptr) {
        m_pPrice->SetPriceStock(own, 1, m_pView);
        m_pPrice->PriceLevelsChanged(m_pView);
    }
    if (m_pStockTrend != nullptr) m_pStockTrend->SetStock(own);
    NotifyMode();
    // In an embedded view the name line takes the new stock only in the name-only mode 40040;
    // elsewhere it always does.
    if (m_pNameCode != nullptr && (!IsEmbedded() || m_nMode == kModeNameOnly)) m_pNameCode->SetStocks(own, 1, m_pView);
    return own;
}

// Answers and the view.

void CCutRBottom::OnAnswer(const PacketReader& answer, CKxView* view) { m_data.OnAnswer(answer, view); }

// The base attaches the panel first, then each small chart is put on the same view. A null view
// attaches no charts, and the base's result is returned either way.
int CCutRBottom::AttachToView(CKxView* view, BOOL addSelf) {
    const int attached = CCutBase::AttachToView(view, addSelf);
    if (view != nullptr) {
        for (const auto& region : m_arrObjects) region->AttachToView(view, TRUE);
    }
    return attached;
}

// A null object means the whole panel, so the small charts are taken off before the base does its
// part. A single object goes straight to the base. RemoveAll relies on this while m_pView is still
// set.
CKxBase* CCutRBottom::RemoveFromView(CKxBase* object, BOOL withSelf) {
    if (m_pView != nullptr && object == nullptr) {
        for (const auto& region : m_arrObjects) {
            if (auto* cut = dynamic_cast<CCutBase*>(region.get())) cut->RemoveFromView(nullptr, TRUE);
        }
    }
    return CCutBase::RemoveFromView(object, withSelf);
}

// Reads the slots without making anything, so the result is null when the mode's object was never
// made or the mode is not listed.
CKxBase* CCutRBottom::ModeObject() const {
    switch (m_nMode) {
        case kModeTicks:
        case kModeFuturesTicks: return m_pBottomTable;
        case kModePosition: return m_pPosition;
        case kModeHighLow: return m_pHighLow;
        case kModePriceLevels: return m_pPrice;
        case kModeStockTrend: return m_pStockTrend;
        case kModeIndexTrend: return m_pIndexTrend;
        case kModeCost: return m_pCost[0];
        case kModeCost2: return m_pCost[1];
        default: return nullptr;
    }
}

// The title follows the object shown in the current mode and falls back to the panel's own when
// there is none.
CString CCutRBottom::GetTitle() const {
    const CKxBase* object = ModeObject();
    return object != nullptr ? object->GetTitle() : CCutBase::GetTitle();
}
