// The K-line figure's painting: frame, grid, axes and the series' lines,
// the values of the cursor bar in the title line, the corner buttons and
// the message of the cost figure, the small copy of the chart the cost
// picture shows, and the tip text of the bar under the mouse.

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "chart/core/CCutBase.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/CKxView.h"
#include "chart/core/CostColorSet.h"
#include "chart/core/CostDistribution.h"
#include "chart/kline/CChartDC.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "chart/figure/CAreaStatChart.h"
#include "comm/MarketAttributes.h"
#include "formula/CExpression.h"
#include "formula/CZelMainLink.h"
#include "formula/FormulaLineStyles.h"
#include "formula/FormulaMarkers.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/TextConstants.h"

namespace {

// Period codes of the region: minute periods run up to 5, 6 is daily.
constexpr int kLastMinutePeriod = 5;
constexpr int kDailyPeriod = 6;
// The message of the cost figure outside daily bars, and its font.
constexpr char kCostDailyOnlyText[] = "移动成本分布\r只能在日线图上显示";
constexpr int kTopTitleFontItem = 2013;
// The corner buttons: images of the chart image list, right to left.
constexpr std::array<int, 4> kCornerButtonImages = {27, 59, 58, 57};
constexpr int kCornerButtonSize = 16;
// The small chart: the zoom level (a time figure's point level) and the
// marker of the cursor bar.
constexpr int kSmallChartLevel = 2;
constexpr int kSmallChartPointLevel = 8;
constexpr COLORREF kSmallChartMarkerColour = 0x00FFFF;
// Painting elsewhere: the figure is drawn into a foreign rectangle.
constexpr DWORD kPaintingElsewhereStyle = 0x8000000;
// Date keys of minute bars: the day and time part.
constexpr int kMinuteKeyDayTime = 1000000;
// Tip texts of trading-system signals.
constexpr char kExitLongLine[] = "EXITLONG";

// A solid fill that keeps the print rules when the context is a chart
// context.
void FillChartRect(CDC* dc, const CRect& rect, COLORREF colour) {
    if (auto* chart = dynamic_cast<CChartDC*>(dc)) {
        chart->FillSolidRect(&rect, colour);
    } else {
        dc->FillSolidRect(&rect, colour);
    }
}

// The format of one line of a value with the decimals: label, value.
CString ValueLineFormat(LPCTSTR pattern, int decimals) {
    CString format;
    format.Format(pattern, decimals);
    return format;
}

}  // namespace

int CDrawTechKLine::RegionPeriod() const {
    if (m_pDataBlock == nullptr || m_pBlockOwner == nullptr) return 0;
    CKxView* view = m_pBlockOwner->GetView();
    return view != nullptr ? view->GetSubCode() : 0;
}

void CDrawTechKLine::TakeAxisRange() {
    FormulaValue minimum = GetMinValue();
    FormulaValue maximum = GetMaxValue();
    if ((m_wFigureFlags & kAxisFlipped) != 0) std::swap(minimum, maximum);
    m_minValue = minimum;
    m_maxValue = maximum;
}

void CDrawTechKLine::SetPainterRange(CChartPainter* painter) const {
    if (m_pSeries == nullptr) {
        painter->SetValueRange(0.0, 0.0, 0.0, 0.0, 1, 0, -1);
    } else if (m_pSeries->IsKLine()) {
        painter->SetValueRange(m_minValue.value, m_maxValue.value, m_dValuePerRow, GetFirstVisibleOpen(),
                               m_nPeriodCode, m_nPeriodCount, -1);
    } else {
        painter->SetValueRange(m_minValue.value, m_maxValue.value, m_dValuePerRow, 0.0, 1, m_nPeriodCount, -1);
    }
}

