// The series object's lines drawn and hit-tested through its figure.

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/SeriesLineRequest.h"
#include "formula/FormulaLineStyles.h"

// Fills in what the lines of one pass share; the caller sets line and style for each line, and x
// and y for a hit test. The extremes and m_nDrawnLines come from ComputeRange, which has to run
// first.
SeriesLineRequest CTechAnalysisObj::MakeLineRequest(CDC* dc, int firstBar, int count) const {
    SeriesLineRequest request;
    request.dc = dc;
    request.firstBar = firstBar;
    request.count = count;
    request.maximum = m_maximum.value;
    request.minimum = m_minimum.value;
    request.groups = m_bFullRange ? m_nDrawnLines : 0;
    return request;
}

void CTechAnalysisObj::Draw(CDC* dc, CDrawTechKLine* figure, int firstBar, int count) {
    figure = FigureOr(figure);
    if (figure == nullptr || !DrawsLines() || !IsShownRange(firstBar, count)) return;
    SeriesLineRequest request = MakeLineRequest(dc, firstBar, count);
    for (const auto& line : m_lines) {
        if (line->IsEmpty() || line->TestStyle(kLineStyleDrawn) == 0) continue;
        request.line = line.get();
        request.style = line->styleFlags;
        figure->DrawColumns(request);
        // Skipped lines take no ordinal, and HitTest counts by the same rule, so a line has the
        // same ordinal when drawn and when tested.
        ++request.ordinal;
    }
}

int CTechAnalysisObj::HitTest(CDrawTechKLine* figure, int x, int y, int from, int count, int flags, Hit* hit) {
    figure = FigureOr(figure);
    // Equal extremes span no height to place a line in, so nothing counts as hit.
    if (figure == nullptr || !IsShownRange(from, count) || m_maximum.value == m_minimum.value) return -1;
    SeriesLineRequest request = MakeLineRequest(nullptr, from, count);
    request.x = x;
    request.y = y;
    for (const auto& line : m_lines) {
        if (line->IsEmpty() || line->TestStyle(kLineStyleDrawn) == 0) continue;
        request.line = line.get();
        request.style = line->styleFlags | (DrawsLines() ? 0 : kSignalLineStyle);
        const int result = figure->HitTestColumns(request);
        ++request.ordinal;
        // Zero and negative answers count as a miss. The first line hit in order wins, although
        // later lines are drawn after it; hit stays untouched when there is none.
        if (result <= 0) continue;
        if ((flags & kHitRecord) != 0 && hit != nullptr) *hit = Hit{result, line.get()};
        return result;
    }
    return -1;
}
