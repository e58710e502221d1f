/*
 * Stacks three panes, index line, volume and an indicator, and lets the page kind choose the
 * indicator figure, the series filled for it and the packet type requested. SetUpRegion lets the
 * base build the upper two panes, adds the third with its splitter bar, and then sets the stock so
 * that all three are sized and cleared together. Later changes come in through virtual methods of
 * the base, whose overrides here run the base's part and then pass the change on to
 * m_pBottomFigure. That pointer is null during the base's set-up and after RemoveAll, so these
 * overrides test it.
 */
#include "chart/trend/CCutMajorIndexADLBBI.h"

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/RegionKindApi.h"
#include "chart/core/TitleItem.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawHorzSplitter.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/MinuteIndicatorStrategy.h"
#include "chart/trend/TrendUpdate.h"
#include "comm/PacketTypes.h"
#include "foundation/ColorItem.h"
#include "platform/core/CArchive.h"
#include "platform/win/VirtualKeys.h"

IMPLEMENT_DYNCREATE(CCutMajorIndexADLBBI, CCutMajorIndexTrend)
REGISTER_REGION_KIND(CCutMajorIndexADLBBI, RegionKind::kMajorIndexADLBBI);

namespace {

constexpr int kAdlSplitterHeight = 5;
// The buy/sell values count hundredths.
constexpr int kAdlForceUnit = 100;
// Colour items of the title.
constexpr int kAdlBackgroundColour = 4;
constexpr int kAdlTitleLineColour = 30;
constexpr int kAdlVolumeColour = 25;
constexpr int kAdlForceColour = 27;
constexpr int kAdlLongShortColour = 29;
constexpr int kAdlAdlColour = 28;

// Each indicator has two page kinds nine apart: with shanghai 21, the kinds 21 and 30 match.
bool KindIs(int kind, int shanghai) { return kind == shanghai || kind == shanghai + 9; }

}  // namespace

// The base's default constructor builds no figures. The set-up runs once, from this body, where
// virtual calls already reach this class's overrides.
CCutMajorIndexADLBBI::CCutMajorIndexADLBBI(const RECT& rect, CKxView* view, CStockInfo* stock, int pageKind) {
    m_pView = view;
    SetUpRegion({.rect = rect, .view = view, .stock = stock, .pageType = pageKind});
}

BOOL CCutMajorIndexADLBBI::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutMajorIndexADLBBI)); }

void CCutMajorIndexADLBBI::SetUpRegion(const PageRegionArgs& args) {
    m_nPageKind = args.pageType;
    CCutMajorIndexTrend::SetUpRegion(args);
    // The base has settled the view by now: with none in the arguments it keeps the m_pView set
    // earlier, so the member is read here rather than args.view.
    CKxView* view = m_pView;
    if (!CreateIndicator(view)) {
        // No indicator: no stock, so no requests.
        TakeStock(nullptr);
        // The index and volume figures from the base stay, without a third pane or a lower
        // splitter.
        return;
    }
    CreateLowerSplitter(view);
    // The base already took the stock, but it set the point count while there was no bottom pane.
    // This second pass gives the new pane its count as well.
    SetStock(args.stock);
}

// Figure, series indicator and request type are chosen together and must stay matched, since the
// answer of that type fills the series the figure draws. An unknown kind returns false before any
// member is changed. Needs the volume figure, whose time axis it takes over.
bool CCutMajorIndexADLBBI::CreateIndicator(CKxView* view) {
    const CRect none;
    std::unique_ptr<CDrawTMinuteIndicator> figure;
    CCutMajorIndexTrendSeries::Indicator indicator = CCutMajorIndexTrendSeries::Indicator::kNone;
    if (KindIs(m_nPageKind, 21)) {
        figure = std::make_unique<CDrawTMinuteIndicator>(none, none, MinuteIndicatorStrategy::Adl());
        indicator = CCutMajorIndexTrendSeries::Indicator::kAdl;
        m_requestType = kPacketIndexIndicatorA;
    } else if (KindIs(m_nPageKind, 22)) {
        figure = std::make_unique<CDrawTMinuteIndicator>(none, none, MinuteIndicatorStrategy::LongShort());
        indicator = CCutMajorIndexTrendSeries::Indicator::kLongShort;
        m_requestType = kPacketIndexIndicatorB;
    } else if (KindIs(m_nPageKind, 23)) {
        figure = std::make_unique<CDrawTBuySellForce>(none, none);
        indicator = CCutMajorIndexTrendSeries::Indicator::kBuySell;
        m_requestType = kPacketIndexIndicatorC;
    } else {
        return false;
    }
    m_series.SetIndicator(indicator);
    // AttachFigure takes over the figure; the member is a plain pointer to it, which RemoveAll has
    // to clear.
    m_pBottomFigure = AttachFigure(std::move(figure), view);
    // The base created the volume figure as the lowest one, with the time axis. The row moves to
    // the new bottom pane, so the times are drawn once, under all three.
    m_pVolumeFigure->GetPainter()->RemoveFlags(CChartPainter::kTimeAxisRow);
    m_pBottomFigure->GetPainter()->AddFlags(CChartPainter::kTimeAxisRow | CChartPainter::kTopMargin);
    const bool force = indicator == CCutMajorIndexTrendSeries::Indicator::kBuySell;
    // Force values are in hundredths, so a stored 500 stands for 5. The other two indicators use
    // their values as they are, with unit 1.
    m_pBottomFigure->SetPeriod(force ? kAdlForceUnit : 1, 0, FALSE);
    return true;
}

