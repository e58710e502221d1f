// The K-line figure's painting services for its series object: the bars
// of the main chart and the output lines of an indicator, each with the
// hit test that matches it.

#include <algorithm>
#include <span>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/KLineBarRequest.h"
#include "chart/core/BarStyleState.h"
#include "chart/core/IndicatorSeriesRequest.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/SeriesLineRequest.h"
#include "chart/figure/CAreaStatChart.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaLineStyles.h"
#include "formula/FormulaMarkers.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"

namespace {

// Candle colours: outlines and fills of rising and falling bars.
constexpr int kUpLineItem = 41;
constexpr int kDownLineItem = 42;
constexpr int kUpFillItem = 43;
constexpr int kDownFillItem = 44;
// The overlaid stock's figure that keeps the candle colours.
constexpr DWORD kOverlayKeepsColoursId = 0x20004;
// Painter hit-test flags: a bar's box, a column's box, a signal strip.
constexpr DWORD kBarBoxHit = 0x80;
constexpr DWORD kColumnBoxHit = 0x4;
constexpr DWORD kSignalStripHit = 0x40000;
// The drawing styles hit as a column from the value to zero, and those
// of marks.
constexpr DWORD kColumnStyles =
    kLineDrawStick | kLineDrawColourStick | kLineDrawVolumeStick | kLineDrawBoxes;
constexpr DWORD kMarkStyles = kLineDrawCrosses | kLineDrawCircles | kLineDrawDots;
// The painter's answer for a hit.
constexpr int kPainterHit = 1;

ColorItem CandleColour(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item != nullptr ? *item : ColorItem();
}

int PenStyleOf(const ColorItem& item) { return item.penStyle < 0 ? PS_SOLID : item.penStyle; }

// The outlines and fills of rising and falling bars.
struct RiseFallTools {
    RiseFallTools(const ColorItem& upLine, const ColorItem& downLine, COLORREF upFill, COLORREF downFill)
        : upPen(PenStyleOf(upLine), upLine.penWidth, upLine.GetColor()),
          downPen(PenStyleOf(downLine), downLine.penWidth, downLine.GetColor()),
          upBrush(upFill),
          downBrush(downFill) {}
    // In the candle colours.
    RiseFallTools()
        : RiseFallTools(CandleColour(kUpLineItem), CandleColour(kDownLineItem), CandleColour(kUpFillItem).GetColor(),
                        CandleColour(kDownFillItem).GetColor()) {}

    CPen upPen;
    CPen downPen;
    CBrush upBrush;
    CBrush downBrush;
};

}  // namespace

int CDrawTechKLine::ValueY(double value) const {
    return m_pPainter->GetDrawArea().bottom - m_pPainter->ValueToY(value);
}

int CDrawTechKLine::ShownBarCount(int first) const {
    // Bars before the first shown one have no position to draw at.
    if (first < std::max(m_nFirstBar, 0) || m_arrPoints.empty() || Bars() == nullptr) return 0;
    const int positioned = m_nFirstBar + std::min(m_nPointCount, static_cast<int>(m_arrPoints.size()));
    return std::max(0, std::min(positioned, m_nValueCount) - first);
}

// A bar's box from its high to its low, as wide as its body.
CRect CDrawTechKLine::BarBox(int bar, CRect* body) const {
    const KLineRecord& record = Bars()[bar];
    const int x = static_cast<int>(m_arrPoints[static_cast<std::size_t>(bar - m_nFirstBar)].x);
    const int width = std::max(1, GetDrawnBodyWidth());
    const int left = x - width / 2;
    const int openY = ValueY(record.open);
    const int closeY = ValueY(record.close);
    *body = CRect(left, std::min(openY, closeY), left + width, std::max(openY, closeY));
    return CRect(left, ValueY(record.high), left + width, ValueY(record.low));
}

void CDrawTechKLine::DrawBars(CDC* dc, const KLineStyleRecord& style) {
    // A replay hides the bars after its position.
    const int shown = ShownBarCount(m_nFirstBar);
    const int count = IsReplaying() ? std::clamp(GetReplayShownBars(), 0, shown) : shown;
    if (count == 0) return;
    // An overlaid stock draws in its series' colour.
    const bool overlay = HasStyle(CKxBase::kStyleOverlay) && GetId() != kOverlayKeepsColoursId && m_pSeries != nullptr;
    const ColorItem series = overlay ? m_pSeries->m_ref.style : ColorItem();
    RiseFallTools tools = overlay ? RiseFallTools(series, series, series.GetColor(), series.GetColor()) : RiseFallTools();
    BarStyleState state;
    KLineBarRequest request;
    request.style = &style;
    request.group = m_pPainter->FindFigureGroup(this);
    request.state = &state;
    request.upPen = &tools.upPen;
    request.upBrush = &tools.upBrush;
    request.downPen = &tools.downPen;
    request.downBrush = &tools.downBrush;
    m_pPainter->BeginPaint(dc);
    for (int bar = m_nFirstBar; bar < m_nFirstBar + count; ++bar) {
        const KLineRecord& record = Bars()[bar];
        if (!IsFormulaValid(record.time) || record.time == static_cast<std::int32_t>(0x80000000u)) continue;
        CRect body;
        const CRect box = BarBox(bar, &body);
        request.bar = &record;
        request.up = BarRises(Bars(), m_nValueCount, bar);
        request.barIndex = bar;
        request.x = box.left + box.Width() / 2;
        request.highY = box.top;
        request.lowY = box.bottom;
        request.body = body;
        m_pPainter->DrawKLineBar(request);
    }
    // Selected candles carry markers over their highs, in the rising
    // candles' pen.
    CPen* previous = dc->SelectObject(&tools.upPen);
    m_pPainter->DrawCandleSelection(m_arrPoints, Bars(), m_nFirstBar, count);
    dc->SelectObject(previous);
    m_pPainter->EndPaint();
}

