/*
 * Paints the whole grid for OnPaint, and paints single cells, rows or headers straight to the
 * window when their data or state changes. A full paint goes from OnDraw to DrawGrid once per row
 * block, which draws header rows, body rows and frame lines at that block's x offset. The direct
 * path goes from RedrawCell through PaintCellNow, which asks GetPaintRect for the same rectangle
 * the full paint would use. Both end in DrawFixedCell or DrawCell, whose rectangles hold the last
 * pixel inside them, not the one after it.
 */
#include <algorithm>
#include <memory>
#include <span>

#include "grid/CKxGridCtrl.h"
#include "grid/GridPaintApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CPaintDC.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemMetricsApi.h"

// Painting the grid block by block, and redrawing cells and rows at once.

namespace {

// The last column of a block stops this far short of the block's edge.
constexpr int kBlockEdgeGap = 5;
// In the last block it gets this much of the gap back.
constexpr int kLastBlockGiveBack = 4;
// The block separator reaches this far below the grid.
constexpr int kSeparatorOverhang = 3;

}  // namespace

void CKxGridCtrl::OnPaint() {
    const TopLeftHold hold(*this);
    CPaintDC paint(this);
    OnDraw(&paint);
}

void CKxGridCtrl::OnDraw(CDC* dc) {
    FitRowsToBodyFont(*dc);
    CRect client;
    GetClientRect(&client);
    CRect clip;
    CRect overlap;
    dc->GetClipBox(&clip);
    // An empty overlap means no pixel of the client area needs paint. What lies in the overlap is
    // filled here once, which is why the body cells that follow are drawn with erase FALSE.
    if (!overlap.IntersectRect(&clip, &client)) return;
    // A paint DC draws on the window's surface, which shows once painting
    // ends: the cells need no bitmap of their own to show without flicker.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(&overlap, gridpaint::ItemColor(gridpaint::kBackground));
    CRect grid;
    GetGridRect(grid);
    // Blocks stand side by side, each one grid width further right: with a width of 400, block 2
    // starts at x 800.
    for (int block = 0; block < m_rowBlocks; ++block) DrawGrid(dc, block * grid.Width(), block);
    dc->SetBkMode(oldMode);
}

void CKxGridCtrl::DrawGrid(CDC* dc, int xOffset, int block) {
    const GridCellRange visible = GetVisibleCellRange();
    CPen* oldPen = dc->GetCurrentPen();
    DrawHeaderRows(dc, xOffset, block, visible);
    DrawBodyRows(dc, xOffset, block, visible);
    DrawBlockFrame(dc, xOffset, block, visible);
    dc->SelectObject(oldPen);
}

// Gives the x of the last pixel of the visible columns, hence the minus one: at offset 0, with 50
// pixels of fixed columns and 150 of visible ones, it is 199. DrawBodyRows ends the solid row
// lines there and starts the dotted ones a pixel later.
int CKxGridCtrl::VisibleColumnsRight(int xOffset, const GridCellRange& visible) const {
    return xOffset + GetFixedColumnWidth() + SumColumnWidths(visible.minColumn, visible.maxColumn + 1) - 1;
}

