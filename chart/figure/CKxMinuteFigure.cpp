/*
 * Holds the geometry of a plotted figure and converts between pixels, point indexes and values.
 * The conversions read the point positions, counts and value range that derived figures fill, so
 * index lookups answer -1 while there are no points. The setters for points and rows store their
 * values first and then call RecalAxisScalePos, so an override finds the new state in place. The
 * title is painted through the owned painter, between BeginPaint and EndPaint.
 */
#include "chart/figure/CKxMinuteFigure.h"

#include <algorithm>
#include <cmath>

#include "chart/core/CKxView.h"
#include "chart/figure/CAreaStatChart.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNCREATE(CKxMinuteFigure, CKxDrawObj)

namespace {

// Truncated toward zero; 0 for values no int holds.
int TruncMinuteValue(double value) {
    // The bounds lie one beyond the int range, so -2147483648.9 still truncates to a valid int.
    // NaN fails the comparison and gives 0 too.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
}

// The background item with its colour inverted: what titles and the
// tracker draw with.
ColorItem InverseBackgroundItem() {
    ColorItem item;
    if (const ColorItem* background = GetPublicData()->GetColorItem(4)) item = *background;
    item.colour = item.GetInverseColor();
    return item;
}

}  // namespace

CKxMinuteFigure::CKxMinuteFigure() : CKxMinuteFigure(CRect(), CRect()) {}

// The painter is created while the figure is still under construction. m_formula and the line
// members are declared after it, so its constructor must not touch them through the pointer it
// gets.
CKxMinuteFigure::CKxMinuteFigure(const RECT& rect, const RECT& margins)
    : CKxDrawObj(rect),
      m_rcDrawArea(ShrinkArea(rect, margins)),
      m_pPainter(std::make_unique<CAreaStatChart>(this)) {
    m_formula.style = InverseBackgroundItem();
    AddStyle(kStyleNeverHit);
}

CRect CKxMinuteFigure::ShrinkArea(const RECT& rect, const RECT& margins) {
    CRect area(rect.left + margins.left, rect.top + margins.top, rect.right - margins.right,
               rect.bottom - margins.bottom);
    // The test is on the edge's coordinate: a right edge of 30 less a margin of 40 gives -10, so
    // left and right both become 0.
    if (area.right < 0) area.left = area.right = 0;
    if (area.bottom < 0) area.top = area.bottom = 0;
    return area;
}

BOOL CKxMinuteFigure::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CKxMinuteFigure)); }

CChartPainter* CKxMinuteFigure::GetChartPainter() { return m_pPainter.get(); }

int CKxMinuteFigure::PlaceRect(const RECT& rect, CKxView* view) {
    const int result = CKxDrawObj::SetRect(rect, view);
    if (result != 0) m_rcDrawArea = ShrinkArea(rect, CRect());
    return result;
}

int CKxMinuteFigure::SetRect(const RECT& rect, CKxView* view) {
    const int result = PlaceRect(rect, view);
    if (result != 0) RecalAxisScalePos();
    return result;
}

int CKxMinuteFigure::Resize(const RECT& rect, CKxView* view, int mode) {
    // On this path only the rectangle and the drawing area move. Point positions and row lines
    // keep their old scale until something calls RecalAxisScalePos.
    if (!CRect(rect).IsRectEmpty()) return PlaceRect(rect, view);
    RecalAxisScalePos();
    if (mode == 2 && m_pView != nullptr) m_pView->RepaintObject(this);
    return 1;
}

BOOL CKxMinuteFigure::GetDragClipRect(RECT* rect) {
    const HWND window = m_pView != nullptr ? m_pView->GetSafeHwnd() : HWND();
    if (!window) return FALSE;
    CRect area = m_pPainter->GetDrawArea();
    // The order matters: logical units become client pixels here and screen pixels in ToScreen,
    // because ClipCursor, which MoveHandle feeds with the result, takes screen coordinates.
    m_pView->LPtoDP(&area);
    *rect = ToScreen(window, area);
    return TRUE;
}

CRect CKxMinuteFigure::ToScreen(HWND window, const CRect& rect) {
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) ::ClientToScreen(window, &corner);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

