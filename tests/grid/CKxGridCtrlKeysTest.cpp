/*
 * Drives a grid with single key messages and checks where the focus, highlight, scroll position,
 * column scheme and cell text end up. KeyGrid overrides the hooks behind the current stock, the
 * scheme and the sort, so a test can set their answers and read back the schemes asked for. A test
 * builds its grid with MakeKeyGrid, sets a start cell, sends keys through Key and reads the grid's
 * state. The messages are sent and not posted, so their effect is there as soon as Key returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "grid/CKxGridCtrl.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "tests/grid/GridFixture.h"

namespace gridkeys_test {

// A grid with a current stock, a default scheme and a sort it can clear.
class KeyGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;
    CStockInfo* GetCurrentStock() const override { return stock; }
    CString GetDefaultTabHeader() override { return header; }
    // The name also becomes the header, so the next Tab starts from the scheme chosen last.
    int SelectColumnScheme(const CString& name) override {
        schemes.push_back(name.GetString());
        header = name;
        return 1;
    }
    // Returns 1 only if there was a sort to clear; a sort column of -1 stands for none.
    WORD ClearSortState(UINT) override {
        const WORD had = GetSortColumn() >= 0 ? 1 : 0;
        SetSortColumn(-1);
        return had;
    }

    CStockInfo* stock = nullptr;
    CString header = "股票";
    std::vector<std::string> schemes;
};

class GridKeysTest : public gridtest::GridFixture {
protected:
    KeyGrid* MakeKeyGrid(int rows) {
        auto* grid = MakeGrid<KeyGrid>(rows, 5, 1, 1, 300, 200);
        grid->SetFocus();
        return grid;
    }
    void Key(CKxGridCtrl* grid, UINT key) { grid->SendMessage(WM_KEYDOWN, key, 0); }
    // A row is judged by its cell in column 2 alone, and the header row is looked at too.
    static std::vector<int> HighlightedRows(const CKxGridCtrl& grid) {
        std::vector<int> rows;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            if (grid.GetItemState(row, 2) & GridCell::kRowHighlighted) rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(GridKeysTest, PageKeysWrapFromTheFirstPageToTheLastRowAndBack) {
    KeyGrid* grid = MakeKeyGrid(30);
    grid->SetFocusCell(1, 1);
    Key(grid, VK_PRIOR);
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{29, 1}));
    EXPECT_EQ(HighlightedRows(*grid), std::vector<int>{29});
    Key(grid, VK_NEXT);
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{1, 1}));
    EXPECT_EQ(grid->GetTopLeftNonFixedCell().row, 1);
    // In between a page key moves by the rows it scrolled.
    Key(grid, VK_NEXT);
    EXPECT_GT(grid->GetFocusCell().row, 1);
    // The focus stood on the top row and moved by as many rows as the view did, so it is on the
    // top row again.
    EXPECT_EQ(grid->GetFocusCell().row, grid->GetTopLeftNonFixedCell().row);
}

TEST_F(GridKeysTest, ArrowMovesLeaveOneHighlightedRowAndShiftKeepsTheAnchor) {
    KeyGrid* grid = MakeKeyGrid(10);
    grid->SetFocusCell(2, 2);
    Key(grid, VK_DOWN);
    Key(grid, VK_DOWN);
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{4, 2}));
    EXPECT_EQ(HighlightedRows(*grid), std::vector<int>{4});
    EXPECT_EQ(grid->GetAnchorCell(), (GridCellId{4, 2}));
    // Key sends one key's message and holds nothing down, so Shift has to be pressed through the
    // backend.
    backend_->KeyDown(VK_SHIFT);
    Pump();
    Key(grid, VK_UP);
    EXPECT_EQ(grid->GetAnchorCell(), (GridCellId{4, 2}));
    EXPECT_EQ(HighlightedRows(*grid), std::vector<int>{3});
    backend_->KeyUp(VK_SHIFT);
    Pump();
    // Up stops at the first data row.
    for (int step = 0; step < 5; ++step) Key(grid, VK_UP);
    // Five steps up from row 3 would lead past the header, so the last ones must do nothing.
    EXPECT_EQ(grid->GetFocusCell().row, 1);
}

TEST_F(GridKeysTest, LeftTakesARowOfALaterBlockToTheSameLineOfTheFirst) {
    KeyGrid* grid = MakeKeyGrid(1);
    grid->SetRowBlocks(3);
    grid->SetPaged(TRUE);
    ASSERT_TRUE(grid->SetPagedRowCount(100, -1, 0));
    const int perBlock = grid->GetRowsPerBlock();
    ASSERT_GT(perBlock, 2);
    grid->SetRowCount(3 * perBlock + 1);
    // Both ends of a block matter: with nine rows a block, row 2 * 9 + 2 = 20 goes to 2, and row
    // 27 goes to 9, where a bare remainder of 27 by 9 would give 0.
    for (const int line : {2, perBlock}) {
        grid->SetFocusCell(2 * perBlock + line, 1);
        Key(grid, VK_LEFT);
        EXPECT_EQ(grid->GetFocusCell().row, line);
    }
}

TEST_F(GridKeysTest, TabSwitchesTheSchemeOfStockReportsOnly) {
    KeyGrid* grid = MakeKeyGrid(5);
    grid->SetFocusCell(2, 3);
    Key(grid, VK_TAB);
    Key(grid, VK_TAB);
    // Starting from the header 股票, the first Tab picks 财务 and the second goes back.
    EXPECT_EQ(grid->schemes, (std::vector<std::string>{"财务", "股票"}));
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{2, 1}));

    CStockInfo futures;
    futures.code.marketType = 0x4001;
    grid->stock = &futures;
    grid->SetFocusCell(2, 3);
    Key(grid, VK_TAB);
    // With this market type no scheme is asked for, but the focus still returns to column 1 of its
    // row.
    EXPECT_EQ(grid->schemes.size(), 2u);
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{2, 1}));
}

TEST_F(GridKeysTest, EscapeLeavesASortAndDeleteEmptiesAnEditableCell) {
    KeyGrid* grid = MakeKeyGrid(5);
    grid->SetFocusCell(2, 2);
    grid->SetSortColumn(3);
    Key(grid, VK_ESCAPE);
    EXPECT_EQ(grid->GetSortColumn(), -1);
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{2, 2}));

    grid->SetItemText(2, 2, "9.99");
    Key(grid, VK_DELETE);
    EXPECT_EQ(grid->GetItemText(2, 2), "9.99") << "cells are not editable by default";
    grid->ModifyGridFlags(CKxGridCtrl::kEditable, FALSE);
    Key(grid, VK_DELETE);
    EXPECT_EQ(grid->GetItemText(2, 2), "");
    // Emptying the cell by key also marks the grid as modified.
    EXPECT_TRUE(grid->GetGridFlags() & CKxGridCtrl::kModified);
}

TEST_F(GridKeysTest, DownAndUpAcrossAPageBorderMoveThePagesByOneRow) {
    KeyGrid* grid = MakeKeyGrid(10);
    grid->SetPaged(TRUE);
    // Nine rows a page: table rows 1-9, 10-18, 19-27 and 28-29.
    ASSERT_TRUE(grid->SetPagedRowCount(30, -1, 0));
    ASSERT_EQ(grid->GetRowsPerBlock(), 9);
    grid->SetFocusCell(9, 1);
    Key(grid, VK_DOWN);
    // The page slides from rows 1-9 to 2-10, so table row 10 appears on grid row 9 and the focus
    // cell stays where it was.
    EXPECT_EQ(grid->GetFocusDataRow(), 10);
    EXPECT_EQ(grid->GetFocusCell().row, 9);
    ASSERT_NE(grid->GetCurrentPageRange(), nullptr);
    EXPECT_EQ(grid->GetCurrentPageRange()->first, 2);
    Key(grid, VK_DOWN);
    EXPECT_EQ(grid->GetFocusDataRow(), 11);
    EXPECT_EQ(grid->GetCurrentPageRange()->first, 3);
    EXPECT_EQ(grid->GetPageCount(), 4);

    // Eight steps take the focus from grid row 9 to 1, table row 11 to 3, inside the page 3-11;
    // only the next step up has to move the page.
    for (int step = 0; step < 8; ++step) Key(grid, VK_UP);
    ASSERT_EQ(grid->GetFocusCell().row, 1);
    Key(grid, VK_UP);
    EXPECT_EQ(grid->GetFocusDataRow(), 2);
}

}  // namespace gridkeys_test
