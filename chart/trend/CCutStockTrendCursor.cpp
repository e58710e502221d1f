// The intraday region's cross-hair and data box, and the mouse that moves
// them: the cross-hair is drawn in XOR, so drawing it again erases it
// without repainting the figures under it.

#include <algorithm>
#include <cstdlib>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartPointInfo.h"
#include "chart/figure/CDrawHint.h"
#include "chart/kline/CrossCursorPen.h"
#include "chart/kline/ViewWindowDC.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTOpenInterest.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/CDrawTVolumeRatio.h"
#include "chart/trend/TrendCursorTexts.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"

namespace {

// Layout codes of the data box.
constexpr int kTrendBoxIndex = 1;
constexpr int kTrendBoxStock = 2;
constexpr int kTrendBoxForex = 64;
constexpr int kTrendBoxFutures = 258;
// The value label reaches this far beyond the figure's right edge.
constexpr int kTrendValueLabelReach = 10;

}  // namespace

// Moves the cross-hair, or hides it when slot is negative. It goes through three steps: draw the
// old lines again to erase them, change the members, draw the new lines. Small panels, the history
// style and a region without a price figure take no cursor at all.
void CCutStockTrend::SetCursor(int slot, int y, CKxView* view) {
    if (IsSmallPanel() || HasStyle(kStyleHistory) || m_pPrice == nullptr) return;
    if (view == nullptr) view = GetView();
    ViewWindowDC dc(view);
    const bool wasShown = IsCursorShown() != FALSE;
    // This must run before m_nCursorSlot and m_nMouseY change, because DrawCrossHair reads them.
    // With new values the XOR would miss the old lines and leave them on the screen.
    if (wasShown) DrawCrossHair(dc.Get());
    if (slot < 0) {
        m_nCursorSlot = -1;
        m_nMouseY = -1;
        if (view != nullptr && wasShown) view->PlaceRegionDataBox(FALSE);
        return;
    }
    // The box is placed only when the cursor goes from hidden to shown. Later moves just refill it
    // through RefreshDataBox.
    if (!wasShown && view != nullptr) view->PlaceRegionDataBox(TRUE);
    m_nCursorSlot = slot;
    m_nMouseY = y;
    // The figures get the device context while no cross-hair is on the screen. Anything they drew
    // over the lines would spoil the next XOR pass, so DrawCrossHair comes after them.
    m_pPrice->SetCursorBar(slot, view, dc.Get());
    if (m_pVolume != nullptr) m_pVolume->SetCursorBar(slot, view, dc.Get());
    for (const Overlay& overlay : m_overlays) overlay.figure->SetCursorBar(slot, view, dc.Get());
    SetSubFigureCursorBar(slot, view, dc.Get());
    DrawCrossHair(dc.Get());
    RefreshDataBox();
}

// Passes the slot to the sub-figure of the current mode only, so one that is not shown keeps its
// old cursor minute until its mode returns. A slot of -1 stands for no cursor.
void CCutStockTrend::SetSubFigureCursorBar(int slot, CKxView* view, CDC* dc) {
    if (m_nMode == kModeBuySellForce && m_pBuySell != nullptr) m_pBuySell->SetCursorBar(slot, view, dc);
    if (m_nMode == kModeVolumeRatio && m_pVolumeRatio != nullptr) m_pVolumeRatio->SetCursorBar(slot, view, dc);
    if (m_nMode == kModeOpenInterest && m_pOpenInterest != nullptr) m_pOpenInterest->SetCursorBar(slot, view, dc);
}

void CCutStockTrend::ShowSubFigureCursor(CKxView* view) {
    if (m_pPrice == nullptr) return;
    SetSubFigureCursorBar(IsCursorShown() ? m_nCursorSlot : -1, view, nullptr);
}

// Spans from the price figure's top left to the lowest figure's bottom right, less the margins.
// With a price rectangle starting at 0 and a left margin of 60, the left bound is 61, one pixel
// inside the frame. Callers check m_pPrice first.
CRect CCutStockTrend::CrossHairBounds() {
    // The lowest figure shown closes the cross-hair.
    auto* lowest = dynamic_cast<CDrawTechKLine*>(m_pUpperSub);
    if (lowest == nullptr) lowest = m_pPrice;
    CChartPainter* top = m_pPrice->GetPainter();
    CChartPainter* bottom = lowest->GetPainter();
    const CRect price = m_pPrice->GetRect();
    const CRect below = lowest->GetRect();
    return {price.left + top->GetMargin(0)->size + 1, price.top + top->GetMargin(1)->size + 1,
            below.right - bottom->GetMargin(2)->size, below.bottom - bottom->GetMargin(3)->size};
}

