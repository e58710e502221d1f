/*
 * Exercises the grid table against live windows: columns and their field index, row lists, paging,
 * schemes, exports, column widths, mouse drags and tips. Most tests follow one path: columns
 * first, then a stock list, then SetupGrid, which turns both into rows and cells. Time passes only
 * when a test advances the clock and pumps messages, so timer behaviour can be checked to the
 * millisecond. Column definitions are shared by the tables of a test, so a width or title changed
 * through one table is seen by the next. The tables hold plain pointers to stocks that the fixture
 * owns.
 */
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "comm/MarketCategoryNames.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DataTipHost.h"
#include "foundation/FoundationServices.h"
#include "foundation/OptionItem.h"
#include "foundation/IniFile.h"
#include "frame/NamedDialogApi.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CDialog.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "platform/win/ModalHook.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/gdi/CFont.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "views/CViewCutPage.h"

// A page view that notes the stocks dropped on it (message 0x465).
class CDropNotingView : public CViewCutPage {
    DECLARE_DYNCREATE(CDropNotingView)
public:
    // Borrowed pointers in order of arrival; a stock handed over twice appears twice, so comparing
    // the whole vector also catches a repeated drop.
    std::vector<CStockInfo*> drops;

protected:
    // Takes the drop message before the base class sees it and answers 0. The record behind lParam
    // is read during the call, and only its stock pointer is kept afterwards.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == CKxGridCtrl::kStockDropMessage) {
            const auto* record = reinterpret_cast<const CKxGridCtrl::GridStockDrop*>(lParam);
            EXPECT_EQ(record->kind, 1);
            EXPECT_EQ(wParam, static_cast<WPARAM>(record->grid->m_hWnd.value));
            drops.push_back(record->stock);
            return 0;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CDropNotingView, CViewCutPage)

namespace gridtest {
namespace {

// Field ids used as column names here. As the placement cases show, name, code, serial and kMine
// go into the fixed block on the left, while kOpen and kLast go behind it.
constexpr WORD kName = 10047;
constexpr WORD kCode = 10058;
constexpr WORD kSerial = 10073;
constexpr WORD kMine = 10075;
constexpr WORD kOpen = 10048;
constexpr WORD kLast = 10049;

class GridTableTest : public GridFixture {
protected:
    // The definitions must exist before a test adds columns, because AddFieldColumn adds nothing
    // for a field that has no definition.
    void SetUp() override {
        GridFixture::SetUp();
        BuildColumnDefTable();
    }

    // A table window in a top-level window; it deletes itself with it.
    CKxGridTable* MakeTable(int width = 600) {
        // parent_ is replaced on each call, so a test that makes several tables reaches only the
        // newest top-level window through it.
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 600}));
        auto* table = new CKxGridTable;
        EXPECT_NE(table->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        table->MoveWindow(0, 0, width, 400);
        return table;
    }

    // Reads the column items themselves, not the grid's header cells, so the order can be checked
    // before SetUpHeaderRow has run.
    static std::vector<WORD> Fields(CKxGridTable& table) {
        std::vector<WORD> fields;
        for (const auto& item : table.GetColumnItems()) fields.push_back(item->fieldId);
        return fields;
    }

    // Stocks of the list; the records stay with the test.
    std::vector<CStockInfo*> MakeStocks(int count) {
        // Codes count up from 600000 on each call, so two lists made in one test hold equal codes
        // in different records.
        std::vector<CStockInfo*> stocks;
        for (int k = 0; k < count; ++k) {
            // Each record has its own allocation, so the pointers handed out stay valid when
            // records_ grows and moves its elements.
            auto& stock = records_.emplace_back(std::make_unique<CStockInfo>());
            stock->code.marketType = 0x1101;
            stock->code.SetCode(std::to_string(600000 + k));
            stocks.push_back(stock.get());
        }
        return stocks;
    }

    // Owns the stocks the tables point to. Being a fixture member, it is destroyed after TearDown
    // has run.
    std::vector<std::unique_ptr<CStockInfo>> records_;
};

