/*
 * Checks the functions that derive price units, trading minutes, decimals and lot sizes from a
 * market type or a stock code. Tests register small tables through MarketBuilder and then query by
 * type, where the high digits pick the table and the last one the sub-market record. Types without
 * a table show the fallbacks, and several rules need no table because the type or the code settles
 * them. The fixture destroys the tables around each test, so none carries over.
 */
#include <gtest/gtest.h>

#include "comm/MarketAttributes.h"
#include "comm/QuoteFields.h"
#include "comm/TradingMinutes.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MarketBuilder;

class MarketAttributesTest : public commtest::MarketTablesTest {};

StockCode Code(WORD type, const char* text) { return commtest::MakeCode(type, text); }

TEST_F(MarketAttributesTest, UnitsAndMinutesReadTheClampedRecord) {
    MarketBuilder(0x1100)
        .SubMarket("指数", 0, {{"1A0001", "上证指数"}}).PriceUnit(0)
        .SubMarket("A股", 1, {{"600000", "浦发银行"}, {"600004", "白云机场"}}).PriceUnit(100)
        .SubMarket("B股", 2, {{"900901", "云赛B股"}}).PriceUnit(1000).Decimals(3)
        .Register();

    EXPECT_EQ(GetPriceUnitOfType(0x1100), 1);  // a unit of 0 counts as 1
    EXPECT_EQ(GetPriceUnitOfType(0x1101), 100);
    EXPECT_EQ(GetPriceUnitOfType(0x2101), 1);  // no table
    EXPECT_EQ(GetPriceUnit(nullptr), 1);
    const StockCode bShare = Code(0x1102, "900901");
    EXPECT_EQ(GetPriceUnit(&bShare), 1000);

    // Sub-market 7 is not described: record 0 answers, except for the
    // count, which is the last described record's.
    EXPECT_EQ(GetSubMarketInfo(0x1107), GetSubMarketInfo(0x1100));
    EXPECT_EQ(GetPriceUnitOfType(0x1107), 1);
    // The record holds 240 minutes; the count is 241 because indexes run from 0 to 240.
    EXPECT_EQ(GetTradingMinuteCount(0x1107), 241);
    EXPECT_EQ(GetVolumeUnitOfType(0x1107), 100);
    EXPECT_EQ(GetSubMarketStockCount(0x1107), 1);
    EXPECT_EQ(GetSubMarketFirstIndex(0x1107), 0);
    EXPECT_EQ(GetSubMarketStockCount(0x1101), 2);
    EXPECT_EQ(GetSubMarketFirstIndex(0x1101), 1);
    EXPECT_EQ(GetSubMarketInfo(0x2100), nullptr);
    EXPECT_EQ(GetSubMarketStockCount(0x2100), 0);
    EXPECT_EQ(GetTradingMinuteCount(0x2100), 0);

    int count = 0;
    const TradingPeriod* periods = GetTradingPeriods(0x1101, &count);
    ASSERT_NE(periods, nullptr);
    // The count is the size of the whole period array, so callers meet empty periods after the two
    // in use.
    EXPECT_EQ(count, 11);
    EXPECT_EQ(periods[1].open, 780);
    EXPECT_EQ(GetTradingPeriods(0x2100, &count), nullptr);
}

TEST_F(MarketAttributesTest, NamedRecordsBeyondTheDescribedOnesCountTheWholeMarket) {
    CMarketTable* table = MarketBuilder(0x1200)
                              .SubMarket("A股", 1, {{"000001", "平安银行"}, {"000002", "万科A"}})
                              .SubMarket("B股", 2, {{"200002", "万科B"}})
                              .Register();
    // Writing the name after Register leaves the described count at 2, which SubMarket would have
    // raised. Record 5 is then named but not described, and the answer is the market's total of 2
    // + 1 = 3.
    std::memcpy(table->marketImage.subMarkets[5].name, "其他", 4);
    EXPECT_EQ(GetSubMarketStockCount(0x1205), 3);

    CMarketTable* empty = MarketBuilder(0x2100).Register();
    std::memcpy(empty->marketImage.subMarkets[3].name, "x", 1);
    EXPECT_EQ(GetSubMarketStockCount(0x2103), 0);
}

