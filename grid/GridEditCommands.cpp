/*
 * Carries out a grid's copy, cut, clear and paste commands and enables the menu items. Copy puts
 * the current stock's code record on the clipboard, not the text of the selected cells, although
 * the selection enables it. Cut is that copy followed by ClearSelectedCells. Paste takes clipboard
 * text into a GridDataObject, and PasteData spreads it over the cells from the focus cell on.
 */
#include "grid/GridEditCommands.h"

#include <cstring>
#include <memory>
#include <vector>

#include "comm/CStockInfo.h"
#include "grid/CKxGridCtrl.h"
#include "grid/GridDataObject.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/win/ClipboardApi.h"

namespace {

// The cells of a pasted line: cut at tabs, commas and line feeds, runs of
// them counting as one, each trimmed.
std::vector<CString> SplitPastedLine(const CString& line) {
    std::vector<CString> cells;
    const std::string& text = line.str();
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further separator the end is the text's size; start then passes it and the
        // loop stops.
        const std::size_t end = std::min(text.find_first_of("\t,\n", start), text.size());
        if (end > start) {
            // Trimming comes after the cut, so "1, ,2" gives three cells, the middle one empty,
            // while "1,,2" gives two.
            CString cell(std::string_view(text).substr(start, end - start));
            cell.Trim();
            cells.push_back(cell);
        }
        start = end + 1;
    }
    return cells;
}

}  // namespace

BEGIN_MESSAGE_MAP(GridEditCommands, CCmdTarget)
    ON_COMMAND(ID_EDIT_COPY, &GridEditCommands::OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &GridEditCommands::OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_CUT, &GridEditCommands::OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &GridEditCommands::OnUpdateEditCut)
    ON_COMMAND(ID_EDIT_PASTE, &GridEditCommands::OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &GridEditCommands::OnUpdateEditPaste)
END_MESSAGE_MAP()

std::unique_ptr<GridDataObject> GridEditCommands::CreateDragSource() {
    const CStockInfo* stock = m_grid.GetCurrentStock();
    if (!stock) return nullptr;
    // The record is the stock's code as it is in memory: the market type,
    // low byte first, and six code characters.
    HGLOBAL block = GlobalAlloc(GMEM_SHARE | GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(StockCode));
    void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, &stock->code, sizeof(StockCode));
    GlobalUnlock(block);
    auto data = std::make_unique<GridDataObject>();
    // The data object owns the block from here on and frees it unless the clipboard takes it.
    data->CacheGlobalData(CF_TEXT, block);
    return data;
}

bool GridEditCommands::HasSelectedRange() const { return m_grid.IsValidCellRange(m_grid.GetSelectedCellRange()); }

void GridEditCommands::OnEditCopy() {
    // Without a current stock the clipboard is not opened and keeps its content.
    if (auto data = CreateDragSource()) data->SetClipboard(m_grid.GetSafeHwnd());
}

void GridEditCommands::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelectedRange()); }

void GridEditCommands::OnEditCut() {
    if (!(m_grid.m_flags & CKxGridCtrl::kEditable)) return;
    OnEditCopy();
    ClearSelectedCells();
}

void GridEditCommands::OnUpdateEditCut(CCmdUI* pCmdUI) {
    pCmdUI->Enable((m_grid.m_flags & CKxGridCtrl::kEditable) && HasSelectedRange());
}

void GridEditCommands::ClearSelectedCells() {
    // Tested again because this method is public and can run without OnEditCut.
    if (!(m_grid.m_flags & CKxGridCtrl::kEditable)) return;
    m_grid.m_selection.ForEach([this](GridCellId id) {
        GridCell* cell = m_grid.GetCell(id.row, id.column);
        if (!cell || (cell->state & GridCell::kReadOnly)) return;
        m_grid.ClearCellData(cell, id.row, id.column);
        // Set per cleared cell, so a selection of read-only cells leaves the grid unmodified.
        m_grid.m_flags |= CKxGridCtrl::kModified;
    });
    m_grid.InvalidateGrid();
}

void GridEditCommands::OnEditPaste() {
    if (!(m_grid.m_flags & CKxGridCtrl::kEditable)) return;
    const GridCellId target = m_grid.m_focusCell.IsSet() ? m_grid.m_focusCell : m_grid.GetTopLeftNonFixedCell();
    // Stops a paste when the grid offers no cell to start from.
    if (!m_grid.IsValidCell(target.row, target.column)) return;
    GridDataObject data;
    if (data.AttachClipboard(m_grid.GetSafeHwnd())) PasteData(target.row, target.column, data);
}

void GridEditCommands::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    const GridCellId focus = m_grid.m_focusCell;
    pCmdUI->Enable(m_grid.IsCellEditable(focus.row, focus.column) && IsClipboardFormatAvailable(CF_TEXT));
}

BOOL GridEditCommands::PasteData(int row, int column, const GridDataObject& data) {
    if (!m_grid.IsValidCell(row, column) || !m_grid.IsCellEditable(row, column) || !data.GetGlobalData(CF_TEXT)) {
        return FALSE;
    }
    const std::string text = data.GetText().str();
    std::size_t start = 0;
    for (int r = row; start < text.size(); ++r) {
        // Pasting "1\t2\r\n3" at (4, 2) writes 1 and 2 to row 4, columns 2 and 3, and 3 to row 5;
        // Trim drops the carriage return. A blank replaces an empty line because SplitPastedLine
        // returns no cell for an empty string.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // An empty line empties the first cell of its row.
        const CString line = end > start ? CString(std::string_view(text).substr(start, end - start)) : CString(" ");
        start = end + 1;
        int c = column;
        for (const CString& cellText : SplitPastedLine(line)) {
            // Cells past the last column or row are dropped; the grid does not grow.
            if (r >= m_grid.m_rowCount || c >= m_grid.m_columnCount) break;
            m_grid.SetItemText(r, c, cellText);
            m_grid.InvalidateCellRect(r, c);
            m_grid.m_flags |= CKxGridCtrl::kModified;
            if (GridCell* cell = m_grid.GetCell(r, c)) cell->state &= ~GridCell::kSelected;
            ++c;
        }
    }
    m_grid.InvalidateGrid();
    // TRUE means the target and the data were accepted, even if the text was empty.
    return TRUE;
}