// On daily bars the chips are drawn over the chart itself, or the
// right-hand cost figure shares the main chart's axis and block.
void CDrawTechKLine::ShareCostFigureRange() {
    CKxView* view = GetView();
    const std::uint32_t options = GetPublicData()->ChartFlags()[0];
    if (view == nullptr || view->TestModeFlags() || RegionPeriod() != kDailyPeriod ||
        (options & chartflag::kCostShown) == 0) {
        return;
    }
    if ((options & chartflag::kCostOverlay) != 0) {
        DrawCostDistribution(m_pPainter->GetDC());
        return;
    }
    if (CDrawTechKLine* cost = FindCostFigure(view)) {
        SetPainterRange(cost->m_pPainter.get());
        cost->SetDataBlock(m_pDataBlock, m_pBlockOwner);
        OnRectChanged(m_rect);
    }
}

CDrawTechKLine* CDrawTechKLine::FindCostFigure(CKxView* view) {
    if (view == nullptr) return nullptr;
    for (CKxBase* object : *view->GetObjectList()) {
        auto* cost = dynamic_cast<CDrawTechKLine*>(object);
        if (cost != nullptr && cost->GetId() == kCostFigureId) return cost;
    }
    // The right-hand pane's panel registers its figure when asked for it.
    if (auto* panel = dynamic_cast<CDrawTechKLine*>(view->GetRightPanelObject(kCostFigureId))) return panel;
    CZelMainBase* main = GetZelMain(view->GetMainData());
    return main != nullptr ? dynamic_cast<CDrawTechKLine*>(main->GetCostFigure(0)) : nullptr;
}

void CDrawTechKLine::LendValueRange(CChartPainter* painter) {
    TakeAxisRange();
    SetPainterRange(painter);
}

void CDrawTechKLine::Draw(CDC* dc, const RECT& clip) {
    if ((m_wFigureFlags & kDefaultFigure) != 0) {
        DrawCostFigure(dc);
        return;
    }
    DrawChart(dc, clip, false);
}

// A replay draws the series' lines only up to the replay position, from
// the first bar the replay shows.
void CDrawTechKLine::DrawChart(CDC* dc, const RECT& clip, bool replay) {
    m_pPainter->BeginPaint(dc);
    TakeAxisRange();
    SetPainterRange(m_pPainter.get());
    // A time figure keeps the first point and the minutes per column its
    // time labels count from (-1 keeps a value): zero and one would label
    // the columns with the session's first minutes.
    if (replay) {
        const bool time = IsTimeFigure();
        m_pPainter->SetSecondRange(0.0, 0.0, 1.0, time ? -1.0 : 0.0, time ? -1 : 1, 0, 0);
    }
    if (m_pSeries != nullptr && m_pSeries->IsKLine()) ShareCostFigureRange();
    if (!m_bSharedArea) {
        if ((GetPublicData()->ChartFlags()[0] & chartflag::kKLineVerticalAxis) != 0) DrawDateLines(dc);
        m_pPainter->DrawGrid();
        m_pPainter->DrawAxes(FALSE);
    }
    m_pPainter->EndPaint();
    if (m_pSeries != nullptr) {
        // A dragged value window leaves bars outside the pane, over the
        // panes beside it.
        double panned = 0.0;
        const int saved = PanePanRange(true, &panned) ? dc->SaveDC() : 0;
        if (saved != 0) dc->IntersectClipRect(&PaneFirstFigure()->m_rect);
        if (replay) {
            if (Bars() != nullptr && m_nValueCount > 0) m_pSeries->Draw(dc, this, m_nReplayFirst, GetReplayShownBars());
        } else if (m_pSeries->UpdatePeriodFlag(RegionPeriod()) != 1 && Bars() != nullptr && m_nValueCount > 0) {
            m_pSeries->Draw(dc, this, m_nFirstBar, std::min(m_nPointCount, m_nValueCount - m_nFirstBar));
        }
        if (saved != 0) dc->RestoreDC(saved);
        DrawCursorValues(dc, 0);
    }
    DrawUserLines(dc, clip);
    CKxMinuteFigure::Draw(dc, clip);
}

