/*
 * Widens the regression line into a band. Recalculate takes the line from the base's fit, finds
 * how far the bars' highs and lows stray from it, and shifts two copies of the line by those
 * distances. GetSegment turns the three stored lines into pixels for drawing; Serialize and
 * CopyLine carry them along, so a loaded or copied band needs no new fit.
 */
#include "chart/lines/CDrawLineRegBand.h"

#include <algorithm>

#include "disk/files/KLineRecord.h"
#include "platform/core/CArchive.h"

IMPLEMENT_DYNAMIC(CDrawLineRegBand, CDrawLineRegression)

namespace {

constexpr int kBandLineCount = 3;

}  // namespace

CDrawLineRegBand::CDrawLineRegBand(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineRegBand(rect, owner, "HGDLine") {}

CDrawLineRegBand::CDrawLineRegBand(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key)
    : CDrawLineRegression(rect, owner, key) {
    LoadStyle("HGDLine");
}

void CDrawLineRegBand::Serialize(CArchive& ar) {
    CDrawLineRegression::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dAbove << m_dBelow;
    } else {
        ar >> m_dAbove >> m_dBelow;
    }
    StoreLine(ar, m_upper);
    StoreLine(ar, m_lower);
}

void CDrawLineRegBand::CopyLine(const CDrawLineTool& source) {
    CDrawLineRegression::CopyLine(source);
    // A source of another kind hands over only the common part and leaves the band's own lines as
    // they are.
    if (const auto* band = dynamic_cast<const CDrawLineRegBand*>(&source)) {
        m_dAbove = band->m_dAbove;
        m_dBelow = band->m_dBelow;
        m_upper = band->m_upper;
        m_lower = band->m_lower;
    }
}

PixelSegment CDrawLineRegBand::GetSegment(int index) const {
    switch (index) {
    case 1: return PlainSegment(m_fitted, 0);
    case 2: return PlainSegment(m_upper, OuterLineFlags());
    case 3: return PlainSegment(m_lower, OuterLineFlags());
    default: return {};
    }
}

void CDrawLineRegBand::DrawShape(CDC* dc) {
    for (int index = 1; index <= kBandLineCount; ++index) {
        const PixelSegment segment = GetSegment(index);
        if (segment.IsEmpty()) return;
        DrawSegment(dc, segment);
    }
}

void CDrawLineRegBand::Recalculate() {
    std::span<const KLineRecord> bars;
    Fit fit;
    if (!FitCloses(&bars, &fit)) return;
    m_upper = m_lower = m_anchors;
    m_dAbove = m_dBelow = 0;
    // The count covers the whole span, which may reach past the last bar, so the bar index needs
    // its own bound.
    for (int k = 0; k < fit.count && static_cast<std::size_t>(fit.first + k) < bars.size(); ++k) {
        const KLineRecord& bar = bars[static_cast<std::size_t>(fit.first + k)];
        const double line = fit.intercept + k * fit.slope;
        m_dAbove = std::max(m_dAbove, bar.high - line);
        m_dBelow = std::max(m_dBelow, line - bar.low);
    }
    // The fitted line is saved before the anchors turn into the band's corners. With a flat line
    // at 10, 2 above and 1 below, the anchors end at 12 and 9.
    m_fitted = m_anchors;
    m_upper.y1 += m_dAbove;
    m_upper.y2 += m_dAbove;
    m_lower.y1 -= m_dBelow;
    m_lower.y2 -= m_dBelow;
    m_anchors.y1 += m_dAbove;
    m_anchors.y2 -= m_dBelow;
}
