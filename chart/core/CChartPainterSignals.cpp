// The painter's K-line bar with the trade signals of its figure group,
// the bar's event icons, and hit tests of drawn shapes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/CKxBase.h"
#include "chart/core/ChartDCState.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPainterOwner.h"
#include "chart/core/ChartSeries.h"
#include "chart/core/KLineBarRequest.h"
#include "disk/files/KLineRecord.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "formula/FormulaLineResult.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

namespace {

// Output lines that are drawn, and so may signal.
constexpr std::uint32_t kSignalLineStyle = 0x200000;
// Height of the strip a signal's hit test covers beside its bar.
constexpr int kSignalStrip = 16;

// Yields null for a null figure too, because dynamic_cast passes null through, so callers can hand
// over GetMember's result untested.
ChartSeries* SeriesOf(CKxBase* figure) {
    auto* owner = dynamic_cast<ChartPainterOwner*>(figure);
    return owner != nullptr ? owner->GetChartSeries() : nullptr;
}

// Whether the line is drawn and has a non-zero value at bar.
bool SignalsAt(const FormulaLineResult* line, int bar) {
    // The tests run left to right, so IntegerAt is reached with a bar inside the values: with 100
    // of them, bar 99 is the last that can signal, and -1 or 100 gives false.
    return line != nullptr && !line->IsEmpty() && line->TestStyle(kSignalLineStyle) != 0 && bar >= 0 &&
           bar < line->values.Count() && line->IntegerAt(bar) != 0;
}

}  // namespace

// Lets the group's other series draw their signals first, then decides how the bar itself appears.
// If no series colours bars, it is drawn as requested; if one does but has no signal here, it is
// drawn with the down pen; if one has recoloured it, nothing more is drawn, since a second pass
// would cover the signal's colour.
int CChartPainter::DrawKLineBar(const KLineBarRequest& request) {
    bool colouring = false;
    bool coloured = false;
    CFigureGroup* group = request.group;
    // A smaller group skips the loop, which leaves colouring false, so the bar is drawn as
    // requested.
    if (group != nullptr && group->GetMemberIds().size() >= 2) {
        const auto count = static_cast<short>(group->GetMemberIds().size());
        for (short i = 0; i < count; ++i) {
            ChartSeries* series = SeriesOf(group->GetMember(i));
            // Members without a series, technical indicators and K-line series give no signals
            // here.
            if (series == nullptr || (series->GetSignalFlags() & ChartSeries::kTechIndicator) != 0 ||
                series->IsKLine()) {
                continue;
            }
            // The two flags differ on purpose: colouring says that a series colours bars at all,
            // coloured that one did so at this very bar.
            if ((series->GetSignalFlags() & ChartSeries::kColouredBars) != 0) colouring = true;
            if (DrawSeriesSignals(*series, request)) coloured = true;
        }
    }
    if (!colouring) {
        DrawBarStyle(request, TRUE);
    } else if (!coloured) {
        // Bars no series coloured stay in the down colour.
        KLineBarRequest plain = request;
        // Just upPen changes; the brushes stay as the request gave them.
        plain.upPen = request.downPen;
        DrawBarStyle(plain, TRUE);
    }
    // The icons come after the bar and so lie on top of it. A negative eventMode turns them off.
    if (request.style != nullptr && request.style->eventMode >= 0 && request.bar != nullptr) {
        DrawBarEvents(request.x, m_rcChart.bottom, *request.bar);
    }
    return 0;
}

// Draws one series' signals at the request's bar. The kind is chosen by flag in a fixed order:
// images, then trade signals, then coloured bars, so a series with several of the flags gets the
// first. Returns TRUE just for recoloured bars, because that is when DrawKLineBar must leave out
// its own bar. If several lines signal at one bar, each is drawn, and the last colour ends on top.
BOOL CChartPainter::DrawSeriesSignals(ChartSeries& series, const KLineBarRequest& request) {
    const DWORD flags = series.GetSignalFlags();
    BOOL coloured = FALSE;
    for (int i = 0; i < series.GetLineCount(); ++i) {
        const FormulaLineResult* line = series.GetLine(i);
        if (!SignalsAt(line, request.barIndex)) continue;
        const int x = request.x;
        if ((flags & ChartSeries::kSignalImages) != 0) {
            // With x 100 and lowY 200 the image goes to (99, 201), inside a focus box from (98,
            // 200) to (109, 213), just under the bar.
            DrawSignalImage(22, x - 1, request.lowY + 1, CRect(x - 2, request.lowY, x + 9, request.lowY + 13),
                            (flags & ChartSeries::kImageSignalPicked) != 0);
        } else if ((flags & ChartSeries::kTradeSignals) != 0) {
            DrawTradeSignal(*line, request, (flags & ChartSeries::kTradeSignalPicked) != 0);
        } else if ((flags & ChartSeries::kColouredBars) != 0) {
            // The copied request points at this pen and brush, which live until the end of this
            // pass of the loop, so the copy must not be kept beyond DrawBarStyle.
            CPen pen;
            MakeItemPen(pen, line->lineStyle);
            CBrush brush(line->lineStyle.colour);
            KLineBarRequest recoloured = request;
            // Up and down get the same pen and brush, so the bar takes the line's colour whichever
            // way it closed.
            recoloured.upPen = recoloured.downPen = &pen;
            recoloured.upBrush = recoloured.downBrush = &brush;
            DrawBarStyle(recoloured, FALSE);
            coloured = TRUE;
        }
    }
    return coloured;
}