// The bar refers to its neighbours by id, so both figures must be attached before this runs.
void CCutMajorIndexADLBBI::CreateLowerSplitter(CKxView* view) {
    auto splitter = std::make_unique<CDrawHorzSplitter>(CRect(), view, this);
    splitter->AddAboveItem(CDrawSplitterBar::IdItem(m_pVolumeFigure->GetId()));
    splitter->AddBelowItem(CDrawSplitterBar::IdItem(m_pBottomFigure->GetId()));
    splitter->RecalcLayout();
    splitter->SetFixedId(kLowerSplitterId, kDragVertical);
    // The child list holds a plain pointer and the object list the ownership. The pointer has to
    // be pushed first, because the move below empties splitter.
    m_arrChildren.push_back(splitter.get());
    m_arrObjects.push_back(std::move(splitter));
}

void CCutMajorIndexADLBBI::RemoveAll() {
    // Dropped before the base removes the figures, so nothing that runs during the removal can
    // reach the pane through it.
    m_pBottomFigure = nullptr;
    CCutMajorIndexTrend::RemoveAll();
}

// The kind follows the base's data as a 32-bit value, and reading must keep that order and width.
void CCutMajorIndexADLBBI::Serialize(CArchive& ar) {
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nPageKind);
        return;
    }
    std::int32_t kind = 0;
    ar >> kind;
    m_nPageKind = kind;
    // A region read from a page file builds its panes for the stored kind.
    if (m_pIndexFigure != nullptr) return;
    PageRegionArgs args;
    args.rect = m_rect;
    args.view = m_pView;
    args.stock = GetStockInfo();
    args.pageType = m_nPageKind;
    SetUpRegion(args);
}

CString CCutMajorIndexADLBBI::GetTitle() const {
    return m_pBottomFigure != nullptr ? m_pBottomFigure->GetTitle() : CCutMajorIndexTrend::GetTitle();
}

std::string CCutMajorIndexADLBBI::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks,
                                                std::vector<std::string>* requests) {
    (void)requests;
    // The base gets null in place of the caller's packet list, which stays untouched.
    return CCutMajorIndexTrend::BuildRequests(requestIndex, stocks, nullptr);
}

void CCutMajorIndexADLBBI::SetPointCount(int n) {
    CCutMajorIndexTrend::SetPointCount(n);
    // Null when the base's CreateFigures calls this; SetStock calls it again once the pane exists.
    if (m_pBottomFigure != nullptr) m_pBottomFigure->SetDataCount(n);
}

void CCutMajorIndexADLBBI::UpdateFigures(int count, int firstChanged, std::int32_t base,
                                         const CCutMajorIndexTrendSeries::PassedValues& values, bool lead,
                                         CKxView* view) {
    CCutMajorIndexTrend::UpdateFigures(count, firstChanged, base, values, lead, view);
    if (m_pBottomFigure == nullptr) return;
    const TrendUpdate update{count, firstChanged, base, values.above, values.below, nullptr};
    // Null for an indicator with a single series; the pane is then handed a list of one.
    const std::int32_t* second = m_series.IndicatorB();
    if (second != nullptr) {
        m_pBottomFigure->OnUpdate(update, {m_series.IndicatorA(), second}, view);
    } else {
        m_pBottomFigure->OnUpdate(update, {m_series.IndicatorA()}, view);
    }
}

