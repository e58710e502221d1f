// The intraday region's layout: the figures stacked by mode with the
// splitter bars between them and the window of slots they draw; its title
// line and the small panels' caption; and its time labels: of the trade
// in the tick chart, of the day's minute in small panels and the history
// day, of the day and minute in the multi-day view, and the chart core's
// otherwise.

#include <algorithm>
#include <cstdlib>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/RegionParts.h"
#include "chart/core/TitleItem.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawHorzSplitter.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTOpenInterest.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/CDrawTVolumeRatio.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/TradingMinutes.h"
#include "foundation/CPublicData.h"
#include "platform/core/CTime.h"

namespace {

// A bar starts at the bottom edge of the figure above it and reaches this many pixels down, so it
// lies over the top of the figure below instead of taking a strip of its own from the layout.
constexpr int kTrendSplitterHeight = 5;
// Painter flags the layout moves between figures.
constexpr DWORD kTrendSubAxisTexts = CChartPainter::kTimeAxisRow | CChartPainter::kTopMargin;
// SetAxisTextMode sets or clears both flags together on the price figure. Layout moves neither of
// them on that figure, so the choice survives the relayout that follows.
constexpr DWORD kTrendAxisTextMode = CChartPainter::kTopMargin | CChartPainter::kTitleMode;
// The view option that hides the small panels' captions.
constexpr DWORD kTrendNoCaption = 0x1000000;
// Colour items of the title.
constexpr int kTrendBackgroundColour = 4;
constexpr int kTrendTitleColour = 46;
constexpr int kTrendPriceColour = 30;
constexpr int kTrendAverageColour = 32;
constexpr int kTrendVolumeColour = 34;
constexpr int kTrendRiseColour = 9;
constexpr int kTrendFallColour = 10;
constexpr int kTrendFlatColour = 11;
constexpr int kTrendLastVolumeColour = 13;
constexpr int kTrendRatioColour = 35;
constexpr int kTrendBuyColour = 38;

// A date and time compared by their dates only.
int TrendLabelDate(const CTime& time) { return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay(); }

}  // namespace

// The old rectangle is read before the base class takes the new one, since the comparison needs
// both. A changed rectangle is laid out with keep 0, so it falls back to the default proportions;
// setting the same rectangle again leaves the figures' heights as they are.
int CCutStockTrend::SetRect(const RECT& rect, CKxView* view) {
    const CRect old = m_rect;
    const int result = CKxDrawObj::SetRect(rect, view);
    if (old != CRect(rect)) Layout(rect, view, 0);
    return result;
}

// Stacks the figures for m_nMode inside rect. A nonzero keep asks for the figures' present shares
// of the height to be scaled to the new area instead of the mode's default split. Until the price
// and volume figures exist it does nothing, and it returns 1 on either path.
int CCutStockTrend::Layout(const RECT& rect, CKxView* view, int keep) {
    if (m_pPrice == nullptr || m_pVolume == nullptr) return 1;
    const CRect area(rect);
    m_pVolume->Show(TRUE, view);
    // Starting state for the mode layouts, together with the volume figure shown above: only the
    // price-only layout hides the volume again and gives the price figure the time axis, so
    // switching away from that mode needs no undo step of its own.
    ChangeFlags(m_pPrice, RegionParts::kClearFlags, CChartPainter::kTimeAxisRow);
    if (m_nMode == kModePriceOnly) {
        LayoutPriceOnly(area, view);
    } else if (m_nMode == kModePriceVolume) {
        LayoutPriceVolume(area, view, keep != 0);
    } else {
        LayoutWithSubFigure(area, view, keep != 0);
    }
    // The bars take their places from the figures' rectangles, so this has to come after the
    // mode's layout.
    PlaceSplitters();
    // A sub-figure shown anew takes the day's data.
    if (ModeSubFigure() != m_pFedSubFigure) SendIndicatorData(m_nReceived, view);
    RepaintRegion(view);
    return 1;
}