// The line's name picks the side: EXITLONG, in either case, sells above the bar's high, and any
// other name buys below its low.
void CChartPainter::DrawTradeSignal(const FormulaLineResult& line, const KLineBarRequest& request, BOOL picked) {
    ChartDCState state(m_pDC);
    ChartFontSelection font(m_pDC, GetFont(0));
    m_pDC->SetTextColor(line.lineStyle.colour);
    const int x = request.x;
    if (line.name.CompareNoCase("EXITLONG") == 0) {
        // Screen y grows downwards. With highY 100 the text starts at 66 and the image at 83, and
        // the focus box ends at 96, four pixels clear of the bar.
        m_pDC->TextOut(x - 7, request.highY - 34, CString("卖"));
        DrawSignalImage(84, x - 9, request.highY - 17, CRect(x - 6, request.highY - 17, x + 5, request.highY - 4),
                        picked);
    } else {
        // Mirrors the sell side: with lowY 200 the image starts at 202, its focus box ends at 215
        // and the text follows at 217.
        m_pDC->TextOut(x - 6, request.lowY + 17, CString("买"));
        DrawSignalImage(24, x - 6, request.lowY + 2, CRect(x - 6, request.lowY + 2, x + 5, request.lowY + 15),
                        picked);
    }
}

// Without an image list the focus box is left out as well.
void CChartPainter::DrawSignalImage(int image, int x, int y, const CRect& focus, BOOL picked) {
    if (ChartImages() == nullptr) return;
    DrawChartImage(image, x, y, picked);
    // A picked signal shows greyed inside its focus box.
    if (picked) m_pDC->DrawFocusRect(&focus);
}

// Hands the bar to the drawing method for its style; without a style, or with an unknown one,
// nothing is drawn. Close lines and tower bars also need the request's state and are skipped
// without it. Recolouring passes FALSE for pointFigure, which leaves out that column.
void CChartPainter::DrawBarStyle(const KLineBarRequest& request, BOOL pointFigure) {
    if (request.style == nullptr) return;
    switch (request.style->styleId) {
    case kCandleStyle:
        DrawCandle(request);
        break;
    case kCloseLineStyle:
        if (request.state != nullptr) DrawCloseLine(*request.state, request);
        break;
    case kOhlcStyle:
        DrawOhlcBar(request);
        break;
    case kTowerStyle:
        if (request.state != nullptr) DrawTowerBar(*request.state, request);
        break;
    case kCompressedStyle:
        DrawCompressedBar(request);
        break;
    case kPointFigureStyle:
        if (pointFigure) DrawPointFigureColumn(request);
        break;
    default:
        break;
    }
}

void CChartPainter::DrawBarEvents(int x, int y, const KLineRecord& bar) {
    if (ChartImages() == nullptr) return;
    // Made unsigned before the shift, so a set top bit isn't carried down into second. Flags of
    // 0x0180 give first 0x80 and second 0x01.
    const auto marks = static_cast<std::uint16_t>(bar.flags);
    const int first = marks & 0xFF;
    const int second = marks >> 8;
    // This icon hangs from the chart's top; the others sit at two heights above y, 16 or 17 and 33
    // pixels, so those marks can share a bar.
    if ((first & 0x1) != 0) DrawChartImage(56, x - 8, m_rcChart.top + 1, FALSE);
    if ((second & 0x1) != 0) DrawChartImage(22, x - 4, y - 17, FALSE);
    if ((second & 0x4) != 0) DrawChartImage(42, x - 8, y - 33, FALSE);
    if ((first & 0x80) != 0) {
        const std::uint32_t chartFlags = GetPublicData()->ChartFlags()[0];
        // The backward flag wins if both are set. Image 11 is drawn in either case, and also when
        // neither is.
        if ((chartFlags & chartflag::kExRightsBackward) != 0) {
            DrawChartImage(97, x + 3, y - 16, FALSE);
        } else if ((chartFlags & chartflag::kExRightsOn) != 0) {
            DrawChartImage(98, x - 18, y - 16, FALSE);
        }
        DrawChartImage(11, x - 8, y - 17, FALSE);
    }
}

