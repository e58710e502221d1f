/*
 * Checks the grid control's table of cells, its settings and drawing, and the messages it
 * exchanges with its owner. Some grids are plain objects without a window, which is enough for
 * counts, texts and formats; the others are made by MakeGrid, because timers, painting and
 * notifications need a window. ProbeGrid and DrawLogGrid override virtual operations to log the
 * calls that the base class makes. Timed work happens only after the test advances the clock and
 * pumps messages. Options and column definitions are shared outside the grids, so a change to them
 * reaches beyond the grid at hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "grid/CKxGridCtrl.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridNotify.h"
#include "platform/sys/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowClassApi.h"
#include "tests/grid/GridFixture.h"
#include "widgets/GridEditNotify.h"

namespace gridctrl_test {

// ProbeGrid names this option as the source of its line style, and the grid line test changes the
// option's value under the same id.
constexpr int kGridLineOption = 26188;

// Counts the cells it made that were deleted.
struct CountedCell : GridCell {
    explicit CountedCell(std::shared_ptr<int> deleted) : deleted(std::move(deleted)) {}
    ~CountedCell() override { ++*deleted; }
    // Held jointly by the cells and the grid, so a cell deleted after ProbeGrid's own members are
    // gone, as in the base destructor, still has a counter to raise.
    std::shared_ptr<int> deleted;
};

// A grid that records what the base calls of its virtual operations.
class ProbeGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;
    // The flag lies outside the grid, since a test cannot ask a grid that has deleted itself.
    ~ProbeGrid() override {
        if (destroyed) *destroyed = true;
    }

    // A virtual call made inside the CKxGridCtrl constructor would still run the base version, and
    // cells made there would not be counted.
    GridCell* CreateCell(int, int) override { return new CountedCell(deletedCells); }
    // Answers from the list that the test fills in. A field found here counts as already shown,
    // which makes InsertColumn refuse it with -2.
    GridItem* GetColumnItemByField(WORD fieldId) const override {
        for (GridItem* item : columnItems) {
            if (item->fieldId == fieldId) return item;
        }
        return nullptr;
    }
    // Only notes the call. The column of cells is added by InsertColumn itself, so the column
    // count grows all the same.
    void InsertFieldColumn(WORD fieldId, int position) override {
        calls.push_back("insert " + std::to_string(fieldId) + " at " + std::to_string(position));
    }
    BOOL RemoveColumn(int column) override {
        calls.push_back("remove " + std::to_string(column));
        return TRUE;
    }
    // Passes the call on after noting it, so the cell is still cleared.
    void ClearCellData(GridCell* cell, int row, int column) override {
        calls.push_back("clear " + std::to_string(row) + "," + std::to_string(column));
        CKxGridCtrl::ClearCellData(cell, row, column);
    }
    // Does not call the base, so the log shows which cell and key were asked for and nothing more
    // happens.
    void OnEditCell(int row, int column, UINT key) override {
        calls.push_back("edit " + std::to_string(row) + "," + std::to_string(column) + " key " + std::to_string(key));
    }
    int GetStyleOptionId() const override { return kGridLineOption; }

    int DeletedCells() const { return *deletedCells; }

    std::shared_ptr<int> deletedCells = std::make_shared<int>(0);
    std::vector<GridItem*> columnItems;
    std::vector<std::string> calls;
    bool* destroyed = nullptr;
};

class GridCtrlTest : public gridtest::GridFixture {};

// Cells made by a derived grid's CreateCell come after its construction.
void SetCounts(CKxGridCtrl* grid, int rows, int columns, int fixedRows, int fixedColumns) {
    // The table gets its size before its fixed bands, because a fixed count larger than the table
    // would make it grow.
    grid->SetColumnCount(columns);
    grid->SetRowCount(rows);
    grid->SetFixedRowCount(fixedRows);
    grid->SetFixedColumnCount(fixedColumns);
}

std::vector<int> RowHeights(const CKxGridCtrl& grid) {
    std::vector<int> heights;
    for (int row = 0; row < grid.GetRowCount(); ++row) heights.push_back(grid.GetRowHeight(row));
    return heights;
}

std::vector<int> ColumnWidths(const CKxGridCtrl& grid) {
    std::vector<int> widths;
    for (int column = 0; column < grid.GetColumnCount(); ++column) widths.push_back(grid.GetColumnWidth(column));
    return widths;
}

TEST_F(GridCtrlTest, TheWindowTakesItsSizesFromTheSettingsAndItsIdFromTheCounter) {
    CKxGridCtrl* grid = MakeGrid(3, 2, 1, 1, 300, 200, 77);
    EXPECT_EQ(grid->GetDlgCtrlID(), 77);
    char className[32] = {};
    GetClassName(grid->m_hWnd, className, sizeof className);
    EXPECT_STREQ(className, "ZELGridCtrl");
    // With nothing stored in the profile, rows are 20 high and columns 49 wide.
    EXPECT_EQ(RowHeights(*grid), (std::vector<int>{20, 20, 20}));
    EXPECT_EQ(ColumnWidths(*grid), (std::vector<int>{49, 49}));
    EXPECT_EQ(grid->GetHeaderRowHeight(0), 27);
    // The big font bit is left out because it follows an option kept for the whole process, not
    // the settings of this grid.
    EXPECT_EQ(grid->GetGridFlags() & ~CKxGridCtrl::kBigFont, 0x23FC1u);

    // Without an id of its own a window takes the next number of a running counter.
    const int first = MakeGrid(0, 0, 0, 0)->GetDlgCtrlID();
    EXPECT_GT(first, 1001);
    EXPECT_EQ(MakeGrid(0, 0, 0, 0)->GetDlgCtrlID(), first + 1);

    ASSERT_TRUE(profile_->WriteProfileInt("system", "表格行高度", 24));
    ASSERT_TRUE(profile_->WriteProfileInt("system", "表格列宽度", 60));
    ASSERT_TRUE(profile_->WriteProfileInt("system", "表格头高度", 30));
    CKxGridCtrl* stored = MakeGrid(2, 1, 1, 0);
    EXPECT_EQ(RowHeights(*stored), (std::vector<int>{24, 24}));
    EXPECT_EQ(ColumnWidths(*stored), (std::vector<int>{60}));
    // The row height and column width are used as stored, but a stored header height of 30 reads
    // back as 34.
    EXPECT_EQ(stored->GetHeaderRowHeight(0), 34);
    // New rows after creation take the default row height.
    stored->SetRowCount(3);
    EXPECT_EQ(stored->GetRowHeight(2), 24);
    EXPECT_EQ(stored->GetFixedRowHeight(), 24);
    // Three rows of 24, of which the single fixed row accounts for the 24 above.
    EXPECT_EQ(stored->GetTotalRowHeight(), 72);
}

TEST_F(GridCtrlTest, CountsKeepEveryCellAndTheFixedBandsInsideTheTable) {
    CKxGridCtrl grid(5, 4, 3, 2);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) EXPECT_NE(grid.GetCell(row, column), nullptr);
    }
    grid.SetFocusCell(4, 3);
    // Two rows cannot hold a fixed band of three, so the band shrinks to two. The focus was in row
    // 4, which is gone, and is reset.
    EXPECT_TRUE(grid.SetRowCount(2));
    EXPECT_EQ(grid.GetFixedRowCount(), 2);
    EXPECT_EQ(grid.GetFocusCell(), GridCellId());
    EXPECT_EQ(grid.GetCell(2, 0), nullptr);

    EXPECT_TRUE(grid.SetColumnCount(1));
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    // Growing again after the cut must fill the new columns with cells, so the last column is
    // looked up.
    EXPECT_TRUE(grid.SetColumnCount(3));
    EXPECT_NE(grid.GetCell(1, 2), nullptr);

    // A fixed count beyond the table grows it; a focus inside the band goes.
    grid.SetFocusCell(1, 2);
    // Four fixed rows in a table of two make the table grow to four. The focus at row 1 then lies
    // in the band, where it may not stay.
    EXPECT_TRUE(grid.SetFixedRowCount(4));
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetFocusCell(), GridCellId());
    EXPECT_TRUE(grid.SetFixedColumnCount(5));
    EXPECT_EQ(grid.GetColumnCount(), 5);
    EXPECT_NE(grid.GetCell(3, 4), nullptr);

    // A negative count is refused and the table stays as it is.
    EXPECT_FALSE(grid.SetRowCount(-1));
    EXPECT_FALSE(grid.SetFixedColumnCount(-1));
    EXPECT_EQ(grid.GetRowCount(), 4);
}

TEST_F(GridCtrlTest, RowsCutOffStayReadableUntilTheDeletionTimerFires) {
    auto* grid = MakeGrid<ProbeGrid>(0, 0, 0, 0);
    SetCounts(grid, 10, 2, 1, 0);
    GridCell* cut = grid->GetCell(8, 1);
    grid->SetItemText(8, 1, "留");
    // Drops rows 5 to 9, ten cells in two columns. They are only set aside at first, so the
    // pointer taken above can still be read.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->DeletedCells(), 0);
    EXPECT_EQ(cut->text, "留");
    // One millisecond short of the two seconds after which the timer frees the cells.
    plat::Clock::Advance(1999);
    Pump();
    EXPECT_EQ(grid->DeletedCells(), 0);
    plat::Clock::Advance(1);
    Pump();
    EXPECT_EQ(grid->DeletedCells(), 10);

    // A second cut before the timer frees the rows of the first at once.
    grid->SetRowCount(3);
    grid->SetRowCount(1);
    // Going from 5 to 3 rows sets four cells aside, and going from 3 to 1 frees those four at
    // once: 10 + 4 = 14. The four of the second cut wait for the timer, which brings the count to
    // 18.
    EXPECT_EQ(grid->DeletedCells(), 14);
    plat::Clock::Advance(2000);
    Pump();
    EXPECT_EQ(grid->DeletedCells(), 18);
}

TEST_F(GridCtrlTest, RowsAndColumnsAreInsertedAndDeletedInPlace) {
    BuildColumnDefTable();
    ProbeGrid grid;
    // An empty grid has no column to hold the text, so the first row brings one with it. The
    // result is the index of the new row.
    EXPECT_EQ(grid.InsertRow("甲"), 0);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.InsertRow("乙"), 1);
    EXPECT_EQ(grid.InsertRow("丙", 0), 0);
    // A given position must be that of an existing row. With three rows 3 is refused, and a row is
    // appended by leaving the position out.
    EXPECT_EQ(grid.InsertRow("丁", 3), -1);
    EXPECT_EQ((std::vector<std::string>{grid.GetItemText(0, 0).str(), grid.GetItemText(1, 0).str(),
                                        grid.GetItemText(2, 0).str()}),
              (std::vector<std::string>{"丙", "甲", "乙"}));

    EXPECT_EQ(grid.InsertColumn(10049), 1);
    // Inserted in front, this column moves the others up: the row texts go to column 1 and field
    // 10049 to column 2, each with its width.
    EXPECT_EQ(grid.InsertColumn(11068, 0), 0);
    EXPECT_EQ(grid.InsertColumn(10050, 3), -1);
    EXPECT_EQ(grid.GetColumnWidth(0), grid.GetFieldColumnWidth(11068));
    EXPECT_EQ(grid.GetColumnWidth(2), grid.GetFieldColumnWidth(10049));
    // The widths stand as 25 to 8. Multiplying crosswise compares them exactly, without a pixel
    // size or a rounded division.
    EXPECT_EQ(grid.GetFieldColumnWidth(11068) * 8, grid.GetFieldColumnWidth(10049) * 25);
    EXPECT_GT(grid.GetFieldColumnWidth(10100), 0);
    EXPECT_EQ(grid.GetItemText(0, 1), "丙");
    EXPECT_NE(grid.GetCell(2, 2), nullptr);

    GridItem price(10049);
    grid.columnItems.push_back(&price);
    // Now that the field is found among the column items it is not inserted twice: the result is
    // -2, the table keeps three columns and no call is logged.
    EXPECT_EQ(grid.InsertColumn(10049), -2);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"insert 10049 at 1", "insert 11068 at 0"}));

    grid.calls.clear();
    grid.SetFixedColumnCount(1);
    EXPECT_TRUE(grid.DeleteColumn(0));
    EXPECT_FALSE(grid.DeleteColumn(5));
    // The cells of the column are cleared row by row before the column itself is removed. The
    // refused index 5 leaves no trace in the log.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"clear 0,0", "clear 1,0", "clear 2,0", "remove 0"}));
    // The deleted column was the fixed one, so the band shrinks with it instead of taking in the
    // next column.
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.GetItemText(0, 0), "丙");

    grid.SetFixedRowCount(1);
    grid.SetFocusCell(2, 0);
    // Deleting the header row likewise shrinks the fixed rows, and the focus, which was in row 2,
    // is reset. Two rows remain, so index 2 is then out of range.
    EXPECT_TRUE(grid.DeleteRow(0));
    EXPECT_FALSE(grid.DeleteRow(2));
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetFocusCell(), GridCellId());
    EXPECT_EQ(grid.GetItemText(0, 0), "甲");

    grid.DeleteAllItems();
    EXPECT_EQ((std::vector<int>{grid.GetRowCount(), grid.GetColumnCount(), grid.GetTotalRowHeight(),
                                grid.GetTotalColumnWidth()}),
              (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(GridCtrlTest, DeletingTheBodyRowsKeepsTheHeaderAndForgetsTheSort) {
    CKxGridCtrl grid(6, 3, 2, 1);
    grid.SetItemText(1, 1, "头");
    grid.SetSortColumn(2);
    grid.DeleteNonFixedRows();
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetFixedRowCount(), 2);
    EXPECT_EQ(grid.GetItemText(1, 1), "头");
    // The sort column goes back to -1, which stands for no sort, although column 2 itself still
    // exists.
    EXPECT_EQ(grid.GetSortColumn(), -1);
}

TEST_F(GridCtrlTest, HeaderRowsShowTheColumnItemAndCellsTakeTheFormatsOfTheirColumn) {
    BuildColumnDefTable();
    CKxGridCtrl grid(3, 2, 1, 1);
    GridItem name(10047);
    name.text = "名称";
    int titleFormat = 0x25;
    name.format = &titleFormat;
    name.backColor = &GetPublicData()->GetColorItem(4)->colour;
    // The item, its format and its colour are held by pointer, so they must live as long as the
    // grid uses them.
    grid.SetItemData(0, 1, reinterpret_cast<LPARAM>(&name));
    grid.SetItemText(0, 1, "别的");
    grid.SetItemText(2, 1, "万科");

    // Once a header cell has a column item, the item's text wins over the text set on the cell.
    // Body cells show their own text, and a cell outside the table reads as empty.
    EXPECT_EQ(grid.GetItemText(0, 1), "名称");
    EXPECT_EQ(grid.GetItemText2(0, 1), "名称");
    EXPECT_EQ(grid.GetItemText(2, 1), "万科");
    EXPECT_EQ(grid.GetItemText(0, 0), "");
    EXPECT_EQ(grid.GetItemText(9, 1), "");

    // The header takes the format of its item. A body cell takes that of its column's field, and a
    // cell without a column item, or outside the table, gets 0x26.
    EXPECT_EQ(grid.GetCellFormat(0, 1), 0x25);
    EXPECT_EQ(grid.GetCellFormat(2, 1), 0x27);
    EXPECT_EQ(grid.GetCellFormat(2, 0), 0x26);
    EXPECT_EQ(grid.GetCellFormat(9, 9), 0x26);
    // Setting the format of one cell writes to the definition of the column's field, so it holds
    // for the whole column; further down row 2 reads 0x24 as well. Column 0 has no item to lead to
    // a definition, so the call fails.
    EXPECT_TRUE(grid.SetCellFormat(1, 1, 0x24));
    EXPECT_EQ(FindColumnDef(10047)->cellFormat, 0x24);
    EXPECT_FALSE(grid.SetCellFormat(1, 0, 0x24));

    // The whole item of a header cell and of a body cell.
    GridItem header;
    header.column = 1;
    EXPECT_TRUE(grid.GetItem(header));
    EXPECT_EQ(header.text, "名称");
    EXPECT_EQ(header.format, &titleFormat);
    EXPECT_EQ(header.backColor, name.backColor);
    EXPECT_EQ(header.data, reinterpret_cast<LPARAM>(&name));
    GridItem body;
    // The mask names the parts that the caller wants filled in.
    int mask = GridItem::kText | GridItem::kState | GridItem::kFormat | GridItem::kBackColor;
    body.mask = &mask;
    body.row = 2;
    body.column = 1;
    grid.SetItemState(2, 1, GridCell::kFramed);
    EXPECT_TRUE(grid.GetItem(body));
    EXPECT_EQ(body.text, "万科");
    EXPECT_EQ(body.state, GridCell::kFramed);
    EXPECT_EQ(body.GetFormat(), 0x24);
    // The colour of the column item is meant for the header; a body cell reports that it has none.
    EXPECT_EQ(body.backColor, GridItem::NoColor());
    body.row = 3;
    EXPECT_FALSE(grid.GetItem(body));

    // Callers holding the column item: the header-text map comes first.
    grid.GetHeaderTexts()[10047] = "股票名称";
    int bodyFormat = 0x20;
    GridItem fromColumn;
    fromColumn.column = 1;
    EXPECT_TRUE(grid.GetItemFromColumn(fromColumn, &name, &bodyFormat));
    EXPECT_EQ(fromColumn.text, "股票名称");
    // Row 2 is a body row, so the text comes from the cell and the format from the one passed in,
    // not from the column item.
    fromColumn.row = 2;
    EXPECT_TRUE(grid.GetItemFromColumn(fromColumn, &name, &bodyFormat));
    EXPECT_EQ(fromColumn.text, "万科");
    EXPECT_EQ(fromColumn.format, &bodyFormat);
    EXPECT_EQ(fromColumn.backColor, GridItem::NoColor());
}

TEST_F(GridCtrlTest, CellValuesSelectionAndClearing) {
    CKxGridCtrl grid(5, 3, 1, 1);
    grid.SetItemText(1, 2, "1.00");
    grid.SetItemText(2, 2, GetEmptyValueText());
    grid.SetItemText(3, 2, "2.00");
    grid.SetItemText(1, 0, "代码");
    EXPECT_TRUE(grid.HasCellValue(1, 2));
    // The text for an empty value counts as no value, just like a cell that was not written.
    EXPECT_FALSE(grid.HasCellValue(2, 2));
    EXPECT_FALSE(grid.HasCellValue(4, 2));
    // In column 2 the first row without a value is the one holding the empty value text. In column
    // 0 only row 1 is filled, so row 2 is the answer again.
    EXPECT_EQ(grid.FindFirstEmptyRow(2), 2);
    EXPECT_EQ(grid.FindFirstEmptyRow(0), 2);

    EXPECT_EQ(grid.FindRowOfCell(grid.GetCell(3, 2), 2), 3);
    // Column 7 does not exist, yet the cell is still found in row 3. A cell of the header row
    // gives -1.
    EXPECT_EQ(grid.FindRowOfCell(grid.GetCell(3, 0), 7), 3);
    EXPECT_EQ(grid.FindRowOfCell(grid.GetCell(0, 2), 2), -1);

    // With no cell selected the range is inverted: the lower ends are the row and column counts
    // and the upper ends are -1. Such a range does not pass as valid, since its start must not lie
    // beyond its end.
    EXPECT_EQ(grid.GetSelectedCellRange(), (GridCellRange{5, 3, -1, -1}));
    EXPECT_TRUE(grid.IsValidCellRange(GridCellRange{1, 1, 4, 2}));
    EXPECT_FALSE(grid.IsValidCellRange(GridCellRange{2, 1, 1, 2}));
    // Five rows end at index 4, so row 5 is outside.
    EXPECT_FALSE(grid.IsValidCellRange(GridCellRange{1, 1, 5, 2}));

    grid.SetItemState(1, 2, GridCell::kReadOnly);
    EXPECT_FALSE(grid.IsCellEditable(3, 2));
    grid.ModifyGridFlags(CKxGridCtrl::kEditable, FALSE);
    EXPECT_TRUE(grid.IsCellEditable(3, 2));
    // Both conditions must hold: the grid is editable and the cell is not read-only.
    EXPECT_FALSE(grid.IsCellEditable(1, 2));
    *grid.GetItemStateRef(3, 2) |= GridCell::kTextHighlighted;
    // The reference leads to the cell's own state, so a bit set through it shows up here. For a
    // cell outside the table it is null.
    EXPECT_EQ(grid.GetItemState(3, 2), GridCell::kTextHighlighted);
    EXPECT_EQ(grid.GetItemStateRef(5, 0), nullptr);

    grid.ClearCells();
    EXPECT_EQ(grid.GetItemText(1, 2), "");
    EXPECT_EQ(grid.GetItemState(3, 2), 0);
    // Clearing empties texts and states of the body only; cells in the fixed column and row keep
    // theirs.
    EXPECT_EQ(grid.GetItemText(1, 0), "代码");
}

// Records the cells it draws, as "row,column".
class DrawLogGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;
    int DrawFixedCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind, GridItem* columnItem,
                      int* format, CFont* font) override {
        // Logs the cell and then draws it as usual, so the behaviour under test stays that of the
        // base class.
        drawn.push_back(std::to_string(row) + "," + std::to_string(column));
        return CKxGridCtrl::DrawFixedCell(dc, row, column, rect, erase, kind, columnItem, format, font);
    }
    int DrawCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind, GridItem* columnItem,
                 int* format, CFont* font, CFont* linkFont, const GridFlash* flash) override {
        drawn.push_back(std::to_string(row) + "," + std::to_string(column));
        return CKxGridCtrl::DrawCell(dc, row, column, rect, erase, kind, columnItem, format, font, linkFont, flash);
    }
    std::vector<std::string> drawn;
};

// The values of a row written under one update of the rows are drawn once
// the update ends, then the row's fixed cells once; a write outside an
// update is drawn at once, one that changes nothing not at all.
TEST_F(GridCtrlTest, WrittenCellsAreDrawnWhenTheirRowsTellTheGrid) {
    auto* grid = MakeGrid<DrawLogGrid>(5, 6, 1, 2);
    // Lets the first painting of the new window finish, so that its cells do not end up in the
    // log.
    Pump();
    GridRows& rows = grid->Rows();
    grid->drawn.clear();
    {
        const GridRows::Update outer(rows);
        EXPECT_TRUE(rows.SetText(1, 2, "1.00"));
        EXPECT_TRUE(rows.SetText(1, 4, "2.00"));
        {
            // The end of a nested update draws nothing; drawing waits for the outermost one.
            const GridRows::Update inner(rows);
            EXPECT_TRUE(rows.SetText(2, 3, "3.00"));
        }
        // The first write changes nothing, the second names a row and the third a column outside
        // the table. None of them may add a drawn cell.
        EXPECT_FALSE(rows.SetText(1, 4, "2.00"));
        EXPECT_FALSE(rows.SetText(9, 2, "4.00"));
        EXPECT_FALSE(rows.SetText(1, 6, "4.00"));
        EXPECT_TRUE(grid->drawn.empty());
    }
    // Row by row, the changed cells come first and then the two fixed cells, which appear once for
    // row 1 although two of its values changed.
    EXPECT_EQ(grid->drawn, (std::vector<std::string>{"1,2", "1,4", "1,0", "1,1", "2,3", "2,0", "2,1"}));
    EXPECT_EQ(grid->GetItemText(1, 4), "2.00");
    EXPECT_EQ(grid->GetItemText2(2, 3), "3.00");

    grid->drawn.clear();
    EXPECT_TRUE(rows.SetText(3, 5, "5.00"));
    EXPECT_FALSE(rows.SetText(3, 5, "5.00"));
    EXPECT_EQ(grid->drawn, (std::vector<std::string>{"3,5", "3,0", "3,1"}));
}

TEST_F(GridCtrlTest, TheGridLineOptionPicksTheLines) {
    OptionItem* option = GetPublicData()->GetOptionByKey(kGridLineOption);
    ASSERT_NE(option, nullptr);
    // The options are shared by the whole program, so the old value is kept and put back at the
    // end.
    const CString saved = option->value;
    const std::vector<std::pair<const char*, unsigned>> cases = {
        {"1,横线", 0x2}, {"2", 0x4}, {"3", 0x8}, {"4,无表格线", 0x1}, {"", 0x1}, {"9", 0x1}};
    auto* grid = MakeGrid<ProbeGrid>(2, 2, 1, 0);
    for (const auto& [value, lines] : cases) {
        option->value = value;
        // Line bits are switched on beforehand, so UpdateStyle has to clear the wrong ones as well
        // as set the right one.
        grid->ModifyGridFlags(CKxGridCtrl::kFlatFixedCells | CKxGridCtrl::kNoLines | CKxGridCtrl::kBothLines, FALSE);
        grid->UpdateStyle(TRUE);
        EXPECT_EQ(grid->GetGridFlags() & CKxGridCtrl::kStyleBits, lines) << value;
    }
    option->value = saved;
    // Without an option of its own the grid has no lines.
    EXPECT_EQ(MakeGrid(1, 1, 0, 0)->GetGridFlags() & CKxGridCtrl::kStyleBits, CKxGridCtrl::kNoLines);
}

TEST_F(GridCtrlTest, TheBigFontOptionIsReadOnceAndChangedThroughItsSetter) {
    // The argument 0 only asks for the mode, while another value sets it and is written to the
    // profile: 0x100000 turns the big font on and 1 turns it off.
    CKxGridCtrl::IsBigFontMode(0);
    EXPECT_EQ(CKxGridCtrl::IsBigFontMode(0x100000), CKxGridCtrl::kBigFont);
    EXPECT_EQ(profile_->GetProfileInt("报价表大字体", "报价表大字体", 0), 0x100000u);
    CKxGridCtrl big;
    EXPECT_TRUE(big.GetGridFlags() & CKxGridCtrl::kBigFont);
    // In big font mode the heading rows asked for share one font, while in normal mode rows 0, 1
    // and 7 each have another.
    EXPECT_EQ(big.GetFixedFont(0), GetPublicData()->FontMember(33).GetFont());
    EXPECT_EQ(big.GetFixedFont(2), GetPublicData()->FontMember(33).GetFont());

    // The stored option is not read again.
    ASSERT_TRUE(profile_->WriteProfileInt("报价表大字体", "报价表大字体", 0));
    // The profile was changed without the setter, so the mode held in memory still stands.
    EXPECT_EQ(CKxGridCtrl::IsBigFontMode(0), CKxGridCtrl::kBigFont);
    EXPECT_EQ(CKxGridCtrl::IsBigFontMode(1), 0u);
    EXPECT_EQ(profile_->GetProfileInt("报价表大字体", "报价表大字体", 0), 1u);
    // A grid takes the mode over when it is made, so a new one is needed to see the change.
    CKxGridCtrl normal;
    EXPECT_FALSE(normal.GetGridFlags() & CKxGridCtrl::kBigFont);
    EXPECT_EQ(normal.GetFixedFont(0), GetPublicData()->GetFontItem(2005)->GetFont());
    EXPECT_EQ(normal.GetFixedFont(1), GetPublicData()->GetFontItem(2006)->GetFont());
    EXPECT_EQ(normal.GetFixedFont(7), GetPublicData()->GetFontItem(2007)->GetFont());
}

TEST_F(GridCtrlTest, TheEndOfAnInPlaceEditTakesTheTextAndTellsTheOwner) {
    auto* grid = MakeGrid<ProbeGrid>(3, 2, 1, 0, 300, 200, 90);
    grid->ModifyGridFlags(CKxGridCtrl::kNotifyOwner, FALSE);
    grid->SetItemText(1, 1, "旧");
    grid->SetFocusCell(1, 1);
    // Sends the grid the message that ends an in-place edit of cell (1, 1), with the new text and,
    // in lParam, the key that ended it.
    auto endEdit = [&](const char* text, UINT key) {
        GridEditNotify notify;
        notify.hdr.hwndFrom = grid->m_hWnd;
        notify.hdr.code = kGridEndLabelEdit;
        notify.item.row = 1;
        notify.item.col = 1;
        notify.item.strText = text;
        notify.item.lParam = static_cast<LPARAM>(key);
        return grid->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    };

    // The text is the one already there, so the grid does not count as modified.
    EXPECT_EQ(endEdit("旧", VK_RETURN), 0);
    EXPECT_FALSE(grid->GetGridFlags() & CKxGridCtrl::kModified);
    // Escape still takes the new text over, but the grid is not marked as modified.
    EXPECT_EQ(endEdit("新", VK_ESCAPE), 0);
    EXPECT_FALSE(grid->GetGridFlags() & CKxGridCtrl::kModified);
    EXPECT_EQ(grid->GetItemText(1, 1), "新");
    EXPECT_EQ(endEdit("改", VK_DOWN), 0);
    EXPECT_TRUE(grid->GetGridFlags() & CKxGridCtrl::kModified);
    EXPECT_EQ(grid->GetItemText2(1, 1), "改");
    // Only the edit ended with the Down key goes on to OnEditCell; Return with the same text and
    // Escape do not.
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"edit 1,1 key " + std::to_string(VK_DOWN)}));

    const auto code = static_cast<UINT>(kGridEndEdit);
    // The owner hears of all three edits, including the one that changed nothing.
    EXPECT_EQ(Notifications(parent_->m_hWnd),
              (std::vector<testsupport::Notification>{{grid->m_hWnd, 90, code}, {grid->m_hWnd, 90, code},
                                                      {grid->m_hWnd, 90, code}}));
    // Without a window nobody is told.
    CKxGridCtrl quiet(1, 1, 0, 0);
    EXPECT_EQ(quiet.SendNotify(0, 0, kGridEndEdit), 0);
}

TEST_F(GridCtrlTest, TheWindowTakesTabUnlessCtrlIsDown) {
    CKxGridCtrl* grid = MakeGrid(1, 1, 0, 0);
    EXPECT_EQ(grid->SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB);
    backend_->KeyDown(VK_CONTROL);
    // The key press has to be pumped through before the grid can see that Ctrl is down.
    Pump();
    EXPECT_EQ(grid->SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
    backend_->KeyUp(VK_CONTROL);
    Pump();
    // The parent window here is neither a child frame nor a page view, so both lookups give null
    // and there is nothing to activate.
    EXPECT_EQ(grid->GetParentChildFrame(), nullptr);
    EXPECT_EQ(grid->GetParentPageView(), nullptr);
    EXPECT_EQ(grid->ActivateInFrame(grid), 0);
}

TEST_F(GridCtrlTest, DestroyingTheWindowEmptiesTheGridAndDeletesAnAutoDeletingOne) {
    bool destroyed = false;
    auto* grid = MakeGrid<ProbeGrid>(4, 3, 1, 1);
    grid->destroyed = &destroyed;
    grid->DestroyWindow();
    // The grid has deleted itself along with its window, so its pointer must not be used any more.
    EXPECT_TRUE(destroyed);

    auto* kept = MakeGrid<ProbeGrid>(0, 0, 0, 0);
    SetCounts(kept, 4, 3, 1, 1);
    // Such a grid outlives its window, can still be asked for its counts and has to be deleted by
    // its owner.
    kept->m_bAutoDelete = FALSE;
    kept->DestroyWindow();
    EXPECT_EQ(kept->GetRowCount(), 0);
    EXPECT_EQ(kept->GetColumnCount(), 0);
    // Four rows of three cells, freed right away and not by the deletion timer, since the clock
    // was not advanced.
    EXPECT_EQ(kept->DeletedCells(), 12);
    delete kept;
}

}  // namespace gridctrl_test