void CKxGridCtrl::DrawHeaderRows(CDC* dc, int xOffset, int block, const GridCellRange& visible) {
    CFont* font = GetFixedFont(0);
    gridpaint::FontScope scope(*dc, font);
    CRect grid;
    GetGridRect(grid);
    const int blockEnd = (block + 1) * grid.Width();
    // Without body rows the header is also the last row, and DrawFixedCell then carries the column
    // lines on below it.
    const int fixedKind = m_rowCount <= m_fixedRowCount ? kCellLastRow : kCellPlain;
    int top = 0;
    for (int row = 0; row < m_fixedRowCount; ++row) {
        if (IsCustomHeader()) {
            // A custom row is drawn whole, not column by column. When that succeeds, its height is
            // set from the font now selected plus 5, so a text height of 16 gives a row of 21, and
            // the rows below start from the new height.
            if (DrawCustomHeaderRow(dc, row, xOffset)) {
                TEXTMETRIC metrics{};
                dc->GetTextMetrics(&metrics);
                m_rowHeights[row] = metrics.tmHeight + 5;
            }
            top += m_rowHeights[row];
            continue;
        }
        const int bottom = top + m_rowHeights[row] - 1;
        int left = xOffset;
        for (int column = 0; column < m_fixedColumnCount; ++column) {
            DrawFixedCell(dc, row, column, CRect(left, top, left + m_columnWidths[column] - 1, bottom), FALSE,
                          fixedKind, nullptr, nullptr, font);
            left += m_columnWidths[column];
        }
        for (int column = visible.minColumn; column <= visible.maxColumn; ++column) {
            // The block's right edge travels in the high 16 bits of kind. For block 1 of a 400
            // wide grid that is 800, which DrawFixedCell reads back with kind >> 16 to end its
            // dotted line and to drop text starting beyond it.
            const int kind =
                column == visible.maxColumn && m_rowBlocks >= 2 ? (kCellBlockEnd | blockEnd << 16) : kCellPlain;
            DrawFixedCell(dc, row, column, CRect(left, top, left + m_columnWidths[column] - 1, bottom), TRUE, kind,
                          nullptr, nullptr, font);
            left += m_columnWidths[column];
        }
        top = bottom + 1;
    }
}

void CKxGridCtrl::DrawBodyRows(CDC* dc, int xOffset, int block, const GridCellRange& visible) {
    CRect grid;
    GetGridRect(grid);
    const int gridBottom = grid.bottom + GetSystemMetrics(SM_CYHSCROLL);
    int offset = m_paged ? std::max(visible.minRow - m_fixedRowCount, 0) : 0;
    // Later blocks carry on where the one before ended. With one header row, no paging and visible
    // rows 1 to 20, block 1 gets offset 20 and shows rows 21 to 40.
    if (block > 0) offset += block * visible.maxRow;
    const bool horz = m_flags & (kHorzLines | kBothLines);
    const bool vert = m_flags & (kVertLines | kBothLines);
    const int columnsRight = VisibleColumnsRight(xOffset, visible);
    gridpaint::LinePens pens;
    CFont* bodyFont = GetFixedFont(2);
    CRect clip;
    dc->GetClipBox(&clip);

    int top = GetFixedRowHeight();
    int lastBottom = top - 1;
    for (int line = visible.minRow; line <= visible.maxRow; ++line) {
        const int row = line + offset;
        // The last block may run out of rows. Stopping here also keeps row a valid index for
        // m_rowHeights.
        if (row >= m_rowCount) break;
        const int bottom = top + m_rowHeights[row] - 1;
        // Rows outside the clip are skipped but still move top and lastBottom on. Without that,
        // later rows would land too high and the column lines below the rows would start in the
        // wrong place.
        if (bottom < clip.top || top >= clip.bottom) {
            lastBottom = bottom;
            top = bottom + 1;
            continue;
        }
        const int kind = line == visible.maxRow ? kCellLastRow : kCellPlain;
        int left = xOffset;
        for (int column = 0; column < m_fixedColumnCount; ++column) {
            DrawFixedCell(dc, row, column, CRect(left, top, left + m_columnWidths[column] - 1, bottom), FALSE, kind);
            left += m_columnWidths[column];
        }
        for (int column = visible.minColumn; column <= visible.maxColumn; ++column) {
            CRect rect(left, top, left + m_columnWidths[column] - 1, bottom);
            int cellKind = kind;
            if (column == visible.maxColumn && m_rowBlocks > 1) {
                // A last column that crosses the block's edge is cut back, and kCellCut makes
                // DrawCell fill it without text. With a grid from 0 to 400, a right edge of 420 in
                // block 0 becomes 395. One that fits loses 5 pixels, or just 1 in the last block.
                if (rect.right >= (block + 1) * grid.Width()) {
                    rect.right = grid.right + xOffset - kBlockEdgeGap;
                    cellKind = kCellCut;
                } else {
                    rect.right -= kBlockEdgeGap;
                    if (block == m_rowBlocks - 1) rect.right += kLastBlockGiveBack;
                }
            }
            // The line can go down before the cell, because CellFillRect leaves out the pixel
            // column at rect.right when vertical lines are on.
            if (vert) gridpaint::DrawVertLine(dc, pens.vert, rect.right, top, bottom);
            GridItem* columnItem = GetHeaderItem(column);
            DrawCell(dc, row, column, rect, FALSE, cellKind, columnItem, CellFormatRef(row, column), bodyFont);
            left += m_columnWidths[column];
        }
        if (horz) {
            gridpaint::DrawHorzLine(dc, pens.horz, xOffset + GetFixedColumnWidth(), columnsRight, bottom);
            // From the last column to the grid's right edge the row line goes on as a dotted one.
            gridpaint::DrawHorzLine(dc, pens.horzDotted, columnsRight + 1, xOffset + grid.right - 1, bottom);
        }
        lastBottom = bottom;
        top = bottom + 1;
    }
    // Column lines go on through the free space between the last row and gridBottom, which
    // includes the height of the scroll bar. A space of at least kDottedBand gets dotted lines, a
    // smaller one solid lines.
    if (!vert || lastBottom >= gridBottom) return;
    CPen& pen = gridBottom - lastBottom >= gridpaint::kDottedBand ? pens.vertDotted : pens.vert;
    int right = xOffset + GetFixedColumnWidth() - 1;
    for (int column = visible.minColumn; column <= visible.maxColumn; ++column) {
        right += m_columnWidths[column];
        gridpaint::DrawVertLine(dc, pen, right, lastBottom + 1, gridBottom);
    }
}