// With the volume and all sub-figures hidden, the price figure fills the area and has to carry the
// time axis itself.
void CCutStockTrend::LayoutPriceOnly(const CRect& area, CKxView* view) {
    m_pVolume->Show(FALSE, view);
    HideSubFiguresBut(nullptr, view);
    ChangeFlags(m_pPrice, AxisAtRight() ? RegionParts::kSetFlags : RegionParts::kClearFlags, CChartPainter::kValueLabels);
    ChangeFlags(m_pPrice, RegionParts::kSetFlags, CChartPainter::kTimeAxisRow);
    // Despite its name, the member ends up at the lowest figure of the stack: the price here, the
    // volume in the price and volume layout, and the sub-figure in the layout that has one.
    m_pUpperSub = m_pPrice;
    m_pPrice->SetRect(area, nullptr);
}

// False sends both callers to their default split. An empty price or volume rectangle counts as
// having no share worth keeping.
bool CCutStockTrend::KeepsShares(bool keep, const CRect& oldPrice) const {
    // A sliver of a height (the page on its way back from an icon) leaves
    // the volume figure no room: its share would be lost for good.
    return keep && !oldPrice.IsRectEmpty() && !m_pVolume->GetRect().IsRectEmpty();
}

// By default the price gets two thirds, with the division done first: a height of 100 gives 100 /
// 3 * 2 = 66. With kept shares, a price of 150 in a joint height of 250 becomes 300 when the area
// grows to 500.
void CCutStockTrend::LayoutPriceVolume(const CRect& area, CKxView* view, bool keep) {
    const int height = area.Height();
    int priceHeight = height / 3 * 2;
    const CRect oldPrice = m_pPrice->GetRect();
    if (KeepsShares(keep, oldPrice)) {
        CRect both;
        both.UnionRect(oldPrice, m_pVolume->GetRect());
        if (both.Height() > 0) {
            priceHeight = static_cast<int>(static_cast<double>(oldPrice.Height()) / both.Height() * height);
        }
    }
    // The old rectangles must have been measured by now, as this call replaces the price figure's.
    // The volume starts one pixel below the price, so a height of 300 splits into 200 and 99.
    m_pPrice->SetRect(CRect(area.left, area.top, area.right, area.top + priceHeight), nullptr);
    m_pVolume->SetRect(CRect(area.left, area.top + priceHeight + 1, area.right, area.bottom), nullptr);
    m_pUpperSub = m_pVolume;
    HideSubFiguresBut(nullptr, view);
    // Small panels show value labels on both figures whichever side the axis is on, and the volume
    // gives up its time axis there.
    if (IsSmallPanel()) {
        ChangeFlags(m_pPrice, RegionParts::kSetFlags, CChartPainter::kValueLabels);
        ChangeFlags(m_pVolume, RegionParts::kClearFlags, CChartPainter::kTimeAxisRow);
        ChangeFlags(m_pVolume, RegionParts::kSetFlags, CChartPainter::kValueLabels);
    } else {
        // Outside small panels the volume is the lowest figure of this mode and so carries the
        // time axis; its value labels depend on the axis being at the right.
        ChangeFlags(m_pVolume, RegionParts::kSetFlags, CChartPainter::kTimeAxisRow);
        ChangeFlags(m_pVolume, AxisAtRight() ? RegionParts::kSetFlags : RegionParts::kClearFlags,
                    CChartPainter::kValueLabels);
        if (view != nullptr && view->TestModeFlags()) {
            ChangeFlags(m_pPrice, RegionParts::kClearFlags, CChartPainter::kTimeAxisRow);
            ChangeFlags(m_pPrice, AxisAtRight() ? RegionParts::kSetFlags : RegionParts::kClearFlags,
                        CChartPainter::kValueLabels);
        }
    }
    // Takes back the time axis that the lines figure is given in kModeEtfLines.
    ChangeFlags(m_pLines, RegionParts::kClearFlags, CChartPainter::kTimeAxisRow);
}

