#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "tests/grid/GridFixture.h"

namespace gridtest {
namespace {

template <class T>
T Read(const std::string& packet, std::size_t offset) {
    T value{};
    std::memcpy(&value, packet.data() + offset, sizeof value);
    return value;
}

StockCode CodeIn(const std::string& packet, std::size_t offset) { return Read<StockCode>(packet, offset); }

class GridTableRequestTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        BuildColumnDefTable();
    }

    // A table of the report kind over the stocks, all rows on screen; a
    // paged table keeps its rows in pages of the grid's height.
    CKxGridTable* MakeReport(DWORD kind, WORD market, const std::vector<WORD>& stockMarkets, BOOL paged = FALSE) {
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 700}));
        auto* table = new CKxGridTable;
        EXPECT_NE(table->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        table->MoveWindow(0, 0, 900, 600);
        table->SetPaged(paged);
        PageInfo report{};
        report.secondWord = kind;
        report.stockCode.marketType = market;
        table->SetStockRecord(report);
        SetUpColumns(*table, {10058, 10047, 10049, 10057, 10122});
        std::vector<CStockInfo*> stocks;
        for (std::size_t k = 0; k < stockMarkets.size(); ++k) {
            auto& stock = records_.emplace_back(std::make_unique<CStockInfo>());
            stock->code.marketType = stockMarkets[k];
            stock->code.SetCode(std::to_string(600000 + k));
            stocks.push_back(stock.get());
        }
        table->LoadRowStocks(stocks);
        GridSetup rows;
        rows.flags = GridSetup::kRows;
        table->SetupGrid(rows);
        return table;
    }

    CStockInfo* Stock(std::size_t k) { return records_[k].get(); }

    std::vector<std::unique_ptr<CStockInfo>> records_;
};

TEST_F(GridTableRequestTest, VisibleRowsAreAskedForInOneQuoteRequest) {
    CKxGridTable* table = MakeReport(CKxGridTable::kMarketReport, 0x1101, std::vector<WORD>(10, 0x1101));
    StockRecordList requested;
    std::vector<std::string> packets;
    const std::string packet = table->BuildRequests(0x37, -1, &requested, &packets);
    ASSERT_EQ(packet.size(), 20u + 8 * 12);
    EXPECT_EQ(Read<WORD>(packet, 0), 0x0201);
    EXPECT_EQ(Read<BYTE>(packet, 2), 0x37);
    EXPECT_EQ(Read<DWORD>(packet, 4), table->GetRequestKey());
    EXPECT_EQ(CodeIn(packet, 8), Stock(0)->code);
    EXPECT_EQ(Read<WORD>(packet, 16), 11);
    EXPECT_EQ(Read<WORD>(packet, 18), 6);
    // Entry 0 stands for the header row; the spare entry stays zero.
    EXPECT_EQ(CodeIn(packet, 20), StockCode());
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(CodeIn(packet, 28 + 8 * k), Stock(k)->code) << k;
    EXPECT_EQ(CodeIn(packet, 20 + 8 * 11), StockCode());
    EXPECT_EQ(requested.size(), 10u);
    EXPECT_TRUE(packets.empty());

    // No rows, no request.
    table->ClearRowStocks();
    EXPECT_TRUE(table->BuildRequests(0x38, -1, nullptr, nullptr).empty());
}

TEST_F(GridTableRequestTest, ListsOfSeveralMarketsAskEachServerKindApart) {
    // Kind 1 (stocks), kind 2 (futures) and kind 6 (foreign markets).
    CKxGridTable* table =
        MakeReport(CKxGridTable::kListReport, 0, {0x1101, 0x4101, 0x1201, 0x5101});
    StockRecordList requested;
    std::vector<std::string> packets;
    const std::string last = table->BuildRequests(9, -1, &requested, &packets);
    ASSERT_EQ(packets.size(), 2u);
    // Stocks first, with a zero spare entry and option 0.
    EXPECT_EQ(Read<WORD>(packets[0], 16), 3);
    EXPECT_EQ(Read<WORD>(packets[0], 18), 0);
    EXPECT_EQ(packets[0].size(), 20u + 8 * 4);
    EXPECT_EQ(CodeIn(packets[0], 20), Stock(0)->code);
    EXPECT_EQ(CodeIn(packets[0], 28), Stock(2)->code);
    EXPECT_EQ(CodeIn(packets[0], 36), StockCode());
    EXPECT_EQ(CodeIn(packets[1], 20), Stock(1)->code);
    // The foreign markets' request comes last, with the correlation code.
    EXPECT_EQ(Read<WORD>(last, 16), 2);
    EXPECT_EQ(Read<WORD>(last, 18), 6);
    EXPECT_EQ(CodeIn(last, 20), Stock(3)->code);
    EXPECT_EQ(CodeIn(last, 28).marketType, 0x5C00);
    EXPECT_EQ(CodeIn(last, 28).GetCode(), "XGX");
    EXPECT_EQ(requested.size(), 5u);

    // Without a stock of kind 6 nothing asks for the correlation code.
    CKxGridTable* stocksOnly = MakeReport(CKxGridTable::kListReport, 0, {0x1101, 0x1201});
    packets.clear();
    const std::string only = stocksOnly->BuildRequests(9, -1, nullptr, &packets);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(Read<WORD>(only, 16), 3);
    EXPECT_EQ(Read<WORD>(only, 18), 6);
}

