/*
 * Sorts a small grid, runs its copy, cut and paste commands and saves it as text. MakeSortGrid
 * writes the original row number into column 0 and into the row height, so a test can tell where a
 * row came from after it has moved. Column 1 holds the values, and its header cell points at the
 * fixture's item, whose style word decides how they compare. Clipboard tests go through the
 * platform clipboard with the two static helpers, and saved files are read back and compared byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "foundation/AppPath.h"
#include "grid/CKxGridCtrl.h"
#include "grid/GridDataObject.h"
#include "grid/ReportFieldIds.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/ModalHook.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace gridsort_test {

// A grid whose current stock the test sets.
class StockGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;
    CStockInfo* GetCurrentStock() const override { return current; }
    // Null until a test sets it, which stands for a grid with no current stock.
    CStockInfo* current = nullptr;
};

class GridSortTest : public gridtest::GridFixture {
protected:
    // One header row over rows whose column 0 names them and whose column
    // 1 holds the texts; column 1's item has the style word.
    StockGrid* MakeSortGrid(const std::vector<std::string>& texts, int style) {
        StockGrid* grid = MakeGrid<StockGrid>(static_cast<int>(texts.size()) + 1, 2, 1, 0);
        style_ = style;
        // The item refers to the style word by pointer, and both are members of the fixture, so a
        // second call of MakeSortGrid changes the style of an earlier grid as well.
        item_.mask = &style_;
        grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&item_));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            grid->SetItemText(row, 0, std::to_string(row).c_str());
            grid->SetItemText(row, 1, texts[i].c_str());
            grid->SetRowHeight(row, 20 + row);
        }
        return grid;
    }
    static std::vector<std::string> Column(const CKxGridCtrl& grid, int column) {
        std::vector<std::string> texts;
        for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
            texts.emplace_back(grid.GetItemText(row, column).GetString());
        }
        return texts;
    }
    // Takes the whole memory block instead of stopping at a zero byte, because a copied stock code
    // has no terminator. Text put there by PutClipboardText therefore comes back with its zero
    // byte at the end. If the clipboard cannot be opened, the result is empty and size is left as
    // it was.
    static std::string ClipboardText(int* size = nullptr) {
        std::string text;
        if (!OpenClipboard(HWND())) return text;
        const HGLOBAL block(GetClipboardData(CF_TEXT).value);
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            text.assign(bytes, GlobalSize(block));
            GlobalUnlock(block);
        }
        if (size) *size = static_cast<int>(GlobalSize(block));
        CloseClipboard();
        return text;
    }
    static void PutClipboardText(const std::string& text) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(HWND()));
        EmptyClipboard();
        // The clipboard owns the block from here on, so it is not freed.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }

    GridItem item_{kFieldPrice};
    int style_ = 0;
};

TEST_F(GridSortTest, NumbersSortByValueAndOtherTextsByTheirBytesTheOtherWayRound) {
    // The style word picks the comparison. 0x20000 and 0x40000 compare as numbers, so 2 comes
    // before 10 when ascending. With 0 the texts compare by bytes and ascending runs backwards,
    // giving 2, 10, 1. Adding 0x800000 puts 3 before -5 in ascending order.
    const struct {
        int style;
        BOOL ascending;
        std::vector<std::string> texts, sorted;
    } cases[] = {
        {0x20000, TRUE, {"10", "1", "2"}, {"1", "2", "10"}},
        {0x40000, FALSE, {"10", "1", "2"}, {"10", "2", "1"}},
        {0, TRUE, {"10", "1", "2"}, {"2", "10", "1"}},  // descending bytes
        {0x20000 | 0x800000, TRUE, {"-5", "3"}, {"3", "-5"}},
        {0x100000, TRUE, {"10", "1", "2"}, {"10", "1", "2"}},  // not sorted here
    };
    for (const auto& c : cases) {
        StockGrid* grid = MakeSortGrid(c.texts, c.style);
        // The result tells that a sort was run, not that rows moved. In this table the two agree,
        // but rows that are all equal also give 1, as the next test shows.
        EXPECT_EQ(grid->SortColumn(1, c.ascending, FALSE), c.texts != c.sorted) << c.style;
        EXPECT_EQ(Column(*grid, 1), c.sorted) << c.style;
        // Whole rows move, heights with them.
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            // Column 0 leads back to the row as it was filled in. After sorting 10, 1, 2 as
            // numbers, row 1 reads "2" there, so its text must be "1" and its height 22.
            const int origin = std::stoi(grid->GetItemText(row, 0).GetString());
            EXPECT_EQ(grid->GetItemText(row, 1), CString(c.texts[origin - 1].c_str()));
            EXPECT_EQ(grid->GetRowHeight(row), 20 + origin);
        }
        // The grid goes with its parent window, before the next pass gives item_ and style_ new
        // contents.
        grid->GetParent()->DestroyWindow();
    }
}

TEST_F(GridSortTest, RowsThatCompareEqualAreNeverSwapped) {
    // The four texts have the same value but different bytes, so a comparison by text would move
    // them.
    StockGrid* grid = MakeSortGrid({"7", "7.0", "7", "07"}, 0x20000);
    ASSERT_EQ(grid->SortColumn(1, TRUE, FALSE), 1);  // as numbers, all equal
    EXPECT_EQ(Column(*grid, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
    // A range of one row gives 0, and so does column 2 in a grid that has columns 0 and 1.
    EXPECT_EQ(grid->SortRows(1, TRUE, 3, 3), 0);
    EXPECT_EQ(grid->SortRows(2, TRUE, 1, -1), 0);
}

TEST_F(GridSortTest, SortingKeepsTheFocusOnItsCellUnlessRowsArePaged) {
    StockGrid* grid = MakeSortGrid({"3", "1", "2"}, 0x20000);
    grid->SetFocusCell(1, 1);
    const GridCell* focused = grid->GetCell(1, 1);
    grid->SortColumn(1, TRUE, TRUE);
    // The value 3 moves from row 1 to row 3 and the focus follows it. The cell object itself moves
    // along with its row, so a pointer taken before the sort still finds the same cell.
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{3, 1}));
    EXPECT_EQ(grid->GetCell(3, 1), focused);
    EXPECT_TRUE(grid->GetItemState(3, 0) & GridCell::kRowHighlighted);
    EXPECT_FALSE(grid->GetItemState(1, 0) & GridCell::kRowHighlighted);

    grid->SetPaged(TRUE);
    grid->SortColumn(1, FALSE, TRUE);
    // Sorting downwards takes the value 3 back to row 1, but in a paged grid the focus stays at
    // row 3.
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{3, 1}));
}

TEST_F(GridSortTest, ClearingTheSortForgetsTheColumnAndTheLocalSort) {
    StockGrid* grid = MakeSortGrid({"1"}, 0);
    // Returns 0 when there is no sort to forget and 1 when a sort column was set.
    EXPECT_EQ(grid->ClearSortState(0), 0);
    grid->SetSortColumn(1);
    EXPECT_TRUE(grid->IsSortStale());  // the local sort holds no field
    EXPECT_EQ(grid->ClearSortState(0), 1);
    EXPECT_EQ(grid->GetSortColumn(), -1);
    EXPECT_FALSE(grid->IsSortStale());

    EXPECT_TRUE(grid->CanSortColumn(0, 0));  // no column item
    EXPECT_TRUE(grid->CanSortColumn(0, 1));
    for (WORD field : {kFieldSerial, kFieldReportInfo, kFieldDirectionMark}) {
        // The header cell points at item_, so the new field id counts at once without setting the
        // item data again.
        item_.fieldId = field;
        EXPECT_FALSE(grid->CanSortColumn(0, 1)) << field;
    }
}

TEST_F(GridSortTest, CopyPutsTheCurrentStocksCodeOnTheClipboardAsEightBytes) {
    StockGrid* grid = MakeSortGrid({"1"}, 0);
    PutClipboardText("before");
    grid->OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, nullptr, nullptr);
    // Without a current stock the copy leaves the clipboard alone. The seven bytes are the six
    // letters and their terminator.
    EXPECT_EQ(ClipboardText(), std::string("before", 7));

    CStockInfo stock;
    stock.code.marketType = 0x1101;
    stock.code.SetCode("600001");
    grid->current = &stock;
    grid->OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, nullptr, nullptr);
    int size = 0;
    // The market type 0x1101 comes first with its low byte in front, then the six digits, with no
    // terminator. The literal is split because the digits would otherwise be read as part of the
    // hex escape.
    EXPECT_EQ(ClipboardText(&size), std::string("\x01\x11" "600001", 8));
    EXPECT_EQ(size, 8);
}

TEST_F(GridSortTest, PasteCutsLinesIntoCellsAndDropsWhatFallsOutside) {
    StockGrid* grid = MakeSortGrid({"", "", ""}, 0);
    GridDataObject data;
    // Commas and tabs both part cells, and the empty piece between two commas is dropped: line one
    // gives a and b, while " c" would need a third column. The empty line still uses up row 2 and
    // clears its first cell, so d and e land in row 3.
    PutClipboardText("a,,b, c\n\nd\te\r\n");
    ASSERT_TRUE(data.AttachClipboard(HWND()));
    EXPECT_FALSE(grid->GetEditCommands().PasteData(1, 0, data));  // not editable
    // FALSE as the second argument switches the flags on.
    grid->ModifyGridFlags(CKxGridCtrl::kEditable, FALSE);
    grid->SetItemText(2, 0, "kept?");
    grid->SetItemState(1, 0, GridCell::kSelected);
    EXPECT_TRUE(grid->GetEditCommands().PasteData(1, 0, data));
    EXPECT_EQ(Column(*grid, 0), (std::vector<std::string>{"a", "", "d"}));
    EXPECT_EQ(Column(*grid, 1), (std::vector<std::string>{"b", "", "e"}));
    EXPECT_EQ(grid->GetItemState(1, 0) & GridCell::kSelected, 0);
    EXPECT_TRUE(grid->GetGridFlags() & CKxGridCtrl::kModified);
}

TEST_F(GridSortTest, CutClearsTheSelectedCellsThatAreNotReadOnly) {
    StockGrid* grid = MakeSortGrid({"1", "2"}, 0);
    // Nothing else here selects cells: the selection that the cut works on comes from this call,
    // made without a device context for rows 1 to 1.
    grid->DrawRows(nullptr, 1, 1, TRUE, 0);
    // The bit is added to the state already there, since a plain assignment would drop the
    // selection and the cell would be spared for the wrong reason.
    grid->SetItemState(1, 0, grid->GetItemState(1, 0) | GridCell::kReadOnly);
    grid->OnCmdMsg(ID_EDIT_CUT, CN_COMMAND, nullptr, nullptr);  // not editable: nothing
    EXPECT_EQ(Column(*grid, 1), (std::vector<std::string>{"1", "2"}));
    grid->ModifyGridFlags(CKxGridCtrl::kEditable, FALSE);
    grid->OnCmdMsg(ID_EDIT_CUT, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Column(*grid, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Column(*grid, 1), (std::vector<std::string>{"", "2"}));
    EXPECT_TRUE(grid->GetGridFlags() & CKxGridCtrl::kModified);
}

TEST_F(GridSortTest, SavedTextEndsEveryLineWithATabAndCommaTextQuotesOnlyWhatNeedsIt) {
    StockGrid* grid = MakeSortGrid({"1,5", "say \"hi\""}, 0);
    grid->SetItemText(0, 0, "序");
    const CString tabbed = GetAppPath(kPathSetting) + "grid.txt";
    EXPECT_EQ(grid->GetFileExport().SaveToFile(tabbed, 0), 1);
    EXPECT_EQ(plat::ReadFileContents(tabbed.str()), "序\t\t\r\n1\t1,5\t\r\n2\tsay \"hi\"\t\r\n");

    const CString comma = GetAppPath(kPathSetting) + "grid.csv";
    EXPECT_EQ(grid->GetFileExport().SaveAsCommaText(comma), 1);
    // Here no separator follows the last cell. A text with a comma is put in quotes, and quotes
    // inside a text are doubled as well.
    EXPECT_EQ(plat::ReadFileContents(comma.str()), "序,\r\n1,\"1,5\"\r\n2,\"say \"\"hi\"\"\"\r\n");

    CString asked;
    // Stays in force to the end of the test, so it also catches the message about the failed save;
    // asked holds the text of the latest request.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        asked = request.text;
        return IDNO;
    });
    grid->SetItemText(1, 0, "changed");
    EXPECT_EQ(grid->GetFileExport().SaveAsCommaText(comma), 0);
    EXPECT_EQ(asked, "文件\"" + comma + "\"已经存在，确定覆盖吗(Y/N)？");
    EXPECT_EQ(plat::ReadFileContents(comma.str())->find("changed"), std::string::npos);

    // Saved over on a full disk: the older file stays whole and the user is told.
    const std::optional<std::string> older = plat::ReadFileContents(tabbed.str());
    {
        // The limit is the size of the older file. Row 1 now starts with "changed" instead of "1",
        // so the new text is six bytes longer and cannot be written in full.
        const testsupport::FileSizeLimit full(older->size());
        EXPECT_EQ(grid->GetFileExport().SaveToFile(tabbed, 0), 0);
    }
    EXPECT_EQ(plat::ReadFileContents(tabbed.str()), older);
    EXPECT_EQ(asked, "Unable to save grid list");
}

}  // namespace gridsort_test