// Stacks price, volume and the mode's sub-figure. The default is a half, a quarter and the rest: a
// height of 401 gives 200, 100 and 101, because the sub-figure runs down to the area's bottom and
// so absorbs what the divisions round off. With kept shares, a price of 240 and a volume of 80 in
// a total of 400 become 480 and 160 at a height of 800, which leaves 160 for the sub-figure.
void CCutStockTrend::LayoutWithSubFigure(const CRect& area, CKxView* view, bool keep) {
    const int height = area.Height();
    int priceHeight = height / 2;
    int volumeHeight = height / 4;
    CKxBase* sub = ModeSubFigure();
    const CRect oldPrice = m_pPrice->GetRect();
    if (KeepsShares(keep, oldPrice)) {
        CRect all;
        all.UnionRect(oldPrice, m_pVolume->GetRect());
        // The sub-figures must count towards the total. Measured against price and volume alone,
        // those two would scale to the full height and leave the sub-figure nothing.
        for (const CKxBase* other : {static_cast<const CKxBase*>(m_pLines), static_cast<const CKxBase*>(m_pBuySell),
                                   static_cast<const CKxBase*>(m_pVolumeRatio), static_cast<const CKxBase*>(m_pOpenInterest)}) {
            if (other != nullptr) all.UnionRect(all, other->GetRect());
        }
        // Both heights are worked out before the SetRect calls below, which overwrite the
        // rectangles they are derived from. The test keeps the divisions away from a zero total.
        if (all.Height() > 0) {
            priceHeight = static_cast<int>(static_cast<double>(oldPrice.Height()) / all.Height() * height);
            volumeHeight = static_cast<int>(static_cast<double>(m_pVolume->GetRect().Height()) / all.Height() * height);
        }
    }
    const int priceBottom = area.top + priceHeight;
    const int volumeBottom = priceBottom + volumeHeight;
    m_pPrice->SetRect(CRect(area.left, area.top, area.right, priceBottom), nullptr);
    m_pVolume->SetRect(CRect(area.left, priceBottom, area.right, volumeBottom), nullptr);
    // A mode without a sub-figure object leaves the volume as the lowest figure of the stack.
    m_pUpperSub = sub != nullptr ? sub : m_pVolume;
    HideSubFiguresBut(sub, view);
    if (sub != nullptr) {
        sub->SetRect(CRect(area.left, volumeBottom, area.right, area.bottom), nullptr);
        sub->Show(TRUE, view);
    }
    // Any of these may hold the time axis or the top margin from the mode shown before. Clearing
    // them all first means that only the figures chosen below have them afterwards.
    for (CKxBase* figure : {static_cast<CKxBase*>(m_pLines), static_cast<CKxBase*>(m_pVolume),
                            static_cast<CKxBase*>(m_pBuySell), static_cast<CKxBase*>(m_pVolumeRatio),
                            static_cast<CKxBase*>(m_pOpenInterest)}) {
        ChangeFlags(figure, RegionParts::kClearFlags, kTrendSubAxisTexts);
    }
    // The lines figure takes the time axis with its own set of text flags, and this is the one
    // case here in which the volume is left without kTopMargin.
    if (m_nMode == kModeEtfLines) {
        ChangeFlags(m_pLines, RegionParts::kSetFlags, CChartPainter::kTimeAxisRow | CChartPainter::kRightTexts | CChartPainter::kSkipLastLabel);
    } else {
        ChangeFlags(m_pVolume, RegionParts::kSetFlags, CChartPainter::kTopMargin);
        // The lowest figure carries the time axis.
        ChangeFlags(sub, RegionParts::kSetFlags, IsSmallPanel() ? CChartPainter::kTimeAxisRow : kTrendSubAxisTexts);
    }
    ChangeFlags(m_pPrice, RegionParts::kSetFlags, CChartPainter::kSharedTop);
}

// Null both for a mode that has no third figure and for one whose figure does not exist, so
// callers test the result before using it.
CKxBase* CCutStockTrend::ModeSubFigure() const {
    switch (m_nMode) {
    case kModeEtfLines: return m_pLines;
    case kModeBuySellForce: return m_pBuySell;
    case kModeVolumeRatio: return m_pVolumeRatio;
    case kModeOpenInterest: return m_pOpenInterest;
    default: return nullptr;
    }
}

// Passing null hides all four. The figure passed as shown is only left alone, not made visible;
// the caller does that.
void CCutStockTrend::HideSubFiguresBut(const CKxBase* shown, CKxView* view) {
    for (CKxBase* figure : {static_cast<CKxBase*>(m_pLines), static_cast<CKxBase*>(m_pBuySell),
                            static_cast<CKxBase*>(m_pVolumeRatio), static_cast<CKxBase*>(m_pOpenInterest)}) {
        if (figure != nullptr && figure != shown) figure->Show(FALSE, view);
    }
}

