/*
 * Runs a drag of a column header or row handle in a message loop of its own, from the press to the
 * drop. TrackDrag checks that the drag may start, captures the mouse and creates the floating
 * window, then RunDragLoop passes mouse moves to FollowDrag, which moves that window and marks the
 * drop place. A DragState on TrackDrag's stack carries the marker, target and end point between
 * these steps. The marker and scroll timer are removed before FinishDrag acts on the result, since
 * moving a column or stock changes the layout they were based on.
 */
#include <algorithm>

#include "comm/CStockInfo.h"
#include "grid/CKxGridCtrl.h"
#include "platform/afx/CClientDC.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "widgets/CDragImageWnd.h"

// Dragging out of the grid: a header cell moves its column, a row handle
// moves its stock within the grid or drops it on the page view.

namespace {

constexpr WORD kNameField = 10047;
constexpr int kDropMarkerWidth = 3;
constexpr int kMarkerEraseMargin = 2;
constexpr COLORREF kDropMarkerColour = 0x0000FF;

// The coordinates are signed: under capture the mouse can be left of or above the client area, and
// a low word of 0xFFFB must read as -5, not 65531.
CPoint PointOfMessage(const MSG& msg) {
    return CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
}

}  // namespace

// The state of one drag loop.
struct CKxGridCtrl::DragState {
    bool rowDrag = false;
    // Stays set once the drag has begun. While it is false no marker is drawn, and FinishDrag
    // returns 0.
    bool moved = false;
    bool cancelled = false;
    // The column before which the dragged one is inserted, -1 for none.
    int targetColumn = -1;
    // In client coordinates, as FinishDrag compares it with the grid's rectangle.
    CPoint endPoint;
    CSize cellSize;
    // The marker shown now (a drop line or a row frame), empty for none.
    CRect marker;
};

// A row drag needs a body row, the first page and a current stock. The clicked column must have no
// header item or show the name field.
bool CKxGridCtrl::CanStartRowDrag() {
    if (IsSortStale() || m_clickCell.row < m_fixedRowCount || m_currentPage > 0) return false;
    const GridItem* item = GetHeaderItem(m_clickCell.column);
    return (!item || item->fieldId == kNameField) && GetCurrentStock();
}

int CKxGridCtrl::TrackDrag(UINT, CPoint point) {
    DragState drag;
    drag.rowDrag = m_mouseMode == kMouseRowHandle;
    CRect cell;
    if (!GetCellRect(m_clickCell.row, m_clickCell.column, cell) || (drag.rowDrag && !CanStartRowDrag())) {
        m_mouseMode = kMouseIdle;
        return 0;
    }
    // The right and bottom edges are widened by one, so that the size covers the last pixel as
    // well. The size is taken before the rectangles are turned into screen coordinates.
    cell.right += 1;
    cell.bottom += 1;
    drag.cellSize = cell.Size();
    CRect limit = cell;
    if (drag.rowDrag) GetGridRect(limit);
    ClientToScreen(&cell);
    ClientToScreen(&limit);
    auto* window = new CDragImageWnd;
    window->Create(cell, limit, this, m_clickCell.row, m_clickCell.column, FALSE, drag.rowDrag);
    // Stays hidden until FollowDrag sees the drag begin, so a plain click shows nothing.
    window->ShowWindow(SW_HIDE);

    SetCapture();
    drag.endPoint = point;
    RunDragLoop(*window, drag);
    // Capture may already have gone to another window, which must not lose it here.
    if (GetCapture() == this) ReleaseCapture();
    window->DestroyWindow();
    EraseDragMarker(drag);
    StopDragScroll();
    return FinishDrag(drag);
}

void CKxGridCtrl::RunDragLoop(CWnd& window, DragState& drag) {
    MSG msg;
    // Losing the capture ends the loop too. Messages with no case of their own are dispatched,
    // which keeps painting and the scroll timer running during the drag.
    while (GetCapture() == this && ::GetMessage(&msg, HWND(), 0, 0)) {
        switch (msg.message) {
        case WM_MOUSEMOVE:
            if (msg.hwnd == m_hWnd) FollowDrag(window, drag, PointOfMessage(msg));
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                drag.cancelled = true;
                return;
            }
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            drag.endPoint = PointOfMessage(msg);
            return;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
            break;
        }
    }
}

void CKxGridCtrl::FollowDrag(CWnd& window, DragState& drag, CPoint point) {
    // The window is placed in screen coordinates with its centre under the mouse, while the
    // marking below works with the client point.
    CPoint centre = point;
    ClientToScreen(&centre);
    window.MoveWindow(centre.x - drag.cellSize.cx / 2, centre.y - drag.cellSize.cy / 2, drag.cellSize.cx,
                      drag.cellSize.cy);
    if (!drag.moved && (point.x > m_clickPoint.x || point.y > m_clickPoint.y)) {
        drag.moved = true;
        window.ShowWindow(SW_SHOWNA);
    }
    if (!drag.moved) return;
    // The old marker goes first, because the marking methods may return without setting a new one.
    EraseDragMarker(drag);
    if (drag.rowDrag) {
        MarkDropRow(drag, point);
    } else {
        MarkDropColumn(drag, point.x - drag.cellSize.cx / 2, point.x + drag.cellSize.cx / 2);
    }
}