std::span<const KLineRecord> CDrawTechKLine::GetLineBars(int* period) const {
    if (period != nullptr) *period = RegionPeriod();
    const KLineRecord* bars = Bars();
    if (bars == nullptr || m_nValueCount <= 0) return {};
    return {bars, static_cast<std::size_t>(m_nValueCount)};
}

CPoint CDrawTechKLine::DataToPixel(double index, double value) {
    if (m_arrPoints.empty() || !(m_fBarPitch > 0.0f)) return CKxMinuteFigure::DataToPixel(index, value);
    const double x = FirstX() + (index - m_nFirstBar) * m_fBarPitch;
    return CPoint(static_cast<int>(std::clamp(x, -1e9, 1e9)), ValueY(value));
}

CKxMinuteFigure::DataPoint CDrawTechKLine::PixelToData(int x, int y) {
    if (m_arrPoints.empty() || !(m_fBarPitch > 0.0f)) return CKxMinuteFigure::PixelToData(x, y);
    const int offset = m_pPainter->GetDrawArea().bottom - y;
    return {static_cast<double>(HitTestBar(x, y, FALSE)), m_pPainter->YToValue(offset)};
}

// The cost figure of the right-hand panel: its buttons on daily bars,
// else a message that it needs them.
void CDrawTechKLine::DrawCostFigure(CDC* dc) {
    if (RegionPeriod() == kDailyPeriod) {
        m_pPainter->BeginPaint(dc);
        DrawCornerButtons(dc);
        DrawCostDistribution(dc);
        m_pPainter->EndPaint();
        return;
    }
    CKxView* view = GetView();
    if (view == nullptr || view->GetObjectList()->empty()) return;
    CRect box = view->GetObjectList()->front()->GetRect();
    const FontItem* font = GetPublicData()->GetFontItem(kTopTitleFontItem);
    CFont* previousFont = font != nullptr && font->GetFont() != nullptr ? dc->SelectObject(font->GetFont()) : nullptr;
    const COLORREF previousColour = dc->SetTextColor(InverseBackgroundColour().GetColor());
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const CString text(kCostDailyOnlyText);
    CRect measure = box;
    const int height = dc->DrawText(text, &measure, DT_CENTER | DT_CALCRECT);
    box.top += std::max(0, (box.Height() - height) / 2);
    dc->DrawText(text, &box, DT_CENTER);
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColour);
    if (previousFont != nullptr) dc->SelectObject(previousFont);
}

void CDrawTechKLine::DrawCostDistribution(CDC*) {
    CKxView* view = GetView();
    // A figure of the right-hand panel has its own place.
    CRect area = m_rect;
    if (area.IsRectEmpty() && view != nullptr && !view->GetObjectList()->empty()) {
        area = view->GetObjectList()->front()->GetRect();
    }
    m_pPainter->DrawCostDistribution(GetCostDistState(), GetCostColorSet(), area, CostDataSource());
}

CKxDataSource* CDrawTechKLine::CostDataSource() const {
    if (m_pDataBlock != nullptr && m_pDataBlock->dataSource != nullptr) return m_pDataBlock->dataSource;
    return &GetPublicFormulaObjects().GetDataSource();
}

int CDrawTechKLine::CalcCostDistribution(const KLineDataBlock& block, int bar) {
    const std::span<const KLineRecord> bars(block.working.data(), block.working.size());
    return m_pPainter->CalcCostDistribution(bars, &GetCostDistState(), bar, CostDataSource());
}

void CDrawTechKLine::DrawCornerButtons(CDC* dc) {
    CImageList* images = GetPublicFormulaObjects().GetImageList();
    if (images == nullptr || images->GetImageCount() == 0) return;
    int x = m_rcDrawArea.right;
    for (const int image : kCornerButtonImages) {
        x -= kCornerButtonSize;
        images->Draw(dc, image, CPoint(x, 0), ILD_TRANSPARENT);
    }
}