// Needs both bars: the first belongs between price and volume, the second between volume and
// sub-figure. Each bar is told its neighbours by figure id, and a bar whose items are cleared has
// nothing to move.
void CCutStockTrend::PlaceSplitters() {
    if (m_splitters.size() < 2) return;
    CDrawHorzSplitter* upper = m_splitters[0];
    CDrawHorzSplitter* lower = m_splitters[1];
    // The old items go first, so that a bar placed again after a mode change does not keep the
    // neighbours of the former mode. The bar stops m_nInset short of the figures' right edge.
    auto place = [this](CDrawHorzSplitter* bar, CKxBase* above, CKxBase* below) {
        const CRect edge = above->GetRect();
        bar->ClearItems();
        bar->SetRect(CRect(edge.left, edge.bottom, edge.right - m_nInset, edge.bottom + kTrendSplitterHeight), nullptr);
        bar->AddAboveItem(CDrawSplitterBar::IdItem(above->GetId()));
        bar->AddBelowItem(CDrawSplitterBar::IdItem(below->GetId()));
    };
    place(upper, m_pPrice, m_pVolume);
    // Open interest keeps its proportions: neither bar can be dragged.
    if (m_nMode == kModeOpenInterest) upper->ClearItems();
    lower->ClearItems();
    CKxBase* sub = ModeSubFigure();
    // In the other modes the lower bar stays without items, as cleared above.
    if (m_nMode != kModePriceVolume && m_nMode != kModeOpenInterest && sub != nullptr) place(lower, m_pVolume, sub);
}

// Moves the shown window by delta pages of one grid step each. With 241 slots and a step of 60
// there are (241 + 59) / 60 = 5 pages, numbered 0 to 4, and page 2 leaves 241 - 120 = 121 slots to
// show. A move past the last page is ignored, while one before the first stops at page 0. The
// result is 0 whether or not anything moved.
int CCutStockTrend::ShowFromStart(int delta, CKxView* view) {
    // At least 1, because the step divides the slot count on the next line.
    const int step = std::max(GetGridMinutes(GetStockInfo()), 1);
    const int pages = (m_nSlotCount + step - 1) / step;
    // -1 means that no page has been chosen yet: the first call goes to page 0 whatever delta
    // says.
    int page = m_nDisplayPage == -1 ? 0 : m_nDisplayPage + delta;
    if (page >= pages) return 0;
    page = std::max(page, 0);
    if (page == m_nDisplayPage) return 0;
    m_nDisplayPage = page;
    const int shown = std::min(m_nSlotCount - step * page, m_nSlotCount);
    for (CDrawTechKLine* figure : Figures()) figure->SetBarWidth(page, view, nullptr, shown);
    RepaintRegion(view);
    return 0;
}

// The tests run in order of precedence: the compact title of the view's test mode wins over the
// line title, and both win over the history day and small panels, which draw nothing here and
// answer with the width last drawn. The caller's extra items follow the region's own.
int CCutStockTrend::DrawTitle(CChartPainter* painter, const std::vector<const TitleItem*>* extra) {
    const CStockInfo* stock = GetStockInfo();
    if (painter == nullptr || stock == nullptr) return 0;
    CKxView* view = GetView();
    std::vector<TitlePart> parts;
    if (view != nullptr && view->TestModeFlags()) {
        parts = ComposeCompactTitle();
    } else if (m_nMode == kModeEtfLines) {
        parts = ComposeLineTitle();
    } else if (HasStyle(kStyleHistory) || IsSmallPanel()) {
        return m_nTitleWidth;
    } else {
        parts = ComposeTitle();
    }
    std::vector<TitleItem> items;
    for (const TitlePart& part : parts) items.push_back(TitleItem{part.text, 0.0, part.colour, 0, 0});
    // Pointers are taken only once items is complete: a push_back that makes the vector grow would
    // move its elements and leave earlier pointers dangling.
    std::vector<const TitleItem*> pointers;
    for (const TitleItem& item : items) pointers.push_back(&item);
    if (extra != nullptr) pointers.insert(pointers.end(), extra->begin(), extra->end());
    m_nTitleWidth = static_cast<std::int16_t>(painter->DrawTitleItemArray(pointers));
    return m_nTitleWidth;
}