int CKxMinuteFigure::OnLButtonDown(UINT, int, int) { return 0; }

int CKxMinuteFigure::GetTipText(ChartTip* tip, int, CPoint) {
    if (tip != nullptr) {
        tip->title.Empty();
        tip->text.Empty();
    }
    return 0;
}

void CKxMinuteFigure::Draw(CDC* dc, const RECT&) {
    if (!IsTitleShown()) return;
    m_pPainter->BeginPaint(dc);
    m_nTitleEnd = m_pPainter->DrawFigureTitle(this, m_formula, nullptr, -1, 0, 0, 0, 0, 0);
    m_pPainter->EndPaint();
}

void CKxMinuteFigure::SetPointCount(int count) {
    m_nPointCount = count;
    RecalAxisScalePos();
}

void CKxMinuteFigure::SetRowHeight(int height) {
    m_nRowHeight = height;
    RecalAxisScalePos();
}

void CKxMinuteFigure::SetRowCount(int count, int parameter) {
    m_nRowCount = count;
    m_nRowParameter = parameter;
    // Whole pixels only: 200 pixels over 3 rows give 66 and leave 2 over. A count of 0 keeps the
    // previous height.
    if (count != 0) m_nRowHeight = m_rcDrawArea.Height() / count;
    RecalAxisScalePos();
}

float CKxMinuteFigure::GetPointX(int index) {
    if (index < 0 || index >= m_nPointCount || index >= static_cast<int>(m_arrPoints.size())) return -1.0F;
    return m_arrPoints[static_cast<std::size_t>(index)].x;
}

int CKxMinuteFigure::GetValueAt(int index) {
    if (index < 0 || index > m_nValueCount || index >= static_cast<int>(m_arrValues.size())) return -1;
    return TruncMinuteValue(m_arrValues[static_cast<std::size_t>(index)]);
}

double CKxMinuteFigure::EvenStep() const {
    if (m_arrPoints.empty() || m_nPointCount <= 1) return 0.0;
    // Two pixels of the width stay unused: an area 482 wide with 241 points steps by 480 / 240 =
    // 2.0. A single point would divide by zero.
    return static_cast<double>(m_rcDrawArea.right - m_rcDrawArea.left - 2) / (m_nPointCount - 1);
}

CKxMinuteFigure::DataPoint CKxMinuteFigure::PixelToData(int x, int y) {
    const int index = PointToIndex(x, y, FALSE);
    const CRect area = m_pPainter->GetDrawArea();
    const int height = area.bottom - area.top;
    double value = 0.0;
    if (height >= 1) {
        const double min = m_minValue.value;
        // The bottom edge stands for the minimum and y grows downwards: in an area from 100 to 300
        // with values 10 to 20, y 150 gives 10 + 10 * 150 / 200 = 17.5.
        value = min + (m_maxValue.value - min) * (area.bottom - y) / height;
    }
    return {static_cast<double>(index), value};
}

CPoint CKxMinuteFigure::DataToPixel(double index, double value) {
    const double min = m_minValue.value;
    const double range = m_maxValue.value - min;
    if (range == 0.0) return CPoint(-1, -1);
    // A range below one still spreads over the height.
    const int dy = TruncMinuteValue((value - min) * (m_rcDrawArea.bottom - m_rcDrawArea.top) / range);
    int x = -1;
    if (!m_arrPoints.empty() && m_nPointCount > 1) {
        // The step is cut to whole pixels before the half step is added: a step of 2.6 at index 3
        // gives 2 * 3.5 = 7 pixels from the first point.
        const double offset = std::trunc(std::trunc(EvenStep()) * (index + 0.5));
        x = TruncMinuteValue(offset + m_arrPoints.front().x);
    }
    return CPoint(x, m_rcDrawArea.bottom - dy);
}