// Compares the left edge of the dragged image with the column borders. A column starting at 100
// and 60 wide is chosen for a left edge from 70 to 129, that is, within half its width of its
// border.
void CKxGridCtrl::MarkDropColumn(DragState& drag, int left, int right) {
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    const GridCellRange visible = GetVisibleCellRange();
    drag.targetColumn = -1;
    int border = -1;
    CPoint origin;
    for (int column = topLeft.column; column <= visible.maxColumn; ++column) {
        if (!GetCellOrigin(0, column, origin)) continue;
        const int half = GetColumnWidth(column) / 2;
        if (left >= origin.x - half && left < origin.x + half) {
            drag.targetColumn = column;
            border = origin.x;
            break;
        }
    }
    // Over a column border scrolling stops; with none matched and columns still hidden on the
    // right, the timer is started to bring them in.
    if (drag.targetColumn >= 0) {
        StopDragScroll();
    } else if (visible.maxColumn < m_columnCount - 1) {
        m_dragScrollTimer = SetTimer(kDragScrollTimer, kDragScrollInterval);
    } else if (GetCellOrigin(0, m_columnCount - 1, origin) && right > origin.x + GetColumnWidth(m_columnCount - 1)) {
        drag.targetColumn = m_columnCount - 1;
        border = origin.x + GetColumnWidth(m_columnCount - 1);
    }
    if (border < 0) return;
    CRect grid;
    GetGridRect(grid);
    // Centres the three-pixel line on the pixel just before the border: a border at 100 gives
    // pixels 98 to 100.
    const int markerLeft = border - 1 - kDropMarkerWidth / 2;
    drag.marker.SetRect(markerLeft, grid.top, markerLeft + kDropMarkerWidth,
                        grid.bottom + GetSystemMetrics(SM_CYHSCROLL));
    CClientDC dc(this);
    dc.FillSolidRect(&drag.marker, kDropMarkerColour);
}

void CKxGridCtrl::MarkDropRow(DragState& drag, CPoint point) {
    const GridCellId cell = HitTest(point, TRUE);
    CRect rect;
    // Header rows and the dragged row itself get no frame.
    if (cell.row < m_fixedRowCount || cell.row == m_clickCell.row || !GetCellRect(cell.row, 0, rect)) return;
    drag.marker.SetRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    CClientDC dc(this);
    dc.Draw3dRect(&drag.marker, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
}

void CKxGridCtrl::EraseDragMarker(DragState& drag) {
    if (drag.marker.IsRectEmpty() || !m_hWnd) return;
    CRect erase = drag.marker;
    // Widened sideways only, so pixels next to the marker are repainted too.
    erase.InflateRect(kMarkerEraseMargin, 0);
    InvalidateRect(&erase, FALSE);
    // Repaints at once. If the paint were left pending, it would come after the next marker is
    // drawn and wipe it out.
    UpdateWindow();
    drag.marker.SetRectEmpty();
}

// Returns 0 if the drag never began or a column has no target, otherwise 1, even when the drop
// changes nothing.
int CKxGridCtrl::FinishDrag(const DragState& drag) {
    m_mouseMode = kMouseIdle;
    // Escape ends the drag without moving or sorting anything, nor does
    // the button's release that follows.
    if (drag.cancelled) {
        // With no clicked cell left, the later button release has nothing to act on.
        m_clickCell = GridCellId();
        return 1;
    }
    if (!drag.moved) return 0;
    if (!drag.rowDrag) {
        if (drag.targetColumn < 0) return 0;
        if (drag.targetColumn != m_clickCell.column) MoveColumn(m_clickCell.column, drag.targetColumn);
        return 1;
    }
    CRect grid;
    GetGridRect(grid);
    if (grid.PtInRect(drag.endPoint)) {
        const GridCellId target = HitTest(drag.endPoint, TRUE);
        if (IsValidCell(target.row, target.column) && target.row >= m_fixedRowCount) {
            MoveRowStock(m_clickCell.row, target.row);
        }
    } else if (IsInActivePage() && m_dropTarget && m_dropTarget->m_hWnd) {
        // The record lives on the stack. SendMessage waits for the receiver, so the pointer is
        // valid only while the message is being handled.
        GridStockDrop record{1, this, GetCurrentStock()};
        m_dropTarget->SendMessage(kStockDropMessage, static_cast<WPARAM>(m_hWnd.value),
                                  reinterpret_cast<LPARAM>(&record));
    }
    return 1;
}

// Moves by inserting a copy before column to and deleting the original. Dropping a column before
// itself or before its right neighbour would leave the order as it is, so both are refused, as are
// fixed columns.
int CKxGridCtrl::MoveColumn(int from, int to) {
    if (from < m_fixedColumnCount || to < m_fixedColumnCount || from >= m_columnCount || to >= m_columnCount ||
        to == from || to == from + 1) {
        return 0;
    }
    if (InsertColumnCopy(from, to, FALSE) < 0) return 0;
    const int sortColumn = m_sortColumn;
    // A copy inserted to the left has pushed the original one place right. Moving 5 to 2 deletes
    // column 6; moving 2 to 5 deletes column 2, and the copy ends at 4.
    DeleteColumn(to < from ? from + 1 : from, FALSE);
    // The sort column follows its content. Moving 2 to 5 turns 2 into 4 and 3 into 2; moving 5 to
    // 2 turns 5 into 2 and 3 into 4. The last branch writes the saved number back, so whatever
    // DeleteColumn left there does not count.
    if (sortColumn == from) {
        m_sortColumn = static_cast<short>(from < to ? to - 1 : to);
    } else if (from < to && sortColumn > from && sortColumn < to) {
        m_sortColumn = static_cast<short>(sortColumn - 1);
    } else if (to < from && sortColumn >= to && sortColumn < from) {
        m_sortColumn = static_cast<short>(sortColumn + 1);
    } else {
        m_sortColumn = static_cast<short>(sortColumn);
    }
    UpdateScrollBars();
    InvalidateGrid();
    OnColumnMoved();
    return 1;
}
