/*
 * Feeds hand-built packets to the tables of the right-hand panel and compares the text of their
 * cells, for futures, forex, high/low statistics and cursor values. The fixture registers the
 * markets, Make joins a table to a data object of its stock, and the record builders with Feed
 * turn a quote into an answer. Price cells begin with + above the reference price, - below it and
 * a blank at it, so the expected texts check the comparison as well as the number. Later tests
 * send the same packets through CCutRBottom, whose tables share the panel's data. The cursor table
 * tests pass texts directly, once with a window that receives them in the table's place.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chart/right/CCutRBottom.h"
#include "chart/right/CDrawRCursorTable.h"
#include "chart/right/CDrawRFuturesDetail.h"
#include "chart/right/CDrawRFuturesInfo.h"
#include "chart/right/CDrawRFuturesPosition.h"
#include "chart/right/CDrawRHighLow.h"
#include "chart/right/CDrawRPriceTable.h"
#include "chart/right/CDrawRQuote.h"
#include "chart/right/RightPanelData.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RightRegionParts.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/TickRecord.h"
#include "foundation/ValueText.h"
#include "foundation/ViewFlagBits.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/chart/right/RightTableFixture.h"

namespace righttest {
namespace {

using FuturesField = CDrawRFuturesInfo::Field;
using FQ = FuturesQuoteModel;

constexpr WORD kPlainFutures = 0x4200;
// SetUp registers the three- and five-level markets as 0x4400 and 0x4500 with sub-market 1, and
// their contracts are looked up with that 1 added to the type.
constexpr WORD kThreeLevels = 0x4401;
constexpr WORD kFiveLevels = 0x4501;
constexpr WORD kDepthMarket = 0x5900;
constexpr WORD kForeign = 0x5100;

// Fixture for tables that need registered markets and a data object behind them. It owns the data
// objects, while each test owns its tables, so the data outlives the tables that point to it.
class FuturesTablesTest : public RightTableTest {
protected:
    void SetUp() override {
        RightTableTest::SetUp();
        // Two contracts in one market let a test switch contract, or send an answer for the wrong
        // one, without changing the row set. The number with each contract is its reference price.
        Market(kPlainFutures, 0, {{"CU2604", "沪铜2604", 70000}, {"CU2605", "沪铜2605", 70500}});
        Market(0x4400, 1, {{"IF2606", "沪深2606", 3800}});
        Market(0x4500, 1, {{"IC2606", "中证2606", 5600}});
        Market(kDepthMarket, 0, {{"ES2606", "标普2606", 5200}});
        Market(0x5100, 0, {{"CL2606", "原油2606", 800}});
        // Forex prices are integers scaled by 10000 and shown with four decimals, so the reference
        // 71800 reads as 7.1800.
        commtest::MarketBuilder(0x8100, 20240503)
            .SubMarket("汇率", 0, {{"USDCNY", "美元人民币", 71800}, {"EURUSD", "欧元美元", 10900}})
            .Periods({{0, 1439}}, 1440)
            .PriceUnit(10000)
            .Decimals(4)
            .Register();
    }

    // The periods are minutes since midnight: 540 to 690 is 9:00 to 11:30 and 810 to 900 is 13:30
    // to 15:00. With a price unit of 1 and no decimals, a price in a packet and its text have the
    // same digits.
    static void Market(WORD type, int sub, const std::vector<commtest::StockEntry>& stocks) {
        commtest::MarketBuilder(type, 20240503)
            .SubMarket("期货", sub, stocks)
            .Periods({{540, 690}, {810, 900}}, 225)
            .PriceUnit(1)
            .Decimals(0)
            .Register();
    }

    static const CStockInfo* Contract(WORD type) {
        switch (type) {
            case kThreeLevels: return Stock(type, "IF2606");
            case kFiveLevels: return Stock(type, "IC2606");
            case kDepthMarket: return Stock(type, "ES2606");
            case kForeign: return Stock(type, "CL2606");
            // A type without a case of its own falls back to the plain contract, so a new market
            // constant needs its case here or its tests run on CU2604.
            default: return Stock(kPlainFutures, "CU2604");
        }
    }

    // The table of the stock, drawing from a data object of the stock that
    // takes the answers handed to the table.
    template <class Table>
    std::unique_ptr<Table> Make(const CStockInfo* stock, CRect rect = CRect(0, 0, 240, 600)) {
        // The data object sits on the heap behind a unique_ptr, so the address given to the table
        // stays valid when data_ grows for further tables.
        RightPanelData& data = *data_.emplace_back(std::make_unique<RightPanelData>());
        data.SetStock(stock);
        auto table = std::make_unique<Table>(rect);
        table->SetPanelData(&data);
        table->SetView(&view_);
        table->BuildRows(&view_, stock);
        table->SetStocks(stock, 1, &view_);
        return table;
    }

    // A quote of a contract traded up from a settlement of 70000.
    static FQ Quote(std::int32_t last = 70100, std::int32_t settlement = 70000) {
        // The prices lie on both sides of the settlement, so a wrong comparison shows in the sign:
        // the low of 69800 reads -69800 and the last price +70100. The outside volume of 2600 and
        // the inside volume of 2400 add up to the total of 5000.
        FQ q;
        q.SetBody(FQ::kOpen, 69900);
        q.SetBody(FQ::kHigh, 70200);
        q.SetBody(FQ::kLow, 69800);
        q.SetBody(FQ::kLast, last);
        q.SetBody(FQ::kTotalVolume, 5000);
        q.SetBody(FQ::kOpenInterest, 800);
        q.SetBody(FQ::kBid, 70090);
        q.SetBody(FQ::kBidVolume, 30);
        q.SetBody(FQ::kAsk, 70110);
        q.SetBody(FQ::kAskVolume, 20);
        q.SetBody(FQ::kPreviousSettlement, settlement);
        q.SetBody(FQ::kSettlement, 70060);
        q.SetBody(FQ::kAverage, 70050);
        q.SetTrade(FQ::kCurrentVolume, 7);
        q.SetTrade(FQ::kOutsideVolume, 2600);
        q.SetTrade(FQ::kInsideVolume, 2400);
        q.SetTrade(FQ::kOpenedToday, 300);
        q.SetTrade(FQ::kClosedToday, 250);
        return q;
    }

    // The head values and the body of a contract's quote record.
    static std::string Blocks(const FQ& q) {
        // The trade values come first and the body after them. The past-day packet relies on this
        // order when it cuts off the first kTradeSize bytes to keep the body alone.
        PacketWriter out;
        out.Records<std::int32_t>(q.trade);
        out.Records<std::int32_t>(q.body);
        return out.Take();
    }

    // In quote answers and pushes each quote follows the code of its contract, and a table finds
    // its own record by that code.
    static std::string Record(const StockCode& code, const FQ& q) {
        PacketWriter out;
        out.Put(code);
        out.Bytes(Blocks(q));
        return out.Take();
    }

    // Each price and volume tells its side and level, so a value in the wrong row is noticed. With
    // base 3800, level 3 gets the bid 3797 with volume 30 and the ask 3803 with volume 60. The
    // struct needs the leading :: because this function hides its name.
    static std::string DepthRecord(const StockCode& code, int base) {
        ::DepthRecord record{code, {}, {}};
        for (int level = 1; level <= kQuoteLevels; ++level) {
            record.bids[level - 1] = {base - level, static_cast<std::uint32_t>(10 * level)};
            record.asks[level - 1] = {base + level, static_cast<std::uint32_t>(20 * level)};
        }
        PacketWriter out;
        out.Put(record);
        return out.Take();
    }

    template <class Table>
    void Feed(Table& table, const FQ& q) {
        // The answer is addressed to the table's own stock and holds one record. Tests that need a
        // foreign, cut or pushed record build the packet themselves.
        Deliver(table, Answer(kPacketQuotes, table.GetStockInfo(), 1, Record(table.GetStockInfo()->code, q)));
    }

    // Finds the row by its meaning, since the same field stands at different rows in different
    // markets. Level 0 is for fields that have no price level.
    static CString FieldCell(const CDrawRFuturesInfo& table, FuturesField field, int level = 0) {
        const int row = table.FindRow(field, level);
        EXPECT_GE(row, 0) << static_cast<int>(field) << " " << level;
        return Cell(table, row);
    }

    // The data objects of the tables made.
    std::vector<std::unique_ptr<RightPanelData>> data_;
};

TEST_F(FuturesTablesTest, EachMarketTypeGetsItsRowSetWithTheRightGroupBesideTheLeft) {
    struct Case {
        WORD type;
        int rows;
        const char* firstLabel;
    };
    // The rows are split into two groups of equal size, so 24 rows make 12 lines on screen. The
    // depth market alone begins with its ask levels instead of the change.
    for (const Case& c : {Case{kPlainFutures, 12, "涨跌"}, Case{kThreeLevels, 24, "涨跌"}, Case{kFiveLevels, 32, "涨跌"},
                          Case{kDepthMarket, 36, "卖⑤"}}) {
        auto table = Make<CDrawRFuturesInfo>(Contract(c.type));
        EXPECT_EQ(table->GetRowCount(), c.rows) << c.type;
        EXPECT_EQ(table->GetRowsPerGroup(), c.rows / 2) << c.type;
        EXPECT_STREQ(table->GetRowDefs()[0].label, c.firstLabel) << c.type;
        // 涨幅 stands beside 涨跌, 开盘 beside 最新.
        for (auto [left, right] : {std::pair{FuturesField::kChange, FuturesField::kChangePercent}, {FuturesField::kLast, FuturesField::kOpen}}) {
            const int row = table->FindRow(left);
            // The right neighbour of a row is half the row count further on: with 24 rows, row 0
            // stands beside row 12. Their cells must share a top edge, with the second further to
            // the right.
            EXPECT_EQ(table->FindRow(right), row + c.rows / 2) << c.type;
            CRect a;
            CRect b;
            ASSERT_TRUE(table->GetCellRect(0, row, &a));
            ASSERT_TRUE(table->GetCellRect(0, row + c.rows / 2, &b));
            EXPECT_EQ(a.top, b.top) << c.type;
            EXPECT_LT(a.right, b.right) << c.type;
        }
        // The depth market has five levels too, so only the three-level type is singled out. Plain
        // contracts have no deeper levels and skip the block.
        const int deepest = c.type == kThreeLevels ? 3 : 5;
        if (c.type != kPlainFutures) {
            EXPECT_STREQ(table->GetRowDefs()[table->FindRow(FuturesField::kAskLevel, 2)].label, "卖②");
            EXPECT_STREQ(table->GetRowDefs()[table->FindRow(FuturesField::kBidLevel, deepest)].label,
                         deepest == 3 ? "买③" : "买⑤");
            // Level 4 must exist exactly where there are five levels; FindRow answers with a
            // negative row for a level the table lacks.
            EXPECT_EQ(table->FindRow(FuturesField::kBidLevel, 4) >= 0, deepest == 5);
        }
    }
    // One table serves three- and five-level contracts: a new contract of
    // the other kind rebuilds its rows.
    auto table = Make<CDrawRFuturesInfo>(Contract(kThreeLevels));
    // The row count must go from 24 to 32, which shows that SetStocks itself rebuilds the rows
    // without a call to BuildRows.
    table->SetStocks(Contract(kFiveLevels), 1, &view_);
    EXPECT_EQ(table->GetRowCount(), 32);
}

TEST_F(FuturesTablesTest, QuoteAnswersFillTheRowsByMeaning) {
    auto table = Make<CDrawRFuturesInfo>(Contract(kPlainFutures));
    Feed(*table, Quote());
    // The change is measured from the previous settlement: 70100 - 70000 = 100, and 100 / 70000 is
    // 0.14 percent. The settlement equals the reference and volumes have none, so both start with
    // a blank.
    EXPECT_EQ(FieldCell(*table, FuturesField::kLast), "+70100");
    EXPECT_EQ(FieldCell(*table, FuturesField::kChange), "+100.00");
    EXPECT_EQ(FieldCell(*table, FuturesField::kChangePercent), "+0.14%");
    EXPECT_EQ(FieldCell(*table, FuturesField::kLow), "-69800");
    EXPECT_EQ(FieldCell(*table, FuturesField::kPreviousSettlement), " 70000");
    EXPECT_EQ(FieldCell(*table, FuturesField::kAverage), "+70050");
    EXPECT_EQ(FieldCell(*table, FuturesField::kAsk), "+70110");
    EXPECT_EQ(FieldCell(*table, FuturesField::kBidVolume), " 30");

    // The day's minutes and the quote with ticks carry the same quote at
    // their own offsets and fill the same rows.
    for (auto [type, tradeAt] : {std::pair{kPacketTrendMinutes, 20}, {kPacketQuoteTicks, 16}}) {
        auto other = Make<CDrawRFuturesInfo>(Contract(kPlainFutures));
        std::string packet = Answer(type, other->GetStockInfo(), 0, "");
        // Brings the packet to the exact length at which the quote begins, 20 bytes for the
        // minutes and 16 for the ticks, padding with zeros or cutting as needed. At any other
        // length the values would be read from shifted positions.
        packet.resize(tradeAt, '\0');
        Deliver(*other, packet + Blocks(Quote()));
        for (FuturesField field : {FuturesField::kLast, FuturesField::kChange, FuturesField::kAsk, FuturesField::kBidVolume, FuturesField::kAverage}) {
            // The first table, filled by a plain quote answer, is the yardstick, so the three
            // kinds of packet are held to the same texts.
            EXPECT_EQ(FieldCell(*other, field), FieldCell(*table, field)) << type;
        }
    }
}

TEST_F(FuturesTablesTest, ChangeAndItsPercentWantALastPriceAndASettlement) {
    // Without a last price the difference would come out as -70000, and without a settlement the
    // percent would divide by 0. Both cells get the placeholder in either case.
    for (auto [last, settlement] : {std::pair{0, 70000}, {70100, 0}}) {
        auto table = Make<CDrawRFuturesInfo>(Contract(kPlainFutures));
        Feed(*table, Quote(last, settlement));
        EXPECT_EQ(FieldCell(*table, FuturesField::kChange), GetEmptyValueText()) << last;
        EXPECT_EQ(FieldCell(*table, FuturesField::kChangePercent), GetEmptyValueText()) << last;
    }
}

TEST_F(FuturesTablesTest, AnswersThatCarryNoQuoteOfTheContractChangeNothing) {
    auto table = Make<CDrawRFuturesInfo>(Contract(kPlainFutures));
    // A first record of a share (a 112-byte body), another contract's
    // answer, and a quote cut short.
    const StockCode share = Stock(kShares, "600000")->code;
    // The answer names the table's own contract, but its record carries a share's code. The 16
    // zero bytes bring the record to the length of a share's, so only the code in the record can
    // tell that the quote is not the contract's.
    Deliver(*table, Answer(kPacketQuotes, table->GetStockInfo(), 1, Record(share, Quote()) + std::string(16, '\0')));
    Deliver(*table, Answer(kPacketQuotes, Stock(kPlainFutures, "CU2605"), 1,
                           Record(Stock(kPlainFutures, "CU2605")->code, Quote())));
    // Keeps the first 100 bytes, so the code is right but the body is incomplete. Such a record
    // must be dropped whole, not shown in part.
    Deliver(*table, Answer(kPacketQuotes, table->GetStockInfo(), 1,
                           Record(table->GetStockInfo()->code, Quote()).substr(0, 100)));
    for (int row = 0; row < table->GetRowCount(); ++row) EXPECT_TRUE(Cell(*table, row).IsEmpty()) << row;
    // In the history window only the past day's answers count.
    table->GetPanelData()->SetHistory(true);
    // This quote is complete and for the right contract, so only the history setting can keep it
    // out.
    Feed(*table, Quote());
    EXPECT_TRUE(FieldCell(*table, FuturesField::kLast).IsEmpty());
}

TEST_F(FuturesTablesTest, TheDepthMarketShowsOrderImbalanceAndLimitsAndDropsTheThinnerSideOfACrossedBook) {
    // The ratio is bids minus asks over their sum. Bids of 300 against asks of 100 give 200 / 400
    // = +50%, and 10 against 30 gives -20 / 40 = -50%. An empty ratio stands for the placeholder,
    // expected when both sides are equal and when there is no volume to divide by.
    struct Case {
        std::int32_t bids[3];
        std::int32_t asks[3];
        const char* ratio;
    };
    // Bid volumes at 28, 64, 88 and ask volumes at 36, 52, 76.
    for (const Case& c : {Case{{10, 20, 30}, {30, 20, 10}, ""}, Case{{0, 0, 0}, {0, 0, 0}, ""},
                          Case{{100, 100, 100}, {50, 25, 25}, "+50.00%"}, Case{{10, 0, 0}, {30, 0, 0}, "-50.00%"}}) {
        auto table = Make<CDrawRFuturesInfo>(Contract(kDepthMarket));
        FQ q = Quote(5210, 5200);
        // The volumes of all three levels are set in every case, because the quote's own 30 and 20
        // would otherwise enter the sums.
        q.SetBody(FQ::kBidVolume, c.bids[0]);
        q.SetBody(64, c.bids[1]);
        q.SetBody(88, c.bids[2]);
        q.SetBody(FQ::kAskVolume, c.asks[0]);
        q.SetBody(52, c.asks[1]);
        q.SetBody(76, c.asks[2]);
        Feed(*table, q);
        // Tests the first character, which is 0 only for an empty text.
        const CString expected = *c.ratio != 0 ? CString(c.ratio) : GetEmptyValueText();
        EXPECT_EQ(FieldCell(*table, FuturesField::kOrderRatio), expected) << c.bids[0];
        // A ratio below 0 is drawn with its minus.
        if (*c.ratio == '-') { EXPECT_NE(FindText(Texts(*table), c.ratio), nullptr); }
    }
    auto table = Make<CDrawRFuturesInfo>(Contract(kDepthMarket));
    FQ q = Quote(5210, 5200);
    q.SetBody(FQ::kLimitUp, 5460);
    q.SetBody(FQ::kLimitDown, 4940);
    // Every ask level at the bid, with less volume: the asks go.
    q.SetBody(FQ::kBid, 5205);
    // The bid keeps its volume of 30 from Quote, so with an ask volume of 3 the asks are the
    // thinner side. The entries at 48 and 56 put the deeper asks at the same price.
    q.SetBody(FQ::kAsk, 5205);
    q.SetBody(48, 5205);
    q.SetBody(56, 5205);
    q.SetBody(FQ::kAskVolume, 3);
    Feed(*table, q);
    // Compares the sign and four digits only, so decimals behind them do not matter. The limits
    // lie on either side of the 5200 settlement.
    EXPECT_EQ(FieldCell(*table, FuturesField::kLimitUp).Left(5), "+5460");
    EXPECT_EQ(FieldCell(*table, FuturesField::kLimitDown).Left(5), "-4940");
    EXPECT_EQ(FieldCell(*table, FuturesField::kAskLevel, 1), GetEmptyValueText());
    EXPECT_EQ(FieldCell(*table, FuturesField::kAskLevelVolume, 1), GetEmptyValueText());
    EXPECT_EQ(FieldCell(*table, FuturesField::kBidLevel, 1).Left(5), "+5205");
    // Dropping one side of the book must leave the rest of the quote in place.
    EXPECT_EQ(FieldCell(*table, FuturesField::kOutsideVolume), " 2600");
}

TEST_F(FuturesTablesTest, DepthLevelsTwoToFiveLandInTheRowsOfTheirLevel) {
    auto five = Make<CDrawRFuturesInfo>(Contract(kFiveLevels));
    const StockCode own = five->GetStockInfo()->code;
    // The first record belongs to another contract and has prices near 100, so a table that took
    // records by position and not by code would show those.
    const std::string records = DepthRecord(Contract(kThreeLevels)->code, 100) + DepthRecord(own, 5600);
    Deliver(*five, Answer(kPacketMarketCodeList, five->GetStockInfo(), 2, records));
    for (int level = 2; level <= 5; ++level) {
        // No quote has arrived, so the signs come from the reference price of 5600 registered for
        // the contract: level 2 asks at 5602 (+) and bids at 5598 (-).
        EXPECT_EQ(FieldCell(*five, FuturesField::kAskLevel, level), CString("+") + std::to_string(5600 + level).c_str());
        EXPECT_EQ(FieldCell(*five, FuturesField::kBidLevel, level), CString("-") + std::to_string(5600 - level).c_str());
        EXPECT_EQ(FieldCell(*five, FuturesField::kAskLevelVolume, level), CString(" ") + std::to_string(20 * level).c_str());
        EXPECT_EQ(FieldCell(*five, FuturesField::kBidLevelVolume, level), CString(" ") + std::to_string(10 * level).c_str());
    }
    // The depth record holds a level 1 as well, but that row must stay empty until a quote fills
    // it.
    EXPECT_TRUE(FieldCell(*five, FuturesField::kAskLevel, 1).IsEmpty()) << "level 1 comes from the quote";

    // A depth push for the three-level table fills its two deeper levels;
    // a count beyond the records reads only what the packet holds.
    auto three = Make<CDrawRFuturesInfo>(Contract(kThreeLevels));
    const StockCode code = three->GetStockInfo()->code;
    // The count claims 9 records, while the packet holds one whole record of another contract and
    // 60 bytes of the table's own. The cut record must not be read, so level 2 stays empty.
    Deliver(*three, Answer(kPacketDepthPush, nullptr, 9, DepthRecord(own, 1) + DepthRecord(code, 3800).substr(0, 60)));
    EXPECT_TRUE(FieldCell(*three, FuturesField::kAskLevel, 2).IsEmpty());
    // The count is still too high, but the one record is whole, so it is read.
    Deliver(*three, Answer(kPacketDepthPush, nullptr, 9, DepthRecord(code, 3800)));
    EXPECT_EQ(FieldCell(*three, FuturesField::kAskLevel, 3), "+3803");
    EXPECT_EQ(three->FindRow(FuturesField::kAskLevel, 4), -1);
}

// A contract's data takes its pushes, quote answers and depth for today;
// its intraday and tick answers always; the past day only in a history
// window, with the minute of its last quote.
TEST_F(FuturesTablesTest, AContractsDataTakesTodaysAnswersOrInAHistoryWindowThePastDay) {
    const CStockInfo* contract = Contract(kThreeLevels);
    const FQ q = Quote();
    // The tick packet has its quote at kQuoteAt, not straight after a full answer head, so it is
    // written at an explicit position.
    PacketWriter ticks(AnswerHeader(kPacketQuoteTicks, contract, 0));
    ticks.Bytes(trendlayout::kQuoteAt, Blocks(q));
    // A past day: its record with the body of its last quote and, where the
    // others count their points, the minute of that quote.
    PacketWriter pastDay(AnswerHeader(kPacketTrendDay, contract, 0));
    TrendDayRecord record;
    record.date = 20240502;
    record.previousClose = 69000;
    // This field ends up as the quote's minute; the last check of the test looks for 0x2A there.
    record.minuteCount = 0x2A;
    pastDay.Put(trendlayout::kDayRecordAt, record);
    // The snapshot of a past day has only the body of the quote, so the trade values in front are
    // cut off.
    pastDay.Bytes(trendlayout::kDaySnapshotAt, Blocks(q).substr(FQ::kTradeSize));
    const std::string day = pastDay.Take();
    // The two flags say whether the answer is to be taken outside and inside a history window.
    // Only the intraday and tick answers are taken in both.
    const struct {
        const char* name;
        std::string packet;
        bool today;
        bool inHistory;
    } cases[] = {
        {"push", Answer(kPacketCodeList, nullptr, 1, Record(contract->code, q)), true, false},
        {"quotes", Answer(kPacketQuotes, contract, 1, Record(contract->code, q)), true, false},
        {"intraday", Answer(kPacketTrendMinutes, contract, 0, Blocks(q)), true, true},
        {"ticks", ticks.Take(), true, true},
        {"past day", day, false, true},
        {"depth", Answer(kPacketDepthPush, nullptr, 1, DepthRecord(contract->code, 3800)), true, false},
    };
    for (const auto& c : cases) {
        for (const bool history : {false, true}) {
            // A fresh data object for each run, so that a value taken from an earlier packet
            // cannot count for this one.
            RightPanelData data;
            data.SetStock(contract);
            data.SetHistory(history);
            const CommEvent event = charttest::CompleteAnswer(c.packet);
            if (const auto received = ReceivedAnswer(&event, false)) data.OnAnswer(*received, &view_);
            // Either sign means the packet was taken: the last price of 70100 from a quote, or the
            // level 3 ask of 3800 + 3 = 3803, at index 2, from a depth record.
            const bool taken = data.GetFuturesQuote().Body(FQ::kLast) == 70100 || data.GetFuturesDepth().askPrice[2] == 3803;
            EXPECT_EQ(taken, history ? c.inHistory : c.today) << c.name << (history ? " in history" : " today");
            if (taken && c.packet == day) { EXPECT_EQ(data.GetFuturesQuote().Trade(FQ::kMinute), 0x2A) << "the day's minute"; }
        }
    }
}

TEST_F(FuturesTablesTest, ThreeAndFiveLevelFuturesAskForTheirDepthWithTheQuote) {
    // A plain contract has no deeper levels to fill, so it sends the quote request alone.
    for (auto [type, packets] : {std::pair{kThreeLevels, 2u}, {kFiveLevels, 2u}, {kPlainFutures, 1u}}) {
        auto table = Make<CDrawRFuturesInfo>(Contract(type));
        std::vector<std::string> sent;
        table->AppendRequests(9, nullptr, &sent);
        ASSERT_EQ(sent.size(), packets) << type;
        // The order matters: the quote request comes first and the depth request second.
        const WORD types[] = {kPacketQuotes, kPacketMarketCodeList};
        for (std::size_t i = 0; i < sent.size(); ++i) {
            // The head names the contract once, and the list from byte 20 names it again as its
            // single entry, which ends the packet at 28 bytes. Both places must hold the same
            // code.
            ASSERT_EQ(sent[i].size(), 28u);
            const PacketReader request(sent[i].data(), 28);
            EXPECT_EQ(request.Type(), types[i]);
            EXPECT_EQ(request.RequestIndex(), 9);
            // The key of the table must be in each request it sends, the depth request included.
            EXPECT_EQ(request.Key(), table->GetRequestKey());
            EXPECT_EQ(request.Count(), 1);
            EXPECT_TRUE(IsSameStockCode(request.Code(), Contract(type)->code));
            EXPECT_TRUE(IsSameStockCode(request.CodeAt(20), Contract(type)->code));
        }
    }
}

TEST_F(FuturesTablesTest, ThePositionTableShowsTheOpenInterestAddedSinceTheLastUpdate) {
    auto table = Make<CDrawRFuturesPosition>(Contract(kPlainFutures));
    EXPECT_EQ(table->GetRowCount(), 14);
    EXPECT_EQ(table->GetRowsPerGroup(), 7);
    // Row numbers, as this table is checked by position: rows 0 to 6 form the left group and 7 to
    // 13 the right.
    constexpr int kInterest = 1;
    constexpr int kSettlement = 2;
    constexpr int kAdded = 8;
    constexpr int kDayAdded = 9;
    constexpr int kClosed = 10;
    FQ q = Quote();
    Feed(*table, q);
    EXPECT_EQ(Cell(*table, kInterest), "+800");
    EXPECT_EQ(Cell(*table, kSettlement), "+70060");
    EXPECT_EQ(Cell(*table, kAdded), GetEmptyValueText()) << "nothing to compare the first update with";
    EXPECT_EQ(Cell(*table, kDayAdded), " ");
    EXPECT_EQ(Cell(*table, kClosed), " 250");
    // The added interest is the difference from the previous update: 820 - 800 = 20.
    q.SetBody(FQ::kOpenInterest, 820);
    Feed(*table, q);
    EXPECT_EQ(Cell(*table, kAdded), "+20");
    // A server lot size counts the volumes in its lots.
    q.SetBody(FQ::kServerLot, 10);
    q.SetBody(FQ::kOpenInterest, 780);
    Feed(*table, q);
    EXPECT_EQ(Cell(*table, kAdded), "-4");
    EXPECT_EQ(Cell(*table, 0), " 500");
    // A change of contract forgets the last open interest.
    table->GetPanelData()->SetStock(Stock(kPlainFutures, "CU2605"));
    table->SetStocks(Stock(kPlainFutures, "CU2605"), 1, &view_);
    Feed(*table, q);
    EXPECT_EQ(Cell(*table, kAdded), GetEmptyValueText());
}

TEST_F(FuturesTablesTest, TheFuturesTickListSharesItsWidthByWeight) {
    auto list = std::make_unique<CDrawRFuturesDetail>(CRect(0, 0, 270, 200));
    list->SetView(&view_);
    // The weights add up to 270, the width of the list, so each column is as many pixels wide as
    // its weight.
    list->SetColumnWeights(&view_, CDrawRTickDetail::kLayoutFutures, {70, 60, 50, 50, 40});
    list->SetStocks(Contract(kPlainFutures), 1, &view_);
    list->SetRect(CRect(0, 0, 270, 200), &view_);
    EXPECT_EQ(list->GetColumnCount(), 5);
    // Running sums of the weights, so that column n spans from edges[n] to edges[n + 1].
    const int edges[] = {0, 70, 130, 180, 230, 270};
    for (int n = 0; n < 5; ++n) {
        int left = -1;
        int right = -1;
        ASSERT_TRUE(list->GetColumnX(n, &left, &right));
        EXPECT_EQ(left, edges[n]);
        EXPECT_EQ(right, edges[n + 1]);
        CRect cell;
        list->GetCellRect(n, list->GetFirstRow(), &cell);
        // The last cell ends inside the table's one-pixel margin.
        EXPECT_EQ(cell.Width(), edges[n + 1] - edges[n] - (n == 4 ? 1 : 0)) << n;
    }
    int left = -1;
    int right = -1;
    // The five columns are numbered 0 to 4, so 5 is the first number without a position.
    EXPECT_FALSE(list->GetColumnX(5, &left, &right));
    // A narrow list keeps the time whole and ends at its own right edge.
    list->SetRect(CRect(0, 0, 120, 200), &view_);
    CRect time;
    CRect last;
    list->GetCellRect(0, list->GetFirstRow(), &time);
    list->GetCellRect(4, list->GetFirstRow(), &last);
    // Its plain share would be 120 * 70 / 270 = 31 pixels, too narrow for the time, so the column
    // gets more than its weight and the others must fit into the rest.
    EXPECT_GT(time.Width(), 120 * 70 / 270);
    EXPECT_EQ(last.right, list->GetPosRect().right - 1);
    // An empty list of weights takes the weighted layout away, so there are no column positions
    // and the count falls back to three.
    list->SetColumnWeights(&view_, 3, {});
    EXPECT_FALSE(list->GetColumnX(0, &left, &right));
    EXPECT_EQ(list->GetColumnCount(), 3) << "the stock columns";
}

TEST_F(FuturesTablesTest, PushedQuotesAddATradeOnANewPriceOrOnTheDepthMarketOnNewVolume) {
    for (WORD type : {kPlainFutures, kDepthMarket}) {
        auto list = std::make_unique<CDrawRFuturesDetail>(CRect(0, 0, 270, 200));
        list->SetView(&view_);
        list->SetColumnWeights(&view_, CDrawRTickDetail::kLayoutFutures, {70, 60, 50, 50, 40});
        list->SetStocks(Contract(type), 1, &view_);
        // Sends a push with the given last price and total volume; the bid of 70090 and the ask of
        // 70110 stay the same throughout.
        const auto push = [&](std::int32_t last, std::int32_t volume) {
            FQ q = Quote(last);
            q.SetBody(FQ::kTotalVolume, volume);
            Deliver(*list, Answer(kPacketCodeList, nullptr, 1, Record(Contract(type)->code, q)));
        };
        // A plain contract adds trades at 70100, 70110 and 70120 and skips the third push, whose
        // price is unchanged. The depth market adds them at volumes 100, 120 and 130 and skips the
        // fourth push, whose volume is unchanged.
        push(70100, 100);
        push(70110, 120);
        push(70110, 130);
        push(70120, 130);
        // Plain: three new prices; depth market: three rises of volume.
        ASSERT_EQ(list->GetRowCount(), 3) << type;
        // Cells are numbered row by row, so row r, column c is cell r * columns + c. Column 1
        // holds the price and column 2 the volume.
        const int columns = list->GetColumnCount();
        // The second trade has 120 - 100 = 20, and its price of 70110 is the ask, hence the plus.
        EXPECT_EQ(Cell(*list, columns + 2), "+20") << "a trade at the ask";
        // Leaves out the sign and takes five digits. The third trade differs by type, as the plain
        // contract skipped the repeated price and the depth market the repeated volume.
        EXPECT_EQ(Cell(*list, 2 * columns + 1).Mid(1, 5), type == kPlainFutures ? "70120" : "70110") << type;
        // For the plain contract this volume counts from the last trade added, not from the last
        // push: 130 - 120 = 10, though the push before it already stood at 130.
        EXPECT_EQ(Cell(*list, 2 * columns + 2), "+10") << type;
    }
}

TEST_F(FuturesTablesTest, TheBottomRegionShowsAContractsTablesAndThePositionTableInItsMode) {
    charttest::RecordingView view;
    view.SetMainData(&main_);
    const CRect panel(0, 0, 240, 600);
    CCutRBottom bottom(CRect(), Contract(kThreeLevels), &view);
    bottom.SetRect(panel, &view);
    bottom.SetBottomMode(CCutRBottom::kModeTicks);
    // These pointers are used again after the mode changes below: the modes show and hide the
    // tables, and the objects must live on until the stock changes.
    auto* top = dynamic_cast<CDrawRFuturesInfo*>(bottom.GetTopTable());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetRowCount(), 24);
    auto* ticks = dynamic_cast<CDrawRFuturesDetail*>(bottom.GetBottomTable());
    ASSERT_NE(ticks, nullptr);
    EXPECT_EQ(ticks->GetColumnCount(), 5);
    EXPECT_TRUE(top->IsVisible());
    EXPECT_TRUE(ticks->IsVisible());
    // The tick list begins exactly where the quote table ends, without gap or overlap.
    EXPECT_EQ(ticks->GetPosRect().top, top->GetPosRect().bottom);

    // The quote mode asks for the quote and the depth.
    std::vector<std::string> packets;
    bottom.SetBottomMode(40000);
    bottom.BuildRequestList(5, 40000, &packets, nullptr);
    // Other requests may be in the list too; what counts is that the one for the depth levels is
    // among them.
    EXPECT_TRUE(std::ranges::any_of(packets, [](const std::string& packet) {
        return PacketReader(packet.data(), static_cast<int>(packet.size())).Type() == kPacketMarketCodeList;
    }));

    // 多空统计表 sits under the quote table with exactly its own height.
    bottom.SetBottomMode(CCutRBottom::kModePosition);
    CDrawRTable* position = bottom.GetPositionTable();
    ASSERT_NE(position, nullptr);
    // One quote answer fills both from the panel's data, the depth the
    // quote table's deeper levels.
    const std::string quote = Answer(kPacketQuotes, Contract(kThreeLevels), 1, Record(Contract(kThreeLevels)->code, Quote()));
    const std::string depth = Answer(kPacketDepthPush, nullptr, 1, DepthRecord(Contract(kThreeLevels)->code, 3800));
    // Both packets go to the region, not to a table, so the quote table and the position table
    // must each pick up their values from the shared data.
    for (const std::string* packet : {&quote, &depth}) {
        const CommEvent event = charttest::CompleteAnswer(*packet);
        bottom.ReceiveAnswer(&event, &view);
    }
    EXPECT_EQ(FieldCell(*top, FuturesField::kLast), "+70100");
    EXPECT_EQ(FieldCell(*top, FuturesField::kAskLevel, 3), "+3803");
    EXPECT_EQ(Cell(*position, 1), "+800") << "the open interest";
    EXPECT_TRUE(position->IsVisible());
    EXPECT_TRUE(top->IsVisible());
    // The position table takes the place of the tick list, which must be hidden while this mode is
    // on.
    EXPECT_FALSE(ticks->IsVisible());
    EXPECT_EQ(position->GetPosRect().top, top->GetPosRect().bottom);
    // Fitted: its rows' height, not the rest of the panel.
    EXPECT_LT(position->GetPosRect().Height(), position->GetClientRect().Height() + 10);
    // In a unit of its own no quote table stands above it: the mode still
    // asks for the quote the table shows.
    charttest::RecordingView unitView;
    unitView.SetMainData(&main_);
    // Clearing kNested makes the region a unit of its own, where the position table stands without
    // a quote table.
    unitView.SetViewFlags(viewflag::kNested, FALSE);
    CCutRBottom unit(CRect(), Contract(kThreeLevels), &unitView);
    unit.SetRect(panel, &unitView);
    unit.SetBottomMode(CCutRBottom::kModePosition);
    EXPECT_EQ(unit.GetTopTable(), nullptr);
    std::vector<std::string> asked;
    unit.BuildRequestList(6, 0, &asked, nullptr);
    // The contract has three levels, yet only the quote is requested, because no table here shows
    // the deeper ones.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(PacketReader(asked[0].data(), static_cast<int>(asked[0].size())).Type(), kPacketQuotes);

    // A foreign contract other than the depth market lists its trades in
    // the stock columns; a plain contract gets the plain quote table.
    bottom.SetStock(const_cast<CStockInfo*>(Contract(kForeign)));
    bottom.SetBottomMode(CCutRBottom::kModeTicks);
    // The tables are fetched again after the change of stock, since the earlier pointers belong to
    // the three-level contract.
    EXPECT_EQ(bottom.GetBottomTable()->GetColumnCount(), 3);
    EXPECT_EQ(bottom.GetTopTable()->GetRowCount(), 12);
}

// The price-level chart of a contract has no captions over its values, but
// the level under the cursor still shows its price and volumes there.
TEST_F(FuturesTablesTest, ThePriceChartOfAContractShowsTheCursorsLevelWithoutCaptions) {
    charttest::RecordingView view;
    view.SetMainData(&main_);
    const CStockInfo* contract = Contract(kPlainFutures);
    CCutRBottom bottom(CRect(), contract, &view);
    bottom.SetRect(CRect(0, 0, 240, 600), &view);
    bottom.SetBottomMode(CCutRBottom::kModePriceLevels);
    PacketWriter ticks(AnswerHeader(kPacketTicks, contract, 0));
    // The count is written at its fixed place in the packet, and the tick records follow directly
    // behind it.
    ticks.Put(trendlayout::kTickListCountAt, std::int32_t{2});
    // The first trade is at the ask of 70100 and counts as bought, the second at the bid of 70050
    // and counts as sold. Two different prices make two levels.
    for (const auto& [price, volume] : {std::pair{70100, 30}, std::pair{70050, 50}}) {
        TickRecord tick;
        tick.minuteIndex = 1;
        tick.price = price;
        tick.volume = static_cast<std::uint32_t>(volume);
        tick.bid = 70050;
        tick.ask = 70100;
        ticks.Put(tick);
    }
    const std::string answer = ticks.Take();
    const CommEvent event = charttest::CompleteAnswer(answer);
    bottom.ReceiveAnswer(&event, &view);
    CDrawRPriceTable* chart = bottom.GetPriceTable();
    ASSERT_EQ(chart->GetLevels().size(), 2u);
    // The first press of the key puts the cursor on the top level, the higher price of 70100.
    EXPECT_EQ(bottom.OnKeyDown(VK_DOWN, 1, 0), 1);
    plat::RecordingDC dc(600, 600);
    chart->Draw(&dc, CRect(0, 0, 600, 600));
    std::vector<plat::DrawRecord> header = dc.RecordsOf(plat::DrawOp::Text);
    // Keeps only texts that end above the plot, because the same price or volume drawn inside the
    // chart would otherwise satisfy the searches below.
    std::erase_if(header, [&](const plat::DrawRecord& text) { return text.rect.bottom > chart->GetPlotRect().top; });
    EXPECT_EQ(FindText(header, "价位:"), nullptr);
    const plat::DrawRecord* price = FindText(header, "70100");
    ASSERT_NE(price, nullptr) << "the first level's price";
    // The price is above the reference of 70000, so it must have the colour of a rise.
    EXPECT_EQ(price->color, *rtable::ColourOf(rtable::kRiseItem));
    EXPECT_NE(FindText(header, "30"), nullptr) << "bought at the ask";
    // All 30 at 70100 were bought, so the sold volume must be written as 0 and not left out.
    EXPECT_NE(FindText(header, "0"), nullptr) << "nothing sold at that level";
}

// A forex record: code, empty head values and the body.
std::string ForexRecord(const StockCode& code, std::int32_t open, std::int32_t high, std::int32_t low,
                        std::int32_t last, std::int32_t bid, std::int32_t ask) {
    PacketWriter out;
    out.Put(QuoteRecordHead{code, {}});
    out.Put(ForexQuoteBody{open, high, low, last, bid, ask});
    return out.Take();
}

// Here the packets go to the data object and the table reads its cells from it. Prices are
// integers scaled by 10000, compared with the reference of 71800.
TEST_F(FuturesTablesTest, TheForexTableShowsRateChangeAndAmplitudeAndIgnoresAQuoteWithoutBid) {
    const CStockInfo* rate = Stock(0x8100, "USDCNY");
    RightPanelData data;
    data.SetStock(rate);
    auto table = std::make_unique<CDrawRQuote>(CRect(0, 0, 240, 300));
    table->SetView(&view_);
    table->BuildRows(&view_);
    table->SetStocks(rate, 1, &view_);
    table->SetPanelData(&data);
    const auto deliver = [&](const std::string& packet) {
        const CommEvent event = charttest::CompleteAnswer(packet);
        if (const auto received = ReceivedAnswer(&event, false)) data.OnAnswer(*received, &view_);
    };
    EXPECT_EQ(table->GetRowCount(), 10);
    EXPECT_EQ(table->GetRowsPerGroup(), 5);
    // Row 5 is the first of the right group, so the ask stands beside the last price in row 0.
    EXPECT_STREQ(table->GetRowDefs()[5].label, "卖出");

    // Every value but the bid is present, so the missing bid alone must keep the whole quote out,
    // also from rows that do not need it.
    deliver(Answer(kPacketQuotes, rate, 1, ForexRecord(rate->code, 71700, 72000, 71500, 71900, 0, 71910)));
    for (int row = 0; row < 10; ++row) EXPECT_TRUE(Cell(*table, row).IsEmpty()) << "no bid, no change";

    deliver(Answer(kPacketQuotes, rate, 1, ForexRecord(rate->code, 71700, 72000, 71500, 71900, 71890, 71910)));
    // The change is 7.1900 - 7.1800 = 0.0100, which is 0.14% of 7.1800. The amplitude is high
    // minus low over the same reference: 0.0500 / 7.1800 = 0.70%. Row 6 shows the reference itself
    // and so has no sign.
    const char* expected[] = {"+7.1900", "+0.0100", "+0.14%", "+0.70%", "+7.1890",
                              "+7.1910", " 7.1800", "-7.1700", "+7.2000", "-7.1500"};
    for (int row = 0; row < 10; ++row) EXPECT_EQ(Cell(*table, row), expected[row]) << row;

    // Without a last price the change is 0 and its percent the placeholder.
    deliver(Answer(kPacketQuotes, rate, 1, ForexRecord(rate->code, 71700, 72000, 71500, 0, 71890, 71910)));
    EXPECT_EQ(Cell(*table, 2), GetEmptyValueText());
}

TEST_F(FuturesTablesTest, TheHighLowTableAsksForItsStatisticsAndTakesOnlyItsOwnStocksAnswer) {
    const CStockInfo* contract = Contract(kPlainFutures);
    // A reference into the global page style, so the changes below reach every table built
    // afterwards. The saved value must be put back before the test goes on.
    auto& style = GetPublicData()->GetPageStyle().displayFlags;
    const int saved = style;
    for (bool compact : {false, true}) {
        // Bit 4 selects the compact form: two groups of four rows in place of one column of seven.
        // Only this bit is changed; the other display flags stay as they were.
        style = compact ? saved | 4 : saved & ~4;
        auto table = Make<CDrawRHighLow>(contract);
        EXPECT_EQ(table->GetGroupCount(), compact ? 2 : 1);
        EXPECT_EQ(table->GetRowsPerGroup(), compact ? 4 : 7);
        EXPECT_STREQ(table->GetRowDefs()[3].label, compact ? "  月最高" : "月最高");
        CRect first;
        CRect fifth;
        table->GetCellRect(0, 0, &first);
        table->GetCellRect(0, 4, &fifth);
        // In the compact form the fifth row starts the right group and so shares its top with the
        // first; in the single column it must lie lower.
        EXPECT_EQ(first.top == fifth.top, compact) << "the fifth row heads the right group";
    }
    style = saved;

    auto table = Make<CDrawRHighLow>(contract);
    std::vector<const CStockInfo*> stocks;
    const std::string request = table->BuildRequests(4, &stocks);
    ASSERT_EQ(request.size(), 28u);
    const PacketReader reader(request.data(), 28);
    EXPECT_EQ(reader.Type(), kPacketHighLowStatistics);
    EXPECT_EQ(reader.Count(), 1);
    EXPECT_EQ(reader.Key(), table->GetRequestKey());
    EXPECT_TRUE(IsSameStockCode(reader.CodeAt(20), contract->code));
    // Besides the packet, the call reports which stocks the request is for, here just the contract
    // itself.
    ASSERT_EQ(stocks.size(), 1u);

    // Reference 70000 at 28, the seven values from 52.
    const auto statistics = [](const CStockInfo* stock) {
        PacketWriter out;
        // The values lie around the reference of 70000, one of them equal to it, so that all three
        // signs appear in the expected texts.
        out.Put(HighLowRecord{stock->code, 70000, {}, {70100, 69900, 70000, 72000, 68000, 75000, 60000}});
        return out.Take();
    };
    const CStockInfo* other = Stock(kPlainFutures, "CU2605");
    // Neither the statistics of another contract nor a quote of the table's own may fill a row.
    Deliver(*table, Answer(kPacketHighLowStatistics, other, 1, statistics(other)));
    Feed(*table, Quote());
    for (int row = 0; row < CDrawRHighLow::kRows; ++row) EXPECT_TRUE(Cell(*table, row).IsEmpty()) << row;
    // After 40 bytes the record breaks off among its values. Even the first row must stay empty,
    // as an incomplete record is not used in part.
    Deliver(*table, Answer(kPacketHighLowStatistics, contract, 1, statistics(contract).substr(0, 40)));
    EXPECT_TRUE(Cell(*table, 0).IsEmpty()) << "a cut answer";
    Deliver(*table, Answer(kPacketHighLowStatistics, contract, 1, statistics(contract)));
    const char* expected[] = {"+70100", "-69900", " 70000", "+72000", "-68000", "+75000", "-60000"};
    for (int row = 0; row < CDrawRHighLow::kRows; ++row) EXPECT_EQ(Cell(*table, row), expected[row]) << row;
    // The panel's table in its mode takes the answer from the panel's data.
    CCutRBottom bottom(CRect(), contract, &view_);
    bottom.SetRect(CRect(0, 0, 240, 600), &view_);
    bottom.SetBottomMode(CCutRBottom::kModeHighLow);
    const std::string answer = Answer(kPacketHighLowStatistics, contract, 1, statistics(contract));
    const CommEvent event = charttest::CompleteAnswer(answer);
    bottom.ReceiveAnswer(&event, &view_);
    ASSERT_NE(bottom.GetHighLowTable(), nullptr);
    EXPECT_EQ(Cell(*bottom.GetHighLowTable(), 0), "+70100");

    const CPoint inside = table->GetPosRect().CenterPoint();
    // The table reports the wheel as handled only when the pointer is inside its rectangle;
    // outside it answers 0, so the event can go elsewhere.
    EXPECT_EQ(table->OnMouseWheel(0, -240, inside.x, inside.y), 1);
    EXPECT_EQ(table->OnMouseWheel(0, -240, -5, -5), 0);
}

// A window that keeps the texts it gets with "Compile Data".
struct DataWindowRecorder {
    DataWindowRecorder() {
        // A window class can be registered only once per process under a name, so the static makes
        // later recorders reuse the first registration.
        static const bool registered = [] {
            WNDCLASS windowClass;
            windowClass.lpfnWndProc = &DataWindowRecorder::Procedure;
            windowClass.lpszClassName = "CursorDataWindowRecorder";
            return RegisterClass(&windowClass) != 0;
        }();
        (void)registered;
        // The list is static and outlives a recorder, so texts from an earlier one are cleared
        // before the window can receive new ones.
        Texts().clear();
        window = CreateWindow("CursorDataWindowRecorder", "", 0, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        // While this global window is set, cursor tables send their values to it and leave their
        // own cells alone.
        CDrawRCursorTable::ExternalDataWindow() = window;
    }
    ~DataWindowRecorder() {
        // The global is reset before the window goes, so that no table sends to a destroyed window
        // and later tests find the tables showing their own values again.
        CDrawRCursorTable::ExternalDataWindow() = nullptr;
        DestroyWindow(window);
    }
    // Static because the window procedure is a plain callback that has no recorder object to store
    // into.
    static std::vector<std::pair<WPARAM, CString>>& Texts() {
        static std::vector<std::pair<WPARAM, CString>> texts;
        return texts;
    }
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Registering the same text gives the same message number throughout the system, so the
        // sender and this window agree on it without sharing a constant.
        if (message == RegisterWindowMessage("Compile Data")) {
            // The text is copied at once, because the pointer in lParam belongs to the sender and
            // need not last beyond the message.
            Texts().emplace_back(wParam, CString(reinterpret_cast<LPCTSTR>(lParam)));
            return 1;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    HWND window;
};

std::vector<CString> Labels(const CDrawRCursorTable& table) {
    std::vector<CString> labels;
    // Rows come in pairs of label and value, so the labels are at the even rows and the value of
    // item i is at row 2 * i + 1.
    for (int row = 0; row < table.GetRowCount(); row += 2) labels.emplace_back(table.GetRowDefs()[row].label);
    return labels;
}

TEST_F(FuturesTablesTest, TheCursorTableHasTheRowsOfItsKind) {
    struct Case {
        DWORD kind;
        std::vector<CString> labels;
    };
    // Adding 0x100 brings in 总持: it is appended to the rows of kind 0x2, while in kind 0x4 it
    // replaces 金额 and 换手 drops out. The blanks behind 涨跌 in kind 0x40 are part of the label and
    // must match.
    const Case cases[] = {
        {0x4, {"日期", "开盘", "最高", "最低", "收盘", "成交", "金额", "涨跌", "换手", "振幅", "数值"}},
        {0x2, {"日期", "时间", "最新", "涨跌", "均价", "手数"}},
        {0x102, {"日期", "时间", "最新", "涨跌", "均价", "手数", "总持"}},
        {0x104, {"日期", "开盘", "最高", "最低", "收盘", "成交", "总持", "涨跌", "振幅", "数值"}},
        {0x1, {"日期", "指数", "涨跌", "成交"}},
        {0x40, {"日期", "时间", "最新", "涨跌    ", "跳动量"}},
        {0x80, {"日期", "市值", "净值", "成本", "利率"}},
        {0x30, {"日期", "开盘", "最高", "最低", "收盘", "成交", "金额", "涨跌", "换手", "净值", "利率", "振幅", "数值"}},
    };
    for (const Case& c : cases) {
        CDrawRCursorTable table;
        table.SetView(&view_);
        table.BuildRows(&view_, c.kind);
        EXPECT_EQ(Labels(table), c.labels) << c.kind;
        EXPECT_EQ(table.GetKeys(), c.labels) << c.kind;
        EXPECT_FALSE(table.IsVisible()) << "hidden until its region shows it";
    }
    // Only the bar kind 4 draws its second value without a marker.
    CDrawRCursorTable bars;
    bars.BuildRows(&view_, 0x4);
    EXPECT_FALSE(bars.GetRowDefs()[5].Has(RTableLineDef::kMarkerBefore));
    CDrawRCursorTable ticks;
    ticks.BuildRows(&view_, 0x2);
    EXPECT_TRUE(ticks.GetRowDefs()[7].Has(RTableLineDef::kMarkerBefore));
}

TEST_F(FuturesTablesTest, TheCursorTableTakesTheWidthOfItsWidestValue) {
    CDrawRCursorTable table(CRect(100, 10, 110, 400));
    table.SetView(&view_);
    table.BuildRows(&view_, 0x2);
    table.Show(TRUE, &view_);
    // More values than items: the extra one is dropped.
    table.SetValues({"12/14", "10:31", "+21.35", "+0.25", "21.30", "1234", "extra"}, &view_, nullptr);
    EXPECT_EQ(Cell(table, 1), "12/14");
    EXPECT_EQ(Cell(table, 11), "1234");
    EXPECT_EQ(table.GetCellCount(), 12);
    const int narrow = table.GetPosRect().Width();
    EXPECT_EQ(table.GetPosRect().left, 100) << "a time table grows to the right";
    // Only the last value gets longer, so it alone must widen the table.
    table.SetValues({"12/14", "10:31", "+21.35", "+0.25", "21.30", "123456789012"}, &view_, nullptr);
    EXPECT_GT(table.GetPosRect().Width(), narrow);
    EXPECT_EQ(table.GetPosRect().left, 100);

    // A bar table under the right-axis option grows to the left.
    auto& flags = GetPublicData()->ChartFlags()[0];
    // The flags are global, so the old value is put back right after the table has been filled,
    // before the checks.
    const std::uint32_t saved = flags;
    flags |= chartflag::kKLineAxisRight;
    CDrawRCursorTable bars(CRect(100, 10, 110, 400));
    bars.SetView(&view_);
    bars.BuildRows(&view_, 0x4);
    // The right edge is read after the rows are built, so that the check below covers only what
    // the values do to the width.
    const int right = bars.GetPosRect().right;
    bars.SetValues({"20261214", "1234567890123.45"}, &view_, nullptr);
    flags = saved;
    EXPECT_EQ(bars.GetPosRect().right, right);
    EXPECT_LT(bars.GetPosRect().left, 100);
}

TEST_F(FuturesTablesTest, WithAnExternalDataWindowTheCursorTableSendsItsPairsInstead) {
    // The recorder must exist before the values are set, since its constructor makes its window
    // the target.
    DataWindowRecorder recorder;
    CDrawRCursorTable table(CRect(0, 0, 10, 400));
    table.SetView(&view_);
    table.BuildRows(&view_, 0x2);
    const CRect before = table.GetPosRect();
    // The empty second value must leave out its whole pair, so 最新 follows 日期 directly. The long
    // third value would widen the table if it were shown there.
    table.SetValues({"12/14", "", "+21.3500000000000000"}, &view_, nullptr);
    ASSERT_EQ(DataWindowRecorder::Texts().size(), 1u);
    const CString expected = "|日期=12/14|最新=+21.3500000000000000";
    EXPECT_EQ(DataWindowRecorder::Texts()[0].second, expected);
    // The sender passes the length of the text in wParam.
    EXPECT_EQ(DataWindowRecorder::Texts()[0].first, static_cast<WPARAM>(expected.GetLength()));
    EXPECT_EQ(table.GetPosRect(), before) << "the table keeps its size";
    // With nothing but empty values no message is sent at all, so the count stays at the one from
    // before.
    table.SetValues({"", ""}, &view_, nullptr);
    EXPECT_EQ(DataWindowRecorder::Texts().size(), 1u) << "nothing for empty values";
}

TEST_F(FuturesTablesTest, ARegionWithoutAPageBoxShowsItsCursorValuesInItsOwnTable) {
    RightRegionParts& parts = RightRegionParts::Instance();
    // MakeDataBox hands over ownership as the general drawing type, so the cast checks that a
    // cursor table was made.
    std::unique_ptr<CKxDrawObj> box = parts.MakeDataBox(&view_, 0x2);
    auto* table = dynamic_cast<CDrawRCursorTable*>(box.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetKind(), 0x2u);
    const std::vector<CString> texts = {"12/14", "+10:31", "21.35"};
    parts.FillDataBox(table, 0, const_cast<std::vector<CString>*>(&texts));
    // The third text has index 2 and so lands in cell 2 * 2 + 1 = 5.
    EXPECT_EQ(Cell(*table, 5), "21.35");
}

}  // namespace
}  // namespace righttest
