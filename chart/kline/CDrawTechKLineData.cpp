// The K-line figure's data: new bars from its region, the series object's
// recalculation and binding, the bars shown and the value range of the
// vertical axis.

#include <algorithm>
#include <memory>
#include <optional>

#include "chart/core/CChartPainter.h"
#include "chart/core/CCutBase.h"
#include "chart/core/CKxView.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "chart/kline/BarsUpdate.h"
#include "chart/figure/CAreaStatChart.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/CExpression.h"
#include "formula/DataSourceOwnerScope.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaMarkers.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/ViewFlagBits.h"
#include "messages/RegisteredMessages.h"

namespace {

// A pushed update recalculates this many bars at the end while live.
constexpr int kLiveRecalcBars = 5;
// A pushed update redraws the newest bars up to this many bars back; the
// last bar this far beyond the shown bars needs no redraw.
constexpr int kPushRedrawBars = 10;
// Series kinds whose range is the main figure's.
constexpr int kSeriesOfMainFigure =
    CDrawTechKLine::kSelectionKind | CDrawTechKLine::kTradingSystemKind | CDrawTechKLine::kColourBarKind;
// Chart painter's second range: the values other than the first bar stay.
constexpr double kKeepRange = -1.0;
constexpr int kKeepRangeInt = -1;

// A whole number of value units, truncated; false for values no int holds.
bool TruncateSpan(double span, int* whole) {
    // Each bound lies one unit outside int because the cast drops the fraction: 2147483647.9 still
    // becomes 2147483647. The negated test also turns away NaN, which fails both comparisons.
    if (!(span > -2147483649.0 && span < 2147483648.0)) return false;
    *whole = static_cast<int>(span);
    return true;
}

}  // namespace

ColorItem CDrawTechKLine::InverseBackgroundColour() {
    ColorItem item;
    // Without a configured background colour the inverse is taken from a default-constructed item.
    // Only the colour is replaced below, so the item's other attributes carry over.
    if (const ColorItem* background = GetPublicData()->GetColorItem(kBackgroundColourItem)) item = *background;
    item.colour = item.GetInverseColor();
    return item;
}

BOOL CDrawTechKLine::IsPanMode(CKxView* view) const {
    if (view == nullptr) view = GetView();
    // The drag loop marks the view, the page's own switch the region.
    return view != nullptr && (view->TestViewFlags(viewflag::kPanMode) || view->RegionHasStyle(CCutBase::kStylePan));
}

// Measures bars through the series object and copies the limits into the figure's own members. It
// needs a series object, so callers test m_pSeries first; code that calls ComputeRange directly
// leaves m_maxValue and m_minValue as they were.
void CDrawTechKLine::RangeFromSeries(int from, int to, int reset) {
    m_pSeries->ComputeRange(this, from, to, reset);
    m_maxValue = m_pSeries->GetMaximum();
    m_minValue = m_pSeries->GetMinimum();
}

// Cuts the value span to a whole number and moves the maximum to match, keeping the minimum fixed.
// With limits 10.25 and 18.75 and 4 rows, the span 8.5 becomes 8, a row is worth 2 and the maximum
// becomes 18.25. A span that no int holds leaves everything unchanged.
void CDrawTechKLine::ApplyNiceSpan() {
    int span = 0;
    if (!TruncateSpan(m_maxValue.value - m_minValue.value, &span)) return;
    // Without rows there is nothing to divide by, so the old value per row stays.
    if (m_nRowCount > 0) m_dValuePerRow = static_cast<double>(span) / m_nRowCount;
    m_maxValue.value = m_minValue.value + span;
}

void CDrawTechKLine::ScrollTo(CKxView* view, int first) {
    // Without a view of its own the figure ignores the request, and even m_nFirstBar keeps its
    // value.
    if (GetView() == nullptr) return;
    // The outer max must come last: with no bars the upper limit is -1, and max turns it into 0.
    // Callers may therefore pass negative or too large positions.
    m_nFirstBar = std::max(0, std::min(first, m_nValueCount - 1));
    m_pPainter->SetSecondRange(kKeepRange, kKeepRange, kKeepRange, m_nFirstBar, kKeepRangeInt, kKeepRangeInt,
                               kKeepRangeInt);
    if (IsPanMode(view)) {
        // Pan mode fits the value window to the shown bars; the series' own
        // range goes back to all bars.
        if (m_pSeries != nullptr) RefitValueWindow();
        return;
    }
    // Outside pan mode a bar figure measures the newly shown bars again, so its vertical axis
    // follows the scrolling.
    if (IsBarFigure() && m_pSeries != nullptr) {
        RangeFromSeries(m_nFirstBar, GetEndIndex(), 1);
        ApplyNiceSpan();
    }
    m_rcUpdate = m_rect;
    if (view != nullptr) view->RepaintObject(this);
}

