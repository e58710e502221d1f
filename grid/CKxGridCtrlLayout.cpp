/*
 * Maps between cells, pixels and scroll positions. The top left scrolling cell is worked out from
 * the bar positions, and the visible range, cell origins, visibility tests and hit tests build on
 * it. Row blocks set one list side by side, so the grid width used here is that of one block, and
 * a row number splits into a block and a line. Positions are read from the parent table's bars
 * when it supplies them, otherwise from the window's own. Two hold counters put off bar and cell
 * painting until the last release.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "grid/CKxGridCtrl.h"
#include "grid/CTableBaseWnd.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ScrollBarApi.h"

// Where the cells lie: the grid rectangle, the visible range, cell
// rectangles, hit testing, the scroll ranges and the row blocks.

namespace {

// A header height when the fixed rows have none.
constexpr int kHeaderRowProbe = -1;

}  // namespace

void CKxGridCtrl::GetGridRect(CRect& rect) const {
    rect.SetRectEmpty();
    if (m_hWnd) GetClientRect(&rect);
    // Client coordinates start at 0, so right is also the width: 900 pixels in 3 blocks make it
    // 300. GetCellRect and HitTest use it as the distance between blocks.
    if (m_rowBlocks > 1) rect.right /= m_rowBlocks;
}

int CKxGridCtrl::GetHeaderRowsHeight() const {
    const int height = GetFixedRowHeight();
    return height != 0 ? height : GetHeaderRowHeight(kHeaderRowProbe);
}

BOOL CKxGridCtrl::RecalcClientRect() {
    CRect grid;
    GetGridRect(grid);
    if (grid.IsRectEmpty()) {
        CWnd* outer = GetParent();
        for (int step = 0; outer && step < 2; ++step) outer = outer->GetParent();
        if (outer) outer->GetClientRect(&grid);
    }
    const int header = GetHeaderRowsHeight();
    if (m_cellArea.Height() == grid.bottom - header - grid.top) return FALSE;
    m_cellArea.SetRect(grid.left, grid.top + header, grid.right, grid.bottom);
    return TRUE;
}

int CKxGridCtrl::SumRowHeights(int first, int end) const { return m_rowHeights.Sum(first, end); }

int CKxGridCtrl::SumColumnWidths(int first, int end) const { return m_columnWidths.Sum(first, end); }

GridCellId CKxGridCtrl::GetTopLeftNonFixedCell() const {
    // A held cell overrides the scroll bars, and everything derived from the top left cell follows
    // it.
    if (m_heldTopLeft) return *m_heldTopLeft;
    GridCellId cell{m_fixedRowCount, m_fixedColumnCount};
    const int h = GetScrollPos32(SB_HORZ);
    // A column that is partly scrolled off is skipped whole: with widths of 80, position 100 moves
    // on two columns, since 80 falls short and 160 does not.
    for (int sum = 0; h > 0 && sum < h && cell.column < m_columnCount - 1; ++cell.column) {
        sum += m_columnWidths[cell.column];
    }
    const int v = GetScrollPos32(SB_VERT);
    const int height = GetRowHeight(m_fixedRowCount);
    // Rounds up too, taking every row to be as high as the first scrolling one: position 45 at
    // height 20 gives (45 + 19) / 20 = 3 rows. In the paged layout the position reads 0, so the
    // first data row stays on top.
    if (m_fixedRowCount < m_rowCount - 1 && height != 0 && height != -1) cell.row += (v + height - 1) / height;
    return cell;
}

GridCellRange CKxGridCtrl::GetVisibleCellRange(CRect* rect) const {
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    CRect grid;
    GetGridRect(grid);
    GridCellRange range{topLeft.row, topLeft.column, topLeft.row, m_columnCount - 1};
    const int height = GetRowHeight(topLeft.row);
    // Counts whole rows only: bottom 400, a header of 20 and rows of 20 give (400 - 20 - 20) / 20
    // = 18 rows after the top one, 19 in all.
    if (height > 0) range.maxRow = topLeft.row + (grid.bottom - height - GetFixedRowHeight()) / height;
    range.maxRow = std::min(range.maxRow, m_rowCount - 1);
    bool allFit = true;
    int sum = GetFixedColumnWidth();
    for (int column = topLeft.column; column < m_columnCount; ++column) {
        sum += m_columnWidths[column];
        // The first column to reach the right edge ends the range even when it is cut off, so
        // maxColumn may be only partly in view.
        if (sum >= grid.right) {
            range.maxColumn = column;
            allFit = false;
            break;
        }
    }
    if (rect) rect->SetRect(0, 0, allFit ? GetTotalColumnWidth() : grid.right, grid.bottom);
    return range;
}

int CKxGridCtrl::GetVisibleRowCount() const {
    const GridCellRange range = GetVisibleCellRange();
    return range.maxRow - range.minRow + 1;
}

int CKxGridCtrl::GetRowBeforeTop() const { return GetTopLeftNonFixedCell().row - 1; }

BOOL CKxGridCtrl::GetCellOrigin(int row, int column, CPoint& point) const {
    if (!IsValidCell(row, column)) return FALSE;
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    // Cells scrolled off at the top or left have no origin. Those beyond the right or bottom edge
    // still get one; IsCellVisible tests those edges.
    if ((row >= m_fixedRowCount && row < topLeft.row) ||
        (column >= m_fixedColumnCount && column < topLeft.column)) {
        return FALSE;
    }
    point.x = column < m_fixedColumnCount ? SumColumnWidths(0, column)
                                          : GetFixedColumnWidth() + SumColumnWidths(topLeft.column, column);
    point.y = row < m_fixedRowCount ? SumRowHeights(0, row) : GetFixedRowHeight() + SumRowHeights(topLeft.row, row);
    return TRUE;
}

BOOL CKxGridCtrl::GetCellRect(int row, int column, CRect& rect) const {
    int block = 0;
    int local = row;
    if (m_rowsPerBlock > 0 && row > m_rowsPerBlock) {
        block = (row - 1) / m_rowsPerBlock;
        local = (row - 1) % m_rowsPerBlock + 1;
    }
    CPoint origin;
    if (!IsValidCell(row, column) || !GetCellOrigin(local, column, origin)) return FALSE;
    CRect grid;
    GetGridRect(grid);
    origin.x += block * grid.right;
    // Ends one pixel short of the next cell: a width of 80 at x = 100 gives a right edge of 179.
    // InvalidateCellRect adds 2 to reach past that gap.
    rect.SetRect(origin.x, origin.y, origin.x + GetColumnWidth(column) - 1, origin.y + GetRowHeight(local) - 1);
    return TRUE;
}

BOOL CKxGridCtrl::IsCellVisible(int row, int column) const {
    CPoint origin;
    if (!GetCellOrigin(row, column, origin)) return FALSE;
    CRect grid;
    GetGridRect(grid);
    if (origin.x >= grid.right) return FALSE;
    if (row < m_fixedRowCount) return origin.y < grid.bottom;
    const int top = GetTopLeftNonFixedCell().row;
    int bottom = GetFixedRowHeight() + GetRowHeight(top) * (row - top + 1);
    if (m_rowBlocks > 1) bottom /= m_rowBlocks;
    return bottom <= grid.bottom;
}

GridCellId CKxGridCtrl::HitTest(CPoint point, BOOL includeFixed) const {
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    GridCellId cell{m_rowHeights.HitIndex(point.y, m_fixedRowCount, topLeft.row, includeFixed),
                    m_columnWidths.HitIndex(point.x, m_fixedColumnCount, topLeft.column, includeFixed)};
    // Beyond the last row the row count answers; beyond the last column -1.
    if (cell.column == m_columnCount) cell.column = -1;
    if (m_rowBlocks <= 1) return cell;
    CRect grid;
    GetGridRect(grid);
    const int block = grid.right > 0 ? point.x / grid.right : 0;
    if (block <= 0) return cell;
    if (cell.row < 1) return GridCellId();
    return GridCellId{cell.row + block * m_rowsPerBlock, 1};
}

void CKxGridCtrl::InvalidateCellRect(int row, int column) {
    CRect rect;
    if (!m_hWnd || !GetCellRect(row, column, rect)) return;
    rect.right += 2;
    rect.bottom += 2;
    InvalidateRect(rect, FALSE);
}

void CKxGridCtrl::SetRowBlocks(int blocks) {
    m_rowBlocks = static_cast<short>(blocks);
    m_flags = (m_flags & ~(kHorzLines | kVertLines | kBothLines)) | kFlatFixedCells | kNoLines;
}

CScrollBar* CKxGridCtrl::ContainerScrollBar(int bar) const {
    auto* container = dynamic_cast<CTableBaseWnd*>(GetParent());
    if (container == nullptr) return nullptr;
    return container->GetViewScrollBar(bar == SB_HORZ ? 0 : 1, const_cast<CKxGridCtrl*>(this));
}

int CKxGridCtrl::GetScrollPos32(int bar, BOOL track) const {
    // The vertical bar of the paged layout counts pages, not pixels, so its position must not
    // reach the row arithmetic. ReadBarPos gives the raw value.
    if (bar == SB_VERT && m_paged) return 0;
    return ReadBarPos(bar, track);
}

int CKxGridCtrl::ReadBarPos(int bar, BOOL track) const {
    const CScrollBar* container = ContainerScrollBar(bar);
    const HWND window = container != nullptr ? container->m_hWnd : m_hWnd;
    if (!window) return 0;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = track ? SIF_TRACKPOS : SIF_POS;
    if (!::GetScrollInfo(window, container != nullptr ? SB_CTL : bar, &info)) return 0;
    return track ? info.nTrackPos : info.nPos;
}

BOOL CKxGridCtrl::SetScrollPos32(int bar, int position, BOOL redraw) {
    if (!m_hWnd) return FALSE;
    if (bar == SB_VERT && m_vertBarHolds > 0) redraw = FALSE;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    const CScrollBar* container = ContainerScrollBar(bar);
    // The window's own bar is kept in step with the container's, except for the paged layout's
    // vertical position, which then goes to the container alone.
    if (container == nullptr || bar != SB_VERT || !m_paged) ::SetScrollInfo(m_hWnd, bar, &info, redraw);
    if (container != nullptr) ::SetScrollInfo(container->m_hWnd, SB_CTL, &info, redraw);
    return TRUE;
}

bool CKxGridCtrl::WriteScrollRange(int bar, int maximum, int page, BOOL redraw) {
    if (bar == SB_VERT && m_vertBarHolds > 0) redraw = FALSE;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = maximum;
    // nPage is unsigned, so a negative size, as when the header is higher than the window, would
    // turn into a huge page.
    info.nPage = static_cast<UINT>(std::max(page, 0));
    const CScrollBar* container = ContainerScrollBar(bar);
    if (container == nullptr) {
        ::SetScrollInfo(m_hWnd, bar, &info, redraw);
        return false;
    }
    // Read before the write below, because the result tells whether the container's range or page
    // changed. The window's own bar answers false.
    SCROLLINFO old{};
    old.cbSize = sizeof old;
    old.fMask = SIF_RANGE | SIF_PAGE;
    ::GetScrollInfo(container->m_hWnd, SB_CTL, &old);
    ::SetScrollInfo(container->m_hWnd, SB_CTL, &info, redraw);
    return old.nMax != info.nMax || old.nPage != info.nPage;
}

bool CKxGridCtrl::CanUpdateScrollBars() {
    if (!(m_flags & kCanDraw) || !m_hWnd || m_columnCount < 1) return false;
    RecalcClientRect();
    return !m_cellArea.IsRectEmpty();
}

void CKxGridCtrl::UpdateScrollBars() {
    // Remembers the request; ReleaseCellPaintHold repeats it after the last hold.
    if (m_cellPaintHolds > 0) {
        m_scrollBarsDue = true;
        return;
    }
    if (!CanUpdateScrollBars()) return;
    if (m_paged) {
        InvalidateGrid();
        return;
    }
    CRect grid;
    GetGridRect(grid);
    const int fixedHeight = GetFixedRowHeight();
    const int scrollable = GetTotalRowHeight() - fixedHeight;
    // The range is in pixels. With 1000 pixels of rows and 380 in view it runs from 0 to 999 with
    // a page of 380, so the furthest position is 999 - 380 + 1 = 620.
    m_vertMax = grid.bottom - fixedHeight < scrollable ? scrollable - 1 : 0;
    UpdateHorzScrollBar();
    WriteScrollRange(SB_VERT, m_vertMax, grid.bottom - fixedHeight, UsesOwnVertScrollBar());
    if (IsCustomHeader() || !UsesOwnVertScrollBar()) ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
}

CKxGridCtrl::VertBarState CKxGridCtrl::ReadVertBars() const {
    VertBarState state;
    const auto read = [](HWND window, int bar, std::array<int, 4>& into) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (window != nullptr && ::GetScrollInfo(window, bar, &info)) {
            into[0] = info.nMin;
            into[1] = info.nMax;
            into[2] = static_cast<int>(info.nPage);
            into[3] = info.nPos;
        }
    };
    read(m_hWnd, SB_VERT, state.own);
    if (const CScrollBar* container = ContainerScrollBar(SB_VERT)) read(container->m_hWnd, SB_CTL, state.container);
    return state;
}

void CKxGridCtrl::ReleaseVertBarHold(const VertBarState& before) {
    // Only the last release repaints, and only a bar whose range, page or position differs from
    // the snapshot, because writes made under a hold pass FALSE for redraw.
    if (--m_vertBarHolds > 0 || !m_hWnd) return;
    const VertBarState after = ReadVertBars();
    if (after.own != before.own) {
        // The window's own bar lies in its non-client area, so invalidating it takes RDW_FRAME;
        // the container's bar is a window itself and needs only InvalidateRect.
        if (m_vertBarsOnPaint) {
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        } else {
            plat::RedrawScrollBar(m_hWnd, SB_VERT);
        }
    }
    const CScrollBar* container = ContainerScrollBar(SB_VERT);
    if (container == nullptr || after.container == before.container) return;
    if (m_vertBarsOnPaint) {
        ::InvalidateRect(container->m_hWnd, nullptr, TRUE);
    } else {
        plat::RedrawScrollBar(container->m_hWnd, SB_CTL);
    }
}

void CKxGridCtrl::ReleaseCellPaintHold() {
    if (--m_cellPaintHolds > 0) return;
    if (m_scrollBarsDue) {
        m_scrollBarsDue = false;
        UpdateScrollBars();
    }
    InvalidateGrid();
}

void CKxGridCtrl::UpdateHorzScrollBar() {
    if (!m_hWnd) return;
    CRect grid;
    GetGridRect(grid);
    const int fixedWidth = GetFixedColumnWidth();
    m_horzMax = GetTotalColumnWidth() - fixedWidth - 1;
    if (ContainerScrollBar(SB_HORZ) != nullptr || UsesOwnHorzScrollBar()) {
        WriteScrollRange(SB_HORZ, m_horzMax, grid.right - fixedWidth, TRUE);
    }
}

void CKxGridCtrl::UpdatePagedScrollBars() {
    if (!m_hWnd) return;
    UpdateHorzScrollBar();
    // A container's bar with a new range starts at the top.
    if (WriteScrollRange(SB_VERT, m_pageCount, 1, TRUE)) SetScrollPos32(SB_VERT, 0, TRUE);
}

void CKxGridCtrl::StretchColumns() {
    if (m_columnCount == 0) return;
    CRect grid;
    GetGridRect(grid);
    const int d = (grid.Width() - 2) - (GetTotalColumnWidth() + grid.left);
    // The division truncates towards zero, and the remainder goes to the first columns one pixel
    // each, with the sign of d: 10 over 3 columns gives 4, 3, 3 and -7 gives -3, -2, -2.
    const int share = d / m_columnCount;
    const int rest = std::abs(d) % m_columnCount;
    for (int column = 0; column < m_columnCount; ++column) {
        m_columnWidths[column] += share;
        if (column < rest) m_columnWidths[column] += d < 0 ? -1 : 1;
    }
    if (m_flags & kCanDraw) InvalidateGrid();
}