int CKxMinuteFigure::PointToIndex(int x, int y, BOOL exact) {
    if (exact) {
        CRect column = m_rcDrawArea;
        const int count = std::min(m_nPointCount, static_cast<int>(m_arrPoints.size()));
        for (int i = 0; i < count; ++i) {
            const float pointX = m_arrPoints[static_cast<std::size_t>(i)].x;
            // A column runs from the point before it through its own point. With points at 10 and
            // 14, point 1 answers for pixels 11 to 14, since pixel 10 already matched point 0. The
            // first column starts at the area's left edge.
            column.right = TruncMinuteValue(pointX + 1.0);
            if (column.PtInRect(CPoint(x, y))) return i;
            column.left = TruncMinuteValue(pointX);
        }
        return -1;
    }
    const double step = EvenStep();
    // EvenStep is 0 without points, so front() below is reached only when there is a first point.
    if (!(step > 0.0)) return -1;
    const double distance = x - static_cast<double>(m_arrPoints.front().x);
    // Truncation goes toward zero, so left of the first point one is taken off: at a step of 4, a
    // distance of -2 gives -1 instead of 0.
    return TruncMinuteValue(distance < 0 ? distance / step - 1.0 : distance / step);
}

void CKxMinuteFigure::GetBarRect(int first, int last, RECT* rect) {
    // Points 5 to 8 cover 5, 6 and 7. A last of 0 stays 0, so 0 to 0 still yields the strip around
    // the first point.
    if (last > 0) --last;
    if (first > last) std::swap(first, last);
    CRect bar = m_rcDrawArea;
    if (!m_arrPoints.empty()) {
        const int end = static_cast<int>(m_arrPoints.size()) - 1;
        const float firstX = m_arrPoints[static_cast<std::size_t>(std::clamp(first, 0, end))].x;
        const float lastX = m_arrPoints[static_cast<std::size_t>(std::clamp(last, 0, end))].x;
        bar.left = std::max(TruncMinuteValue(firstX - 1.0), m_rcDrawArea.left);
        bar.right = std::min(TruncMinuteValue(lastX + 1.0), m_rcDrawArea.right);
    }
    *rect = bar;
}

int CKxMinuteFigure::FindPointAt(const std::vector<PointPosition>& positions, float step, int x) {
    if (positions.empty() || step == 0.0F || m_nValueCount <= 0) return -1;
    // Starts a little early so that rounding cannot skip the match: with the first point at 10, a
    // step of 4 and x 22, the scan begins at 1 and the match is position 3.
    const int start = std::max(0, TruncMinuteValue((x - positions.front().x - 1.0) / step - 1.0));
    const int end = std::min(m_nValueCount, static_cast<int>(positions.size()));
    const double half = step * 0.5;
    for (int i = start; i < end; ++i) {
        const PointPosition& position = positions[static_cast<std::size_t>(i)];
        if (x >= position.x - half && x <= position.x + half) return position.value;
    }
    return -1;
}

void CKxMinuteFigure::SetName(LPCTSTR prefix) {
    m_strName.Format("%s%i", prefix != nullptr ? prefix : "", static_cast<int>(static_cast<signed char>(m_nDataKind)));
}

BOOL CKxMinuteFigure::NameContains(LPCTSTR text) const {
    if (text == nullptr) return FALSE;
    return m_strName.Find(text) >= 0;
}

void CKxMinuteFigure::SetFormulaName(LPCTSTR name) { m_formula.formulaName = name != nullptr ? name : ""; }

BOOL CKxMinuteFigure::IsTitleShown() {
    return m_pView != nullptr && !m_pView->HasPageOption(kPageNoTitles) && !m_formula.formulaName.IsEmpty();
}

void CKxMinuteFigure::GetDrawArea(RECT* rect) { *rect = m_pPainter->GetDrawArea(); }

int CKxMinuteFigure::OnSelectRect(int, int, int, int, int) { return 0; }

int CKxMinuteFigure::OnTrackNotify(int, int, int, int, int, int) { return 0; }

double CKxMinuteFigure::GetPointWidth(double length, double* width) const {
    if (m_nRowCount > 0 && width != nullptr) *width = length / m_nRowCount;
    return length;
}

void CKxMinuteFigure::SetPeriod(int code, int count, BOOL cap) {
    m_nPeriodCode = code;
    m_nPeriodCount = count;
    const int limit = static_cast<signed char>(GetPublicData()->GetPeriodCountCap());
    if (cap && count > limit) m_nPeriodCount = limit;
}
