/*
 * Drives the mouse through the states of m_mouseMode: hovering sets a divider state, a press reads
 * it to start resizing or selecting, and the release finishes the state it finds. m_clickCell and
 * m_clickPoint keep the press, and m_lastPoint keeps where the track line stands. That line is
 * drawn by inverting pixels, so it must be inverted again at m_lastPoint before it moves or goes.
 * A press may take the capture and confine the cursor, and OnLButtonUp gives both back.
 */
#include <algorithm>
#include <cstdint>

#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/DataTipHost.h"
#include "frame/SystemCommandIds.h"
#include "grid/CKxGridCtrl.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"

// The mouse: the focus cell and highlighted rows, resizing rows and
// columns by their dividers, the header press that sorts, the two buttons
// of the mark column, the drag-scroll timer and the help mode.

namespace {

// The distance from a border within which the cursor is on the divider.
constexpr int kDividerMargin = 3;
constexpr int kMinDraggedRowHeight = 20;
constexpr int kTrackLineWidth = 2;
constexpr int kHelpTipStyle = 0x1000000;
constexpr UINT kContextHelpCommand = 57669;
// The profile section and keys of the dragged heights, by string id.
constexpr UINT kHeightSection = 30549;
constexpr UINT kRowHeightText = 30557;
constexpr UINT kHeaderHeightText = 30559;
constexpr WORD kMarkButtonsField = 10076;
constexpr UINT kMarkButtonsImage = 10215;
constexpr int kMarkButtonWidth = 16;

bool IsGridHelpMode() { return (GetPublicData()->ChartFlags()[0] & chartflag::kContextHelp) != 0; }

void EndGridHelpMode() { GetPublicData()->ClearChartFlags(chartflag::kContextHelp, 0); }

void SetGridCursor(LPCSTR id) { ::SetCursor(LoadCursor(HINSTANCE(), id)); }

}  // namespace

void CKxGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    if (IsGridHelpMode()) {
        ShowCursor(FALSE);
        SetGridCursor(IDC_HELP);
        ShowCursor(TRUE);
        return;
    }
    CRect grid;
    GetGridRect(grid);
    // Outside the grid m_lastPoint stays as it is, so it still names the place of the track line
    // when the mouse comes back or is released.
    if (!grid.PtInRect(point) || m_mouseMode == kMouseRowHandle || m_mouseMode == kMouseHeaderPressed) return;
    if (!(nFlags & MK_LBUTTON)) {
        HoverDividers(point);
        return;
    }
    if (IsValidCell(m_clickCell.row, m_clickCell.column)) {
        if (m_mouseMode == kMouseSizingRow) {
            InvertTrackLine(FALSE, m_lastPoint.y);
            InvertTrackLine(FALSE, point.y);
        } else if (m_mouseMode == kMouseSizingColumn) {
            InvertTrackLine(TRUE, m_lastPoint.x);
            InvertTrackLine(TRUE, point.x);
        }
    }
    m_lastPoint = point;
}

// Both sides of a border count: for a column from 100 to 150, x up to 103 or from 147 on. The left
// edge of column 0 has no column before it to resize and is left out.
bool CKxGridCtrl::IsOnColumnDivider(CPoint point) const {
    if (IsCustomHeader() || point.y >= GetFixedRowHeight() || !(m_flags & kResizeColumns)) return false;
    const GridCellId cell = HitTest(point, TRUE);
    CPoint origin;
    if (!const_cast<CKxGridCtrl*>(this)->CanDragHeader(cell.row, cell.column) ||
        !GetCellOrigin(cell.row, cell.column, origin)) {
        return false;
    }
    const bool onLeft = point.x - origin.x <= kDividerMargin && cell.column != 0;
    const bool onRight = origin.x + GetColumnWidth(cell.column) - point.x <= kDividerMargin;
    return (onLeft || onRight) && cell.row < m_fixedRowCount;
}

bool CKxGridCtrl::IsOnRowDivider(CPoint point) const {
    if (IsCustomHeader() || point.x >= GetFixedColumnWidth() || !(m_flags & kResizeRows)) return false;
    const GridCellId cell = HitTest(point, TRUE);
    CPoint origin;
    if (!GetCellOrigin(cell.row, cell.column, origin)) return false;
    return (point.y - origin.y <= kDividerMargin && cell.row != 0) ||
           origin.y + GetRowHeight(cell.row) - point.y <= kDividerMargin;
}

