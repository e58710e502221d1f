// The painter's K-line bar styles: candle, close line, OHLC bar, tower
// line, compressed line and point-and-figure column. Signals, event icons
// and hit tests are in CChartPainterSignals.cpp.

#include <cmath>
#include <cstdlib>

#include "chart/core/BarStyleState.h"
#include "chart/core/CChartPainter.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/core/KLineBarRequest.h"
#include "disk/files/KLineRecord.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

namespace {

// The caller must keep the result in a named local, because a discarded temporary is destroyed
// before the next statement draws.
ChartPenSelection SelectBarPen(CDC* dc, const KLineBarRequest& bar, bool up) {
    return ChartPenSelection(dc, up ? bar.upPen : bar.downPen, up ? bar.upBrush : bar.downBrush);
}

}  // namespace

void CChartPainter::DrawCandle(const KLineBarRequest& bar) {
    const ChartPenSelection pens = SelectBarPen(m_pDC, bar, bar.up != 0);
    const RECT& body = bar.body;
    m_pDC->MoveTo(bar.x, bar.highY);
    m_pDC->LineTo(bar.x, bar.lowY);
    CBrush* brush = bar.up != 0 ? bar.upBrush : bar.downBrush;
    // FillRect leaves out the right and bottom edges, so starting one pixel in fills just the
    // inside: a body of 10..16 by 20..30 gets x 11..15 and y 21..29. The fill follows the wick and
    // hides its middle; with a null brush the wick shows through.
    const CRect fill(body.left + 1, body.top + 1, body.right, body.bottom);
    if (brush != nullptr) m_pDC->FillRect(&fill, brush);
    m_pDC->MoveTo(body.left, body.top);
    m_pDC->LineTo(body.right, body.top);
    m_pDC->LineTo(body.right, body.bottom);
    m_pDC->LineTo(body.left, body.bottom);
    m_pDC->LineTo(body.left, body.top);
}

void CChartPainter::DrawOhlcBar(const KLineBarRequest& bar) {
    const ChartPenSelection pens = SelectBarPen(m_pDC, bar, bar.up != 0);
    const RECT& body = bar.body;
    m_pDC->MoveTo(bar.x, bar.highY);
    m_pDC->LineTo(bar.x, bar.lowY);
    // The open on the left, the close on the right.
    if (bar.up != 0) {
        // Screen y grows downwards, so a rising bar has its close at body.top and a falling bar at
        // body.bottom.
        m_pDC->MoveTo(bar.x, body.top);
        m_pDC->LineTo(body.right, body.top);
        m_pDC->MoveTo(body.left, body.bottom);
        m_pDC->LineTo(bar.x, body.bottom);
    } else {
        m_pDC->MoveTo(body.left, body.top);
        m_pDC->LineTo(bar.x, body.top);
        m_pDC->MoveTo(bar.x, body.bottom);
        m_pDC->LineTo(body.right, body.bottom);
    }
}

// The line grows by one LineTo per bar from the device context's current position, so nothing may
// move that position between two bars of one line.
void CChartPainter::DrawCloseLine(BarStyleState& state, const KLineBarRequest& bar) {
    const ChartPenSelection pens = SelectBarPen(m_pDC, bar, bar.up != 0);
    const int close = bar.up != 0 ? bar.body.top : bar.body.bottom;
    // Both fields at -1 mean that no line has begun. They then keep the first point, as later bars
    // do not update them.
    if (state.lastX == -1 && state.lastY == -1) {
        state.lastX = bar.x;
        state.lastY = close;
        m_pDC->MoveTo(bar.x, close);
    } else if (bar.x != state.lastX) {
        m_pDC->LineTo(bar.x, close);
    } else {
        m_pDC->MoveTo(bar.x, state.lastY);
    }
}