// Checks that the index follows the columns only through a rebuild, and that a field held by two
// columns is found at the lower position.
TEST_F(GridTableTest, FieldIndexIsSizedByTheColumnsAndKeepsAFieldsFirstColumn) {
    CKxGridTable* table = MakeTable();
    EXPECT_EQ(table->GetFieldIndex().GetBucketCount(), ColumnFieldIndex::kInitialBuckets);
    table->AddFieldColumn(kLast);
    table->RebuildColumnIndex();
    EXPECT_EQ(table->GetFieldIndex().GetBucketCount(), 1);

    for (WORD field : {10050, 10051, 10052, 10053, 10054, 10055, 10056, 10057, 10059}) table->AddFieldColumn(field);
    table->RebuildColumnIndex();
    // Ten columns are in place now: 10049 at position 0, then the nine of the loop. Field 10057 is
    // the eighth of those nine, hence position 8 below.
    EXPECT_EQ(table->GetFieldIndex().GetBucketCount(), 12);
    EXPECT_EQ(table->FindColumnByField(10057), 8);
    EXPECT_EQ(table->FindColumnByField(10070), -1);

    // A second column of a field: the index and the scans find the first.
    table->CopyColumnAt(5, 2);
    // The copy of column 2 went in at position 5, so field 10051 now stands at both 2 and 5.
    EXPECT_EQ(table->GetColumnItem(5)->fieldId, 10051);
    EXPECT_EQ(table->FindColumnByField(10051), 2);
    EXPECT_EQ(table->FindColumnsOfField(10051), std::vector<int>{2});
    EXPECT_EQ(table->GetColumnIndexByField(10051), 2);
    // Removing the first moves the field to its second column.
    EXPECT_TRUE(table->RemoveColumn(2));
    // The copy stood at 5 and slid to 4 when column 2 went. No rebuild is called here, so
    // RemoveColumn itself has to leave the lookup correct.
    EXPECT_EQ(table->FindColumnByField(10051), 4);
    // A position past the last column is refused: removal answers FALSE and the item lookup gives
    // null.
    EXPECT_FALSE(table->RemoveColumn(40));
    EXPECT_EQ(table->GetColumnItem(40), nullptr);
}