TEST_F(GridTableRequestTest, ServerSortsAskForThePageOfTheScope) {
    CKxGridTable* table = MakeReport(CKxGridTable::kMarketReport, 0x1101, std::vector<WORD>(10, 0x1101), TRUE);
    table->SetSortColumn(table->FindColumnByField(10057));
    table->SetSortOrder(0);
    const std::string market = table->BuildRequests(3, -1, nullptr, nullptr);
    ASSERT_EQ(market.size(), 20u + 8 * 3);
    EXPECT_EQ(Read<WORD>(market, 0), 0x0203);
    EXPECT_EQ(Read<WORD>(market, 16), 3);
    EXPECT_EQ(Read<WORD>(market, 20), 0x1101);
    EXPECT_EQ(Read<std::int16_t>(market, 22), 0);
    EXPECT_GE(Read<std::int16_t>(market, 24), 10);
    EXPECT_EQ(Read<BYTE>(market, 26), 1);
    EXPECT_EQ(Read<std::int32_t>(market, 28), 10057);
    EXPECT_EQ(Read<std::int16_t>(market, 32), 0);

    // A block is sorted as a list of its codes, and counts as one from then on.
    CKxGridTable* block = MakeReport(CKxGridTable::kBlockReport, 0, {0x1101, 0x1201, 0x1101}, TRUE);
    block->SetSortColumn(block->FindColumnByField(10049));
    block->SetSortOrder(1);
    const std::string list = block->BuildRequests(3, -1, nullptr, nullptr);
    ASSERT_EQ(list.size(), 20u + 8 * 6);
    EXPECT_EQ(Read<WORD>(list, 16), 6);
    EXPECT_EQ(Read<WORD>(list, 20), 0x0800);
    EXPECT_EQ(Read<BYTE>(list, 26), 0);
    EXPECT_EQ(Read<std::int16_t>(list, 32), 3);
    EXPECT_EQ(CodeIn(list, 8), Stock(10)->code);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(CodeIn(list, 36 + 8 * k), Stock(10 + k)->code);
    EXPECT_EQ(block->GetReportKind(), CKxGridTable::kListReport);

    // Turnover carries a float per stock when no row list is asked for.
    block->SetSortColumn(block->FindColumnByField(10122));
    const std::string turnover = block->BuildRequests(3, -1, nullptr, nullptr);
    EXPECT_EQ(Read<WORD>(turnover, 16), 6 + (4 * 4 + 7) / 8);
    EXPECT_EQ(turnover.size(), 20u + 8 * Read<WORD>(turnover, 16));
}

TEST_F(GridTableRequestTest, SortsWithoutAServerScopeFallBackToQuotes) {
    // A report of an unknown kind has no server scope: the sort is dropped.
    CKxGridTable* table = MakeReport(0x500, 0x1101, std::vector<WORD>(4, 0x1101), TRUE);
    table->SetSortColumn(table->FindColumnByField(10057));
    EXPECT_TRUE(table->BuildRequests(3, -1, nullptr, nullptr).empty());
    EXPECT_EQ(table->GetSortColumn(), -1);
    EXPECT_EQ(Read<WORD>(table->BuildRequests(4, -1, nullptr, nullptr), 0), 0x0201);

    // Names are sorted here; the rows shown are asked for as quotes.
    table->SetSortColumn(table->FindColumnByField(10047));
    EXPECT_EQ(Read<WORD>(table->BuildRequests(5, -1, nullptr, nullptr), 0), 0x0201);
}

}  // namespace
}  // namespace gridtest
