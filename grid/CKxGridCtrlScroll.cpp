/*
 * Turns scroll messages, wheel turns and size changes into new scroll bar positions, which are in
 * pixels, and moves or repaints the window to match. A vertical message goes through
 * ScrollVertically, which sets the bar and the picture, and then, if it came from a scroll bar
 * control, through FollowFocus. ScrollToCell reuses the same line steps but collects their pixel
 * distance in m_lineSteps, so that the body is moved once at the end. The paged layout takes its
 * own route for vertical scrolling and may be paged anew when the size changes.
 */
#include <algorithm>
#include <cstdlib>

#include "chart/core/CKxView.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "grid/CKxGridCtrl.h"
#include "platform/base/CRect.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"

// Scrolling by the scroll bars and the wheel, and the size changes.

namespace {

// The wheel delta that Windows reports for one notch.
constexpr int kWheelNotch = 120;
// The grid asks to see a repainted band this much taller after a line down.
constexpr int kLineDownBandSlack = 5;

bool IsUpMove(UINT code) { return code == SB_LINEUP || code == SB_PAGEUP || code == SB_TOP; }

bool IsDownMove(UINT code) { return code == SB_LINEDOWN || code == SB_PAGEDOWN || code == SB_BOTTOM; }

}  // namespace

// The bar position and top row are read before scrolling, so the difference afterwards shows what
// really moved. Calls with a null pScrollBar, such as those from ScrollToCell, leave the focus row
// alone.
void CKxGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
    if (m_paged) {
        ScrollPagedLayout(nSBCode);
        return;
    }
    const int before = GetScrollPos32(SB_VERT);
    const int top = GetTopLeftNonFixedCell().row;
    ScrollVertically(nSBCode, top);
    const bool moved = GetScrollPos32(SB_VERT) != before;
    if (pScrollBar) FollowFocus(nSBCode, moved, GetTopLeftNonFixedCell().row - top);
    if (nSBCode == SB_PAGEUP || nSBCode == SB_PAGEDOWN || nSBCode == SB_TOP || nSBCode == SB_BOTTOM) {
        OnPageChanged();
    }
}

// Takes top as the first scrolling row before the move. Line steps shift the existing pixels and
// repaint the uncovered band, while page and thumb moves repaint the whole body below the fixed
// rows.
void CKxGridCtrl::ScrollVertically(UINT code, int top) {
    CRect grid;
    GetGridRect(grid);
    const int fixedHeight = GetFixedRowHeight();
    const int v = GetScrollPos32(SB_VERT);
    CRect body(grid.left, fixedHeight, grid.right, grid.bottom);
    switch (code) {
    case SB_LINEUP: {
        if (v <= 0 || top <= m_fixedRowCount) return;
        // The step is the height of the row that comes into view. At position 60 with a 20 pixel
        // row above, the bar goes to 40 and the body moves down by 20.
        const int step = GetRowHeight(top - 1);
        SetScrollPos32(SB_VERT, std::max(v - step, 0), TRUE);
        // During ScrollToCell only the distance is added up; MoveBodyAfterLineSteps does the
        // painting.
        if (m_lineSteps.active) {
            m_lineSteps.dy += step;
            return;
        }
        ::ScrollWindow(m_hWnd, 0, step, &body, &body);
        InvalidateRect(CRect(grid.left, fixedHeight, grid.right, fixedHeight + step), FALSE);
        return;
    }
    case SB_LINEDOWN: {
        if (v >= m_vertMax) return;
        const int step = GetRowHeight(top);
        SetScrollPos32(SB_VERT, v + step, TRUE);
        // The bar may refuse to go further, and then the pixels must stay where they are.
        if (GetScrollPos32(SB_VERT) == v) return;
        if (m_lineSteps.active) {
            m_lineSteps.dy -= step;
            return;
        }
        ::ScrollWindow(m_hWnd, 0, -step, &body, &body);
        InvalidateRect(CRect(grid.left, grid.bottom - step - kLineDownBandSlack, grid.right, grid.bottom), FALSE);
        return;
    }
    case SB_PAGEUP:
        if (v <= 0) return;
        // A page is the body height. With the bottom at 300, fixed rows of 20 and position 100,
        // the result would be -180 and is held at 0.
        SetScrollPos32(SB_VERT, std::max(0, v - (grid.bottom - fixedHeight)), TRUE);
        break;
    case SB_PAGEDOWN:
        if (v >= m_vertMax) return;
        SetScrollPos32(SB_VERT, std::min(m_vertMax, v + grid.bottom - fixedHeight), TRUE);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The position is read back from the bar, since the one carried by the scroll message has
        // only 16 bits.
        SetScrollPos32(SB_VERT, GetScrollPos32(SB_VERT, TRUE), TRUE);
        break;
    case SB_TOP:
    case SB_BOTTOM: {
        const int target = code == SB_TOP ? 0 : m_vertMax;
        if (v != target) {
            SetScrollPos32(SB_VERT, target, TRUE);
            InvalidateGrid();
        }
        return;
    }
    default:
        return;
    }
    InvalidateRect(body, FALSE);
}