// With flag 0 the panes return to the default split; otherwise they keep their present
// proportions. Panes of 200, 100 and 100 in a new height of 600 give a scale of 1.5, so 300 and
// 150, and the bottom pane takes the remaining 150. Lost fractions go to the bottom pane too, so
// no gap opens.
int CCutMajorIndexADLBBI::Layout(const RECT& rect, CKxView* view, int flag) {
    if (m_pBottomFigure == nullptr) return CCutMajorIndexTrend::Layout(rect, view, flag);
    const CRect area(rect);
    const int height = area.Height();
    int indexHeight = height / 2;
    int volumeHeight = height / 4;
    const CRect index = m_pIndexFigure->GetRect();
    CRect both;
    // The volume pane lies between these two, so their union spans the old height of all three.
    both.UnionRect(index, m_pBottomFigure->GetRect());
    // Before the first layout the rectangles are empty. The default split then stands whatever the
    // flag, and the division by the old height is avoided.
    if (flag != 0 && !index.IsRectEmpty() && both.Height() > 0) {
        const double scale = static_cast<double>(height) / both.Height();
        indexHeight = static_cast<int>(index.Height() * scale);
        volumeHeight = static_cast<int>(m_pVolumeFigure->GetRect().Height() * scale);
    }
    const int first = area.top + indexHeight;
    // Keeps the bottom pane's height from going below zero.
    const int second = std::min(first + volumeHeight, static_cast<int>(area.bottom));
    m_pIndexFigure->SetRect(CRect(area.left, area.top, area.right, first), view);
    m_pVolumeFigure->SetRect(CRect(area.left, first, area.right, second), view);
    m_pBottomFigure->SetRect(CRect(area.left, second, area.right, area.bottom), view);
    for (const auto& [id, y] : {std::pair{kSplitterId, first}, std::pair{kLowerSplitterId, second}}) {
        if (CKxBase* splitter = FindChild(id)) {
            // The panes touch, so each bar starts at the boundary and covers the first five pixels
            // of the pane below.
            splitter->SetRect(CRect(area.left, y, area.right, y + kAdlSplitterHeight), view);
            splitter->RecalcLayout();
        }
    }
    const int top = area.top + m_pIndexFigure->GetPainter()->GetMargin(1)->size;
    // The data box may use the space from below the index figure's margin down to the end of the
    // bottom pane.
    PlaceDataBox(FALSE, CRect(0, top, area.right, area.bottom));
    RepaintRegion(view);
    return 1;
}

// Any kind that is neither force nor long/short gets the ADL text, so a new indicator needs its
// own test above that fallback.
const char* CCutMajorIndexADLBBI::IndicatorTitle(int* colour) const {
    if (KindIs(m_nPageKind, 23)) {
        *colour = kAdlForceColour;
        return "买卖力道";
    }
    if (KindIs(m_nPageKind, 22)) {
        *colour = kAdlLongShortColour;
        return "多空指标";
    }
    *colour = kAdlAdlColour;
    return "ADL 指标";
}

int CCutMajorIndexADLBBI::DrawTrendTitle(CChartPainter* painter) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || painter == nullptr) return 0;
    int colour = 0;
    const char* indicator = IndicatorTitle(&colour);
    const CString name = stock->GetName();
    const TitleItem items[] = {
        {name, 0.0, CChartPainter::FindColorItem(kAdlBackgroundColour)->GetInverseColor()},
        {"分时", 0.0, CChartPainter::ItemColor(kAdlTitleLineColour)},
        {"成交量", 0.0, CChartPainter::ItemColor(kAdlVolumeColour)},
        {indicator, 0.0, CChartPainter::ItemColor(colour)}};
    // The list only points into items, so the array has to live until the draw call returns.
    std::vector<const TitleItem*> list;
    for (const TitleItem& item : items) list.push_back(&item);
    return painter->DrawTitleItemArray(list);
}

int CCutMajorIndexADLBBI::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat, (void)flags;
    // The result is 0 whether or not the key zoomed.
    ZoomKey(key);
    return 0;
}

int CCutMajorIndexADLBBI::OnCursorKey(UINT key, int a, int b, CKxView* view) {
    // Stopped here so that the base does not act on Enter.
    if (key == VK_RETURN) return 0;
    return CCutMajorIndexTrend::OnCursorKey(key, a, b, view);
}

void CCutMajorIndexADLBBI::MoveIndicatorCursor(int minute, CKxView* view, CDC* dc) {
    if (m_pBottomFigure != nullptr) m_pBottomFigure->SetCursorBar(minute, view, dc);
}

// The lowest pane is the one with the time axis: the indicator if there is one, otherwise the
// base's choice.
CDrawTechKLine* CCutMajorIndexADLBBI::LowestFigure() const {
    if (m_pBottomFigure != nullptr) return m_pBottomFigure;
    return CCutMajorIndexTrend::LowestFigure();
}