// The parts appear in the order they are pushed: name and code, kind of chart, average and volume,
// the sub-figure's name if the mode has one, then each overlay in its own colour. The stock is
// used without a test here; DrawTitle has already returned if there is none.
std::vector<CCutStockTrend::TitlePart> CCutStockTrend::ComposeTitle() const {
    const CStockInfo* stock = GetStockInfo();
    // The name stands out against the chart's background.
    const ColorItem* back = CChartPainter::FindColorItem(kTrendBackgroundColour);
    std::vector<TitlePart> parts;
    // White stands in when the background's colour item is not found.
    parts.push_back({stock->GetName() + " " + StockInfo::GetCodeText(*stock), back ? back->GetInverseColor() : 0xFFFFFF});
    CString chart("分时");
    if (HasStyle(kStyleTick)) {
        chart = "TICK图";
    } else if (HasStyle(kStyleMultiDay)) {
        // m_nExtraDays leaves out today, hence the 1 added: four extra days are titled as the last
        // 5 days.
        chart.Format("最近%d日分时", m_nExtraDays + 1);
    }
    parts.push_back({chart, CChartPainter::ItemColor(kTrendPriceColour)});
    // Forex gets a tick volume label in place of the average and volume labels.
    if (MarketClass() == kMarketClassForex) {
        parts.push_back({"跳动量", CChartPainter::ItemColor(kTrendVolumeColour)});
    } else {
        parts.push_back({"均线", CChartPainter::ItemColor(kTrendAverageColour)});
        parts.push_back({"成交量", CChartPainter::ItemColor(kTrendVolumeColour)});
    }
    if (m_nMode == kModeBuySellForce) parts.push_back({"买卖力道", CChartPainter::ItemColor(kTrendBuyColour)});
    if (m_nMode == kModeVolumeRatio) parts.push_back({"量比指标", CChartPainter::ItemColor(kTrendRatioColour)});
    if (m_nMode == kModeOpenInterest) parts.push_back({"总持指标", CChartPainter::ItemColor(kTrendPriceColour)});
    for (const Overlay& overlay : m_overlays) {
        parts.push_back({overlay.figure->m_strName, overlay.figure->m_pColour->GetColor()});
    }
    return parts;
}

// Price, change, percentage and last volume for the compact view. Prices are integers scaled by
// the divisor: a last price of 1050 against a previous close of 1000, with a divisor of 100 and
// two decimals, gives 10.50, +0.50 and +5.00%.
std::vector<CCutStockTrend::TitlePart> CCutStockTrend::ComposeCompactTitle() const {
    const std::int32_t last = m_today.day.SnapshotValue(TrendDayRecord::kLastPriceAt);
    // A last price of 0 is taken as no price yet: dashes are shown, not a fall of 100 percent.
    if (last == 0) {
        const COLORREF flat = CChartPainter::ItemColor(kTrendFlatColour);
        return {{" 价:-", flat}, {" -", flat}, {" -%", flat}, {" 现手:-", CChartPainter::ItemColor(kTrendLastVolumeColour)}};
    }
    // Both prices below are divided by this, so a divisor under 1, zero included, counts as 1.
    const double unit = std::max(m_fBarPriceDivisor, 1.0f);
    const std::int32_t change = last - m_nPreviousClose;
    const COLORREF colour =
        CChartPainter::ItemColor(change > 0 ? kTrendRiseColour : change < 0 ? kTrendFallColour : kTrendFlatColour);
    CString price;
    CString difference;
    CString percent;
    CString volume;
    price.Format(" 价:%.*f", m_nBarPriceDecimals, last / unit);
    difference.Format(" %+.*f", m_nBarPriceDecimals, change / unit);
    // The percentage comes from the unscaled integers, as the divisor would cancel out. A previous
    // close of 0 is shown as 0.00 and not divided by.
    percent.Format(" %+.2f%%", m_nPreviousClose != 0 ? change * 100.0 / m_nPreviousClose : 0.0);
    // Whole lots, rounded down: 1250 shares in lots of 100 show as 12. A lot size below 1 counts
    // as 1.
    volume.Format(" 现手:%d", m_today.PrefixValue(TrendDayBlock::kLastVolumeAt) / std::max(m_nLotSize, 1));
    return {{price, colour}, {difference, colour}, {percent, colour}, {volume, CChartPainter::ItemColor(kTrendLastVolumeColour)}};
}