// Adds the lines that belong to the block and not to a cell: the top edge, the separator to the
// block on the left, and the line under the header. A grid without fixed columns gets none of
// them.
void CKxGridCtrl::DrawBlockFrame(CDC* dc, int xOffset, int block, const GridCellRange&) {
    if (m_fixedColumnCount < 1) return;
    CRect grid;
    GetGridRect(grid);
    gridpaint::LinePens pens;
    const int fixedHeight = GetFixedRowHeight();
    const int right = xOffset + grid.right - 1;
    if (!(m_flags & kNoLines)) gridpaint::DrawHorzLine(dc, pens.horz, xOffset, right, grid.top);
    if (block > 0) {
        gridpaint::DrawVertLine(dc, pens.vert, xOffset - 2, fixedHeight,
                                grid.bottom + GetSystemMetrics(SM_CYHSCROLL) + kSeparatorOverhang);
    }
    if (!(m_flags & kVertLines)) gridpaint::DrawHorzLine(dc, pens.horz, xOffset, right, fixedHeight - 1);
}

// Finds where a cell lies for direct painting. The block edge arithmetic repeats that of
// DrawBodyRows and has to change together with it, or a redrawn cell would cover other pixels than
// the full paint did. It returns false for a cell without a rectangle and for columns scrolled out
// of view.
bool CKxGridCtrl::GetPaintRect(int row, int column, CRect& rect, int& kind) const {
    if (!GetCellRect(row, column, rect)) return false;
    kind = kCellPlain;
    const GridCellRange visible = GetVisibleCellRange();
    if (column >= m_fixedColumnCount && (column < visible.minColumn || column > visible.maxColumn)) return false;
    if (m_rowBlocks <= 1 || column != visible.maxColumn) return true;
    CRect grid;
    GetGridRect(grid);
    // The block follows from the cell's left edge: 450 in a grid 400 wide is block 1. The width
    // test avoids dividing by zero.
    const int block = grid.Width() > 0 ? rect.left / grid.Width() : 0;
    if (rect.right >= (block + 1) * grid.Width()) {
        rect.right = grid.right + block * grid.Width() - kBlockEdgeGap;
        kind = kCellCut;
    } else {
        rect.right -= kBlockEdgeGap;
        if (block == m_rowBlocks - 1) rect.right += kLastBlockGiveBack;
    }
    return true;
}