// Toggles the lines, so calls must come in pairs with the same slot, height and bounds: the first
// shows the cross-hair, the second removes it.
void CCutStockTrend::DrawCrossHair(CDC* dc) {
    if (dc == nullptr || m_pPrice == nullptr || m_nCursorSlot < 0) return;
    const int x = static_cast<int>(m_pPrice->GetPointX(m_nCursorSlot));
    if (x < 0) return;
    const CRect bounds = CrossHairBounds();
    const CrossCursorPen pen(dc);
    dc->MoveTo(x, bounds.top);
    dc->LineTo(x, bounds.bottom);
    // A height of -1 means a vertical line only. Other heights are held inside the bounds: with a
    // bottom of 300, a y of 310 draws at 300.
    if (m_nMouseY != -1) {
        const int y = std::clamp(m_nMouseY, static_cast<int>(bounds.top), static_cast<int>(bounds.bottom));
        dc->MoveTo(bounds.left, y);
        dc->LineTo(bounds.right, y);
    }
}

// When FormatDataBox has no texts for the slot, nothing is sent and the box is left as it was.
void CCutStockTrend::RefreshDataBox() {
    int layout = 0;
    std::vector<CString> texts = FormatDataBox(m_nCursorSlot, &layout);
    // Without a box the base would make one and lay the region out again.
    if (!texts.empty() && GetDataBox() != nullptr) ShowDataBox(m_nCursorSlot, 0, layout, &texts, 0);
}

// Builds the texts in the order the layout expects, so a text added here needs a matching layout.
// An index gets four, forex five, a stock six with the average, and futures seven with the open
// interest last. A slot without data gives an empty list and leaves *layout untouched.
std::vector<CString> CCutStockTrend::FormatDataBox(int slot, int* layout) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || slot < 0 || slot >= m_nReceived) return {};
    const auto at = static_cast<std::size_t>(slot);
    const WORD market = stock->code.marketType;
    const int time = std::atoi(FormatTimeLabel(slot, 0));
    const TrendPriceTexts price = FormatTrendPrice(*stock, m_series.minutes[at].price);
    const bool index = IsIndexCodeType(market);
    // Volumes are shown in whole lots, except for an index. The lower limit of 1 keeps a missing
    // lot size from dividing by zero. A volume of 12345 with lots of 100 shows 123.
    const int lots = index ? 1 : std::max(m_nLotSize, 1);
    const CString volume = FormatUnsigned(static_cast<unsigned>(m_series.volumes[at]) / static_cast<unsigned>(lots),
                                          0, 1, 0, 0);
    std::vector<CString> texts;
    if (index) {
        texts = {FormatTrendCursorTime(market, time), price.price, price.change, volume};
    } else {
        CString date;
        CString clock;
        // The label is read as one number of month, day, hour and minute. 3150930 gives 3 and 15
        // here, then 9 and 30 below, so the texts are 03/15 and +09:30.
        date.Format("%02d/%02d", time / 1000000, time / 10000 % 100);
        clock.Format("+%02d:%02d", time / 100 % 100, time % 100);
        texts = {date, clock, price.price, price.change};
        const WORD marketClass = MarketClassOf(market);
        if (marketClass != kMarketClassForex) {
            const int unit = GetPriceUnit(&stock->code);
            const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
            texts.push_back(FormatInteger(m_series.averages[at], stock->referencePrice, unit, decimals, 0));
        }
        texts.push_back(volume);
        if (marketClass == kMarketClassFutures) {
            texts.push_back(FormatUnsigned(static_cast<unsigned>(m_openInterest[at]), 0, 1, 0, 0));
        }
    }
    if (layout != nullptr) *layout = DataBoxLayoutOf(market);
    return texts;
}

// The index test comes before the market class, as in FormatDataBox, so that layout and texts
// agree. CreateFigures uses the same answer to choose the kind of box.
int CCutStockTrend::DataBoxLayoutOf(WORD marketType) {
    if (IsIndexCodeType(marketType)) return kTrendBoxIndex;
    switch (MarketClassOf(marketType)) {
    case kMarketClassForex: return kTrendBoxForex;
    case kMarketClassFutures: return kTrendBoxFutures;
    default: return kTrendBoxStock;
    }
}

