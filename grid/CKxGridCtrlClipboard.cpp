// The edit commands: the current stock copied as its code, cells cut,
// cleared and pasted as text.

#include <cstring>
#include <memory>
#include <vector>

#include "comm/CStockInfo.h"
#include "grid/CKxGridCtrl.h"
#include "grid/GridDataObject.h"
#include "platform/afx/CCmdUI.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/win/ClipboardApi.h"

namespace {

// The cells of a pasted line: cut at tabs, commas and line feeds, runs of
// them counting as one, each trimmed.
std::vector<CString> SplitPastedLine(const CString& line) {
    // "10, 20" followed by two tabs and "30" gives 10, 20 and 30. The doubled tab adds no empty
    // cell, so later values move left. A piece of blanks alone is still kept, as an empty cell.
    std::vector<CString> cells;
    const std::string& text = line.str();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\t,\n", start), text.size());
        if (end > start) {
            CString cell(std::string_view(text).substr(start, end - start));
            cell.Trim();
            cells.push_back(cell);
        }
        start = end + 1;
    }
    return cells;
}

}  // namespace

// Returns null when there is no current stock or the memory cannot be had, and OnEditCopy then
// leaves the clipboard as it was.
std::unique_ptr<GridDataObject> CKxGridCtrl::CreateDragSource() {
    const CStockInfo* stock = GetCurrentStock();
    if (!stock) return nullptr;
    // The record is the stock's code as it is in memory: the market type,
    // low byte first, and six code characters.
    HGLOBAL block = GlobalAlloc(GMEM_SHARE | GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(StockCode));
    void* bytes = block ? GlobalLock(block) : nullptr;
    // Covers a failed allocation and a failed lock alike; freeing a null handle does nothing.
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, &stock->code, sizeof(StockCode));
    // The block must be unlocked before it is handed over, as the clipboard takes only unlocked
    // memory.
    GlobalUnlock(block);
    auto data = std::make_unique<GridDataObject>();
    data->CacheGlobalData(CF_TEXT, block);
    return data;
}

bool CKxGridCtrl::HasSelectedRange() const { return IsValidCellRange(GetSelectedCellRange()); }

void CKxGridCtrl::OnEditCopy() {
    if (auto data = CreateDragSource()) data->SetClipboard(GetSafeHwnd());
}

void CKxGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelectedRange()); }

void CKxGridCtrl::OnEditCut() {
    if (!(m_flags & kEditable)) return;
    // The copy takes the current stock's code, while the clearing goes over the selection. Copying
    // first means the stock is read before any cell changes.
    OnEditCopy();
    ClearSelectedCells();
}

void CKxGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable((m_flags & kEditable) && HasSelectedRange()); }

void CKxGridCtrl::ClearSelectedCells() {
    if (!(m_flags & kEditable)) return;
    m_selection.ForEach([this](GridCellId id) {
        GridCell* cell = GetCell(id.row, id.column);
        // Read-only cells keep their contents, and kModified is set only if some cell was really
        // cleared.
        if (!cell || (cell->state & GridCell::kReadOnly)) return;
        ClearCellData(cell, id.row, id.column);
        m_flags |= kModified;
    });
    InvalidateGrid();
}

void CKxGridCtrl::OnEditPaste() {
    if (!(m_flags & kEditable)) return;
    // Without a focus cell, pasting starts at the first cell that is not fixed. That position can
    // lie outside a grid with no body cells, hence the check that follows.
    const GridCellId target = m_focusCell.IsSet() ? m_focusCell : GetTopLeftNonFixedCell();
    if (!IsValidCell(target.row, target.column)) return;
    GridDataObject data;
    if (data.AttachClipboard(GetSafeHwnd())) PasteData(target.row, target.column, data);
}

void CKxGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsCellEditable(m_focusCell.row, m_focusCell.column) && IsClipboardFormatAvailable(CF_TEXT));
}

// Lines go to successive rows and their pieces to successive columns. Pasting "a", tab, "b",
// newline, "c" at row 2, column 3 fills (2,3), (2,4) and (3,3). What runs past the last row or
// column is dropped, and the result is still TRUE.
BOOL CKxGridCtrl::PasteData(int row, int column, const GridDataObject& data) {
    if (!IsValidCell(row, column) || !IsCellEditable(row, column) || !data.GetGlobalData(CF_TEXT)) return FALSE;
    const std::string text = data.GetText().str();
    std::size_t start = 0;
    for (int r = row; start < text.size(); ++r) {
        // The last line may lack a newline, so the end is capped at the text's size. A closing
        // newline leaves start at the size and adds no further row.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // An empty line empties the first cell of its row.
        const CString line = end > start ? CString(std::string_view(text).substr(start, end - start)) : CString(" ");
        start = end + 1;
        int c = column;
        for (const CString& cellText : SplitPastedLine(line)) {
            if (r >= m_rowCount || c >= m_columnCount) break;
            SetItemText(r, c, cellText);
            InvalidateCellRect(r, c);
            m_flags |= kModified;
            // Only the selected flag is removed; the other state bits stay.
            if (GridCell* cell = GetCell(r, c)) cell->state &= ~GridCell::kSelected;
            ++c;
        }
    }
    InvalidateGrid();
    return TRUE;
}
