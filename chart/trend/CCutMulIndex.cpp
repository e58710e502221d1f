/*
 * Shows six index charts in two rows of three, with splitters between them. Setting up creates the
 * figures once, copies records of the market table into their stock slots and then has the figures
 * set up; loading from an archive goes the same way with the stored records in place of the table.
 * Layout shares out the area equally or keeps the proportions the figures had. The figures must
 * exist before stocks are chosen, since the slots are reached through them.
 */
#include "chart/trend/CCutMulIndex.h"

#include <strings.h>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/RegionKindApi.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "comm/CMarketTable.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "platform/core/CArchive.h"

IMPLEMENT_DYNCREATE(CCutMulIndex, CCutBase)
REGISTER_REGION_KIND(CCutMulIndex, RegionKind::kMulIndex);

namespace {

// The sub-market's first three indices are the lead indices.
constexpr int kMulFirstOffset = 3;
constexpr int kMulSplitterSize = 5;
// The third column ends this far before the right edge.
constexpr int kMulRightGap = 2;
// An index record that stands for none.
constexpr char kMulSkippedCode[] = "2D01";

// The comparison ignores case and stops at the size of the code field, so a code that fills the
// field needs no terminator.
bool IsSkippedIndex(const CStockInfo& stock) {
    return stock.name[0] == '\0' || strncasecmp(stock.code.code, kMulSkippedCode, sizeof stock.code.code) == 0;
}

}  // namespace

CCutMulIndex::CCutMulIndex(const RECT& rect, CStockInfo* stock, CKxView* view) {
    SetUpRegion({.rect = rect, .view = view, .stock = stock});
}

BOOL CCutMulIndex::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutMulIndex)); }

void CCutMulIndex::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    SetTitle("[大盘-分类指数走势]");
    CreateFigures(args.view != nullptr ? args.view : m_pView);
    ChooseStocks(args.stock);
    SetUpFigures();
    m_rcUpdate = m_rect;
}

void CCutMulIndex::CreateFigures(CKxView* view) {
    // A second set-up keeps the figures and splitters already made, and the view taken with them.
    if (!m_indices.empty()) return;
    m_pView = view;
    const CRect margins(0, 30, 0, 10);
    for (int i = 0; i < kIndexCount; ++i) {
        // Figures 0 to 2 are the upper row; only the lower row, 3 to 5, gets the bottom margin
        // flag.
        Index& index = AddIndex(margins, i < kIndexCount / 2 ? 0 : CChartPainter::kBottomMargin, nullptr, 0, view);
        index.figure->GetPainter()->RemoveFlags(CChartPainter::kRightAxis);
        index.figure->GetPainter()->AddFlags(CChartPainter::kTopMargin);
    }
    auto figure = [this](int i) -> CKxBase* { return IndexAt(i).figure; };
    // Each splitter is given the figures on its two sides. The column splitters run through both
    // rows, so they name one figure of each row per side.
    AddSplitter(kRowSplitterId, false, {figure(0), figure(1), figure(2)}, {figure(3), figure(4), figure(5)}, view);
    AddSplitter(kFirstColumnSplitterId, true, {figure(0), figure(3)}, {figure(1), figure(4)}, view);
    AddSplitter(kSecondColumnSplitterId, true, {figure(1), figure(4)}, {figure(2), figure(5)}, view);
}

void CCutMulIndex::ChooseStocks(const CStockInfo* stock) {
    if (stock == nullptr) return;
    if (GetStockInfo() == nullptr) SetStockInfo(stock);
    const CStockInfo none;
    // All slots are blanked first, so when the table is missing or runs out of records the rest
    // stay empty instead of showing earlier indices.
    for (const auto& index : m_indices) index->stock.Copy(&none);
    const WORD marketType = stock->code.marketType;
    // The table is looked up without the low four bits of the market type; the full type then
    // finds the sub-market's start inside it.
    const CMarketTable* table = GetMarketTable(marketType & 0xFFF0);
    int taken = 0;
    if (table != nullptr) {
        const int count = table->GetStockListSize();
        // Skipped records take no slot: with a first index of 10 and a nameless record at 14, the
        // slots get 13, 15, 16, 17, 18 and 19.
        for (int at = GetSubMarketFirstIndex(marketType) + kMulFirstOffset; at < count && taken < kIndexCount; ++at) {
            const CStockInfo* record = table->GetStock(at);
            if (record == nullptr || IsSkippedIndex(*record)) continue;
            IndexAt(taken++).stock.Copy(record);
        }
    }
    SetStocksLoaded(true);
}

CStockInfo* CCutMulIndex::SetStock(CStockInfo* stock) {
    (void)stock;
    SetUpFigures();
    return GetStockInfo();
}

int CCutMulIndex::Layout(const RECT& rect, CKxView* view, int flag) {
    if (m_indices.size() < kIndexCount) return CCutBase::Layout(rect, view, flag);
    const CRect area(rect);
    int first = area.Width() / 3;
    int second = area.Width() / 3;
    int top = area.Height() / 2;
    const CRect topLeft = IndexAt(0).figure->GetRect();
    CRect all;
    all.UnionRect(topLeft, IndexAt(5).figure->GetRect());
    // Proportions are kept only when asked for and when an earlier layout exists. A first column
    // 300 wide in an old span of 600 becomes 450 in an area of 900.
    if (flag != 0 && !topLeft.IsRectEmpty() && all.Width() > 0 && all.Height() > 0) {
        const double wide = static_cast<double>(area.Width()) / all.Width();
        first = static_cast<int>(topLeft.Width() * wide);
        second = static_cast<int>(IndexAt(1).figure->GetRect().Width() * wide);
        top = static_cast<int>(topLeft.Height() * static_cast<double>(area.Height()) / all.Height());
    }
    // The last column takes what the divisions leave over: a width of 100 gives edges at 0, 33, 66
    // and 98.
    const int xs[] = {area.left, area.left + first, area.left + first + second, area.right - kMulRightGap};
    const int ys[] = {area.top, area.top + top, area.bottom};
    for (int i = 0; i < kIndexCount; ++i) {
        const int row = i / 3;
        const int column = i % 3;
        IndexAt(i).figure->SetRect(CRect(xs[column], ys[row], xs[column + 1], ys[row + 1]), view);
    }
    // The figures meet without a gap, so each splitter lies over the first 5 units of the figure
    // below or to the right.
    PlaceSplitter(kRowSplitterId, CRect(area.left, ys[1], area.right, ys[1] + kMulSplitterSize), view);
    PlaceSplitter(kFirstColumnSplitterId, CRect(xs[1], area.top, xs[1] + kMulSplitterSize, area.bottom), view);
    PlaceSplitter(kSecondColumnSplitterId, CRect(xs[2], area.top, xs[2] + kMulSplitterSize, area.bottom), view);
    RepaintRegion(view);
    return 1;
}

void CCutMulIndex::Serialize(CArchive& ar) {
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeStocks(ar);
        return;
    }
    CreateFigures(m_pView);
    SerializeStocks(ar);
    // The slots are filled from the front, so an empty first one means that no stocks were stored.
    SetStocksLoaded(IndexAt(0).stock.code != StockCode());
    SetUpFigures();
}