// Only a visible label is told to hide, so repeated mouse moves outside the bounds cause no
// further Show calls.
void CCutStockTrend::HideAxisLabels() {
    for (int which : {0, 1}) {
        if (CKxDrawObj* label = GetHintBox(which); label != nullptr && label->IsVisible()) label->Show(FALSE, GetView());
    }
}

// The axis labels follow the mouse even without a cursor, but the cross-hair moves only if it is
// already shown; a click in HitTestHandle brings it up. Leaving the bounds hides both.
int CCutStockTrend::OnMouseMove(UINT flags, int x, int y) {
    (void)flags;
    auto* lowest = dynamic_cast<CDrawTechKLine*>(m_pUpperSub);
    CKxView* view = GetView();
    if (lowest == nullptr || m_pPrice == nullptr || view == nullptr) return 0;
    const CRect bounds = CrossHairBounds();
    if (!bounds.PtInRect(CPoint(x, y))) {
        HideAxisLabels();
        if (!IsCursorShown()) return 0;
        // SetCursor tells no figure that the cursor has gone, so the region is shown again from
        // the start afterwards.
        SetCursor(-1, -1, view);
        m_nDisplayPage = -1;
        ShowFromStart(0, view);
        return 0;
    }
    CKxBase* figure = FindFigureAt(CPoint(x, y));
    // A point inside the bounds may lie on no bar figure, for example between two of them. The
    // price figure then answers for it.
    auto* under = dynamic_cast<CDrawTechKLine*>(figure != nullptr ? figure : m_pPrice);
    if (under == nullptr) under = m_pPrice;
    PlaceAxisLabels(under, x, y);
    if (!IsCursorShown()) return 0;
    const int slot = under->HitTestBar(x, y, TRUE);
    // Slots beyond the received minutes are refused, and an unchanged position is skipped to spare
    // an erase and redraw that would give the same picture.
    if (slot >= 0 && slot < m_nReceived && (slot != m_nCursorSlot || y != m_nMouseY)) SetCursor(slot, y, view);
    return 0;
}

// Needs both hint boxes, which CreateFigures asks for only on a full page; without them it does
// nothing. The time always sits on the lowest figure's axis, while the value comes from the figure
// under the mouse.
void CCutStockTrend::PlaceAxisLabels(CDrawTechKLine* figure, int x, int y) {
    auto* lowest = dynamic_cast<CDrawTechKLine*>(m_pUpperSub);
    auto* time = dynamic_cast<CDrawHint*>(GetHintBox(0));
    auto* value = dynamic_cast<CDrawHint*>(GetHintBox(1));
    CKxView* view = GetView();
    if (lowest == nullptr || time == nullptr || value == nullptr) return;
    // The slot is not held against m_nReceived here, so a minute still to come can have a time
    // label although the cursor cannot go there.
    const int slot = figure->HitTestBar(x, y, TRUE);
    const CString label = slot >= 0 ? FormatTimeLabel(slot, 1) : CString();
    CString text;
    figure->GetPainter()->FormatValueAtY(text, y);
    // The time under the point on the time axis, the value at its height
    // on the value axis.
    const CRect bottom = lowest->GetRect();
    const CRect area = figure->GetPainter()->GetDrawArea();
    const CRect own = figure->GetRect();
    // Both boxes are a time-axis line high: the view repaints a box in
    // the rectangle it is given.
    const int lineHeight = lowest->GetPainter()->GetMargin(3)->size;
    time->SetText(label);
    time->SetRect(CRect(x, bottom.bottom - lineHeight, bottom.right, bottom.bottom), view);
    value->SetText(text);
    // Centres the box on the mouse: a line height of 16 at y 100 gives 92 to 108.
    const int top = y - lineHeight / 2;
    value->SetRect(CRect(area.right, top, own.right + kTrendValueLabelReach, top + lineHeight), view);
    for (CDrawHint* label : {time, value}) {
        // An empty text hides its box. Show is called only when the state really changes.
        const bool shown = !label->GetText().IsEmpty();
        if ((label->IsVisible() != FALSE) != shown) label->Show(shown ? TRUE : FALSE, view);
    }
}