// One part for each line that is present in the set, in key order and in the line's own colour;
// absent keys are skipped.
std::vector<CCutStockTrend::TitlePart> CCutStockTrend::ComposeLineTitle() const {
    std::vector<TitlePart> parts;
    for (WORD key = 0; key < CTrendLineSet::kLineCount; ++key) {
        const TrendLineEntry* line = m_series.lineSetA.GetLine(key);
        if (line != nullptr) parts.push_back({line->style->name, line->style->GetColor()});
    }
    return parts;
}

// The cross-hair comes before the early returns because every kind of region needs it; what
// follows concerns only the caption of small panels that do not show a history day.
void CCutStockTrend::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    DrawCrossHair(dc);
    CKxView* view = GetView();
    if (!IsSmallPanel() || HasStyle(kStyleHistory) || m_pPrice == nullptr) return;
    if (view != nullptr && view->HasPageOption(kTrendNoCaption)) return;
    // This style rebuilds the caption from the current stock at each draw, so it follows a change
    // of stock. Without the style, the text already held in m_strDayCaption is drawn as it is.
    if (HasStyle(kStyleCaptioned)) {
        const CStockInfo* stock = GetStockInfo();
        m_strDayCaption.Empty();
        if (stock != nullptr) m_strDayCaption.Format("%s-%s", static_cast<LPCTSTR>(stock->GetName()),
                                                     static_cast<LPCTSTR>(StockInfo::GetCodeText(*stock)));
    }
    if (m_strDayCaption.IsEmpty()) return;
    CChartPainter* painter = m_pPrice->GetPainter();
    const TitleItem caption{m_strDayCaption, 0.0, CChartPainter::ItemColor(kTrendTitleColour), 0, 0};
    painter->BeginPaint(dc);
    painter->DrawTitleItems({&caption});
    painter->EndPaint();
}

// Gives the point of a slot's price or volume in its figure. Returns 0, with out untouched, for a
// slot outside the slot count or above 241, which also rules out the later slots of a multi-day
// view.
int CCutStockTrend::GetValuePoint(int slot, POINT* out, CKxBase* figure) {
    if (slot < 0 || slot > 241 || slot >= m_nSlotCount || figure == nullptr || out == nullptr || GetView() == nullptr) {
        return 0;
    }
    double value = 0.0;
    const auto at = static_cast<std::size_t>(slot);
    // Only the region's own price and volume figures are accepted. That check is also what the
    // downcast further down relies on.
    if (figure == m_pPrice) {
        value = m_series.minutes[at].price;
    } else if (figure == m_pVolume) {
        value = m_series.volumes[at];
    } else {
        return 0;
    }
    *out = static_cast<CDrawTechKLine*>(figure)->DataToPoint(slot, value);
    return 1;
}

// Mode 2 only empties the price figure's title and is not remembered. Other values switch the axis
// text flags, off for 0 and on otherwise, and asking for the current state again does nothing.
void CCutStockTrend::SetAxisTextMode(int mode) {
    if (m_pPrice == nullptr) return;
    if (mode == 2) {
        m_pPrice->SetTitle("");
        return;
    }
    if (m_nAxisTextState == mode) return;
    m_nAxisTextState = mode;
    ChangeFlags(m_pPrice, mode != 0 ? RegionParts::kSetFlags : RegionParts::kClearFlags, kTrendAxisTextMode);
    // Asks for the present shares to be kept, so heights the user has dragged are not reset by a
    // change of text mode.
    Layout(m_rect, GetView(), TRUE);
}