int CDrawTechKLine::HitTestBars(DWORD flags, int x, int y, int start) {
    const int count = ShownBarCount(start);
    if (count == 0) return -1;
    const auto positions = std::span(m_arrPoints).subspan(static_cast<std::size_t>(start - m_nFirstBar));
    return m_pPainter->HitTestCandles(flags | kBarBoxHit, CPoint(x, y), positions, Bars(), start, start + count,
                                      std::max(1, GetDrawnBodyWidth()));
}

// The points of a line over its bars, with the colours of their sticks: a
// colour stick rises with a value not below 0, a volume stick with its bar.
std::vector<IndicatorPoint> CDrawTechKLine::LinePoints(const SeriesLineRequest& request, int count) const {
    std::vector<IndicatorPoint> points;
    const FormulaLineResult& line = *request.line;
    for (int bar = request.firstBar; bar < request.firstBar + count; ++bar) {
        const double value = bar < line.values.Count() ? line.values[bar] : kFormulaInvalid;
        const int x = static_cast<int>(m_arrPoints[static_cast<std::size_t>(bar - m_nFirstBar)].x);
        IndicatorPoint point;
        point.valid = IsFormulaValid(value);
        point.point = CPoint(x, point.valid ? ValueY(value) : 0);
        point.rising = (request.style & kLineDrawVolumeStick) != 0 ? BarRises(Bars(), m_nValueCount, bar) != FALSE
                                                                   : value >= 0.0;
        points.push_back(point);
    }
    return points;
}

int CDrawTechKLine::ColumnWidth(const SeriesLineRequest& request) const {
    return static_cast<int>(request.groups > 0 ? m_fBodyWidth / request.groups : m_fBodyWidth);
}

// Sticks stand on the zero row, or on the bottom edge when zero lies below
// the axis.
void CDrawTechKLine::DrawColumns(const SeriesLineRequest& request) {
    const int count = std::min(request.count, ShownBarCount(request.firstBar));
    if (request.dc == nullptr || request.line == nullptr || count < 1) return;
    const CRect area = m_pPainter->GetDrawArea();
    const std::vector<IndicatorPoint> points = LinePoints(request, count);
    RiseFallTools tools;
    IndicatorSeriesRequest series;
    series.flags = request.style;
    series.points = points;
    series.zeroY = std::clamp(ValueY(0.0), static_cast<int>(area.top), static_cast<int>(area.bottom));
    series.stickWidth = std::max(1, ColumnWidth(request));
    series.item = &request.line->lineStyle;
    series.upPen = &tools.upPen;
    series.upBrush = &tools.upBrush;
    series.downPen = &tools.downPen;
    series.downBrush = &tools.downBrush;
    m_pPainter->BeginPaint(request.dc);
    m_pPainter->DrawIndicatorSeries(series);
    m_pPainter->EndPaint();
}

int CDrawTechKLine::HitTestColumns(const SeriesLineRequest& request) {
    if (request.firstBar < 0 || request.line == nullptr) return -1;
    // Marks are never hit.
    if ((request.style & kMarkStyles) != 0) return -1;
    const int count = std::min(request.count, ShownBarCount(request.firstBar));
    const int width = ColumnWidth(request);
    const std::vector<IndicatorPoint> points = LinePoints(request, count);
    const CPoint point(request.x, request.y);
    const int zeroY = ValueY(0.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].valid) continue;
        const CPoint at = points[i].point;
        int answer = 0;
        if ((request.style & kSignalStripHit) != 0) {
            // The signal's strip is as wide as a bar's body.
            const CRect signal(at.x - width / 2, at.y, at.x - width / 2 + std::max(1, width), at.y);
            answer = m_pPainter->HitTest(kSignalStripHit, point, signal, request.ordinal);
        } else if ((request.style & kColumnStyles) != 0) {
            const CRect column(at.x - width / 2, at.y, at.x - width / 2 + std::max(1, width), zeroY);
            answer = m_pPainter->HitTest(kColumnBoxHit, point, column, static_cast<int>(i));
        } else if (i + 1 < points.size() && points[i + 1].valid) {
            const CRect segment(at, points[i + 1].point);
            answer = m_pPainter->HitTest(0, point, segment, static_cast<int>(i));
        }
        if (answer == kPainterHit) return answer;
    }
    return 0;
}
