#pragma once
// The edit commands of a grid, a command target its grid routes to:
// the current stock copied as its code, cells cut, cleared and pasted as
// text.

#include <memory>

#include "platform/afx/CCmdTarget.h"

class CCmdUI;
class CKxGridCtrl;
class GridDataObject;

class GridEditCommands : public CCmdTarget {
public:
    explicit GridEditCommands(CKxGridCtrl& grid) : m_grid(grid) {}

    // The current stock's code as 8 bytes of CF_TEXT, for the clipboard;
    // null without a current stock.
    std::unique_ptr<GridDataObject> CreateDragSource();
    // Ctrl+C, Ctrl+X and Ctrl+V run them too.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // Pastes lines of text into the rows from (row, column) on, cells cut
    // at tabs and commas; FALSE outside the grid, for a cell that cannot
    // be edited and without text.
    BOOL PasteData(int row, int column, const GridDataObject& data);
    // Empties the selected cells that are not read-only (editable grids).
    void ClearSelectedCells();

protected:
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    bool HasSelectedRange() const;

    CKxGridCtrl& m_grid;
};
