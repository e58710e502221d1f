/*
 * Fits a least-squares line to closing prices and keeps it apart from the anchors. A drag enters
 * through MoveHandle, which places the points and then calls Recalculate. FitCloses writes the
 * fitted end values into m_anchors, and Recalculate copies these to m_fitted, which drawing and
 * the handles read through GetSegment(1).
 */
#include "chart/lines/CDrawLineRegression.h"

#include <algorithm>
#include <cmath>

#include "chart/figure/CKxMinuteFigure.h"
#include "disk/files/KLineRecord.h"
#include "platform/core/CArchive.h"

IMPLEMENT_DYNAMIC(CDrawLineRegression, CDrawLineTool)

CDrawLineRegression::CDrawLineRegression(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineRegression(rect, owner, "HGLine") {}

// The key is kept as a pointer, not copied, so the string must outlive the tool; a literal does.
CDrawLineRegression::CDrawLineRegression(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key)
    : CDrawLineTool(rect, owner), m_key(key) {
    LoadStyle("HGLine");
    m_fitted = m_anchors;
}

// One routine serves both directions, so the order x1, y1, x2, y2 is the same in storing and
// loading.
void CDrawLineRegression::StoreLine(CArchive& ar, LineAnchors& line) {
    for (double* value : {&line.x1, &line.y1, &line.x2, &line.y2}) {
        if (ar.IsStoring()) {
            ar << *value;
        } else {
            ar >> *value;
        }
    }
}

void CDrawLineRegression::Serialize(CArchive& ar) {
    CDrawLineTool::Serialize(ar);
    StoreLine(ar, m_fitted);
}

void CDrawLineRegression::CopyLine(const CDrawLineTool& source) {
    CDrawLineTool::CopyLine(source);
    if (const auto* regression = dynamic_cast<const CDrawLineRegression*>(&source)) m_fitted = regression->m_fitted;
}

int CDrawLineRegression::SetRect(const RECT& rect, CKxView* view) { return PlaceWithoutRange(rect, view, false); }

CPoint CDrawLineRegression::GetHandlePoint(int handle) const {
    const PixelSegment fitted = GetSegment(1);
    if (handle == 1) return fitted.IsEmpty() ? m_rect.TopLeft() : fitted.first;
    if (handle == 2) return fitted.IsEmpty() ? m_rect.BottomRight() : fitted.second;
    return CPoint(0, 0);
}

HCURSOR CDrawLineRegression::GetHandleCursor(int handle) const { return TwoPointCursor(handle); }

void CDrawLineRegression::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    CRect rect;
    if (!TwoPointMove(handle, x, y, &rect)) return;
    SetRect(rect, view);
    Recalculate();
}

void CDrawLineRegression::EditProperties(int, CKxView* view) {
    RequestProperties(view, m_key, {{kLinePropertyStyle, &m_dwStyle, static_cast<int>(sizeof(m_dwStyle))}});
}

PixelSegment CDrawLineRegression::PlainSegment(const LineAnchors& line, DWORD flags) const {
    // A line not fitted yet is one point: nothing to draw or hit.
    if (line.x1 == line.x2 && line.y1 == line.y2) return {};
    return MakePixelSegment(line.x1, line.y1, line.x2, line.y2, flags);
}

PixelSegment CDrawLineRegression::GetSegment(int) const { return PlainSegment(m_fitted, 0); }

void CDrawLineRegression::DrawShape(CDC* dc) { DrawSegment(dc, GetSegment(1)); }

// Bars are numbered from 0 at the span's first bar. Closes 10, 12, 14 give sums 3, 5, 36 and 40,
// so d = 3 * 5 - 3 * 3 = 6, the slope is (120 - 108) / 6 = 2, the intercept 12 - 1 * 2 = 10, and
// the end values become 10 and 14.
bool CDrawLineRegression::FitCloses(std::span<const KLineRecord>* bars, Fit* fit) {
    if (m_pOwner == nullptr) return false;
    int period = 0;
    *bars = m_pOwner->GetLineBars(&period);
    if (bars->empty()) return false;
    const int first = std::max(0, static_cast<int>(std::trunc(m_anchors.x1)));
    const int last = static_cast<int>(std::trunc(m_anchors.x2));
    // Points at 3.2 and 3.9 both truncate to bar 3, which leaves no span to fit.
    if (last < 0 || first >= last) {
        m_anchors.x2 = m_anchors.x1;
        return false;
    }
    // The line runs over the whole span; the closes it fits are those of
    // the span's bars that exist, so a span reaching past the last bar
    // extends the fit of the bars it covers.
    const int n = last - first + 1;
    const int fitted = std::min(n, static_cast<int>(bars->size()) - first);
    double sumK = 0, sumK2 = 0, sumW = 0, sumKW = 0;
    for (int k = 0; k < fitted; ++k) {
        const double close = (*bars)[static_cast<std::size_t>(first + k)].close;
        sumK += k;
        sumK2 += static_cast<double>(k) * k;
        sumW += close;
        sumKW += k * close;
    }
    const double d = fitted * sumK2 - sumK * sumK;
    // One bar gives d = 0, and a span that starts past the last bar gives a count of zero or less;
    // both leave before the division.
    if (fitted < 2 || d == 0) return false;
    fit->first = first;
    fit->count = n;
    fit->slope = (fitted * sumKW - sumK * sumW) / d;
    fit->intercept = sumW / fitted - (sumK / fitted) * fit->slope;
    m_anchors.y1 = fit->intercept;
    m_anchors.y2 = fit->intercept + (n - 1) * fit->slope;
    return true;
}

void CDrawLineRegression::Recalculate() {
    std::span<const KLineRecord> bars;
    Fit fit;
    FitCloses(&bars, &fit);
    // Copied even after a failed fit: the line then simply joins the anchors as they stand.
    m_fitted = m_anchors;
}
