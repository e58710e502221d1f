#include <cstdint>
#include <string>

#include "comm/MarketTables.h"
#include "comm/StockCode.h"
#include "grid/CZelGridTableSpe.h"
#include "tests/comm/MarketFixture.h"
#include "tests/grid/GridFixture.h"

namespace gridtest {
namespace {

class RankingGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        commtest::MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "甲", 1000}, {"600001", "乙", 2000}}).Register();
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}));
    }
    void TearDown() override {
        DestroyAllMarketTables();
        GridFixture::TearDown();
    }
    CZelGridTableSpe* Make(int height) {
        auto* grid = new CZelGridTableSpe;
        EXPECT_NE(grid->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        grid->MoveWindow(0, 0, 300, height);
        return grid;
    }
};

// A part answer of the kind with its records (code, price, value).
struct Record {
    const char* code;
    std::int32_t price;
    std::int32_t value;
};
std::string Part(WORD kind, std::initializer_list<Record> records) {
    std::string part(24, '\0');
    Put(part, 16, kind);
    Put(part, 18, static_cast<std::int16_t>(records.size()));
    for (const Record& record : records) {
        std::string bytes(16, '\0');
        StockCode code;
        code.marketType = 0x1101;
        code.SetCode(record.code);
        Put(bytes, 0, code);
        Put(bytes, 8, record.price);
        Put(bytes, 12, record.value);
        part += bytes;
    }
    return part;
}

// The request asks for every kind of the market as many rows as the grid
// shows (the two-market pages for market 0x1301); the rows take the
// records of the grid's kind alone, leave out unknown stocks, and stop at
// the rows asked for.
TEST_F(RankingGridTest, TheRequestAsksForTheRowsShownAndAnAnswerFillsThem) {
    CZelGridTableSpe* grid = Make(200);
    EXPECT_TRUE(grid->BuildRankingRequest(1, 0x1101).empty()) << "not bound";
    grid->BindRanking(0, 0x001);
    const std::string request = grid->BuildRankingRequest(7, 0x1141);
    ASSERT_EQ(request.size(), 36u);
    const auto word = [&request](int at) { return static_cast<int>(*reinterpret_cast<const WORD*>(request.data() + at)); };
    EXPECT_EQ(word(0), 0x0205);
    EXPECT_EQ(request[2], 7);
    EXPECT_EQ(word(8), 0x1301);
    EXPECT_EQ(word(20), 0x1301);
    EXPECT_EQ(word(22), 8) << "trunc(199.5 / 21) - 1";
    EXPECT_EQ(word(24), 0x1FF);

    const std::string part = Part(0x001, {{"600001", 2100, 500}, {"699999", 1, 1}, {"600000", 0, -120}});
    grid->OnRankingData(reinterpret_cast<const BYTE*>(part.data()), static_cast<int>(part.size()));
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetRowStock(1)->code.CodeView(), "600001");
    EXPECT_EQ(grid->GetRowStock(2)->code.CodeView(), "600000");
    const int price = grid->GetColumnIndexByField(10049);
    const int value = grid->GetColumnIndexByField(10067);
    // Percentages in hundredths, in the stock's price decimals.
    EXPECT_NE(grid->GetItemText(1, value).Find("5.00"), -1) << grid->GetItemText(1, value).GetString();
    EXPECT_EQ(grid->GetItemText(1, value).Right(1), CString("%"));
    EXPECT_NE(grid->GetItemText(2, value).Find("-1.20"), -1) << grid->GetItemText(2, value).GetString();
    // No trade: the previous close, neither up nor down.
    EXPECT_EQ(grid->GetItemText(2, price).Find('+'), -1);
    EXPECT_EQ(grid->GetItemText(2, price).Find('-'), -1);

    const std::string other = Part(0x002, {{"600000", 1, 1}});
    grid->OnRankingData(reinterpret_cast<const BYTE*>(other.data()), static_cast<int>(other.size()));
    EXPECT_EQ(grid->GetRowStock(1)->code.CodeView(), "600001") << "another kind's records are not this grid's";

    // A grid two rows high asks for two and shows no more.
    CZelGridTableSpe* small = Make(80);
    small->BindRanking(3, 0x002);
    EXPECT_EQ(small->BuildRankingRequest(1, 0x1101).size(), 36u);
    EXPECT_EQ(CZelGridTableSpe::RequestedRows(), 2);
    const std::string three = Part(0x002, {{"600000", 1, 1}, {"600001", 1, 1}, {"600000", 1, 1}});
    small->OnRankingData(reinterpret_cast<const BYTE*>(three.data()), static_cast<int>(three.size()));
    EXPECT_EQ(small->GetRowCount(), 3);
}

}  // namespace
}  // namespace gridtest