// DrawCell leaves grid lines to its caller. In a full paint DrawBodyRows draws them, and after a
// direct paint this does.
void CKxGridCtrl::DrawCellLines(CDC* dc, const CRect& rect) const {
    if (!(m_flags & (kHorzLines | kVertLines | kBothLines))) return;
    CPen* oldPen = dc->GetCurrentPen();
    gridpaint::LinePens pens;
    if (m_flags & (kHorzLines | kBothLines)) gridpaint::DrawHorzLine(dc, pens.horz, rect.left, rect.right, rect.bottom);
    if (m_flags & (kVertLines | kBothLines)) gridpaint::DrawVertLine(dc, pens.vert, rect.right, rect.top, rect.bottom);
    // The caller's pen returns before pens goes out of scope, since GDI does not delete a pen that
    // is still selected.
    dc->SelectObject(oldPen);
}

// Paints one cell at once, with erase TRUE because no background was filled beforehand. The result
// is false when the cell has no place on screen or the draw call returned 0, and then no lines are
// drawn either.
bool CKxGridCtrl::PaintCellNow(CDC* dc, int row, int column, const GridFlash* flash) {
    CRect rect;
    int kind = kCellPlain;
    if (!GetPaintRect(row, column, rect, kind)) return false;
    const int drawn = IsFixedCell(row, column)
                          ? DrawFixedCell(dc, row, column, rect, TRUE, kind)
                          : DrawCell(dc, row, column, rect, TRUE, kind, nullptr, nullptr, nullptr, nullptr, flash);
    if (drawn) DrawCellLines(dc, rect);
    return drawn != 0;
}

// Changes the selection of a range of rows, then paints them. The state is set for all the rows,
// even when drawing is off or they are out of view, so a later paint shows it. Header rows are
// left out by raising first, and a null dc makes the method open its own.
void CKxGridCtrl::DrawRows(CDC* dc, int first, int last, BOOL selected, UINT flags) {
    first = std::max(first, m_fixedRowCount);
    last = std::min(last, m_rowCount - 1);
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < m_columnCount; ++column) {
            GridCell* cell = GetCell(row, column);
            if (selected) {
                // The flag is tested first so that m_selection gets a cell once and stays in step
                // with the cell states.
                if (!(cell->state & GridCell::kSelected)) m_selection.Add(GridCellId{row, column});
                cell->state |= GridCell::kSelected | GridCell::kRowHighlighted;
            } else if (flags & MK_CONTROL) {
                cell->state &= ~GridCell::kRowHighlighted;
            } else {
                if (cell->state & GridCell::kSelected) m_selection.Remove(GridCellId{row, column});
                cell->state &= ~(GridCell::kSelected | GridCell::kRowHighlighted);
            }
        }
    }
    if (first > last || !(m_flags & kCanDraw)) return;
    const TopLeftHold hold(*this);
    std::unique_ptr<CClientDC> own;
    if (!dc) {
        if (!m_hWnd) return;
        own = std::make_unique<CClientDC>(this);
        dc = own.get();
    }
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    const GridCellRange visible = GetVisibleCellRange();
    for (int row = std::max(first, topLeft.row); row <= last; ++row) {
        // A single block shows nothing far below visible.maxRow, so the loop can end. With several
        // blocks those rows stand in the blocks further right and still need paint.
        if (m_rowBlocks <= 1 && row > visible.maxRow + 1) break;
        for (int column = 0; column < m_columnCount; ++column) PaintCellNow(dc, row, column, nullptr);
    }
}

