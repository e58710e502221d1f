/*
 * Numbers the points along one hexagon side, draws them with the side's line and lets a click
 * cycle a number's mark. Set must run first, as it sizes the marks and places the vertices.
 * Drawing stores each text's rectangle in its mark, and ToggleMark tests clicks against those
 * rectangles, so a number can be hit only where it was last drawn.
 */
#include "chart/special/GannHexSide.h"

#include <new>

#include "chart/special/GannGeometryApi.h"
#include "foundation/RunLog.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

namespace {

constexpr char kGannHexSideSource[] = "DrawGannHexagon";
constexpr COLORREF kGannHighlightColour = RGB(255, 0, 0);

}  // namespace

bool GannHexSide::Resize(int count) {
    if (count == Count()) return true;
    // Clearing first makes resize build fresh marks instead of keeping old ones; if memory runs
    // out, the side is left without marks.
    m_marks.clear();
    try {
        m_marks.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        WriteErrorLine(kLogModuleChart, kGannHexSideSource, __LINE__, "MEMORY MALLOC ERROR!");
        return false;
    }
    return true;
}

bool GannHexSide::Set(const POINT* start, const POINT* end, int highlight, int first, int count) {
    if (start == nullptr || end == nullptr || !Resize(count)) return false;
    m_start = *start;
    m_end = *end;
    // With -1 just the vertices move; numbers and highlights stay as they were.
    if (first == -1) return true;
    for (int j = 0; j < count; ++j) {
        GannHexMark& mark = m_marks[static_cast<std::size_t>(j)];
        mark.number = first + j;
        // Only the highlight bit is rewritten, so the user's mark survives a new placement with
        // the same count.
        mark.flags = mark.number == highlight ? mark.flags | GannHexMark::kHighlighted
                                              : mark.flags & ~GannHexMark::kHighlighted;
    }
    return true;
}

bool GannHexSide::ToggleMark(CPoint point) {
    for (GannHexMark& mark : m_marks) {
        if (!mark.rect.PtInRect(point)) continue;
        const int state = mark.flags & GannHexMark::kMarkBits;
        const int next = state == 1 ? 2 : state == 2 ? 0 : (state | 1);
        mark.flags = (mark.flags & ~GannHexMark::kMarkBits) | next;
        return true;
    }
    return false;
}

// Needs at least one mark, as it divides by Count(). Counting from index + 1 leaves the start
// vertex to the neighbouring side: 4 marks from x 0 to 100 fall at 25, 50, 75 and 100.
CPoint GannHexSide::MarkPoint(int index) const {
    const double dx = static_cast<double>(m_end.x - m_start.x) / Count();
    const double dy = static_cast<double>(m_end.y - m_start.y) / Count();
    const int i = index + 1;
    return CPoint(static_cast<int>(i * dx + m_start.x), static_cast<int>(i * dy + m_start.y));
}

void GannHexSide::Draw(CDC* dc, const GannHexPaint& paint) {
    for (int i = 0; i < Count(); ++i) DrawMark(dc, m_marks[static_cast<std::size_t>(i)], MarkPoint(i) + paint.pan, paint);
    dc->MoveTo(m_end + paint.pan);
    dc->LineTo(m_start + paint.pan);
}

void GannHexSide::DrawMark(CDC* dc, GannHexMark& mark, CPoint point, const GannHexPaint& paint) {
    if (!paint.clip.PtInRect(point) || mark.number > kLastShownNumber) return;
    CString text;
    text.Format("%d", mark.number);
    CRect rect = PlaceTextAwayFrom(paint.origin, point, dc->GetTextExtent(text));
    const COLORREF oldColour =
        dc->SetTextColor((mark.flags & GannHexMark::kHighlighted) != 0 ? kGannHighlightColour : paint.text);
    dc->DrawText(text, &rect, DT_SINGLELINE | DT_BOTTOM);
    dc->SetTextColor(oldColour);
    // The stored rectangle is the one framed below, so the clickable area matches the frame.
    rect.InflateRect(1, 1);
    mark.rect = rect;
    const int state = mark.flags & GannHexMark::kMarkBits;
    if (state != 1 && state != 2) return;
    CPen frame(PS_SOLID, 1, state == 1 ? paint.rise : paint.fall);
    CPen* oldPen = dc->SelectObject(&frame);
    dc->MoveTo(rect.left, rect.top);
    // Right and bottom lie just outside a rectangle, hence the - 1.
    dc->LineTo(rect.left, rect.bottom - 1);
    dc->LineTo(rect.right - 1, rect.bottom - 1);
    dc->LineTo(rect.right - 1, rect.top);
    dc->LineTo(rect.left, rect.top);
    // The pen must leave the device context before frame is destroyed at the end of the method.
    dc->SelectObject(oldPen);
}
