// The intraday region's figures: made with the region in a fixed order,
// given their painter flags and the two splitter bars between them, told
// the slot count, and handed the series after every answer.

#include <memory>

#include "chart/core/CChartPainter.h"
#include "chart/core/RegionParts.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawHorzSplitter.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTOpenInterest.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/CDrawTVolumeRatio.h"
#include "chart/trend/TrendLineStrategy.h"
#include "chart/trend/TrendUpdate.h"
#include "comm/MarketType.h"
#include "foundation/CPublicData.h"

bool CCutStockTrend::AxisAtRight() { return (GetPublicData()->ChartFlags()[0] & chartflag::kTrendAxisRight) != 0; }

// m_arrFigures owns the figure, while m_arrChildren and the returned pointer only refer to it;
// moving the unique_ptr does not move the object, so they stay valid. The figure is given the
// address of the region's own m_series, so the region must outlive it.
template <class Figure>
Figure* CCutStockTrend::AddTrendFigure(DWORD painterFlags, CKxView* view) {
    auto figure = std::make_unique<Figure>(CRect(), CRect(0, 0, m_nInset, 0), painterFlags);
    Figure* raw = figure.get();
    raw->SetParent(this);
    raw->SetView(view);
    raw->SetTrendSeries(&m_series);
    m_arrChildren.push_back(raw);
    m_arrFigures.push_back(std::move(figure));
    return raw;
}

// Ownership is as in AddTrendFigure, but the figure starts hidden and gets no series: its arrays
// arrive with each call of UpdateSubFigure.
template <class Figure>
Figure* CCutStockTrend::AddIndicatorFigure(CKxView* view) {
    auto figure = std::make_unique<Figure>(CRect(), CRect(0, 0, m_nInset, 0));
    Figure* raw = figure.get();
    raw->SetParent(this);
    raw->SetView(view);
    raw->Show(FALSE, nullptr);
    m_arrChildren.push_back(raw);
    m_arrFigures.push_back(std::move(figure));
    return raw;
}

// The bar is owned by m_arrObjects. m_splitters keeps the order of the calls, upper bar first, and
// the bar can be dragged only up and down.
CDrawHorzSplitter* CCutStockTrend::AddSplitter(DWORD id, CKxView* view) {
    auto bar = std::make_unique<CDrawHorzSplitter>(CRect(), view, this);
    bar->SetFixedId(id, kDragVertical);
    CDrawHorzSplitter* raw = bar.get();
    m_arrChildren.push_back(raw);
    m_arrObjects.push_back(std::move(bar));
    m_splitters.push_back(raw);
    return raw;
}

// Each call appends a whole set of figures and bars. The figures must exist before
// ApplyCreationFlags, which passes over null ones, and before SetStock, which therefore comes
// last.
void CCutStockTrend::CreateFigures(const CStockInfo* stock, CKxView* view) {
    if (view == nullptr) return;
    ChooseMode(stock, view);
    // A full-page region shows its cursor values in the page's data box.
    if (!IsSmallPanel() && stock != nullptr) SetDataBoxKind(DataBoxLayoutOf(stock->code.marketType));
    // A full page labels the time and the value under the mouse.
    if (!IsSmallPanel()) SetHasHintBoxes(TRUE);
    m_pPrice = AddTrendFigure<CDrawTStockTrend>(0, view);
    m_pVolume = AddTrendFigure<CDrawTVolume>(CChartPainter::kTimeAxisRow, view);
    m_pLines = AddTrendFigure<CDrawTStockTrend>(0, view);
    m_pBuySell = AddIndicatorFigure<CDrawTBuySellForce>(view);
    m_pVolumeRatio = AddIndicatorFigure<CDrawTVolumeRatio>(view);
    m_pOpenInterest = AddIndicatorFigure<CDrawTOpenInterest>(view);
    m_pPrice->GetPainter()->SetFigureLists(&m_arrFigures, nullptr);
    m_pTitleFigure = m_pPrice;
    // The volume starts as the lowest figure, which is why it was made with the time axis row.
    // CrossHairBounds and PlaceAxisLabels take the bottom edge from this member.
    m_pUpperSub = m_pVolume;
    if (IsHistoryView(view)) m_pPrice->SetTitle("[历史分时走势]");
    ApplyCreationFlags();
    AddSplitter(kUpperSplitterId, view);
    AddSplitter(kLowerSplitterId, view);
    SetStock(stock);
}