// Returns TRUE only if the cell was drawn at once. FALSE also covers cells handed to
// InvalidateCellRect: those of a grid with several blocks, and those of a custom header, which
// DrawFixedCell refuses to draw.
BOOL CKxGridCtrl::RedrawCell(int row, int column, CDC* dc, const GridFlash* flash) {
    if (!(m_flags & kCanDraw) || !m_hWnd) return FALSE;
    if (m_rowBlocks > 1) {
        InvalidateCellRect(row, column);
        return FALSE;
    }
    if (!IsCellVisible(row, column)) return FALSE;
    if (IsFixedCell(row, column) && IsCustomHeader()) {
        InvalidateCellRect(row, column);
        return FALSE;
    }
    std::unique_ptr<CClientDC> own;
    if (!dc) {
        own = std::make_unique<CClientDC>(this);
        dc = own.get();
    }
    return PaintCellNow(dc, row, column, flash);
}

void CKxGridCtrl::CellsChanged(int row, std::span<const int> columns) {
    // A call that comes while m_cellPaintHolds is above zero is dropped, and nothing here notes
    // the cells for later.
    if (!(m_flags & kCanDraw) || !m_hWnd || m_cellPaintHolds > 0) return;
    const TopLeftHold hold(*this);
    // One device context for the cells and their row's fixed cells.
    CClientDC dc(this);
    for (int column : columns) RedrawCell(row, column, &dc);
    for (int fixed = 0; fixed < m_fixedColumnCount; ++fixed) RedrawCell(row, fixed, &dc);
}

BOOL CKxGridCtrl::RedrawRow(int row) {
    if (!m_hWnd) return FALSE;
    const TopLeftHold hold(*this);
    CClientDC dc(this);
    BOOL all = TRUE;
    // RedrawCell stands before the && so that it runs for each column. The other way round, the
    // first FALSE would leave the rest of the row unpainted.
    for (int column = 0; column < m_columnCount; ++column) all = RedrawCell(row, column, &dc) && all;
    return all;
}

void CKxGridCtrl::RedrawVisibleCells() {
    if (!m_hWnd) return;
    const TopLeftHold hold(*this);
    CClientDC dc(this);
    const GridCellRange visible = GetVisibleCellRange();
    for (int row = 0; row <= visible.maxRow; ++row) {
        // Jumps from the header to the first visible row: with one header row and minRow 50, the
        // rows are 0, 50, 51 and so on.
        if (row >= m_fixedRowCount && row < visible.minRow) row = visible.minRow;
        for (int column = 0; column < m_columnCount; ++column) RedrawCell(row, column, &dc);
    }
}

void CKxGridCtrl::RedrawFixedRows() {
    if (!m_hWnd) return;
    const TopLeftHold hold(*this);
    CClientDC dc(this);
    for (int row = 0; row < m_fixedRowCount; ++row) {
        for (int column = 0; column < m_columnCount; ++column) RedrawCell(row, column, &dc);
    }
}

// Note the sense of the last argument: TRUE takes the highlight away. The state changes even if
// RedrawCell then finds nothing to paint.
void CKxGridCtrl::SetCellHighlight(int row, int column, BOOL off) {
    GridCell* cell = GetCell(row, column);
    if (!cell) return;
    if (off) {
        cell->state &= ~GridCell::kTextHighlighted;
    } else {
        cell->state |= GridCell::kTextHighlighted;
    }
    RedrawCell(row, column);
}

void CKxGridCtrl::DrawDragCell(CDC* pDC, int nRow, int nColumn, const RECT& rect) {
    // A RECT ends one pixel past its content, but the cell methods expect the last pixel itself,
    // so a right edge of 100 becomes 99.
    const CRect cell(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    if (IsFixedCell(nRow, nColumn)) {
        DrawFixedCell(pDC, nRow, nColumn, cell, TRUE, kCellPlain);
    } else {
        DrawCell(pDC, nRow, nColumn, cell, TRUE, kCellPlain);
    }
}