// The state carries a block from bar to bar: direction is 1 for rising, 0 for falling and -1
// before the first bar, which sets the block but draws nothing. A bar along the direction replaces
// the block; one against it cuts the block or, past its far edge, turns the direction.
void CChartPainter::DrawTowerBar(BarStyleState& state, const KLineBarRequest& bar) {
    const int top = bar.body.top;
    const int bottom = bar.body.bottom;
    const auto outline = [&](CPen* pen, int from, int to) {
        const ChartPenSelection selection(m_pDC, pen, nullptr);
        DrawRectOutline(bar.body.left, from, bar.body.right, to);
    };
    // The block after a rising bar that stays inside a falling block.
    const auto riseInside = [&] {
        if (state.blockBottom > top) {
            state.blockTop = top;
        } else {
            state.blockTop = state.blockBottom;
            state.blockBottom = top;
        }
    };
    if (state.direction == -1) {
        state.direction = bar.up != 0 ? 1 : 0;
        state.blockTop = top;
        state.blockBottom = bottom;
    } else if (state.direction == 1 && bar.up != 0) {
        outline(bar.upPen, top, bottom);
        state.blockTop = top;
        state.blockBottom = bottom;
    } else if (state.direction == 1 && bottom != state.blockBottom) {
        // With a rising block of 100..140, a falling bar with bottom 130 draws 100..130 in the
        // rising pen. Bottom 150 draws 100..140 rising and 141..150 falling, the +1 keeping the
        // boxes off a shared row, and turns the direction.
        if (bottom < state.blockBottom) {
            outline(bar.upPen, state.blockTop, bottom);
        } else {
            outline(bar.upPen, state.blockTop, state.blockBottom);
            outline(bar.downPen, state.blockBottom + 1, bottom);
            state.direction = 0;
        }
        state.blockBottom = bottom;
        if (state.blockTop >= bottom) state.blockTop = bottom;
    } else if (state.direction == 0 && bar.up == 0) {
        outline(bar.downPen, top, bottom);
        state.blockTop = top;
        state.blockBottom = bottom;
    } else if (state.direction == 0 && top != state.blockTop) {
        if (top > state.blockTop) {
            outline(bar.downPen, top, state.blockBottom);
        } else {
            outline(bar.downPen, state.blockTop, state.blockBottom);
            outline(bar.upPen, top, state.blockTop - 1);
            state.direction = 1;
        }
        riseInside();
    }
}

void CChartPainter::DrawCompressedBar(const KLineBarRequest& bar) {
    if (bar.bar == nullptr || bar.style == nullptr || !(bar.style->totalWeight > 0.0)) return;
    // w is the pixels per unit of weight: a width of 600 and a total of 3000 give 0.2, so a volume
    // of 50 is drawn 10 pixels wide, 5 to each side of x.
    const double w = m_nChartWidth / bar.style->totalWeight;
    const double half = bar.bar->volume * w / 2.0;
    // A bar without weight takes no room.
    if (!(half > 0.0)) return;
    const ChartPenSelection pens = SelectBarPen(m_pDC, bar, bar.up != 0);
    const RECT& body = bar.body;
    m_pDC->MoveTo(bar.x, bar.highY);
    m_pDC->LineTo(bar.x, body.top);
    m_pDC->MoveTo(bar.x, bar.lowY);
    m_pDC->LineTo(bar.x, body.bottom);
    DrawRectOutline(Trunc(bar.x - half), body.top, Trunc(bar.x + half), body.bottom);
}

void CChartPainter::DrawPointFigureColumn(const KLineBarRequest& bar) {
    const ChartPenSelection pens = SelectBarPen(m_pDC, bar, bar.up != 0);
    const int d = bar.body.right - bar.body.left;
    // A box under two pixels would give marks of radius 0, and a width of 0 would divide by zero
    // below.
    if (d < 2) {
        m_pDC->MoveTo(bar.x, bar.highY);
        m_pDC->LineTo(bar.x, bar.lowY);
        return;
    }
    const int c = d / 2;
    // For d = 8, highY = 100 and lowY = 130 this gives 30 / 8 + 1 = 4 marks, centred on rows 104,
    // 112, 120 and 128.
    const int n = std::abs(bar.lowY - bar.highY) / d + 1;
    for (int k = 0; k < n; ++k) {
        const int y = bar.highY + c + k * d;
        if (bar.up != 0) {
            DrawCross(CPoint(bar.x, y), c);
        } else {
            DrawCircle(bar.x, y, c);
        }
    }
}