// Takes over a new set of bars, recalculates the series object and then splits by packet type.
// Data that was not pushed ends with an optional scroll to the newest bars; a pushed update goes
// on to widen the axis and to choose between no redraw, a scroll and a redraw of the last bars.
void CDrawTechKLine::BarsChanged(const BarsUpdate& update, CKxView* view, BOOL live) {
    const int count = update.bars.Count();
    if (count <= 0 || update.bars.Held() == nullptr) return;
    m_bars = update.bars;
    // A cursor beyond the new last bar would point at no record, so it is dropped.
    if (m_nCursorBar >= count) m_nCursorBar = -1;
    const bool pushed = update.type == kPacketCodeList;
    // Both values must be taken here, because SetDataCount below overwrites m_nValueCount.
    const int countBefore = m_nValueCount;
    const bool countChanged = count != m_nValueCount;
    if (!countChanged) {
        if (m_pSeries != nullptr && pushed) m_pSeries->Calculate(Bars(), m_nFirstBar, m_nValueCount, nullptr, this);
    } else {
        SetDataCount(count);
        if (m_pSeries != nullptr && pushed) {
            // With 240 bars a live update starts at bar 235, and with 3 bars the max keeps the
            // start at 0. Other pushed updates start at the first changed bar. Both end at the
            // same bar, since SetDataCount has already stored count.
            const int from = live ? std::max(0, m_nValueCount - kLiveRecalcBars) : update.firstChanged;
            m_pSeries->Calculate(Bars(), from, live ? m_nValueCount : count, nullptr, this);
        }
    }
    if (!pushed) {
        if (m_pSeries != nullptr) m_pSeries->Calculate(Bars(), update.firstChanged, count, nullptr, this);
        // Only a set that starts at bar 0 and changes the bar count moves the view; the same
        // number of bars leaves the scroll position alone.
        if (update.firstChanged == 0 && countChanged) ShowNewestBars(view);
        return;
    }
    TakePushedRange(count, countBefore);
    // Counts the bars from the first shown one to the end. With room for 100 bars, 110 or more
    // means the user is looking at older bars and nothing moves; 101 to 109 scrolls until the
    // newest bar is the last shown; up to 100 redraws just the last ten positions.
    const int d = count - m_nFirstBar;
    if (d - kPushRedrawBars >= m_nPointCount) return;
    if (d > m_nPointCount) {
        ScrollTo(view, m_nValueCount - m_nPointCount);
        return;
    }
    if (m_arrPoints.empty()) return;
    CRect rect;
    // The positions count from the first shown bar, not from bar 0. The max covers a view holding
    // fewer than ten bars.
    GetBarRect(std::max(0, d - kPushRedrawBars), d, &rect);
    rect.InflateRect(static_cast<int>(m_fBodyWidth), 0);
    // A widened axis keeps its whole-figure repaint.
    m_rcUpdate |= rect;
}

// A complete data set shows its newest bars, unless a template asked for
// a first bar that these bars reach.
void CDrawTechKLine::ShowNewestBars(CKxView* view) {
    // Negative when there are fewer bars than positions: 60 bars in 100 positions give -40, which
    // ScrollTo turns into 0.
    const int newest = m_nValueCount - m_nPointCount;
    // The request is used once. If it asks for bar 300 and the newest view starts at 250, the
    // newest bars are shown and the request stays for a later, longer set.
    if (m_nPendingFirstBar != -1 && newest >= m_nPendingFirstBar) {
        const int first = m_nPendingFirstBar;
        m_nPendingFirstBar = -1;
        ScrollTo(view, first);
    } else {
        ScrollTo(view, newest);
    }
}