// Adds fields in different orders and compares the resulting column order, the fixed column count
// and the first header cell.
TEST_F(GridTableTest, FixedFieldsArePlacedByTheirNeighbours) {
    struct Case {
        std::vector<WORD> added;
        std::vector<WORD> expected;
        int fixedColumns;
    };
    // In the fourth case kLast comes first, yet kName, kSerial and kMine all end up in front of
    // it, giving kSerial, kMine, kName, kLast with three fixed columns.
    const std::vector<Case> cases = {
        {{kSerial, kCode, kName}, {kSerial, kCode, kName}, 3},
        {{kName}, {kName}, 1},
        {{kName, kCode}, {kCode, kName}, 2},
        {{kLast, kName, kSerial, kMine}, {kSerial, kMine, kName, kLast}, 3},
        {{kName, 10076, kCode}, {kCode, kName, 10076}, 3},
        // A field shown already changes nothing, a fixed one included.
        {{kOpen, kCode, kOpen, kCode}, {kCode, kOpen}, 1},
    };
    for (const Case& c : cases) {
        CKxGridTable* table = MakeTable();
        // Starts from no columns, so that the order found afterwards comes from AddFieldColumn
        // alone.
        SetUpColumns(*table, {});
        for (WORD field : c.added) table->AddFieldColumn(field);
        EXPECT_EQ(Fields(*table), c.expected);
        // The order matters: the items are complete first, then the index is rebuilt, then the
        // header row is made from them. The counts below are read from the grid, not from the item
        // list.
        table->RebuildColumnIndex();
        SetUpHeaderRow(*table);
        EXPECT_EQ(table->GetColumnCount(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(table->GetFixedColumnCount(), c.fixedColumns);
        EXPECT_EQ(table->GetHeaderItem(0)->fieldId, c.expected.front());
    }
}

// An item points at its definition's style word when there is a definition and at a word of its
// own when there is none.
TEST_F(GridTableTest, ColumnItemsTakeTheirWordsFromTheDefinitionOrOwnThem) {
    std::unique_ptr<GridItem> last = CKxGridTable::MakeColumnItem(kLast);
    ColumnDef* def = FindColumnDef(kLast);
    ASSERT_NE(def, nullptr);
    // Compares addresses, not values: a later change to the definition's style is seen through the
    // item without copying.
    EXPECT_EQ(last->mask, &def->columnStyle);
    EXPECT_EQ(*last->mask, 0x20000 | 1024 | 0x75);
    EXPECT_EQ(*last->format, 21);
    EXPECT_EQ(last->text, def->title);
    // The item carries its own address, so a grid cell that is given this data value can lead back
    // to the column item.
    EXPECT_EQ(last->data, reinterpret_cast<LPARAM>(last.get()));
    EXPECT_EQ(*CKxGridTable::MakeColumnItem(kName)->mask, 0x10000 | 256 | 0x75);

    // Field 9000 lies outside every group.
    std::unique_ptr<GridItem> none = CKxGridTable::MakeColumnItem(9000);
    // Without a definition the pointer leads into the item itself, so it is valid only as long as
    // this item lives.
    EXPECT_EQ(none->mask, &none->ownMask);
    EXPECT_EQ(none->ownMask, 0x20000 | 256 | 0x75);
    EXPECT_TRUE(none->text.IsEmpty());

    // A field without a definition gets no column.
    CKxGridTable* table = MakeTable();
    table->AddFieldColumn(9000);
    EXPECT_TRUE(table->GetColumnItems().empty());
}

// Covers both sides of the limit of thirty rows and the one-second delay before a longer list is
// completed.
TEST_F(GridTableTest, LongListsShowThirtyRowsFirstAndTheRestASecondLater) {
    CKxGridTable* table = MakeTable();
    SetUpColumns(*table, {kCode, kName, kLast});
    GridSetup rows;
    rows.flags = GridSetup::kRows;

    table->LoadRowStocks(MakeStocks(28));
    // One more than the 28 stocks, because the list starts with an empty entry for the header row.
    // At 29 entries it stays under the limit and is shown whole.
    ASSERT_EQ(table->GetRowStocks().size(), 29u);
    table->SetupGrid(rows);
    EXPECT_EQ(table->GetRowCount(), 29);

    table->LoadRowStocks(MakeStocks(45));
    table->SetupGrid(rows);
    // The list has 46 entries, but only 30 rows are made, header included.
    EXPECT_EQ(table->GetRowCount(), 30);
    // One millisecond short of the delay: the row count must not have changed yet.
    plat::Clock::Advance(999);
    Pump();
    EXPECT_EQ(table->GetRowCount(), 30);
    plat::Clock::Advance(1);
    Pump();
    // The 45 stocks and the header row.
    EXPECT_EQ(table->GetRowCount(), 46);
    // The timer fired once.
    table->SetRowCount(10);
    // Two more periods pass. A timer still running would bring the count back from 10 to 46.
    plat::Clock::Advance(2000);
    Pump();
    EXPECT_EQ(table->GetRowCount(), 10);
}

// The minus keys turn the pages on a timer, a page down each tick, from the
// last page round to the first; the period is option 26165 in seconds, a
// value that is not a positive number counting as one second. The key
// again stops the turning.
TEST_F(GridTableTest, TheMinusKeyTurnsThePagesOnATimerAndWraps) {
    OptionItem* option = GetPublicData()->GetOptionByKey(26165);
    ASSERT_NE(option, nullptr);
    const struct {
        const char* text;
        UINT period;
        // The option's text after the key: "0" is rewritten to "1", while "-3" stays as it was
        // although it runs at one second too.
        const char* after;
    } cases[] = {{"2", 2000, "2"}, {"0", 1000, "1"}, {"-3", 1000, "-3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Has to be set before the key is pressed, since the period expected below comes from this
        // text.
        option->value = c.text;
        CKxGridTable* table = MakeTable();
        SetUpColumns(*table, {kCode, kName, kLast});
        table->SetPaged(TRUE);
        ASSERT_TRUE(table->SetPagedRowCount(100, -1, 0));
        const int pages = table->GetPageCount();
        // With a single page the wrap back to page 0 could not be told from standing still.
        ASSERT_GT(pages, 1);
        table->SendMessage(WM_KEYDOWN, VK_SUBTRACT, 1);
        // Mode 3 means the pages are turning; -1, checked after the second key, means they are
        // not.
        EXPECT_EQ(table->GetAutoPageMode(), 3);
        EXPECT_EQ(option->value, c.after);
        std::vector<int> seen;
        // One tick per page, so the last tick is the one that wraps. Each round also stops a
        // millisecond early to show that the page does not turn before its time.
        for (int tick = 0; tick < pages; ++tick) {
            plat::Clock::Advance(c.period - 1);
            Pump();
            EXPECT_EQ(table->GetCurrentPage(), tick == 0 ? 0 : seen.back());
            plat::Clock::Advance(1);
            Pump();
            seen.push_back(table->GetCurrentPage());
        }
        // With three pages this gives 1, 2, 0.
        std::vector<int> expected;
        for (int page = 1; page < pages; ++page) expected.push_back(page);
        expected.push_back(0);
        EXPECT_EQ(seen, expected);

        table->SendMessage(WM_KEYDOWN, VK_OEM_MINUS, 1);
        EXPECT_EQ(table->GetAutoPageMode(), -1);
        // Three full periods without a turn show that the timer is gone and not merely late.
        plat::Clock::Advance(3 * c.period);
        Pump();
        EXPECT_EQ(table->GetCurrentPage(), 0);
        // Takes the table down with its parent, so no table of an earlier case is around when the
        // clock advances for the next one.
        parent_->DestroyWindow();
    }
}

// An empty list must leave a grid of one fixed row, which the next stocks are then placed under,
// both with and without paging.
TEST_F(GridTableTest, AClearedListKeepsTheHeaderRowForTheStocksThatComeLater) {
    for (const BOOL paged : {FALSE, TRUE}) {
        SCOPED_TRACE(paged);
        CKxGridTable* table = MakeTable();
        table->SetPaged(paged);
        SetUpColumns(*table, {kCode, kName, kLast});
        GridSetup rows;
        rows.flags = GridSetup::kRows;
        table->ClearRowStocks();
        table->SetupGrid(rows);
        EXPECT_EQ(table->GetRowCount(), 1);
        EXPECT_EQ(table->GetFixedRowCount(), 1);

        table->LoadRowStocks(MakeStocks(2));
        table->SetupGrid(rows);
        // Two stocks and the header row. The header is neither lost nor doubled by the second
        // setup.
        EXPECT_EQ(table->GetRowCount(), 3);
        EXPECT_EQ(table->GetFixedRowCount(), 1);
    }
}

// List position and grid row are the same number as long as the list has its header entry: row 0
// gives null, row 3 the third stock, and row 6 lies past the five stocks.
TEST_F(GridTableTest, ListEntriesBelongToTheirRows) {
    CKxGridTable* table = MakeTable();
    SetUpColumns(*table, {kCode, kName});
    std::vector<CStockInfo*> stocks = MakeStocks(5);
    table->LoadRowStocks(stocks);
    EXPECT_EQ(table->GetRowStockAt(0), nullptr);
    EXPECT_EQ(table->GetRowStockAt(3), stocks[2]);
    EXPECT_EQ(table->GetRowStockAt(6), nullptr);

    // A list made without header entries gets the fixed cells of its rows
    // written below the header row.
    table->ClearRowStocks();
    for (CStockInfo* stock : stocks) table->AppendRowStock(stock);
    GridSetup setup;
    setup.flags = GridSetup::kFixedCells;
    table->SetupGrid(setup);
    // The list has five entries and no header entry, so the grid adds a row for the header. Row 3
    // therefore shows list entry 2.
    EXPECT_EQ(table->GetRowCount(), 6);
    EXPECT_EQ(table->GetItemText(3, 0), GetStockCodeText(&stocks[2]->code));
}

// After each edit the in-memory list and the codes stored for the block are compared with the same
// expected order.
TEST_F(GridTableTest, ListEditsKeepTheListAndTheBlockInStep) {
    CKxGridTable* table = MakeTable();
    SetUpColumns(*table, {kCode, kName});
    PageInfo report{};
    // Together with the block's name this ties the table to a stored block, which the edits below
    // rewrite.
    report.secondWord = CKxGridTable::kBlockReport;
    report.SetText("自选");
    table->SetStockRecord(report);
    std::vector<CStockInfo*> stocks = MakeStocks(6);
    table->LoadRowStocks(stocks);

    // Index 2 ends before the entry that was at index 5.
    EXPECT_EQ(table->MoveRowStock(2, 5), 1);
    // Before the move stocks[1] is at 2 and stocks[4] at 5. Taking stocks[1] out shifts the later
    // entries down, so landing before stocks[4] puts it at position 4.
    const std::vector<CStockInfo*> moved = {nullptr, stocks[0], stocks[2], stocks[3], stocks[1], stocks[4], stocks[5]};
    EXPECT_EQ(table->GetRowStocks(), moved);
    // The header's null entry exists only in the list; the stored block holds just the codes.
    std::vector<StockCode> codes;
    for (CStockInfo* stock : moved) {
        if (stock) codes.push_back(stock->code);
    }
    EXPECT_EQ(ReadBlockCodes("自选"), codes);
    // Refused moves: onto itself, from a negative position, and to position 7, one past the last
    // of the seven entries.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{3, 3}, {-1, 2}, {1, 7}}) {
        EXPECT_EQ(table->MoveRowStock(from, to), 0);
    }
    EXPECT_EQ(table->GetRowStocks(), moved);

    // Without a current stock nothing is removed; a block without a name
    // loses the stock from the list only.
    EXPECT_EQ(table->RemoveRowStock(TRUE, nullptr), 0);
    // A result of 1 means that both the list and the stored block lost the stock. The list goes
    // from seven entries to six.
    EXPECT_EQ(table->RemoveRowStock(TRUE, stocks[3]), 1);
    EXPECT_EQ(table->GetRowStocks().size(), 6u);
    codes.erase(std::find(codes.begin(), codes.end(), stocks[3]->code));
    EXPECT_EQ(ReadBlockCodes("自选"), codes);
    report.SetText("");
    table->SetStockRecord(report);
    // The -1 tells this case from the 0 for nothing removed: the list shrinks to five, and the
    // stored block still holds the stock.
    EXPECT_EQ(table->RemoveRowStock(TRUE, stocks[4]), -1);
    EXPECT_EQ(table->GetRowStocks().size(), 5u);
    EXPECT_EQ(ReadBlockCodes("自选"), codes);
}

// Removal has to work from the stock list and not from the visible rows. Otherwise the block
// written in the first second would lack the stocks past row 29.
TEST_F(GridTableTest, RemovingSelectedRowsKeepsTheStocksOfRowsNotDrawnYet) {
    CKxGridTable* table = MakeTable();
    SetUpColumns(*table, {kCode, kName, kLast});
    std::vector<CStockInfo*> stocks = MakeStocks(40);
    table->LoadRowStocks(stocks);
    GridSetup rows;
    rows.flags = GridSetup::kRows;
    // Thirty rows at once: the rest come a second later.
    table->SetupGrid(rows);
    ASSERT_EQ(table->GetRowCount(), 30);
    const int row = table->GetFixedRowCount() + 1;
    // Read before the removal, because afterwards the row no longer stands for this stock.
    CStockInfo* removed = table->GetListStockOfRow(row);
    ASSERT_NE(removed, nullptr);
    // One selected cell in the first column behind the fixed ones is enough to mark the row for
    // removal.
    table->SetItemState(row, table->GetFixedColumnCount(), GridCell::kSelected);
    table->RemoveSelectedStocks("自选");
    // A block that cannot be read becomes an empty vector, so the size check fails plainly instead
    // of the access throwing.
    const std::vector<StockCode> codes = ReadBlockCodes("自选").value_or(std::vector<StockCode>());
    EXPECT_EQ(codes.size(), 39u);
    EXPECT_EQ(std::find(codes.begin(), codes.end(), removed->code), codes.end());
}

// The order of precedence is the saved scheme, then the profile's entry for the report key, then a
// name that follows from the report and its market.
TEST_F(GridTableTest, TabHeaderFollowsSchemeProfileAndReport) {
    struct Case {
        DWORD kind;
        WORD market;
        const char* profile;
        const char* expected;
    };
    // The entry 缺省 counts as no choice, so the market decides: 0x4101 gives 期货 both with it and
    // with an empty entry.
    const std::vector<Case> cases = {
        {CKxGridTable::kBlockReport, 0x1101, "", "股票"},  {CKxGridTable::kMarketReport, 0x5101, "", "股票"},
        {CKxGridTable::kMarketReport, 0x4101, "", "期货"}, {CKxGridTable::kMarketReport, 0x1104, "", "基金"},
        {CKxGridTable::kMarketReport, 0x1103, "", "债券"}, {CKxGridTable::kMarketReport, 0x2001, "", "港股"},
        {CKxGridTable::kMarketReport, 0x8001, "", "外汇"}, {CKxGridTable::kMarketReport, 0x4101, "缺省", "期货"},
        {CKxGridTable::kMarketReport, 0x1101, "我的方案", "我的方案"},
    };
    for (const Case& c : cases) {
        CKxGridTable* table = MakeTable();
        PageInfo report{};
        report.secondWord = c.kind;
        report.stockCode.marketType = c.market;
        table->SetStockRecord(report);
        profile_->WriteProfileString("报表TAB对应的抬头", "上证", c.profile);
        CString title;
        // Runs before SetReportKey on purpose. The profile entry is already written, yet without a
        // key no title is taken from it.
        table->GetReportTabTitles(title, CString());
        EXPECT_TRUE(title.IsEmpty()) << "no report key";
        table->SetReportKey("上证");
        EXPECT_EQ(table->GetDefaultTabHeader(), c.expected) << c.market;
        // The saved scheme must win in every case, including the one whose profile names a scheme
        // of its own.
        table->SetSavedScheme("存");
        EXPECT_EQ(table->GetDefaultTabHeader(), "存");
    }
}

// A scheme is a section of the settings file. One without entries is refused and must leave the
// columns and the saved scheme as they were.
TEST_F(GridTableTest, SchemesSwitchOnlyToSchemesWithEntries) {
    CKxGridTable* table = MakeTable();
    SetUpColumns(*table, {kCode, kName});
    table->SetReportKey("上证");
    const CString file = GetAppPath(kPathSetting) + "TableColGroup.cfg";
    // A single entry makes the scheme selectable; 10058 is the code field.
    IniWriteString("方案一", "0", "10058", file);
    EXPECT_EQ(table->SelectColumnScheme("无此方案"), 0);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_TRUE(table->GetSavedScheme().IsEmpty());

    // The base table builds no columns of its own.
    EXPECT_EQ(table->SelectColumnScheme("方案一"), 1);
    EXPECT_EQ(table->GetSavedScheme(), "方案一");
    EXPECT_TRUE(table->GetColumnItems().empty());
    // Outside an active page the choice is kept in the profile.
    EXPECT_EQ(profile_->GetProfileString("报表TAB对应的抬头", "上证"), "方案一");
    // The choice is stored in a second profile section as well, under the same report key, so both
    // places have to agree.
    EXPECT_EQ(profile_->GetProfileString("0-报表标签设置", "上证"), "方案一");
}

}  // namespace

// Stand-ins of the settings dialogs the header's commands open by class
// name: they answer OK at once, the column format having renamed 名称 and
// widened it.
class CDlgFieldChooser : public CDialog, public NamedDialogMode {
    DECLARE_DYNCREATE(CDlgFieldChooser)
public:
    // The table creates the dialog itself and a test never holds the object, so the mode is kept
    // in a static that outlives it.
    static int& LastMode() {
        static int mode = 0;
        return mode;
    }
    void SetDialogMode(int mode) override { LastMode() = mode; }
    INT_PTR DoModal() override { return IDOK; }
};
IMPLEMENT_DYNCREATE(CDlgFieldChooser, CDialog)
REGISTER_CLASS_ROLE(CDlgFieldChooser, ClassRole::kFieldChooser);

// Acts on the shared column definition from within DoModal, so the caller finds the edit in place
// when it receives IDOK.
class CDlgColumnFormat : public CDialog, public NamedDialogColumns {
    DECLARE_DYNCREATE(CDlgColumnFormat)
public:
    // Static for the same reason as LastMode: the test reads it after the dialog object is out of
    // reach.
    static std::string& Given() {
        static std::string given;
        return given;
    }
    // Packs the arguments into one string for a single comparison, such as "股票行情字段|名称|2". A null
    // column list counts as 0.
    void SetColumns(const CString& group, const CString& title, const std::vector<NamedDialogColumn>* columns) override {
        Given() = group.str() + "|" + title.str() + "|" + std::to_string(columns != nullptr ? columns->size() : 0);
    }
    INT_PTR DoModal() override {
        ColumnDef* def = FindColumnDef(10047);
        def->title = "简称";
        def->width = 12;
        return IDOK;
    }
};
IMPLEMENT_DYNCREATE(CDlgColumnFormat, CDialog)
REGISTER_CLASS_ROLE(CDlgColumnFormat, ClassRole::kColumnFormat);

namespace {

// The header's column commands of a table.
class ColumnCommandTable : public CKxGridTable {
public:
    using CKxGridTable::FormatColumns;
};

// Checks that a confirmed dialog takes effect in the open table, without the test rebuilding
// anything.
TEST_F(GridTableTest, TheColumnDialogsEditsShowAtOnce) {
    auto* table = new ColumnCommandTable;
    parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 600}));
    ASSERT_NE(table->Create(CRect(0, 0, 600, 400), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
    SetUpColumns(*table, {kCode, kName});
    // Column 1 is the name column, so the dialog is given its title as it was before the rename.
    table->FormatColumns(1);
    EXPECT_EQ(CDlgColumnFormat::Given(), "股票行情字段|名称|2");
    EXPECT_EQ(table->GetColumnItem(1)->text, "简称");

    // The field chooser's OK shows the table's field group again.
    table->SetReportKey("上证");
    table->SetSavedScheme("方案一");
    IniWriteString("方案一", "0", "10058", GetAppPath(kPathSetting) + "TableColGroup.cfg");
    // SendMessage returns only after the command has been handled, so the mode and the columns can
    // be checked right away.
    table->SendMessage(WM_COMMAND, 27442, 0);
    EXPECT_EQ(CDlgFieldChooser::LastMode(), 10002);
    EXPECT_TRUE(table->GetColumnItems().empty()) << "the base table builds no columns of its own";
}

TEST_F(GridTableTest, SchemeAndKeyTravelWithThePage) {
    CKxGridTable* source = MakeTable();
    source->SetReportKey("深证");
    CMemFile file;
    {
        // The inner scope matters: the archive's destructor flushes its buffer into the file,
        // which must happen before the file is rewound and read.
        CArchive out(&file, CArchive::store);
        source->SerializeScheme(out);
    }
    file.SeekToBegin();
    CKxGridTable* loaded = MakeTable();
    // These two columns are the witness: a scheme switch in the base table would leave none of
    // them.
    SetUpColumns(*loaded, {kCode, kName});
    CArchive in(&file, CArchive::load);
    loaded->SerializeScheme(in);
    EXPECT_EQ(loaded->GetReportKey(), "深证");
    // An empty scheme switches nothing.
    EXPECT_EQ(loaded->GetColumnItems().size(), 2u);
}

// The block export writes "market code name" per row stock into the file
// the user names (an empty list an empty file), and the text export goes
// to the grid-state folder under the table's title made a file name.
TEST_F(GridTableTest, ExportsWriteTheRowStocksAsABlockAndTheTextUnderTheTitle) {
    CKxGridTable* table = MakeTable();
    SetUpColumns(*table, {kCode, kName});
    const CString block = GetAppPath(kPathSaveGridInfo) + "块.txt";
    // Held in an optional so that the handler can be replaced later in the test; emplace ends the
    // old scope before it starts the new one.
    std::optional<plat::ModalHook::Scope> hook;
    hook.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Any dialog other than the file dialog is cancelled, so an unexpected one cannot block
        // the test.
        if (request.kind != plat::ModalKind::FileDialog) return IDCANCEL;
        auto* record = static_cast<OPENFILENAME*>(request.record);
        EXPECT_EQ(std::string(record->lpstrDefExt), "txt");
        // Plays the user's part by writing the chosen path into the buffer that the caller
        // supplied.
        std::strcpy(record->lpstrFile, block.GetString());
        return IDOK;
    });
    // Returns the whole file as text, or "(none)" when it cannot be opened, so that a missing file
    // and an empty one compare differently.
    auto read = [&block] {
        CFile file;
        if (!file.Open(block, CFile::modeRead)) return std::string("(none)");
        std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
        file.Read(text.data(), static_cast<UINT>(text.size()));
        return text;
    };
    EXPECT_EQ(table->ExportBlock(), 0);
    EXPECT_EQ(read(), "");
    std::vector<CStockInfo*> stocks = MakeStocks(2);
    stocks[0]->SetName("甲");
    stocks[1]->code.marketType = 0x8101;
    table->LoadRowStocks(stocks);
    // The result is the number of stocks written.
    EXPECT_EQ(table->ExportBlock(), 2);
    // The market type is written in decimal: 0x1101 is 4353 and 0x8101 is 33025. The second stock
    // has no name, so its line ends in the separating space.
    EXPECT_EQ(read(), "4353 600000 甲\n33025 600001 \n");
    // On a full disk the older file stays whole.
    stocks[1]->SetName("乙乙乙乙");
    {
        // The limit equals the present file's size, and the new text is longer by the name just
        // set, so it cannot fit. The block ends before the file is read again, which lifts the
        // limit.
        const testsupport::FileSizeLimit full(read().size());
        EXPECT_EQ(table->ExportBlock(), -1);
    }
    EXPECT_EQ(read(), "4353 600000 甲\n33025 600001 \n");

    // From here on each dialog is answered with yes; the text export chooses its own path and does
    // not need a file name.
    hook.emplace([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDYES; });
    EXPECT_EQ(table->ExportText(), 1);
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(table->GetExportFolder() + table->GetTitle() + ".TXT", status));
}