TEST_F(MarketAttributesTest, MinuteIndexesAndClockTimes) {
    MarketBuilder(0x4100).SubMarket("夜盘", 0, {}).Periods({{1260, 1440}, {0, 150}}, 330).Register();
    MarketBuilder(0x1100, 20240105).SubMarket("A股", 0, {}).Periods({{570, 690}, {780, 900}}, 240).Register();

    BOOL nextDay = FALSE;
    // The evening period covers 1440 - 1260 = 180 minutes, so index 200 lies 20 minutes into the
    // second period, which starts at midnight. Index 100 is 1260 + 100 = 1360, still on the first
    // day.
    EXPECT_EQ(MinuteIndexToClock(0x4100, 200, &nextDay), 20);
    EXPECT_TRUE(nextDay);
    nextDay = FALSE;
    EXPECT_EQ(MinuteIndexToClock(0x4100, 100, &nextDay), 1360);
    EXPECT_FALSE(nextDay);
    EXPECT_EQ(MinuteIndexToClock(0x1100, 300, nullptr), 900);  // past the close
    EXPECT_EQ(MinuteIndexToClock(0x2100, 5, nullptr), 0);

    // The clock is written as HHMM: 1301 is minute 781, one past the afternoon open of 780, and
    // 120 morning minutes come before it. A result of 0 can mean the open or a time outside
    // trading.
    EXPECT_EQ(ClockToMinuteIndex(0x1100, 1301), 121);
    EXPECT_EQ(ClockToMinuteIndex(0x1100, 930), 0);
    EXPECT_EQ(ClockToMinuteIndex(0x1100, 1200), 0);  // lunch break

    CTime time;
    ASSERT_TRUE(MinuteIndexToTime(time, 0x1100, 121, FALSE));
    EXPECT_EQ(time, CTime(2024, 1, 5, 13, 1, 0));
    // With TRUE, index 235 gives 15:00; with FALSE it gives 780 + 115 = 895 minutes, or 14:55.
    ASSERT_TRUE(MinuteIndexToTime(time, 0x1100, 235, TRUE));
    EXPECT_EQ(time, CTime(2024, 1, 5, 15, 0, 0));
    ASSERT_TRUE(MinuteIndexToTime(time, 0x1100, 235, FALSE));
    EXPECT_EQ(time, CTime(2024, 1, 5, 14, 55, 0));
    // Index 120 is the morning close at 11:30, not the afternoon open.
    ASSERT_TRUE(MinuteIndexToTime(time, 0x1100, 120, FALSE));
    EXPECT_EQ(time, CTime(2024, 1, 5, 11, 30, 0));
    // An index past 240 fails here, while MinuteIndexToClock stops at the close.
    EXPECT_FALSE(MinuteIndexToTime(time, 0x1100, 241, FALSE));
    EXPECT_FALSE(MinuteIndexToTime(time, 0x2100, 1, FALSE));
}

TEST_F(MarketAttributesTest, MakeTimeRepairsFieldsAndCarriesPastMidnight) {
    EXPECT_EQ(MakeTime(2024, 1, 5, 24, 30, 0, -1), CTime(2024, 1, 6, 0, 30, 0));
    // A month of 13 and a day of 40 each become 1, whereas an hour of 24 is carried into the next
    // day.
    EXPECT_EQ(MakeTime(2024, 13, 40, 9, 0, 0, -1), CTime(2024, 1, 1, 9, 0, 0));
    EXPECT_EQ(MakeTime(1960, 2, 3, 9, 0, 0, -1).GetYear(), CTime::GetCurrentTime().GetYear());
}