// In the tick chart a slot is a trade, not a minute, so the minute index is read from the trade's
// value field, which is why the slot must lie below m_nReceived. There kind 2 gives the slot
// number, kind 1 a readable date and time, and other kinds the same eight digits unbroken, which
// SlotTimeNumber parses as a number. A time that cannot be found gives an empty text.
CString CCutStockTrend::FormatTimeLabel(int slot, int kind) {
    const CStockInfo* stock = GetStockInfo();
    const WORD market = stock ? stock->code.marketType : 0;
    CString text;
    CTime time;
    if (HasStyle(kStyleTick)) {
        if (kind == 2) {
            text.Format("%i", slot);
        } else if (slot >= 0 && slot < m_nReceived &&
                   MinuteIndexToTime(time, market, m_series.minutes[static_cast<std::size_t>(slot)].value, FALSE)) {
            text.Format(kind == 1 ? "%02d/%02d-%02d:%02d" : "%02d%02d%02d%02d", time.GetMonth(), time.GetDay(),
                        time.GetHour(), time.GetMinute());
        }
        return text;
    }
    if (HasStyle(kStyleMultiDay)) return FormatMultiDayLabel(slot, kind);
    if (IsSmallPanel() || HasStyle(kStyleHistory)) {
        if (MinuteIndexToTime(time, market, slot, FALSE)) text.Format("%02d:%02d", time.GetHour(), time.GetMinute());
        return text;
    }
    return CCutBase::FormatTimeLabel(slot, kind);
}

// Splits the slot into a day and a minute within it, then takes the date from dayTime and the time
// from t. Kind 0 gives eight digits of month, day, hour and minute, kind 1 a readable label, and
// any other kind the shorter axis text.
CString CCutStockTrend::FormatMultiDayLabel(int slot, int kind) const {
    const CStockInfo* stock = GetStockInfo();
    const WORD market = stock ? stock->code.marketType : 0;
    const int d = std::max(m_nSlotsPerDay, 1);
    const int given = slot;
    // Axis labels are moved on by one slot for each full day before them. With 241 slots a day,
    // slot 482 becomes 484, which is day 2, minute 2. The unshifted slot stays in given for the
    // tests and times of today.
    if (kind != 0 && kind != 1) slot += slot / d;
    const int day = slot / d;
    CTime t;
    MinuteIndexToTime(t, market, slot % d, FALSE);
    CTime dayTime;
    // Days before today take their date from their own record, where year, month and day are
    // packed as decimal digits. The day after the last past day is today, whose date comes from
    // the market's minutes.
    if (day >= 0 && day < static_cast<int>(m_pastDays.size())) {
        const int date = m_pastDays[static_cast<std::size_t>(day)]->day.date;
        dayTime = CTime(date / 10000, date / 100 % 100, date % 100, 0, 0, 0);
    } else if (std::abs(given - m_nSlotCount) > 1) {
        MinuteIndexToTime(dayTime, market, given % d, FALSE);
    } else {
        // The end of the days: minute d lies past the day, which ends at
        // its close.
        MinuteIndexToTime(dayTime, market, d, TRUE);
        t = dayTime;
    }
    const bool earlierDay = TrendLabelDate(dayTime) < TrendLabelDate(t);
    CString text;
    if (kind == 1) {
        if (earlierDay) {
            text.Format("%02d/%02d-%02d:%02d", dayTime.GetMonth(), dayTime.GetDay(), t.GetHour(), t.GetMinute());
        } else {
            text.Format("%02d:%02d", t.GetHour(), t.GetMinute());
        }
    } else if (kind == 0) {
        text.Format("%02d%02d%02d%02d", dayTime.GetMonth(), dayTime.GetDay(), t.GetHour(), t.GetMinute());
    } else if (earlierDay) {
        // An earlier day is labelled with its date only near its edges, and the axis text is empty
        // in between. With 241 slots a day, d / 10 is 24, so the date appears for minutes 0 to 24
        // and 217 to 240.
        const int inDay = slot % d;
        if (inDay <= d / 10 || inDay >= d - d / 10) text.Format("%02d/%02d", dayTime.GetMonth(), dayTime.GetDay());
    } else {
        text.Format("%02d:%02d", dayTime.GetHour(), dayTime.GetMinute());
    }
    return text;
}