CRect CDrawTechKLine::GetTitleRect() const {
    const CRect title = m_pPainter->GetTitleRect();
    if (!title.IsRectEmpty() || m_pSeries == nullptr) return title;
    // Without a top margin the series' title stands at the chart's top.
    const CRect chart = m_pPainter->GetDrawArea();
    return CRect(chart.left + 1, chart.top + 1, chart.right, chart.top + kSeriesTitleHeight);
}

void CDrawTechKLine::GetCursorValueRect(RECT* rect) const {
    const CRect title = GetTitleRect();
    int left = title.left;
    // A figure drawn over another writes its values after the other's; the
    // first of a pane writes its whole title.
    if (CFigureGroup* group = m_pPainter->FindFigureGroup(const_cast<CDrawTechKLine*>(this))) {
        const auto* first = dynamic_cast<const CDrawTechKLine*>(group->GetFirstMember());
        if (first != nullptr && first != this) left = first->m_nValuesEnd;
    }
    *rect = CRect(left + m_nValuesOffset, title.top, m_nValuesEnd, title.bottom);
}

int CDrawTechKLine::OnMouseMove(UINT flags, int x, int y) {
    (void)flags;
    CRect values;
    GetCursorValueRect(&values);
    return values.PtInRect(CPoint(x, y)) ? TRUE : FALSE;
}

int CDrawTechKLine::DrawCursorValues(CDC* dc, int xOffset) {
    if (!IsVisible() || m_pSeries == nullptr) return 0;
    if (m_nPaintedCursorBar != -1 && m_nPaintedCursorBar != m_nCursorBar) {
        CRect values;
        GetCursorValueRect(&values);
        if (const ColorItem* background = GetPublicData()->GetColorItem(kBackgroundColourItem)) {
            FillChartRect(dc, values, background->GetColor());
        }
    }
    const BOOL highlighted = m_pSeries->m_ref.TestFlags(CTechAnalysisObj::kTitleHighlighted) != 0;
    m_nValuesEnd = m_pSeries->DrawTitle(dc, this, m_nCursorBar, m_nPeriodCount, highlighted, xOffset);
    m_nPaintedCursorBar = m_nCursorBar;
    return m_nCursorBar;
}

int CDrawTechKLine::DrawSmallChart(CDC* dc, int cursorBar, const RECT& rect) {
    const int firstBar = m_nFirstBar;
    const float pitch = m_fBarPitch;
    const float bodyWidth = m_fBodyWidth;
    const CRect area = m_rcDrawArea;
    const CRect painterRect = m_pPainter->GetDrawRect();
    m_bPaintingElsewhere = 1;
    AddStyle(kPaintingElsewhereStyle);
    m_pPainter->SetDrawRect(CRect());
    m_rcDrawArea = rect;
    SetBarWidth(IsTimeFigure() ? kSmallChartPointLevel : kSmallChartLevel, nullptr, nullptr, -1);
    // The series' range over the bars the picture shows, not the chart's.
    Scroll(nullptr, std::max(0, cursorBar - (m_nPointCount - 1) / 2), &kActionAxisScroll);
    const int shown = std::max(0, std::min(m_nPointCount, m_nValueCount - m_nFirstBar));
    m_pPainter->BeginPaint(dc);
    TakeAxisRange();
    SetPainterRange(m_pPainter.get());
    m_pPainter->EndPaint();
    if (m_pSeries != nullptr && shown > 0) m_pSeries->Draw(dc, this, m_nFirstBar, shown);
    const int markerX = static_cast<int>(GetBarX(cursorBar));
    CPen pen(PS_DOT, 1, kSmallChartMarkerColour);
    CPen* previous = dc->SelectObject(&pen);
    if (markerX >= 0) {
        dc->MoveTo(markerX, rect.top);
        dc->LineTo(markerX, rect.bottom);
    }
    dc->SelectObject(previous);
    m_bPaintingElsewhere = 0;
    RemoveStyle(kPaintingElsewhereStyle);
    m_nFirstBar = firstBar;
    m_fBarPitch = pitch;
    m_fBodyWidth = bodyWidth;
    m_rcDrawArea = area;
    m_pPainter->SetDrawRect(painterRect);
    RecalAxisScalePos();
    Scroll(nullptr, firstBar, &kActionAxisScroll);
    if (m_pSeries != nullptr && m_nValueCount > 0) RangeFromSeries(m_nFirstBar, GetEndIndex(), 1);
    return pen.DeleteObject();
}