// A pushed quote only ever widens the axis: a range inside the old one
// leaves it exactly as it was.
void CDrawTechKLine::TakePushedRange(int count, int countBefore) {
    // The old limits are saved first because RangeFromSeries overwrites both members.
    const FormulaValue oldMax = m_maxValue;
    const FormulaValue oldMin = m_minValue;
    if (m_pSeries != nullptr) {
        if (IsPanMode(nullptr)) {
            RangeFromSeries(0, count, 1);
        } else {
            RangeFromSeries(m_nFirstBar, countBefore, 1);
        }
    }
    // Emptied so that the bar rectangle BarsChanged adds afterwards stands alone, unless the axis
    // widens and the whole figure is set below.
    m_rcUpdate.SetRectEmpty();
    if (m_maxValue.value > oldMax.value || m_minValue.value < oldMin.value) {
        // Each side keeps the wider of its two limits. An old range of 10 to 20 and a new one of
        // 12 to 22 give 10 to 22, while 12 to 18 ends in the other branch and restores 10 to 20.
        m_maxValue.value = std::max(m_maxValue.value, oldMax.value);
        m_minValue.value = std::min(m_minValue.value, oldMin.value);
        ApplyNiceSpan();
        m_rcUpdate = m_rect;
    } else {
        m_maxValue = oldMax;
        m_minValue = oldMin;
    }
}

int CDrawTechKLine::SetCursorBar(int bar, CKxView* view, CDC* dc) {
    m_nCursorBar = bar;
    // Scrolls no further than needed: a bar to the left becomes the first shown. A negative bar
    // means no cursor and scrolls nothing.
    if (bar >= 0 && bar < m_nFirstBar) {
        ScrollTo(view, bar);
    } else if (bar >= m_nFirstBar + m_nPointCount) {
        // Makes the bar the last one shown: bar 150 with 100 positions gives a first bar of 51, so
        // bars 51 to 150 are visible.
        ScrollTo(view, bar - m_nPointCount + 1);
    }
    if (m_rect.Height() != 0 && dc != nullptr) DrawCursorValues(dc, m_nValuesOffset);
    if (m_pSeries == nullptr) return 0;
    // The status works both ways: it goes in asking for the geometry-drawn lines, and Calculate
    // may change it to ask for a full repaint. The caller gets the final value.
    int status = CTechAnalysisObj::kGeometryOnly;
    m_pSeries->Calculate(Bars(), 0, m_nValueCount, &status, this);
    if (status == CTechAnalysisObj::kRepaintNeeded) RepaintWhole(view);
    return status;
}

void CDrawTechKLine::SetDataCount(int count) {
    m_nValueCount = count;
    RecalAxisScalePos();
    if (count == 0) m_nCursorBar = -1;
    if (m_pSeries == nullptr) return;
    m_pSeries->SetDataCount(m_nValueCount);
    // With no bars the range is computed over nothing, so the series object does not keep the
    // limits of the previous data.
    if (count == 0) m_pSeries->ComputeRange(this, 0, 0, 1);
}

void CDrawTechKLine::Refresh(int handle, CKxView* view) {
    // A current line that takes the mouse opens its properties instead, and the series object
    // stays untouched.
    if (handle == kLineTakesMouse && m_pCurrentLine != nullptr) {
        EditProperties(handle, view);
        return;
    }
    // A zero from AdjustParameters ends the call before any recalculation or repaint.
    if (m_pSeries == nullptr || m_pSeries->AdjustParameters() == 0) return;
    m_pSeries->Calculate(Bars(), 0, m_nValueCount, nullptr, this);
    RangeFromSeries(m_nFirstBar, m_nValueCount, 1);
    ApplyNiceSpan();
    RepaintWhole(view);
}

void CDrawTechKLine::RecalculateAll() {
    if (m_pSeries == nullptr || Bars() == nullptr || GetView() == nullptr) return;
    m_pSeries->Calculate(Bars(), 0, m_nValueCount, nullptr, this);
    // The range stays in the series object and is not copied to the figure's members; ValueOfAxis
    // asks the series object for its limits.
    m_pSeries->ComputeRange(this, m_nFirstBar, GetEndIndex(), 1);
    RepaintWhole(nullptr);
}