// The order matters: the right-hand axis comes last and overrides the earlier choices. In the
// multi-day style, for example, the price figure first loses its right margin and then gets it
// back.
void CCutStockTrend::ApplyCreationFlags() {
    // The small panel's price figure: its own scale, texts at the right.
    constexpr DWORD kSmallPriceFlags = CChartPainter::kValueLabels | CChartPainter::kTopMargin | CChartPainter::kRightTexts;
    const bool small = HasStyle(kStyleSmallPanel);
    const bool multiDay = HasStyle(kStyleMultiDay);
    // The small panel wins over the multi-day style when both are set.
    ChangeFlags(m_pPrice, RegionParts::kSetFlags, small ? kSmallPriceFlags : multiDay ? CChartPainter::kTopMargin : CChartPainter::kRightTexts);
    if (small) ChangeFlags(m_pPrice, RegionParts::kClearFlags, CChartPainter::kLeftAxis);
    if (multiDay) ChangeFlags(m_pPrice, RegionParts::kClearFlags, CChartPainter::kLeftMargin | CChartPainter::kRightMargin);
    if (small) ChangeFlags(m_pVolume, RegionParts::kClearFlags, CChartPainter::kLeftAxis);
    if (multiDay) ChangeFlags(m_pVolume, RegionParts::kClearFlags, CChartPainter::kLeftMargin | CChartPainter::kRightMargin);
    if (AxisAtRight()) {
        ChangeFlags(m_pPrice, RegionParts::kSetFlags, kSmallPriceFlags | CChartPainter::kRightMargin);
        ChangeFlags(m_pPrice, RegionParts::kClearFlags, CChartPainter::kLeftAxis | CChartPainter::kSolidEvenLines);
        ChangeFlags(m_pVolume, RegionParts::kClearFlags, CChartPainter::kLeftAxis);
    }
}

// A missing figure or missing region parts makes this a no-op, so callers need no checks of their
// own.
void CCutStockTrend::ChangeFlags(CKxBase* figure, int operation, DWORD bits) const {
    RegionParts* parts = GetRegionParts();
    if (figure != nullptr && parts != nullptr) parts->ChangePainterFlags(figure, operation, bits);
}

// Collects the existing figures in a fixed-size list without allocating. Once the list is full,
// further figures are left out, and since the overlays are added last they are the ones to go.
CCutStockTrend::FigureList CCutStockTrend::Figures() const {
    FigureList figures;
    auto add = [&figures](CDrawTechKLine* figure) {
        if (figure != nullptr && figures.count < figures.items.size()) figures.items[figures.count++] = figure;
    };
    add(m_pPrice);
    add(m_pVolume);
    add(m_pLines);
    add(m_pBuySell);
    add(m_pVolumeRatio);
    add(m_pOpenInterest);
    // Overlays follow the region's slots and window.
    for (const Overlay& overlay : m_overlays) add(overlay.figure);
    return figures;
}

// To be called after m_nSlotCount changes, as DropFirstSlots does before it sends the data again.
// Overlays are told too.
void CCutStockTrend::TellFiguresSlotCount() {
    for (CDrawTechKLine* figure : Figures()) figure->SetDataCount(m_nSlotCount);
}

// The unit of a figure's values is its period code, the decimals its
// period count.
void CCutStockTrend::GiveFiguresUnits() {
    // Both figures need the same unit and decimals because SendPriceData has them share one axis
    // range.
    const int unit = static_cast<int>(m_fBarPriceDivisor);
    if (m_pPrice != nullptr) m_pPrice->SetPeriod(unit, m_nBarPriceDecimals, FALSE);
    if (m_pLines != nullptr) m_pLines->SetPeriod(unit, m_nBarPriceDecimals, FALSE);
}

// Forex has no average line at all, and the foreign class has none except for kMarketIndexFutures.
BOOL CCutStockTrend::HasNoAverageLine(WORD marketType) {
    const WORD marketClass = MarketClassOf(marketType);
    return (marketClass == kMarketClassForeign && marketType != kMarketIndexFutures) ||
           marketClass == kMarketClassForex;
}