TEST_F(MarketAttributesTest, PriceDecimals) {
    MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "浦发银行"}}).Register();
    MarketBuilder(0x2100).SubMarket("主板", 0, {{"00001", "长和"}}).Decimals(2).Register();
    MarketBuilder(0x8100)
        .SubMarket("汇率", 0, {{"USDJPY", "美元日元", 65432}, {"EURUSD", "欧元美元", 108}})
        .PriceUnit(10)
        .Register();

    struct Case {
        WORD type;
        const char* code;
        int decimals;
    };
    // Tables exist for 0x1100, 0x2100 and 0x8100; the other types are answered without one. In
    // 0x1101 the code matters too: 500001 gets 3 decimals where 600000 gets 2. For 0x8100 the
    // reference price over the unit decides: 65432 / 10 = 6543 gives 1, and 108 / 10 = 10 gives 3.
    for (const Case& c : {Case{0x1101, "600000", 2}, Case{0x1101, "500001", 3}, Case{0x1201, "184688", 3},
                          Case{0x1202, "200002", 3}, Case{0x1204, "160001", 4}, Case{0x2100, "00001", 2},
                          Case{0x4100, "IF01", 0}, Case{0x5401, "X", 3}, Case{0x5403, "X", 4}, Case{0x5100, "X", 2},
                          Case{0x8100, "USDJPY", 1}, Case{0x8100, "EURUSD", 3}, Case{0x3000, "X", 2}}) {
        const StockCode code = Code(c.type, c.code);
        EXPECT_EQ(GetPriceDecimals(&code), c.decimals) << std::hex << c.type << " " << c.code;
    }
    EXPECT_EQ(GetPriceDecimals(nullptr), 2);
    EXPECT_EQ(GetRecordPriceDecimals(nullptr), 2);
    EXPECT_EQ(GetFundCodeDecimals(nullptr), 0xFFFF);

    CStockInfo rate;
    rate.code = Code(0x8100, "USDJPY");
    rate.referencePrice = 65432;
    EXPECT_EQ(GetRecordPriceDecimals(&rate), 1);  // 6543 with unit 10
    rate.code.marketType = 0x8200;                 // no table: unit 1
    EXPECT_EQ(GetRecordPriceDecimals(&rate), 0);
}

TEST_F(MarketAttributesTest, LotSizes) {
    EXPECT_EQ(GetDefaultLotSize(0x1101, 0), 100);
    EXPECT_EQ(GetDefaultLotSize(0x1103, 0), 1);
    EXPECT_EQ(GetDefaultLotSize(0x1101, 200), 200);
    EXPECT_EQ(GetDefaultLotSize(0x1100, 0), 1);
    EXPECT_EQ(GetDefaultLotSize(0x4100, 0), 1);
    // The low 16 bits of 0x10000 are 0, so the default of 100 applies.
    EXPECT_EQ(GetDefaultLotSize(0x1101, 0x10000), 100);  // taken as 16 bits

    const StockCode warrant = Code(0x110A, "580001");
    const StockCode hongKong = Code(0x2100, "00001");
    const StockCode share = Code(0x1201, "000001");
    const StockCode index = Code(0x1200, "2A01");
    const StockCode future = Code(0x4100, "IF01");
    EXPECT_EQ(GetLotSize(nullptr, 0), 1);
    EXPECT_EQ(GetLotSize(&warrant, 500), 1);
    EXPECT_EQ(GetLotSize(&hongKong, 500), 1);
    EXPECT_EQ(GetLotSize(&share, 500), 500);

    EXPECT_EQ(GetLotSizeForStock(&share, nullptr), 100);
    EXPECT_EQ(GetLotSizeForStock(&future, nullptr), 1);
    const LotSizeOverrides settings{10, 200, 5};
    // The three overrides apply to the index, the share and the future in that order; the other
    // two codes keep 1 whatever is set.
    EXPECT_EQ(GetLotSizeForStock(&index, &settings), 10);
    EXPECT_EQ(GetLotSizeForStock(&share, &settings), 200);
    EXPECT_EQ(GetLotSizeForStock(&future, &settings), 5);
    EXPECT_EQ(GetLotSizeForStock(&warrant, &settings), 1);
    EXPECT_EQ(GetLotSizeForStock(&hongKong, &settings), 1);
    EXPECT_EQ(GetLotSizeForStock(nullptr, &settings), 1);
}

TEST_F(MarketAttributesTest, CirculatingSharesByKindOfSecurity) {
    // The market type picks the slot, 9 for the share and 7 for the B share, and the result is the
    // value times 100, as 300 becomes 30000. An index has 0, while a null argument gives
    // kMissingValue.
    float finance[kFinanceValueCount] = {};
    finance[7] = 12.5f;  // "B股"
    finance[9] = 300.0f;  // "流通A股"
    const StockCode share = Code(0x1101, "600000");
    const StockCode bShare = Code(0x1102, "900901");
    const StockCode index = Code(0x1100, "1A0001");
    EXPECT_DOUBLE_EQ(GetCirculatingShares(finance, &share), 30000.0);
    EXPECT_DOUBLE_EQ(GetCirculatingShares(finance, &bShare), 1250.0);
    EXPECT_DOUBLE_EQ(GetCirculatingShares(finance, &index), 0.0);
    EXPECT_DOUBLE_EQ(GetCirculatingShares(finance, nullptr), kMissingValue);
    EXPECT_DOUBLE_EQ(GetCirculatingShares(nullptr, &share), kMissingValue);
}

}  // namespace