// Serves two kinds of call. A null argument renews the colours, while an expression binds the
// formula where needed and recalculates all bars of the data block.
void CDrawTechKLine::OnCompileUpdate(CKxView* view, WPARAM message, LPARAM argument) {
    const bool compileMessage = message == g_msgCompileUpdateData || message == g_msgCompileData;
    if (!compileMessage && view != nullptr && GetView() != nullptr) RecalcMargins(GetView());
    if (m_pSeries == nullptr) return;
    const auto* expression = reinterpret_cast<const CExpression*>(argument);
    if (expression == nullptr) {
        // An overlay figure keeps the colour it was given; others take the inverse of the
        // background so that they stay visible on it.
        if (!HasStyle(CKxBase::kStyleOverlay)) m_pSeries->m_ref.style = InverseBackgroundColour();
        m_pSeries->RetakeDefaultColours();
        return;
    }
    if (m_pDataBlock == nullptr) return;
    // A changed formula the figure shows is bound again: its lines may be others now.
    const bool rebind = !compileMessage || ShowsFormula(*expression);
    // The order matters: SetFormulaFrom runs only when a rebind is wanted, and its failure leaves
    // the bar count and range alone. A compiled formula not shown here skips the binding but is
    // still followed by the recalculation.
    if (rebind && m_pSeries->SetFormulaFrom(*expression) == 0) return;
    const int count = m_pDataBlock->GetBarCount();
    const KLineRecord* bars = count > 0 ? m_pDataBlock->working.data() : nullptr;
    SetDataCount(count);
    m_pSeries->Calculate(bars, 0, count, nullptr, this);
    if (IsPanMode(view)) {
        RangeFromSeries(0, count, 1);
    } else {
        RangeFromSeries(m_nFirstBar, GetEndIndex(), rebind ? 2 : 0);
    }
    RepaintWhole(view);
}

bool CDrawTechKLine::ShowsFormula(const CExpression& expression) const {
    const IndicatorRef& shown = m_pSeries->m_ref;
    // Kind and name must both match, since the name alone does not tell two kinds apart. Letter
    // case is ignored, so "macd" matches "MACD".
    return shown.Kind() == expression.GetKind() && shown.formulaName.CompareNoCase(expression.GetName()) == 0;
}

void CDrawTechKLine::SetIndicator(LPCTSTR name, const CExpression* expression) {
    // Choosing the expression already shown switches it off. The test compares addresses, so an
    // equal expression at another address is bound as a new one.
    if (m_pSeries != nullptr && expression != nullptr && m_pSeries->GetExpression() == expression) {
        m_pSeries.reset();
        RepaintWhole(nullptr);
        return;
    }
    // The name is withheld when an expression is given, because SetFormulaFrom then supplies the
    // formula. No bars are calculated here.
    m_pSeries = CreateSeriesObject(expression != nullptr ? nullptr : name, FALSE);
    m_pSeries->SetOwner(this);
    if (expression != nullptr) {
        m_pSeries->SetFormulaFrom(*expression);
    } else {
        m_pSeries->SetFormula(name, CExpression::kTechnical);
    }
}

// Takes ownership of the new series object and brings the figure in line with it. A null one
// returns 0 and keeps the present series object.
int CDrawTechKLine::ReplaceSeries(std::unique_ptr<CTechAnalysisObj> series, CKxView* view) {
    if (series == nullptr) return 0;
    m_pSeries = std::move(series);
    SetName(m_pSeries->m_ref.formulaName);
    // Must precede ApplyNiceSpan, which divides the span by this row count.
    m_nRowCount = m_pSeries->GetRowCount();
    m_pSeries->SetOwner(this);
    SetDataCount(m_nValueCount);
    m_pSeries->SetDataCount(m_nValueCount);
    m_pSeries->Calculate(Bars(), 0, m_nValueCount, nullptr, this);
    RangeFromSeries(IsPanMode(view) ? 0 : m_nFirstBar, m_nValueCount, 1);
    ApplyNiceSpan();
    if (view != nullptr) RepaintWhole(view);
    return 1;
}

void CDrawTechKLine::SetFormulaName(LPCTSTR name) {
    if (m_pSeries == nullptr) {
        CKxMinuteFigure::SetFormulaName(name);
        return;
    }
    if (!m_pSeries->IsKLine()) return;
    CString text = name != nullptr ? name : "";
    // A null or empty name falls back to the stock's own name. If no stock is found the text stays
    // empty and is still marked valid.
    if (text.IsEmpty() && m_pDataBlock != nullptr) {
        if (const CStockInfo* stock = FindStockInfo(&m_pDataBlock->stock)) text = stock->GetName();
    }
    m_pSeries->m_ref.secondText = text;
    m_pSeries->m_ref.SetFlagBits(CTechAnalysisObj::kSecondTextValid);
}

void CDrawTechKLine::SetSeriesSelected(int flag) {
    if (m_pSeries != nullptr) m_pSeries->SetSelected(flag != 0);
}

