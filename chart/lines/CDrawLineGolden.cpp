/*
 * Specialises the percent tool: it hands its own section key, ratios and handle numbering to the
 * base, which does the drawing, and overrides label, cursor and dragging so that a level handle
 * moves the tool instead of changing a level.
 */
#include "chart/lines/CDrawLineGolden.h"

#include "platform/gdi/IconApi.h"

IMPLEMENT_DYNAMIC(CDrawLineGolden, CDrawLinePercent)

namespace {

// Starting at 3 makes handle and segment numbers agree: both 3s stand for level 0, by default
// 0.236.
constexpr int kGoldenFirstLevelHandle = 3;

}  // namespace

CDrawLineGolden::CDrawLineGolden(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLinePercent(rect, owner, "GoldenLine", {0.236, 0.382, 0.5, 0.618, 1.618, 2.618}, kGoldenFirstLevelHandle,
                       false) {}

int CDrawLineGolden::HitTestHandle(int x, int y, CKxView* view, int selecting, UINT extra) {
    const int handle = CDrawLinePercent::HitTestHandle(x, y, view, selecting, extra);
    // MoveHandle treats these handles as a move of the whole tool, so the drag needs its starting
    // point.
    if (handle >= kGoldenFirstLevelHandle) m_ptLast = CPoint(x, y);
    return handle;
}

HCURSOR CDrawLineGolden::GetHandleCursor(int handle) const {
    if (handle == 1 || handle == 2) return TwoPointCursor(handle);
    return handle == kGoldenFirstLevelHandle ? StandardCursor(IDC_ARROW) : StandardCursor(IDC_SIZEALL);
}

void CDrawLineGolden::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    // Any handle but the points drags the whole tool.
    MoveTwoPoints(handle == 1 || handle == 2 ? handle : -1, x, y, view);
}

CString CDrawLineGolden::LevelLabel(double level) const {
    CString text;
    text.Format("%.3f", level);
    return text;
}