// Columns are asked first, so they win in the corner where both kinds of divider meet. The mode
// stored here decides what the next press in OnLButtonDown does, and the cursor is set just when
// the mode changes.
void CKxGridCtrl::HoverDividers(CPoint point) {
    int mode = kMouseIdle;
    if (IsOnColumnDivider(point)) {
        mode = kMouseOverColumnDivider;
        if (m_mouseMode != mode) SetGridCursor(IDC_SIZEWE);
    } else if (IsOnRowDivider(point)) {
        mode = kMouseOverRowDivider;
        if (m_mouseMode != mode) SetGridCursor(IDC_SIZENS);
    } else if (m_mouseMode != kMouseIdle) {
        SetGridCursor(IDC_ARROW);
    }
    m_mouseMode = mode;
    m_lastPoint = point;
}

// Two calls with the same position cancel out, so no pixels have to be saved. An unpaired call
// leaves a line on the screen.
void CKxGridCtrl::InvertTrackLine(BOOL vertical, int at) {
    if (!m_hWnd) return;
    CRect grid;
    GetGridRect(grid);
    CClientDC dc(this);
    if (vertical) {
        dc.PatBlt(at, 0, kTrackLineWidth, grid.Height(), DSTINVERT);
    } else {
        dc.PatBlt(0, at, grid.Width(), kTrackLineWidth, DSTINVERT);
    }
}

// Leaves out the rows and columns at the rim of the view: with top row 1 and last visible row 10,
// rows 2 to 9 pass. A press on the focus cell at the rim is what starts the scroll timer.
bool CKxGridCtrl::IsStrictlyVisible(GridCellId cell) const {
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    const GridCellRange visible = GetVisibleCellRange();
    return cell.column > topLeft.column && cell.column < visible.maxColumn && cell.row > topLeft.row &&
           cell.row < visible.maxRow;
}

void CKxGridCtrl::ClearSelectionState() {
    if (m_selection.IsEmpty()) return;
    // The selected cells are found through the set, so their state has to be cleared before the
    // set is emptied.
    m_selection.ForEach([this](GridCellId id) {
        if (GridCell* cell = GetCell(id.row, id.column)) cell->state &= ~GridCell::kSelected;
    });
    InvalidateGrid();
    m_selection.Clear();
}

// Also handles right presses, which OnRButtonDown passes on. The parent page is made active even
// in help mode, where the press does nothing more.
void CKxGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    CViewCutPage* pageView = GetParentPageView();
    if (pageView) ActivateInFrame(pageView);
    if (IsGridHelpMode()) return;
    if (CViewCutPage* host = GetHostView(); host && host != pageView) ActivateInFrame(host);

    const GridCellId cell = HitTest(point, TRUE);
    if (cell.row < 0 || cell.column < 0) {
        SetFocus();
        return;
    }
    m_clickPoint = point;
    m_clickCell = cell;
    // Shift extends from the focus cell, which has to be read before SetFocusCell moves it.
    m_anchorCell = (nFlags & MK_SHIFT) ? m_focusCell : cell;
    SetFocus();

    // A second press on the focus cell is remembered as kMouseFocusPressed, and its release calls
    // OnEditCell.
    if (cell == m_focusCell) {
        DrawRows(nullptr, m_focusCell.row, m_focusCell.row, TRUE, nFlags);
        m_mouseMode = kMouseFocusPressed;
        if ((nFlags & MK_LBUTTON) && !IsStrictlyVisible(m_focusCell)) {
            SetCapture();
            m_dragScrollTimer = SetTimer(kDragScrollTimer, kDragScrollInterval);
        }
        return;
    }
    DrawRows(nullptr, m_focusCell.row, m_focusCell.row, FALSE, nFlags);
    // The focus is kept out of the fixed rows and columns: with one of each, a press on cell (0,
    // 0) puts it on (1, 1).
    SetFocusCell(std::max(cell.row, m_fixedRowCount), std::max(cell.column, m_fixedColumnCount));
    if (nFlags & MK_RBUTTON) {
        ClearSelectionState();
        m_selection.ForgetPrevious();
        DrawRows(nullptr, cell.row, cell.row, TRUE, nFlags);
        return;
    }

    // With the capture the release arrives even when the mouse has left the window, so OnLButtonUp
    // can end what starts here.
    SetCapture();
    if (m_mouseMode == kMouseOverColumnDivider) {
        if (cell.row >= m_fixedRowCount || !StartColumnSizing(point)) return;
    } else if (m_mouseMode == kMouseOverRowDivider) {
        if (!StartRowSizing(point)) return;
    } else if (!StartSelecting(nFlags, point)) {
        return;
    }
    m_lastPoint = point;
    OnHeaderButton(nFlags, point);
}

