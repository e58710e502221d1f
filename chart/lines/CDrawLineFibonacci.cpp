/*
 * Specialises the cycle lines to Fibonacci distances by fixing their unit at one bar. Draw
 * restores that unit before the base class draws, and MoveHandle lets a single point change its
 * height only.
 */
#include "chart/lines/CDrawLineFibonacci.h"

#include <cmath>

#include "chart/figure/CKxMinuteFigure.h"

IMPLEMENT_DYNAMIC(CDrawLineFibonacci, CDrawLineCycle)

namespace {

// The last line with a label.
constexpr int kLastLabelledZone = 11;

}  // namespace

CDrawLineFibonacci::CDrawLineFibonacci(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineCycle(rect, owner, "FeiBoNaQi", {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233}) {}

void CDrawLineFibonacci::Draw(CDC* dc, const RECT& clip) {
    // With point 1 at bar 100 the default levels give lines at bars 100, 101, 102, 103, 105, 108
    // and so on.
    if (m_pOwner != nullptr && m_anchors.x2 != m_anchors.x1 + 1) m_anchors.x2 = m_anchors.x1 + 1;
    CDrawLineCycle::Draw(dc, clip);
}

void CDrawLineFibonacci::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    if (handle < 0) {
        MoveTwoPoints(handle, x, y, view);
        return;
    }
    if ((handle != 1 && handle != 2) || m_pOwner == nullptr) return;
    // A copy is adjusted, so m_anchors stays as it is until SetRect.
    LineAnchors unit = m_anchors;
    if (unit.x2 == unit.x1) unit.x2 = unit.x1 + 1;
    CRect rect;
    m_pOwner->LineToPixels(&rect, unit);
    if (handle == 1) {
        rect.top = y;
    } else {
        rect.bottom = y;
    }
    SetRect(rect, view);
}

CString CDrawLineFibonacci::ZoneLabel(int index) const {
    CString text;
    if (index >= 3 && index <= kLastLabelledZone) text.Format("%i", static_cast<int>(std::trunc(Level(index - 2))));
    return text;
}