// Looks the table up again only when the market or the tables' revision has changed. The pointer
// is kept even if it is null, and tableKept tells that result apart from not having asked yet.
const CMarketTable* CCutStockTrend::LabelsMarketTable(WORD market) {
    // Every push asks: the lookup locks the tables, the kept one does not.
    const unsigned revision = MarketTablesRevision();
    // The revision was read before the lookup. If the tables change between the two, the older
    // revision is stored and the next call looks again.
    if (!m_minuteLabels.tableKept || m_minuteLabels.tableMarket != market ||
        m_minuteLabels.tablesRevision != revision) {
        m_minuteLabels.table = FindMarketTable(market & ~0xF);
        m_minuteLabels.tableMarket = market;
        m_minuteLabels.tablesRevision = revision;
        m_minuteLabels.tableKept = true;
    }
    return m_minuteLabels.table;
}

// Fills the per-minute numbers that SlotTimeNumber reads, and returns early while market, trade
// date and slots per day are the same as at the last fill. Without a table the trade date counts
// as 0, so a table arriving later with a real date causes a refill.
void CCutStockTrend::RefreshMinuteLabels() {
    const CStockInfo* stock = GetStockInfo();
    const WORD market = stock != nullptr ? stock->code.marketType : 0;
    const CMarketTable* table = LabelsMarketTable(market);
    const int tradeDate = table != nullptr ? table->marketImage.header.tradeDate : 0;
    const auto minutes = static_cast<std::size_t>(std::max(m_nSlotsPerDay, 0));
    if (m_minuteLabels.market == market && m_minuteLabels.tradeDate == tradeDate &&
        m_minuteLabels.labels.size() == minutes) {
        return;
    }
    m_minuteLabels.market = market;
    m_minuteLabels.tradeDate = tradeDate;
    // -1 marks a minute without a known time. Without a table all minutes stay that way.
    m_minuteLabels.labels.assign(minutes, -1);
    if (table == nullptr) return;
    CTime time;
    for (std::size_t minute = 0; minute < minutes; ++minute) {
        if (!MinuteIndexToTime(time, market, static_cast<int>(minute), FALSE)) continue;
        // Month, day, hour and minute packed as decimal digits: 5 March at 09:35 gives 3050935.
        // The largest possible value, 12312359, fits an int easily.
        m_minuteLabels.labels[minute] =
            time.GetMonth() * 1000000 + time.GetDay() * 10000 + time.GetHour() * 100 + time.GetMinute();
    }
}

// Gives a slot's time as a number from the table that RefreshMinuteLabels filled, which spares
// formatting and parsing a text for each slot. While that table is empty it falls back to the
// formatted label.
int CCutStockTrend::SlotTimeNumber(int slot) {
    const std::vector<int>& labels = m_minuteLabels.labels;
    const int d = static_cast<int>(labels.size());
    // The small panels' labels, the tick chart's and a multi-day view's
    // last slots take the long way.
    if (slot < 0 || d == 0 || IsSmallPanel() || HasStyle(kStyleHistory | kStyleTick)) {
        return std::atoi(FormatTimeLabel(slot, 0));
    }
    // In the one-day view both a slot past the table and a minute marked -1 answer 0.
    if (!HasStyle(kStyleMultiDay)) return slot < d ? std::max(labels[static_cast<std::size_t>(slot)], 0) : 0;
    if (std::abs(slot - m_nSlotCount) <= 1) return std::atoi(FormatTimeLabel(slot, 0));
    const int minute = labels[static_cast<std::size_t>(slot % d)];
    const int day = slot / d;
    // The mark for an unknown minute must not reach the arithmetic below, where -1 would spoil the
    // packed digits.
    if (minute < 0) return std::atoi(FormatTimeLabel(slot, 0));
    // Past days carry their own date; today's minutes their calendar day.
    if (day < static_cast<int>(m_pastDays.size())) {
        const int date = m_pastDays[static_cast<std::size_t>(day)]->day.date;
        // Joins the past day's month and day to the minute's hour and minute: a date ending in
        // 0305 and a label of 3080935 give 305 * 10000 + 935 = 3050935.
        return date % 10000 * 10000 + minute % 10000;
    }
    return minute;
}