bool CKxGridCtrl::StartColumnSizing(CPoint point) {
    m_mouseMode = kMouseSizingColumn;
    CPoint origin;
    if (!GetCellOrigin(0, m_clickCell.column, origin)) return false;
    InvertTrackLine(TRUE, point.x);
    // Near a column's left edge the column before it is meant: with column 3 starting at 100, a
    // press at 102 resizes column 2. The origin is then read again, because the cursor is confined
    // to the right of the resized column's start, which keeps the width from going negative.
    if (point.x - origin.x <= kDividerMargin) {
        --m_clickCell.column;
        if (!GetCellOrigin(0, m_clickCell.column, origin)) return false;
    }
    CRect grid;
    GetGridRect(grid);
    CRect confine(origin.x, grid.top, grid.right, grid.bottom);
    ClientToScreen(&confine);
    ClipCursor(&confine);
    return true;
}

// Follows StartColumnSizing for rows: a press within 3 pixels below a row's top resizes the row
// above, and the cursor cannot go higher than that row's top.
bool CKxGridCtrl::StartRowSizing(CPoint point) {
    m_mouseMode = kMouseSizingRow;
    CPoint origin;
    if (!GetCellOrigin(m_clickCell.row, m_clickCell.column, origin)) return false;
    InvertTrackLine(FALSE, point.y);
    if (point.y - origin.y <= kDividerMargin) {
        --m_clickCell.row;
        if (!GetCellOrigin(m_clickCell.row, 0, origin)) return false;
    }
    CRect grid;
    GetGridRect(grid);
    CRect confine(grid.left, origin.y, grid.right, grid.bottom);
    ClientToScreen(&confine);
    ClipCursor(&confine);
    return true;
}

// Returns true when a selection began and OnLButtonDown should go on; false means the press was
// dealt with here. With Ctrl the old selection is kept as the previous one, otherwise it is
// cleared.
bool CKxGridCtrl::StartSelecting(UINT nFlags, CPoint point) {
    m_selection.ForgetPrevious();
    if (nFlags & MK_CONTROL) {
        m_selection.KeepAsPrevious();
    } else {
        ClearSelectionState();
    }
    const GridCellId cell = m_clickCell;
    if (cell.row < m_fixedRowCount && !IsCustomHeader()) {
        if (CanDragHeader(cell.row, cell.column) && cell.column >= m_fixedColumnCount) {
            m_mouseMode = kMouseHeaderPressed;
            // When TrackDrag returns false the press counts as a click, and the release is sent
            // from here so that OnLButtonUp runs its header branch and sorts the column if it can
            // be sorted.
            if (TrackDrag(nFlags, point)) {
                ReleaseCapture();
            } else {
                m_lastPoint = point;
                SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(point.x, point.y));
            }
            return false;
        }
        m_lastPoint = point;
        ReleaseCapture();
        return false;
    }
    if (cell.column < m_fixedColumnCount && !IsCustomHeader()) {
        m_mouseMode = kMouseRowHandle;
        if (TrackDrag(nFlags, point)) {
            m_mouseMode = kMouseIdle;
            ReleaseCapture();
            return false;
        }
    }
    m_mouseMode = (m_flags & kListMode) ? kMouseSelectRows : kMouseSelectCells;
    DrawRows(nullptr, cell.row, cell.row, TRUE, nFlags);
    return true;
}

void CKxGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    if (IsGridHelpMode()) {
        ShowHelpTip(point);
        return;
    }
    Default();
    // Lifts the confinement set when resizing started; without it the cursor would stay locked in.
    ClipCursor(nullptr);
    if (GetCapture() == this) {
        ReleaseCapture();
        StopDragScroll();
    }
    switch (m_mouseMode) {
    case kMouseFocusPressed:
        OnEditCell(m_focusCell.row, m_focusCell.column, 1);
        break;
    case kMouseSizingColumn:
        EndColumnSizing(point);
        break;
    case kMouseSizingRow:
        EndRowSizing(point);
        break;
    default:
        // A press on a header cell that resized nothing ends here with the sort and posts no
        // WM_COMMAND.
        if (IsValidCell(m_clickCell.row, m_clickCell.column) && !IsCustomHeader() &&
            m_clickCell.row < m_fixedRowCount) {
            DrawRows(nullptr, m_focusCell.row, m_focusCell.row, FALSE, nFlags);
            if (CanSortColumn(m_clickCell.row, m_clickCell.column)) OnHeaderClick(m_clickCell, -1);
            return;
        }
        break;
    }
    m_mouseMode = kMouseIdle;
    SetGridCursor(IDC_ARROW);
    if (!IsValidCell(m_clickCell.row, m_clickCell.column)) return;
    CWnd* target = GetOwner();
    if (!target) target = GetParent();
    if (target && target->m_hWnd) {
        target->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(m_hWnd.value));
    }
}

// The line is erased before the early return, so a press without movement leaves neither a line
// nor a new width. Released at 180 with the column starting at 100, the column gets width 80.
void CKxGridCtrl::EndColumnSizing(CPoint point) {
    InvertTrackLine(TRUE, m_lastPoint.x);
    CPoint origin;
    if (point == m_clickPoint || !GetCellOrigin(m_clickCell.row, m_clickCell.column, origin)) return;
    SetColumnWidth(m_clickCell.column, point.x - origin.x);
    UpdateScrollBars();
    InvalidateGrid();
}

void CKxGridCtrl::EndRowSizing(CPoint point) {
    InvertTrackLine(FALSE, m_lastPoint.y);
    CPoint origin;
    if (point == m_clickPoint || !GetCellOrigin(m_clickCell.row, m_clickCell.column, origin)) return;
    // Released 12 pixels below the row's top, the height is still 20. A header row changes alone,
    // while a body row's height is set from the first body row on; both are written to the
    // profile.
    const int height = std::max<int>(point.y - origin.y, kMinDraggedRowHeight);
    if (m_clickCell.row < m_fixedRowCount) {
        SetRowHeight(m_clickCell.row, height);
        WriteAppProfileIntById(kHeightSection, kHeaderHeightText, height);
    } else {
        SetRowHeights(height, m_fixedRowCount, -1);
        WriteAppProfileIntById(kHeightSection, kRowHeightText, height);
    }
    UpdateScrollBars();
    InvalidateGrid();
}

void CKxGridCtrl::ShowHelpTip(CPoint point) {
    const CString caption = CObjectTitle::GetTitle();
    CPoint screen = point;
    ClientToScreen(&screen);
    ShowDialogTip(screen, caption, GetPublicData()->GetHelpText(caption), kHelpTipStyle);
    // One click gives one tip: the help mode ends here, and the next press acts on the grid again.
    EndGridHelpMode();
}

void CKxGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const GridCellId cell = HitTest(point, TRUE);
    CPoint origin;
    if (m_mouseMode == kMouseOverColumnDivider) {
        if (IsValidCell(cell.row, cell.column) && GetCellOrigin(0, cell.column, origin)) {
            // Near the left edge the column before is fitted: at 202 with column 4 starting at
            // 200, that is column 3.
            FitColumnToText(point.x - origin.x <= kDividerMargin ? cell.column - 1 : cell.column, TRUE);
            InvalidateGrid();
        }
    } else if (m_mouseMode == kMouseOverRowDivider) {
        if (IsValidCell(cell.row, cell.column) && GetCellOrigin(cell.row, 0, origin)) {
            FitRowToText(point.y - origin.y <= kDividerMargin ? cell.row - 1 : cell.row, TRUE);
            InvalidateGrid();
        }
    } else if (m_mouseMode == kMouseIdle) {
        if (IsValidCell(m_clickCell.row, m_clickCell.column) && !IsFixedCell(m_clickCell.row, m_clickCell.column)) {
            OnEditCell(m_focusCell.row, m_focusCell.column, 1);
        } else if ((m_flags & kListMode) && IsValidCell(cell.row, cell.column) && cell.row >= m_fixedRowCount &&
                   cell.column < m_fixedColumnCount) {
            OnEditCell(cell.row, cell.column, 1);
        }
    }
    (void)nFlags;
    Default();
}

void CKxGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    if (IsGridHelpMode()) return;
    const GridCellId cell = HitTest(point, TRUE);
    // A press with MK_RBUTTON on a header row goes to Default and leaves focus and selection
    // alone, while one on a body row takes the path of the left button.
    if (IsValidCell(cell.row, cell.column) && (cell.row >= m_fixedRowCount || !(nFlags & MK_RBUTTON))) {
        OnLButtonDown(nFlags, point);
        return;
    }
    Default();
}

void CKxGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
    if (!IsGridHelpMode()) {
        OnRightRelease(nFlags, point);
        return;
    }
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd) {
        main->SendMessage(WM_COMMAND, kContextHelpCommand);
    } else {
        EndGridHelpMode();
    }
}

void CKxGridCtrl::OnRightRelease(UINT, CPoint) { Default(); }

void CKxGridCtrl::SetGridLines(unsigned lines) {
    // Callers pass bits of kStyleBits alone: lines is not masked, and a bit outside them would set
    // another flag.
    m_flags = (m_flags & ~kStyleBits) | lines;
    InvalidateGrid();
}

// Sets the divider cursors again while m_mouseMode says the mouse is on a divider, so that this
// message does not replace what HoverDividers showed.
BOOL CKxGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT) {
        if (m_mouseMode == kMouseOverRowDivider) {
            SetGridCursor(IDC_SIZENS);
        } else if (m_mouseMode == kMouseOverColumnDivider) {
            SetGridCursor(IDC_SIZEWE);
        } else {
            SetGridCursor(IDC_ARROW);
        }
    }
    (void)pWnd;
    (void)message;
    Default();
    return FALSE;
}

void CKxGridCtrl::OnCaptureChanged(CWnd* pWnd) {
    if (pWnd != this) StopDragScroll();
}

// Clearing the id makes a second call do nothing, as when OnLButtonUp releases the capture and
// OnCaptureChanged has already stopped the timer.
void CKxGridCtrl::StopDragScroll() {
    if (m_dragScrollTimer && m_hWnd) KillTimer(m_dragScrollTimer);
    m_dragScrollTimer = 0;
}

// Polls the cursor, because a mouse held still outside the grid sends no moves. Scrolling is done
// by sending arrow keys to the grid itself, and y is then set at the border so that HitTest finds
// the row now shown there.
void CKxGridCtrl::OnDragScrollTimer() {
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    CRect grid;
    GetGridRect(grid);
    const int fixedBottom = GetFixedRowHeight();
    if (m_mouseMode != kMouseHeaderPressed) {
        int y = -1;
        if (point.y > grid.bottom) {
            SendMessage(WM_KEYDOWN, VK_DOWN, 0);
            y = grid.bottom;
        } else if (point.y < fixedBottom) {
            SendMessage(WM_KEYDOWN, VK_UP, 0);
            y = fixedBottom + 1;
        }
        if (y >= 0) {
            const int x = std::clamp<int>(point.x, grid.left, grid.right);
            const GridCellId cell = HitTest(CPoint(x, y), TRUE);
            if (cell.row != m_focusCell.row) DrawRows(nullptr, m_focusCell.row, m_focusCell.row, FALSE, 0);
            DrawRows(nullptr, cell.row, cell.row, TRUE, 0);
        }
    }
    if (m_rowBlocks != 1) return;
    if (point.x > grid.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    } else if (point.x < GetFixedColumnWidth()) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    }
}

int CKxGridCtrl::OnHeaderButton(UINT, CPoint point) {
    // Loaded once at the first call; a failed load is kept too, and the buttons then do not react.
    static const HBITMAP image = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kMarkButtonsImage));
    if (!image) return 0;
    const GridCellId cell = HitTest(point, TRUE);
    const GridItem* columnItem = GetHeaderItem(cell.column);
    CRect rect;
    if (!columnItem || columnItem->fieldId != kMarkButtonsField || !GetCellRect(cell.row, cell.column, rect)) return 0;
    CWnd* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
    if (!frame || !frame->m_hWnd) return 0;
    const int offset = point.x - rect.left;
    if (offset < 0 || offset >= 2 * kMarkButtonWidth) return 0;
    // Offsets 0 to 15 are the first button and 16 to 31 the second, so a press at offset 20 posts
    // kTrendPage.
    frame->PostMessage(WM_COMMAND, offset < kMarkButtonWidth ? syscmd::kTechnicalPage : syscmd::kTrendPage);
    return 1;
}
