/*
 * Stacks two fixed indices on one page, each as a line figure with its volume figure below.
 * Setting up builds the four figures and three splitters once, looks the two records up by kind
 * and marks the stocks loaded only when both were found; loading from an archive builds the same
 * figures and takes the stored records. Layout places the figures from the top down, and the lot
 * argument of an answer sets the unit of the volume figure.
 */
#include "chart/trend/CCutSHSZIndex.h"

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/RegionKindApi.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "comm/MarketAttributes.h"
#include "comm/StockLookup.h"
#include "platform/core/CArchive.h"

IMPLEMENT_DYNCREATE(CCutSHSZIndex, CCutBase)
REGISTER_REGION_KIND(CCutSHSZIndex, RegionKind::kSHSZIndex);

namespace {

// The special indices: the Shanghai composite and the Shenzhen component.
constexpr int kShanghaiCompositeKind = 17;
constexpr int kShenzhenComponentKind = 27;
constexpr int kShszSplitterSize = 5;

}  // namespace

CCutSHSZIndex::CCutSHSZIndex(const RECT& rect, CStockInfo* stock, CKxView* view) {
    SetUpRegion({.rect = rect, .view = view, .stock = stock});
}

BOOL CCutSHSZIndex::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutSHSZIndex)); }

void CCutSHSZIndex::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    SetTitle("[大盘-上证深证走势]");
    CreateFigures(args.view != nullptr ? args.view : m_pView);
    const CStockInfo* shanghai = FindIndexStock(kShanghaiCompositeKind);
    const CStockInfo* shenzhen = FindIndexStock(kShenzhenComponentKind);
    // Both or neither: with only one index found nothing is copied and the stocks are not marked
    // as loaded.
    if (shanghai != nullptr && shenzhen != nullptr) {
        IndexAt(0).stock.Copy(shanghai);
        IndexAt(1).stock.Copy(shenzhen);
        SetStocksLoaded(true);
    }
    SetUpFigures();
    m_rcUpdate = m_rect;
}

void CCutSHSZIndex::CreateFigures(CKxView* view) {
    // Set-up and loading both come through here, so a region that has its figures keeps them.
    if (!m_indices.empty()) return;
    m_pView = view;
    const CRect indexMargins(0, 30, 60, 0);
    // The same left and right margins as the index figure, so a minute's volume stands right below
    // its point on the line.
    const CRect volumeMargins(0, 0, 60, 0);
    for (int i = 0; i < 2; ++i) {
        Index& index = AddIndex(indexMargins, CChartPainter::kRightTexts, &volumeMargins, 0, view);
        index.figure->GetPainter()->AddFlags(CChartPainter::kTopMargin);
    }
    Index& first = IndexAt(0);
    Index& second = IndexAt(1);
    // The ids count up from the top in the order of the figures. Layout relies on this when it
    // places splitter i under figure i.
    AddSplitter(kFirstSplitterId, false, {first.figure}, {first.volume}, view);
    AddSplitter(kFirstSplitterId + 1, false, {first.volume}, {second.figure}, view);
    AddSplitter(kFirstSplitterId + 2, false, {second.figure}, {second.volume}, view);
}

void CCutSHSZIndex::TakeAnswerUnits(Index& index) {
    // The series holds the lot argument of its last complete answer, so the answer has to be
    // applied before this runs.
    index.volume->SetPeriod(GetLotSize(&index.stock.code, index.series.GetLotArgument()), 0, FALSE);
}

int CCutSHSZIndex::Layout(const RECT& rect, CKxView* view, int flag) {
    if (m_indices.size() < 2) return CCutBase::Layout(rect, view, flag);
    const CRect area(rect);
    const int height = area.Height();
    Index& first = IndexAt(0);
    Index& second = IndexAt(1);
    // Only three heights are set, as the fourth figure takes the rest: a height of 605 gives 200,
    // 100 and 200 and leaves 105.
    int heights[] = {height / 6 * 2, height / 6, height / 6 * 2};
    CRect all;
    all.UnionRect(first.figure->GetRect(), second.volume->GetRect());
    // With an earlier layout and the flag set, the heights are scaled instead: from a total of 600
    // to 900, a figure of 240 becomes 360.
    if (flag != 0 && !first.figure->GetRect().IsRectEmpty() && all.Height() > 0) {
        const double scale = static_cast<double>(height) / all.Height();
        heights[0] = static_cast<int>(first.figure->GetRect().Height() * scale);
        heights[1] = static_cast<int>(first.volume->GetRect().Height() * scale);
        heights[2] = static_cast<int>(second.figure->GetRect().Height() * scale);
    }
    CKxDrawObj* figures[] = {first.figure, first.volume, second.figure, second.volume};
    int top = area.top;
    for (int i = 0; i < 4; ++i) {
        // The limit keeps scaled heights from running past the area, and ending the last figure at
        // the area's bottom takes up the rounding.
        const int bottom = i < 3 ? std::min(top + heights[i], static_cast<int>(area.bottom)) : area.bottom;
        figures[i]->SetRect(CRect(area.left, top, area.right, bottom), view);
        if (i < 3) {
            PlaceSplitter(kFirstSplitterId + i, CRect(area.left, bottom, area.right, bottom + kShszSplitterSize), view);
        }
        top = bottom;
    }
    RepaintRegion(view);
    return 1;
}

void CCutSHSZIndex::Serialize(CArchive& ar) {
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeStocks(ar);
        return;
    }
    // A region read from a page file builds its figures as a new one does.
    CreateFigures(m_pView);
    SerializeStocks(ar);
    // The same rule as in SetUpRegion: both records have to be there.
    SetStocksLoaded(IndexAt(0).stock.code != StockCode() && IndexAt(1).stock.code != StockCode());
    SetUpFigures();
}