int CDrawTechKLine::GetTipText(ChartTip* tip, int bar, CPoint point) {
    if (bar < 0 || IsTimeFigure()) return CKxMinuteFigure::GetTipText(tip, bar, point);
    CFigureGroup* group = m_pPainter->FindFigureGroup(this);
    if (group == nullptr || group->GetMemberIds().empty()) return 0;
    for (std::size_t i = 0; i < group->GetMemberIds().size(); ++i) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(group->GetMember(static_cast<short>(i)));
        if (figure != nullptr && figure->TipOfSeries(tip, bar, point)) break;
    }
    if (Bars() != nullptr && bar < m_nValueCount) tip->dateText.Format("%i", Bars()[bar].time);
    return 1;
}

// The tip of the figure's series when it has the bar and is hit.
bool CDrawTechKLine::TipOfSeries(ChartTip* tip, int bar, CPoint point) {
    if (m_pSeries == nullptr || m_pDataBlock == nullptr || bar >= m_pDataBlock->GetBarCount()) return false;
    CTechAnalysisObj::Hit hit;
    const int shown = std::min(m_nPointCount, m_nValueCount - m_nFirstBar);
    if (m_pSeries->HitTest(this, point.x, point.y, m_nFirstBar, shown, CTechAnalysisObj::kHitRecord, &hit) < 0) {
        return false;
    }
    if (m_pSeries->IsKLine()) {
        BarTip(tip, bar);
    } else {
        SeriesTip(tip, bar, hit.line);
    }
    return true;
}

// The prices, volume, amount, change and turnover of a bar.
void CDrawTechKLine::BarTip(ChartTip* tip, int bar) const {
    const KLineArray& bars = m_pDataBlock->working;
    const KLineRecord& record = bars[bar];
    const double unit = m_nPeriodCode != 0 ? m_nPeriodCode : 1;
    const CString priceFormat = ValueLineFormat("%%s%%-10.%dlf  \r\n", m_nPeriodCount);
    const int period = RegionPeriod();
    const bool minutes = period >= 1 && period <= kLastMinutePeriod;
    CString text;
    CString line;
    line.Format("日   期:  %i \r\n", minutes ? record.time % kMinuteKeyDayTime : record.time);
    text += line;
    const std::array<std::pair<LPCTSTR, int>, 4> prices = {
        {{"开   盘: ", record.open}, {"最   高: ", record.high}, {"最   低: ", record.low}, {"收   盘: ", record.close}}};
    for (const auto& [label, price] : prices) {
        line.Format(priceFormat, label, price / unit);
        text += line;
    }
    line.Format("%s%u  \r\n", "成交量: ", record.volume);
    text += line;
    line.Format(priceFormat, "成交额(万): ", record.amount / 10.0);
    text += line;
    const double previous = bar > 0 ? bars[bar - 1].close : 0.0;
    CString change;
    change.Format("%.2f%%", previous != 0.0 ? (record.close - previous) * 100 / previous : 0.0);
    line.Format("%s%s  \r\n", "涨跌幅: ", change.GetString());
    text += line;
    const double shares = GetStockShares();
    CString turnover;
    if (shares != 0.0) turnover.Format("%.3f%%", TurnoverPercent(record.volume, shares));
    line.Format("%s%s  \r\n", "换手率: ", turnover.GetString());
    text += line;
    tip->title = m_pSeries->m_ref.formulaName;
    tip->text = text.Left(text.GetLength() - 2);
}