TEST_F(GridTableTest, SpareWidthIsSharedAmongRequestingColumns) {
    // A grid as wide as the columns' widths plus the spare characters and
    // one and a half characters of margin, every column asking for its
    // definition's width.
    const auto requestingTable = [this](const std::vector<WORD>& fields, int spare) {
        // Serves only to measure: the width of "0" in the fixed font has to be known before the
        // real table can be sized.
        CKxGridTable* probe = MakeTable();
        CClientDC dc(probe);
        CFont* previous = dc.SelectObject(probe->GetFixedFont(0));
        const int c = dc.GetTextExtent("0").cx;
        dc.SelectObject(previous);
        int sum = 0;
        for (WORD field : fields) sum += FindColumnDef(field)->width;
        // For widths adding up to 40 and a spare of 3 this is 43 characters plus the margin of one
        // and a half.
        CKxGridTable* table = MakeTable(c * (sum + spare) + c + c / 2);
        for (WORD field : fields) table->AddFieldColumn(field);
        // A nonzero request marks a column as one that takes part in the sharing.
        for (const auto& item : table->GetColumnItems()) item->widthRequest = item->GetDefWidth();
        return table;
    };
    struct Case {
        int spare;
        std::vector<int> gains;
    };
    const std::vector<WORD> fields = {10050, 10051, 10052, 10053, 10054};
    // Whole characters are dealt out from the left: 3 among five columns gives 1, 1, 1, 0, 0, and
    // 10 gives 2 to each.
    for (const Case& c : std::vector<Case>{{3, {1, 1, 1, 0, 0}}, {10, {2, 2, 2, 2, 2}}, {0, {0, 0, 0, 0, 0}}}) {
        CKxGridTable* table = requestingTable(fields, c.spare);
        std::vector<int> before;
        // Read anew in each case, because ApplyColumnWidths changes the shared definitions and the
        // previous case has already widened them.
        for (WORD field : fields) before.push_back(FindColumnDef(field)->width);
        table->ApplyColumnWidths();
        for (std::size_t k = 0; k < fields.size(); ++k) {
            EXPECT_EQ(FindColumnDef(fields[k])->width - before[k], c.gains[k]) << c.spare << " column " << k;
            // Requests are used up by one pass, including those of columns that gained nothing.
            EXPECT_EQ(table->GetColumnItem(static_cast<int>(k))->widthRequest, 0);
        }
    }
    // The code and marker columns keep their widths whatever they ask for.
    CKxGridTable* table = requestingTable({kMine, kCode, kName, 10076}, 20);
    table->ApplyColumnWidths();
    // Twenty characters were spare and all four columns asked; only the name column's width is
    // left unchecked here.
    EXPECT_EQ(FindColumnDef(kCode)->width, 9);
    EXPECT_EQ(FindColumnDef(kMine)->width, 1);
    EXPECT_EQ(FindColumnDef(10076)->width, 6);
}