BOOL CDrawTechKLine::IsSeriesSelected() const {
    return m_pSeries != nullptr && m_pSeries->IsSelected() && IsVisible() ? TRUE : FALSE;
}

FormulaValue CDrawTechKLine::GetMinValue() { return ValueOfAxis(false); }

FormulaValue CDrawTechKLine::GetMaxValue() { return ValueOfAxis(true); }

// Signal and colour-bar series share the main figure's axis; in the first
// pane of a percent scale the axis follows the parent's percent range.
FormulaValue CDrawTechKLine::ValueOfAxis(bool maximum) {
    if (m_pSeries == nullptr) return FormulaValue(0.0);
    // The sources are tried in a fixed order: the pan range, the main figure, the parent's percent
    // range, and last the series object's own limits.
    if (double panned = 0.0; PanePanRange(maximum, &panned)) return FormulaValue(panned);
    if ((m_pSeries->GetKind() & kSeriesOfMainFigure) != 0 && m_pParent != nullptr) {
        auto* main = dynamic_cast<CDrawTechKLine*>(m_pParent->FindChild(kMainFigureId));
        // The test against this prevents endless recursion, as the main figure's getters come back
        // to this method. Without another main figure the search goes on below.
        if (main != nullptr && main != this) return maximum ? main->GetMaxValue() : main->GetMinValue();
    }
    if (InPercentPane() && m_pParent != nullptr) {
        return FormulaValue(maximum ? m_pSeries->GetPercentMax(this, m_pParent->GetMaxPercent())
                                    : m_pSeries->GetPercentMin(this, m_pParent->GetMinPercent()));
    }
    return FormulaValue(maximum ? m_pSeries->GetMaxValue() : m_pSeries->GetMinValue());
}

bool CDrawTechKLine::InPercentPane() const {
    return m_pPainter->IsInFirstGroup() && !m_pPainter->HasFlags(CChartPainter::kValueLabels);
}

void CDrawTechKLine::GetScaleFactor(double a, double b, double c, double* factor) const {
    (void)a, (void)b, (void)c;
    *factor = 1.0;
}

void CDrawTechKLine::SetSeriesPeriod(const CString& caption) {
    if (m_pSeries != nullptr) m_pSeries->SetPeriodKey(caption);
}

void CDrawTechKLine::RecalcIndicator(const IndicatorUpdate& update) {
    // Optional because the figure may have no formula data source. Once made, the scope lasts
    // until the method returns and so covers each Calculate below.
    std::optional<DataSourceOwnerScope> scope;
    if (CKxDataSource* source = GetFormulaDataSource()) scope.emplace(*source, update.owner);
    CTechAnalysisObj* series = GetSeries();
    const BarsUpdate* record = update.record;
    const int count = record != nullptr ? record->bars.Count() : 0;
    const KLineRecord* held = record != nullptr ? record->bars.Held() : nullptr;
    if (series == nullptr || record == nullptr) return;
    m_bars = record->bars;
    if (count == 0) {
        // No bars yet (a new stock before its answer): no line of the
        // previous bars stays.
        series->SetDataCount(0);
        series->ComputeRange(this, 0, 0, 1);
        Invalidate(update.view);
        return;
    }
    if (held == nullptr) return;
    const bool pushed = record->type == kPacketCodeList;
    const int bars = GetBarCount();
    // Keeps the end within the data: 300 bars with the first shown at 250 and room for 100 give
    // 300, not 350.
    const int shownEnd = std::min(bars, m_nFirstBar + GetShownCount());
    // A changed bar count only resizes the series object here. With an equal count, mode 2 or a
    // record of another length runs an additional calculation before the general one below.
    if (bars != series->GetDataCount()) {
        series->SetDataCount(bars);
    } else if (bars != count || update.mode == 2) {
        series->SetDataCount(bars);
        if (pushed) {
            // Only the lines drawn from the figure's geometry.
            int status = CTechAnalysisObj::kGeometryOnly;
            series->Calculate(held, m_nFirstBar, shownEnd, &status, this);
        } else {
            series->Calculate(held, record->firstChanged, count, nullptr, this);
        }
    }
    series->Calculate(held, record->firstChanged, count, nullptr, this);
    // Only pushed updates measure the range here, and just over the shown bars.
    if (pushed) series->ComputeRange(this, m_nFirstBar, shownEnd, 1);
    Invalidate(update.view);
}