// Shifts the focus row by as many rows as the top row moved: focus 12 and a page down of 10 rows
// give 22. Thumb moves have no direction of their own, so the sign of rowsMoved supplies it.
void CKxGridCtrl::FollowFocus(UINT code, bool moved, int rowsMoved) {
    const bool counted = moved && (IsUpMove(code) || IsDownMove(code));
    bool up = IsUpMove(code);
    if (!counted) {
        if (rowsMoved == 0) return;
        up = rowsMoved < 0;
    }
    const int lastRow = m_rowCount - 1;
    int row = m_focusCell.row + rowsMoved;
    if (up) {
        row = rowsMoved == 0 ? lastRow : std::min(row, lastRow);
    } else {
        row = rowsMoved == 0 ? m_fixedRowCount : std::max(row, m_fixedRowCount);
    }
    if (row != m_focusCell.row) m_focusCell.row = row;
}

// Each code only works out a target; the move itself is shared below. A message from a scroll bar
// control also puts the focus on the column that was leftmost before the move.
void CKxGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
    if (GetFocus() != this) SetFocus();
    const int h = GetScrollPos32(SB_HORZ);
    const int left = GetTopLeftNonFixedCell().column;
    if (pScrollBar) m_focusCell.column = left;
    CRect grid;
    GetGridRect(grid);
    const int fixedWidth = GetFixedColumnWidth();
    CRect band(fixedWidth, grid.top, grid.right, grid.bottom + GetSystemMetrics(SM_CYHSCROLL));
    int target = h;
    switch (nSBCode) {
    case SB_LINELEFT:
        if (h < 1 || left <= m_fixedColumnCount) return;
        target = std::max(h - GetColumnWidth(left - 1), 0);
        break;
    case SB_LINERIGHT:
        if (h >= m_horzMax) return;
        target = h + GetColumnWidth(left);
        break;
    case SB_PAGELEFT:
        if (h < 1) return;
        target = std::max(0, h - (grid.right - fixedWidth));
        break;
    case SB_PAGERIGHT:
        if (h >= m_horzMax) return;
        target = std::min(m_horzMax, h + grid.right - fixedWidth);
        break;
    case SB_LEFT:
        target = 0;
        break;
    case SB_RIGHT:
        target = m_horzMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = GetScrollPos32(SB_HORZ, TRUE);
        break;
    default:
        return;
    }
    if (target == h) return;
    SetScrollPos32(SB_HORZ, target, TRUE);
    // The real distance is read back because the bar may stop short of the target. The content
    // moves the opposite way: going from 100 to 40 gives -60 and shifts the picture right by 60.
    const int moved = GetScrollPos32(SB_HORZ) - h;
    if (moved == 0) return;
    if (nSBCode == SB_LINELEFT || nSBCode == SB_LINERIGHT) ::ScrollWindow(m_hWnd, -moved, 0, &band, &band);
    InvalidateGrid();
}

// Division drops part notches, so a delta of 60 does nothing. With m_wheelStep at -1 each notch
// posts a page scroll; otherwise it posts arrow keys, so 240 with a step of 3 posts VK_UP six
// times.
BOOL CKxGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
    const int notches = zDelta / kWheelNotch;
    const int count = std::abs(notches);
    if (m_wheelStep == -1) {
        for (int i = 0; i < count; ++i) PostMessage(WM_VSCROLL, notches > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        for (int i = 0; i < m_wheelStep * count; ++i) PostMessage(WM_KEYDOWN, notches > 0 ? VK_UP : VK_DOWN, 0);
    }
    return TRUE;
}