// A stock is dragged out of the fixed cells onto the table's page view:
// from the 名称 cell of the first page by the grid's row drag (dropped
// outside the grid), from any other fixed cell, or from a later page, by
// a sideways move anywhere. A press in a cell's 2-pixel margin, a move
// straight down and Esc hand nothing over; a drop inside the grid from
// the 名称 cell moves the row.
TEST_F(GridTableTest, AStockDraggedOutOfAFixedCellGoesToThePageView) {
    // Reports an active page without a real page being set up around the table.
    class ActivePageTable : public CKxGridTable {
        BOOL IsInActivePage() override { return TRUE; }
    };
    struct Case {
        const char* what;
        int column;
        // A page above 0 also switches the table to paged mode; 0 leaves it unpaged.
        int page;
        POINT press;  // from the cell's top left
        // Measured from the press point. The grid is 400 high, so a move of 500 down ends outside
        // it, while 40 across and 30 down stays inside.
        POINT move;
        bool escape;
        bool dropped;
    };
    const Case cases[] = {
        {"code cell sideways", 0, 0, {6, 6}, {120, 0}, false, true},
        {"code cell sideways inside the grid", 0, 0, {6, 6}, {40, 30}, false, true},
        {"name cell out of the grid", 1, 0, {6, 6}, {0, 500}, false, true},
        {"name cell of a later page sideways", 1, 1, {6, 6}, {120, 0}, false, true},
        {"code cell's margin", 0, 0, {1, 6}, {120, 0}, false, false},
        {"code cell straight down", 0, 0, {6, 6}, {0, 40}, false, false},
        {"code cell, Esc", 0, 0, {6, 6}, {120, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 700}));
        auto* view = new CDropNotingView;
        // The table is created as a child of this view, which is where the drop message has to
        // arrive.
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), parent_, 1, nullptr));
        auto* table = new ActivePageTable;
        ASSERT_NE(table->Create(CRect(0, 0, 10, 10), view, 0, WS_CHILD | WS_VISIBLE), 0);
        table->MoveWindow(0, 0, 600, 400);
        SetUpColumns(*table, {kCode, kName, kLast});
        // Columns 0 and 1, the ones pressed in the cases, must both be fixed for the cases to mean
        // what they say.
        ASSERT_EQ(table->GetFixedColumnCount(), 2);
        std::vector<CStockInfo*> stocks = MakeStocks(40);
        table->LoadRowStocks(stocks);
        GridSetup rows;
        rows.flags = GridSetup::kRows;
        table->SetPaged(c.page > 0);
        table->SetupGrid(rows);
        if (c.page > 0) {
            ASSERT_TRUE(table->SetPagedRowCount(40, -1, 0));
            table->SetCurrentPageIndex(c.page);
        }
        const int row = table->GetFixedRowCount() + 2;
        CRect cell;
        ASSERT_TRUE(table->GetCellRect(row, c.column, cell));
        const POINT from{cell.left + c.press.x, cell.top + c.press.y};
        const POINT to{from.x + c.move.x, from.y + c.move.y};
        // Noted before the drag, so that it can be compared both with the stock dropped and with
        // the row's stock afterwards.
        CStockInfo* pressed = table->GetRowStock(row);
        // The simulated mouse works in screen coordinates, while the cell rectangle is in the
        // table's client coordinates.
        const auto screen = [table](POINT point) {
            ::ClientToScreen(table->m_hWnd, &point);
            return point;
        };
        backend_->MouseDown(screen(from));
        // A stop halfway gives the drag a start and then a further move, as a real mouse would.
        backend_->MouseMove(screen({from.x + c.move.x / 2, from.y + c.move.y / 2}));
        backend_->MouseMove(screen(to));
        // Sent while the button is still down; the release that follows must then hand nothing
        // over.
        if (c.escape) backend_->PressKey(VK_ESCAPE);
        backend_->MouseUp(screen(to));
        Pump();
        EXPECT_EQ(view->drops, c.dropped ? std::vector<CStockInfo*>{pressed} : std::vector<CStockInfo*>{});
        EXPECT_EQ(table->GetRowStock(row), pressed) << "no row moved";
        // The capture must be released on every path, the escaped and the refused drags included.
        EXPECT_EQ(::GetCapture(), HWND());
        parent_->DestroyWindow();
    }
}