// A count of 0 empties the figures, as ClearFigures does. In the ETF mode the second figure gets
// the same update with only the lines exchanged, and both calls work on m_dAxisRange, so the two
// sets of lines share one scale.
void CCutStockTrend::SendPriceData(int count, int extraAbove, int extraBelow, PriceSeries series, CKxView* view,
                                   int firstChanged) {
    if (m_pPrice == nullptr) return;
    TrendUpdate update{count, firstChanged, m_nPreviousClose, extraAbove, extraBelow, &PriceLines(series)};
    m_pPrice->SeriesChanged(update, &m_dAxisRange, view);
    if (m_nMode == kModeEtfLines && m_pLines != nullptr) {
        update.lines = &TrendLineStrategy::LineSetB();
        m_pLines->SeriesChanged(update, &m_dAxisRange, view);
    }
}

// The price-only test comes first and beats the mode: without averages even the ETF mode gives the
// price figure its price alone. After it the ETF mode decides, and only then the kind of series.
const TrendLineStrategy& CCutStockTrend::PriceLines(PriceSeries series) const {
    const CStockInfo* stock = GetStockInfo();
    if (series == PriceSeries::kMinutesOnly || m_series.averages.empty() ||
        (stock != nullptr && HasNoAverageLine(stock->code.marketType))) {
        return TrendLineStrategy::PriceOnly();
    }
    if (m_nMode == kModeEtfLines) return TrendLineStrategy::LineSetA();
    return series == PriceSeries::kDay ? TrendLineStrategy::DayPriceWithAverage()
                                       : TrendLineStrategy::PriceWithAverage();
}

// Also feeds the sub-figure shown, so a caller that sends volumes need not send the indicator data
// as well.
void CCutStockTrend::SendVolumeData(int count, CKxView* view, int firstChanged) {
    if (m_pVolume == nullptr) return;
    const TrendUpdate update{count, firstChanged, m_nPreviousClose, 0, 0, nullptr};
    m_pVolume->SeriesChanged(update, view);
    SendIndicatorData(count, view, firstChanged);
}

void CCutStockTrend::SendIndicatorData(int count, CKxView* view, int firstChanged) {
    // Only the sub-figure shown follows the data. One shown anew takes the
    // whole day from an empty range, as when the page opened with it.
    CKxBase* shown = ModeSubFigure();
    // m_pFedSubFigure remembers who received the last update. If minute 119 of 120 changed but the
    // figure is new, it first gets a count of 0 and then all 120 from slot 0, since a partial
    // update would lack the earlier minutes.
    if (shown != m_pFedSubFigure) {
        m_pFedSubFigure = shown;
        UpdateSubFigure(shown, TrendUpdate{0, 0, m_nPreviousClose, 0, 0, nullptr}, view);
        firstChanged = 0;
    }
    UpdateSubFigure(shown, TrendUpdate{count, firstChanged, m_nPreviousClose, 0, 0, nullptr}, view);
    // An update moves a figure's values to the newest minute; the shown
    // one keeps those of the cursor minute.
    if (IsCursorShown()) SetSubFigureCursorBar(m_nCursorSlot, view, nullptr);
}

// Finds the figure by its pointer and gives it the arrays it draws. They are bare pointers into
// the region's vectors, so the count must not exceed their length.
void CCutStockTrend::UpdateSubFigure(CKxBase* figure, const TrendUpdate& update, CKxView* view) {
    if (figure == nullptr) return;
    if (figure == m_pBuySell) {
        m_pBuySell->OnUpdate(update, {m_buySums.data(), m_sellSums.data()}, view);
    } else if (figure == m_pVolumeRatio) {
        m_pVolumeRatio->OnUpdate(update, {m_volumeRatios.data()}, view);
    } else if (figure == m_pOpenInterest) {
        m_pOpenInterest->OnUpdate(update, m_openInterest.data(), view);
    }
}

// The volume call reaches the sub-figure shown as well, so two calls empty everything that follows
// the day's data.
void CCutStockTrend::ClearFigures(CKxView* view) {
    SendPriceData(0, 0, 0, PriceSeries::kWithAverage, view);
    SendVolumeData(0, view);
}

void CCutStockTrend::ShowAnswer(CKxView* view) {
    // The slot is reset directly, without the erasing pass of SetCursor, and before the region is
    // shown: DrawCrossHair draws nothing for a negative slot.
    m_nCursorSlot = -1;
    ShowFromStart(0, view);
}