// Returns 0 and leaves info untouched unless the point falls on a received minute. A point on no
// bar figure is measured with the price figure.
int CCutStockTrend::GetPointInfo(CPoint point, CKxView* view, ChartPointInfo* info) {
    (void)view;
    const CStockInfo* stock = GetStockInfo();
    auto* figure = dynamic_cast<CDrawTechKLine*>(FindFigureAt(point));
    if (figure == nullptr) figure = m_pPrice;
    if (info == nullptr || stock == nullptr || figure == nullptr) return 0;
    const int slot = figure->HitTestBar(point.x, point.y, TRUE);
    if (slot < 0 || slot >= m_nReceived) return 0;
    info->reserved = 0;
    info->code = stock->code;
    std::copy(std::begin(stock->name), std::end(stock->name), info->name);
    std::copy(std::begin(stock->initials), std::end(stock->initials), info->initials);
    info->referencePrice = stock->referencePrice;
    info->extraValue = stock->extraValue;
    // Stored prices are scaled integers: 12345 with a divisor of 100 gives 123.45.
    info->price = m_series.minutes[static_cast<std::size_t>(slot)].price / static_cast<double>(m_fBarPriceDivisor);
    return 1;
}

// Returns the slot plus 1, so that 0 can mean no hit. It also remembers the figure in
// m_pHotFigure, which MoveHandle, OnRButtonDown and OnDrop rely on; a point on no figure keeps the
// former one.
int CCutStockTrend::HitTestHandle(int x, int y, CKxView* view, int pressed, UINT flags) {
    if (CKxBase* figure = FindFigureAt(CPoint(x, y))) m_pHotFigure = figure;
    auto* hot = dynamic_cast<CDrawTechKLine*>(m_pHotFigure);
    if (hot == nullptr) return 0;
    (void)flags;
    // The slot under the point, counted from 1.
    const int hit = hot->HitTestBar(x, y, TRUE) + 1;
    if (hit > 0 && pressed != 0) {
        // A click on a marked minute opens its information.
        if (hot == m_pPrice && hit - 1 < m_nReceived && GetInfoGroupAt(hit - 1) != nullptr) OpenInfoAtSlot(hit - 1);
        // A click toggles the cursor: it hides one that is shown, else puts one on the clicked
        // minute if that has data.
        if (IsCursorShown()) {
            SetCursor(-1, -1, view);
        } else if (hit - 1 < m_nReceived) {
            SetCursor(hit - 1, y, view);
        }
    }
    return hit;
}

// A negative handle belongs to the figure itself and is passed on. Otherwise the cursor follows
// the point, and the handle's value is not used.
void CCutStockTrend::MoveHandle(int handle, int x, int y, CKxView* view, UINT flags) {
    auto* hot = dynamic_cast<CDrawTechKLine*>(m_pHotFigure);
    if (hot == nullptr) return;
    if (handle < 0) {
        hot->MoveHandle(handle, x, y, view, flags);
        return;
    }
    // A point past the data stays on the newest minute: with 57 received, slot 80 becomes 56. With
    // nothing received the result is -1 and the cursor stays put.
    const int slot = std::min({hot->HitTestBar(x, y, FALSE), m_nSlotsPerDay - 1, m_nReceived - 1});
    if (slot >= 0 && slot != m_nCursorSlot) SetCursor(slot, y, view);
}

// The hot figure comes before the one under the point. It returns 1 only when the figure took the
// press.
int CCutStockTrend::OnRButtonDown(UINT flags, int x, int y) {
    (void)flags;
    CKxView* view = GetView();
    auto* figure = dynamic_cast<CDrawTechKLine*>(m_pHotFigure != nullptr ? m_pHotFigure : FindFigureAt(CPoint(x, y)));
    if (view == nullptr || figure == nullptr || !figure->IsVisible()) return 0;
    m_pHotFigure = figure;
    BYTE action = CDrawTechKLine::kActionPress;
    if (figure->OnRButtonDown(CDrawTechKLine::kRightButton, x, y, view, &action) == 0) return 0;
    if (action == CDrawTechKLine::kActionRightPress) {
        // The drag loop took the release.
        POINT at{x, y};
        // The point is in logical units, but a mouse message carries device units, so it is
        // converted before the release is sent to the view.
        view->LPtoDP(&at);
        ::SendMessage(view->GetSafeHwnd(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    return 1;
}

// Switches between the price alone and the mode shown before, wherever in the region the click
// falls. The mode is saved before it is overwritten, and a new layout then applies the change.
int CCutStockTrend::OnLButtonDblClk(UINT flags, int x, int y) {
    (void)flags, (void)x, (void)y;
    CKxView* view = GetView();
    if (view == nullptr || m_pPrice == nullptr) return 0;
    if (m_nMode == kModePriceOnly) {
        m_nMode = m_nSavedMode;
    } else {
        m_nSavedMode = m_nMode;
        m_nMode = kModePriceOnly;
    }
    CRect client = m_rect;
    view->GetViewRect(&client);
    Layout(client, view, 0);
    return 1;
}