// Answers 1 for a hit, 0 for a miss and 2 for shapes marked kHitNever, so a caller must not read
// the result as a plain yes or no. Signal is tested before rectangle, and a shape with none of
// these flags is taken as a line segment.
int CChartPainter::HitTest(DWORD flags, POINT point, RECT rect, int index) {
    if ((flags & kHitNever) != 0) return 2;
    CRect box(rect);
    // PtInRect finds nothing in a rectangle whose edges are swapped, as they are for a shape drawn
    // from right to left.
    box.NormalizeRect();
    if ((flags & kHitSignal) != 0) return HitSignal(flags, point, box, index);
    if ((flags & kHitRect) != 0) return box.PtInRect(point) ? 1 : 0;
    // The segment keeps its direction: a normalised rectangle would turn
    // a rising line into a falling one.
    return IsNearSegment(CPoint(rect.left, rect.top), CPoint(rect.right, rect.bottom), point) ? 1 : 0;
}

// Tests the strip below or above the bar where the series' signals appear, taking the flags in the
// same order as DrawSeriesSignals. A hit also marks the series as picked unless kHitNoMark is set.
int CChartPainter::HitSignal(DWORD flags, POINT point, const CRect& rect, int index) {
    ChartSeries* series = m_pOwner != nullptr ? m_pOwner->GetChartSeries() : nullptr;
    if (series == nullptr) return 0;
    // For a bar box from 100 to 150, above covers rows 84 to 99 and below rows 150 to 165, since
    // PtInRect leaves out the bottom edge.
    const CRect below(rect.left, rect.bottom, rect.right, rect.bottom + kSignalStrip);
    const CRect above(rect.left, rect.top - kSignalStrip, rect.right, rect.top);
    const DWORD seriesFlags = series->GetSignalFlags();
    CRect strip;
    DWORD mark = 0;
    if ((seriesFlags & ChartSeries::kSignalImages) != 0) {
        strip = below;
        mark = ChartSeries::kImageSignalPicked;
    } else if ((seriesFlags & ChartSeries::kTradeSignals) != 0) {
        // The last line sells above the bar, the one before buys below.
        const int lines = series->GetLineCount();
        // With five lines, index 4 is tested above the bar and index 3 below; 0 to 2 can't be hit.
        if (index != lines - 1 && index != lines - 2) return 0;
        strip = index == lines - 1 ? above : below;
        mark = ChartSeries::kTradeSignalPicked;
    } else if ((seriesFlags & ChartSeries::kColouredBars) != 0) {
        strip = below;
        mark = ChartSeries::kBarSignalPicked;
    } else {
        return 0;
    }
    if (!strip.PtInRect(point)) return 0;
    if ((flags & kHitNoMark) == 0) series->AddSignalMarks(mark);
    return 1;
}

// Less than 2 in both directions means at most one pixel off, a square of 3 by 3 pixels round each
// end.
BOOL CChartPainter::IsNearEndpoint(POINT a, POINT b, POINT p) {
    const auto near = [p](POINT end) { return std::abs(p.x - end.x) < 2 && std::abs(p.y - end.y) < 2; };
    return near(a) || near(b) ? TRUE : FALSE;
}

// Measures the vertical distance from the point to the line at the point's x. For a segment from
// (0, 0) to (100, 50) and x 40 the line is at 20, so y from 13 to 27 hits.
BOOL CChartPainter::IsNearSegment(POINT a, POINT b, POINT p) {
    // Tested first because it also accepts a point one pixel outside the segment's x range, which
    // the range test below refuses.
    if (IsNearEndpoint(a, b, p)) return TRUE;
    const POINT left = a.x <= b.x ? a : b;
    const POINT right = a.x <= b.x ? b : a;
    if (p.x < left.x || p.x > right.x) return FALSE;
    // A vertical segment would divide by zero below. Here p.x already equals its x, so the y range
    // decides alone.
    if (left.x == right.x) return p.y >= std::min(left.y, right.y) && p.y <= std::max(left.y, right.y) ? TRUE : FALSE;
    const float y = static_cast<float>(left.y) + static_cast<float>(p.x - left.x) * static_cast<float>(right.y - left.y) /
                                                     static_cast<float>(right.x - left.x);
    return std::abs(y - static_cast<float>(p.y)) < 8.0F ? TRUE : FALSE;
}