// The lines of an indicator, a selection or a trading system at the bar.
void CDrawTechKLine::SeriesTip(ChartTip* tip, int bar, const FormulaLineResult* hitLine) const {
    const CString& name = m_pSeries->m_ref.formulaName;
    const int kind = m_pSeries->GetKind();
    const auto valueAt = [bar](const FormulaLineResult& line) {
        return bar < line.values.Count() ? line.values[bar] : kFormulaInvalid;
    };
    tip->text.Empty();
    if (m_pSeries->IsFullRange()) {
        const CString format = ValueLineFormat("%%s:%%-10.%dlf \r\n", m_nPeriodCount);
        for (const FormulaLineResult* line : m_pSeries->GetLines()) {
            if (line == nullptr || line->TestStyle(kLineStyleDrawn) == 0) continue;
            CString text;
            text.Format(format, line->name.GetString(), valueAt(*line));
            tip->text += text;
        }
        tip->title = name;
    } else if ((kind & kTradingSystemKind) != 0) {
        for (const FormulaLineResult* line : m_pSeries->GetLines()) {
            if (line == nullptr || line->IsEmpty() || bar >= line->values.Count() || line->IntegerAt(bar) == 0) {
                continue;
            }
            tip->text += line->name.CompareNoCase(kExitLongLine) == 0 ? "多头/空头卖出" : "多头/空头买入";
        }
        tip->title = name + "交易系统";
    } else if ((kind & (kSelectionKind | kColourBarKind)) != 0) {
        const CExpression* expression = m_pSeries->GetExpression();
        if (expression != nullptr) tip->text = expression->GetDescription();
        tip->title = expression != nullptr ? expression->GetName() : name;
        tip->title += (kind & kSelectionKind) != 0 ? "条件选股" : "五彩K线";
    } else {
        tip->title.Format("%s 指标", name.GetString());
        if (hitLine != nullptr) {
            tip->text.Format(ValueLineFormat("%%s:%%-10.%dlf ", m_nPeriodCount), hitLine->name.GetString(),
                             valueAt(*hitLine));
        }
    }
}

void CDrawTechKLine::SetIndicatorRange(double min, double max, double unit, int decimals, float base,
                                       double rowDivisor) {
    const double low = unit * min;
    const int span = static_cast<int>(unit * max - low);
    const double perRow = m_nRowCount > 0 ? span / static_cast<double>(m_nRowCount) : 0.0;
    GetPainter()->SetValueRange(low / rowDivisor, (low + span) / rowDivisor, perRow / rowDivisor, base,
                                static_cast<int>(unit), decimals, -1);
}

void CDrawTechKLine::DrawSubIndicator(CDC* dc, const BOOL* frame, int count, float top, float bottom, float base,
                                      const IndicatorUnits& units) {
    CTechAnalysisObj* series = GetSeries();
    if (series == nullptr) return;
    const int n = std::min({GetShownCount(), GetBarCount() - m_nFirstBar, count});
    const double unit = units.divisor;
    series->ComputeRange(this, 0, n, 1);
    double max = series->GetMaximum().value;
    double min = series->GetMinimum().value;
    // Both edges only ever rise to the price axis.
    if (top != kNoValue && unit != 0.0) max = std::max(max, top / unit);
    if (bottom != kNoValue && unit != 0.0) min = std::max(min, bottom / unit);
    SetIndicatorRange(min, max, unit, units.decimals, base, 1.0);
    if (frame == nullptr) {
        CChartPainter* painter = GetPainter();
        painter->BeginPaint(dc);
        painter->DrawGrid();
        painter->DrawAxes(FALSE);
        painter->EndPaint();
    }
    if (series->GetDataCount() < 1 || n < 1) return;
    // The lines go in display units.
    SetIndicatorRange(min, max, unit, units.decimals, base, unit != 0.0 ? unit : 1.0);
    series->Draw(dc, this, m_nFirstBar, n);
    DrawCursorValues(dc, m_nValuesOffset);
}
