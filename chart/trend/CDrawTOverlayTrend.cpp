/*
 * Draws a second price line from minutes the figure holds itself, centred on its own base and
 * scaled by a value per row that depends on the region's axis mode. A click found by HitTestTitle
 * changes the one selected number, which Draw reads through IsSelected to highlight the line.
 */
#include "chart/trend/CDrawTOverlayTrend.h"


#include "chart/core/CChartPainter.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/TrendLinePainter.h"

namespace {


// It starts at 0, and overlays that carry the same number are highlighted together.
std::int16_t& SelectedOverlayIndex() {
    static std::int16_t index = 0;
    return index;
}

}  // namespace

CDrawTOverlayTrend::CDrawTOverlayTrend(const RECT& rect, const RECT& margins, DWORD painterFlags)
    : CDrawTStockTrend(rect, margins, painterFlags) {
    // Points the base at the figure's own m_data, which lives as long as the figure.
    SetTrendSeries(&m_data);
}

CDrawTOverlayTrend::~CDrawTOverlayTrend() = default;

void CDrawTOverlayTrend::SetSelected(std::int16_t index) { SelectedOverlayIndex() = index; }

std::int16_t CDrawTOverlayTrend::GetSelected() { return SelectedOverlayIndex(); }

void CDrawTOverlayTrend::MoveTo(const RECT& rect) { CDrawTechKLine::MoveTo(rect); }

int CDrawTOverlayTrend::OnLButtonDown(UINT flags, int x, int y) {
    (void)flags, (void)x, (void)y;
    return 0;
}

void CDrawTOverlayTrend::FreeSeries() {
    m_data.minutes = {};
    m_data.volumes = {};
    m_data.averages = {};
}

double CDrawTOverlayTrend::OverlayValuePerRow() const {
    const BYTE* mode = GetAxisMode();
    const double* range = GetAxisRange();
    // Without a shared mode or range the figure falls back on its own value per row.
    if (mode == nullptr || range == nullptr) return m_dValuePerRow;
    if (*mode != 0) return DrawnValuePerRow();
    return GetParent()->HasStyle(CCutStockTrend::kStyleMultiDay) ? *range : m_dValuePerRow;
}

void CDrawTOverlayTrend::Draw(CDC* dc, const RECT& clip) {
    if (m_bShow == 0 || m_nRowCount < 1 || GetBarCount() < 1) return;
    const int count = TrendSeries::Held(m_data.minutes, m_nFirstBar, ShownDataCount());
    const double half = (m_nRowCount / 2) * OverlayValuePerRow();
    // Each end is rounded by itself: a base of 1000 and a half of 12.5 give 988 and 1013.
    const int bottom = static_cast<int>(m_nBase - half + 0.5);
    const int top = static_cast<int>(m_nBase + half + 0.5);
    CChartPainter* painter = GetPainter();
    painter->BeginPaint(dc);
    SetPainterRange(bottom, top, OverlayValuePerRow());
    TrendLinePainter lines(*GetPainter());
    lines.DrawPointLine(m_arrPoints, m_data.minutes.data(), m_nFirstBar, count, top, bottom, m_pColour, IsSelected());
    painter->EndPaint();
    CKxMinuteFigure::Draw(dc, clip);
}

int CDrawTOverlayTrend::HitTestTitle(DWORD position, int x, int y) {
    // A position of 0x0032000A means left 10 and width 50; PtInRect leaves out the right and
    // bottom edges, so x from 10 to 59 hits.
    const int left = LOWORD(position);
    const int top = GetPainter()->GetTitleRect().top;
    const CRect item(left, top, left + HIWORD(position), top + kTitleItemHeight);
    if (!item.PtInRect(CPoint(x, y))) return 0;
    SetSelected(m_nIndex);
    Invalidate();
    return 1;
}