void CKxGridCtrl::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    CWnd::OnSettingChange(uFlags, lpszSection);
    m_wheelStep = 1;
}

// Step counts of -1 are worked out from the visible range, and a negative result simply runs no
// steps.
void CKxGridCtrl::ScrollToCell(int row, int column, int leftSteps, int rightSteps) {
    const GridCellRange visible = GetVisibleCellRange();
    if (leftSteps == -1) leftSteps = visible.minColumn - column;
    if (rightSteps == -1) rightSteps = column - visible.maxColumn;
    for (int i = 0; i < rightSteps; ++i) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int i = 0; i < leftSteps; ++i) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    // Scales the last visible row by the block that row falls in. With 10 rows per block, row 25
    // gives k = 3; a maxRow of 8 then leaves 25 - 24 = 1 step down. Without blocks k is 1.
    const int k = m_rowsPerBlock > 0 ? (row - 1) / m_rowsPerBlock + 1 : 1;
    const int down = row - k * visible.maxRow;
    const int up = visible.minRow - row;
    if (down <= 0 && up <= 0) return;
    // A far cell takes thousands of steps: the body moves and the bar is
    // drawn once, after them.
    const VertBarHold hold(*this);
    m_lineSteps = {true, 0};
    for (int i = 0; i < down; ++i) OnVScroll(SB_LINEDOWN, 255, nullptr);
    for (int i = 0; i < up; ++i) OnVScroll(SB_LINEUP, 255, nullptr);
    const int dy = m_lineSteps.dy;
    // Must be reset before any ordinary scrolling, or line steps would go on collecting distance
    // without painting.
    m_lineSteps = {};
    MoveBodyAfterLineSteps(dy);
}

// A positive dy moves the body down, a negative one up. Once the distance reaches the body height
// no old pixel can be reused: in a 300 pixel body, -360 repaints everything, while -90 shifts the
// picture and repaints the bottom 95.
void CKxGridCtrl::MoveBodyAfterLineSteps(int dy) {
    if (dy == 0) return;
    CRect grid;
    GetGridRect(grid);
    const int fixedHeight = GetFixedRowHeight();
    const CRect body(grid.left, fixedHeight, grid.right, grid.bottom);
    if (std::abs(dy) >= body.Height()) {
        InvalidateRect(body, FALSE);
        return;
    }
    ::ScrollWindow(m_hWnd, 0, dy, &body, &body);
    if (dy > 0) {
        InvalidateRect(CRect(grid.left, fixedHeight, grid.right, fixedHeight + dy), FALSE);
    } else {
        InvalidateRect(CRect(grid.left, grid.bottom + dy - kLineDownBandSlack, grid.right, grid.bottom), FALSE);
    }
}

// A larger k gives a smaller position and so leaves the row further down the window; SortColumn
// uses this to restore the focus row's distance from the top.
void CKxGridCtrl::ScrollRowIntoView(int row, int k) {
    SetScrollPos32(SB_VERT, GetFixedRowHeight() + SumRowHeights(m_fixedRowCount, row - k), TRUE);
    InvalidateGrid();
}

void CKxGridCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized window reports a width of 0, which would spoil the layout.
    if (cx > 0) OnSizeBody(TRUE);
}

void CKxGridCtrl::OnSizeBody(BOOL repage) {
    // RecalcClientRect comes last so that it runs only when the other conditions hold.
    if (repage && m_paged && IsInActiveFrame() && KeepsNoPages() && RecalcClientRect()) {
        SetPagedRowCount(m_pagedTotal, GetFocusDataRow(), 0);
        OnPageChanged();
    }
    // Stretching changes the column widths, so it has to come before the scroll bars are updated.
    if (m_flags & kStretchColumns) StretchColumns();
    UpdateScrollBars();
}

bool CKxGridCtrl::IsInActiveFrame() const {
    CKxChildFrame* frame = GetParentChildFrame();
    return frame && GetActiveChildFrame() == static_cast<PageFrame*>(frame);
}

// False only when pages are held and the enclosing split view has the kLinking flag set.
bool CKxGridCtrl::KeepsNoPages() const {
    if (m_pages.empty()) return true;
    CViewCutPage* view = GetParentPageView();
    auto* split = view ? dynamic_cast<CKxView*>(view->GetEnclosingSplitView()) : nullptr;
    return !split || !split->TestViewFlags(viewflag::kLinking);
}
