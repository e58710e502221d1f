/*
 * Checks the text a table writes into its cells from quotes, position records, the stock itself
 * and finance data. Each test makes a small grid with one header row and three data rows, feeds a
 * single row or cell, and reads the result back by field id. The quote and record buffers are raw
 * bytes filled at fixed offsets, with everything else left at zero. Finance records live in a
 * store outside the table, so it is emptied before each test and cleared after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/FinanceData.h"
#include "comm/MarketCategoryNames.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridRowWriter.h"
#include "grid/ReportFieldIds.h"
#include "tests/grid/GridFixture.h"

namespace gridtablevalues_test {

class GridTableValuesTest : public gridtest::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        BuildColumnDefTable();
        EmptyFinanceData();
        // The market type and code identify the stock, and AddFinance files its record under this
        // code.
        stock_.code.marketType = 0x1101;
        stock_.code.SetCode("600001");
        stock_.SetName("浦发银行");
        stock_.referencePrice = 10000;
    }
    // The finance data goes first, while the base fixture is still up.
    void TearDown() override {
        ClearFinanceData(TRUE);
        GridFixture::TearDown();
    }

    // A table of the fields with one header row and three rows.
    CKxGridTable* MakeTable(std::initializer_list<WORD> fields) {
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 600}));
        auto* table = new CKxGridTable;
        EXPECT_NE(table->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        table->MoveWindow(0, 0, 800, 400);
        for (WORD field : fields) table->AddFieldColumn(field);
        GridSetup setup;
        setup.flags = GridSetup::kColumns;
        // Counts the header row, so rows 1 to 3 are free for data.
        setup.rowCount = 4;
        setup.fixedRowCount = 1;
        setup.items = &table->GetColumnItems();
        table->SetupGrid(setup);
        table->SetRowCount(4);
        return table;
    }
    static CString Text(CKxGridTable& table, int row, WORD field) {
        return table.GetItemText(row, table.FindColumnByField(field));
    }
    // Row and list index are passed separately because they can differ: the serial, name and
    // finance cells each use them in their own way.
    void Fill(CKxGridTable& table, int row, WORD field, CStockInfo* stock, int listIndex) {
        const int column = table.FindColumnByField(field);
        table.FillCell(row, column, table.GetCell(row, column), stock, listIndex, FALSE, nullptr);
    }
    void AddFinance(const CStockInfo& stock, WORD field, float value) {
        FinanceRecord finance;
        // Total assets sit at index 12, and the other fields lie at the same distance from it as
        // their ids.
        finance.values[field - kFieldTotalAssets + 12] = value;
        ASSERT_NE(AddFinanceRecord(stock.code, finance), nullptr);
    }

    CStockInfo stock_;
};

TEST_F(GridTableValuesTest, AQuoteFillsTheColumnsTheTableShows) {
    CKxGridTable* table = MakeTable({kFieldCode, kFieldPrice, kFieldChangePercent, kFieldTotalVolume});
    std::vector<BYTE> quote(GridRowWriter::kStockQuoteSize), extra(GridRowWriter::kExtraPartSize);
    // Prices are whole numbers in thousandths here: 10500 with the unit 1000 and two decimals is
    // shown as 10.50.
    const std::int32_t last = 10500, volume = 123456;
    std::memcpy(quote.data() + 12, &last, 4);
    std::memcpy(quote.data() + 16, &volume, 4);
    table->UpdateStockRow(2, &stock_, 1000, 2, 10000, quote.data(), extra.data(), nullptr,
                          CKxGridTable::kAnswerUpdate);
    EXPECT_EQ(Text(*table, 2, kFieldPrice), "+10.50");
    // The change against the reference of 10000 is 500, which is 5 percent.
    EXPECT_EQ(Text(*table, 2, kFieldChangePercent), "+5.00");
    // The volume is shown in hundreds and rounded: 123456 becomes 1234.56 and then 1235.
    EXPECT_EQ(Text(*table, 2, kFieldTotalVolume), "+1235");
    // The neighbouring row must stay empty; the update touches row 2 alone.
    EXPECT_EQ(Text(*table, 1, kFieldPrice), "");
}

TEST_F(GridTableValuesTest, PositionRecordsWriteTheColumnOfTheirSignOnly) {
    CKxGridTable* table = MakeTable({kFieldCode, kFieldBuyArrow, 10130});
    // A text already in the cell shows whether the update leaves the column alone or clears it.
    table->SetItemText(1, table->FindColumnByField(kFieldBuyArrow), "old");
    std::vector<BYTE> answer(24), record(18);
    // The negative value belongs in column 10130; the buy arrow column must not be written.
    const std::int16_t kind = 101, first = -3;
    std::memcpy(answer.data() + 16, &kind, 2);
    std::memcpy(record.data() + 8, &first, 2);
    table->UpdateRowFromRecord(1, &stock_, 1000, 2, 10000, answer.data(), record.data(), nullptr,
                               CKxGridTable::kRecordUpdate);
    EXPECT_EQ(Text(*table, 1, 10130), "-3");
    EXPECT_EQ(Text(*table, 1, kFieldBuyArrow), "old");
}

TEST_F(GridTableValuesTest, CellsOutsideTheQuoteComeFromTheStockAndItsRow) {
    CKxGridTable* table = MakeTable({kFieldSerial, kFieldCode, kFieldName, kFieldPreviousClose, kFieldDirectionMark,
                                     kFieldReportInfo, kFieldPrice});
    table->SetItemText(2, table->FindColumnByField(kFieldPrice), "kept");
    for (WORD field : {kFieldSerial, kFieldCode, kFieldName, kFieldPreviousClose, kFieldDirectionMark,
                       kFieldReportInfo, kFieldPrice}) {
        // The list index of -1 names no entry, so the serial cell falls back to the grid row,
        // which is 2.
        Fill(*table, 2, field, &stock_, -1);
    }
    EXPECT_EQ(Text(*table, 2, kFieldSerial), "2");
    EXPECT_EQ(Text(*table, 2, kFieldCode), GetStockCodeText(&stock_.code));
    EXPECT_EQ(Text(*table, 2, kFieldName), "浦发银行");
    // Without a market table the price unit is 1; the close is its own
    // reference, so it has no sign.
    EXPECT_EQ(Text(*table, 2, kFieldPreviousClose), " 10000.00");
    EXPECT_EQ(Text(*table, 2, kFieldDirectionMark), "!");
    EXPECT_EQ(Text(*table, 2, kFieldReportInfo), " ");
    EXPECT_EQ(Text(*table, 2, kFieldPrice), "");  // cleared, not written
    // The name cell also carries the stock's address, which links the row to its record.
    EXPECT_EQ(table->GetCell(2, table->FindColumnByField(kFieldName))->data, reinterpret_cast<LPARAM>(&stock_));

    // Without a stock the serial still shows the list index, 17 and not the row number 3, and the
    // name stays empty.
    Fill(*table, 3, kFieldSerial, nullptr, 17);
    Fill(*table, 3, kFieldName, nullptr, 17);
    EXPECT_EQ(Text(*table, 3, kFieldSerial), "17");
    EXPECT_EQ(Text(*table, 3, kFieldName), "");
}

TEST_F(GridTableValuesTest, FinanceCellsShowTheLocalSortsKeysOrTheFinanceRecord) {
    CKxGridTable* table = MakeTable({kFieldCode, kFieldEarningsPerShare, kFieldReturnOnEquity});
    // Only earnings get a value. Return on equity stays 0 in the same record, which gives an empty
    // cell.
    AddFinance(stock_, kFieldEarningsPerShare, -1.5f);
    Fill(*table, 1, kFieldEarningsPerShare, &stock_, 0);
    Fill(*table, 1, kFieldReturnOnEquity, &stock_, 0);
    EXPECT_EQ(Text(*table, 1, kFieldEarningsPerShare), " -1.500");
    EXPECT_EQ(Text(*table, 1, kFieldReturnOnEquity), "");  // 0 shows nothing

    // While the local sort holds the field's keys, the keys are shown.
    CStockInfo other;
    other.code.SetCode("600002");
    // The table's list starts with the header row's empty entry.
    LocalSortCache::StockList list{nullptr, &stock_, &other};
    // Fills the cache with one key per entry: -1.5 for stock_ from its finance record and 0 for
    // the other stock, which has none.
    table->GetLocalSortCache().SortStocks(&list, kFieldEarningsPerShare, 1);
    // A key of 0 is shown as 0.000, unlike a 0 from the finance record, which shows nothing. That
    // difference tells which source was used.
    Fill(*table, 1, kFieldEarningsPerShare, &other, 2);
    Fill(*table, 2, kFieldEarningsPerShare, &other, 1);
    EXPECT_EQ(Text(*table, 1, kFieldEarningsPerShare), "0.000");
    EXPECT_EQ(Text(*table, 2, kFieldEarningsPerShare), "0.000");  // another stock's key
    // Index 1 is the place of stock_ in the list, so its key matches here. The row number plays no
    // part in the lookup.
    Fill(*table, 3, kFieldEarningsPerShare, &stock_, 1);
    EXPECT_EQ(Text(*table, 3, kFieldEarningsPerShare), " -1.500");
}

}  // namespace gridtablevalues_test