// The 相关系数 header explains itself in the data tip; other headers and
// its data cells do not.
TEST_F(GridTableTest, TheCorrelationHeaderShowsItsTip) {
    // Static so that the lambda below can reach it without a capture.
    static std::vector<std::string> tips;
    static const DataTipHost host{
        [](POINT, const CString& title, const CString& text, int, HWND, bool hide) {
            // Calls that hide the tip are ignored. The text is cut short, so the check depends on
            // its beginning and not on the whole explanation.
            if (!hide) tips.push_back(std::string(title.GetString()) + "|" + text.Left(10).GetString());
        },
        nullptr};
    // The vector outlives a single run of the test, so entries from an earlier run have to go.
    tips.clear();
    GetFoundationServices().dataTipHost = &host;
    CKxGridTable* table = MakeTable();
    SetUpColumns(*table, {kCode, kName, kLast, 11324});
    table->LoadRowStocks(MakeStocks(3));
    GridSetup rows;
    rows.flags = GridSetup::kRows;
    table->SetupGrid(rows);
    const int column = table->FindColumnByField(11324);
    ASSERT_GE(column, 0);
    // The pointer visits the header cell itself, the header to its left, and a data cell below it;
    // only the first may add a tip.
    for (const auto& [row, col] : {std::pair{0, column}, std::pair{0, column - 1}, std::pair{2, column}}) {
        CRect cell;
        ASSERT_TRUE(table->GetCellRect(row, col, cell));
        Move(table->m_hWnd, cell.CenterPoint());
    }
    EXPECT_EQ(tips, std::vector<std::string>{"提示|相关系数是"});
    // The host is shared by the whole program, so it is taken out again to keep later tests from
    // reporting into this one.
    GetFoundationServices().dataTipHost = nullptr;
}

}  // namespace
}  // namespace gridtest
