/*
 * Checks the lookups that turn period numbers, market types and deal figures into names, units and
 * price steps. They are mostly run over small tables of input and expected result. Two depend on
 * state shared by the process: period 9 reads the application profile, and server periods read
 * StockServerFlags. Their tests set that state themselves and put it back to null or zero at the
 * end, so that the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include "comm/MarketType.h"
#include "comm/MarketVocabulary.h"
#include "comm/ServerFlags.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"
#include "tests/comm/MarketFixture.h"

namespace {

TEST(MarketVocabularyTest, FixedPeriods) {
    struct Case {
        int period;
        WORD unit;
        WORD count;
        const char* name;
    };
    // A period is a unit and a count of it. With unit 0x30 the counts 3, 12 and 36 are named 15,
    // 60 and 180 minutes, so that unit is five minutes long.
    for (const Case& c : {Case{1, 0xC0, 1, "1分"}, Case{3, 0x30, 3, "15分"}, Case{5, 0x30, 12, "60分"},
                          Case{6, 0x10, 1, "日线"}, Case{8, 0x10, 30, "月线"}, Case{10, 0x30, 36, "180分"}}) {
        WORD count = 0;
        WORD unit = 0;
        CString name;
        EXPECT_TRUE(GetPeriodName(c.period, &count, &unit, &name, nullptr));
        EXPECT_EQ(unit, c.unit) << c.period;
        EXPECT_EQ(count, c.count) << c.period;
        EXPECT_EQ(name, c.name) << c.period;
    }
    WORD count = 0;
    // An unknown period fails but still sets the count, here from 0 to 1. A null pointer marks a
    // result the caller does not want.
    EXPECT_FALSE(GetPeriodName(11, &count, nullptr, nullptr, nullptr));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(GetPeriodName(0, nullptr, nullptr, nullptr, nullptr));
}

TEST(MarketVocabularyTest, MultiPeriodComesFromTheApplicationProfile) {
    WORD count = 0;
    WORD unit = 0;
    CString name;
    int kind = -1;
    // Period 9 has no fixed length. The profile's type picks days (0), minutes (1) or seconds (2),
    // and the count comes from that type's own key.
    ASSERT_TRUE(GetPeriodName(9, &count, &unit, &name, &kind));  // no profile yet: the defaults
    EXPECT_EQ(unit, 0x10);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(name, "10日");
    EXPECT_EQ(kind, 0);

    const CString file = GetAppPath(kPathSetting) + "JolenStar.ini";
    commtest::WriteProgramFile(file, "[多日线天数]\r\n多周期类型=1\r\n多分钟=5\r\n多秒钟=20\r\n");
    const plat::AppProfile profile(file);
    // The profile is a local object and is handed over by address, so the pointer is set back to
    // null before the object goes out of scope.
    SetApplicationProfile(&profile);
    ASSERT_TRUE(GetPeriodName(9, &count, &unit, &name, &kind));
    EXPECT_EQ(unit, 0xC0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(name, "5分");
    EXPECT_EQ(kind, 1);

    // The profile is not set again after this change, yet the next call sees it: the type is
    // looked up on each call. Type 2 takes its count, 20, from the seconds key.
    profile.WriteProfileString("多日线天数", "多周期类型", "2");
    ASSERT_TRUE(GetPeriodName(9, &count, &unit, nullptr, nullptr));
    EXPECT_EQ(unit, 0xE0);
    EXPECT_EQ(count, 20);
    SetApplicationProfile(nullptr);
}

TEST(MarketVocabularyTest, ServerPeriodsNeedTheServerFlag) {
    StockServerFlags = 0;
    EXPECT_FALSE(IsServerPeriod(1));
    StockServerFlags = 0x2001;
    for (int count : {1, 3, 6, 7, 12, 24, 30, 90, 360}) EXPECT_TRUE(IsServerPeriod(count)) << count;
    for (int count : {2, 5, 36, 180}) EXPECT_FALSE(IsServerPeriod(count)) << count;
    StockServerFlags = 0;
}

TEST(MarketVocabularyTest, KindsOfInstrumentsAndFuturesDeals) {
    // 0x4101 and 0x1101 differ just in the top digit, and that is enough to change the name.
    EXPECT_STREQ(GetInstrumentKindName(0x4101), "合约");
    EXPECT_STREQ(GetInstrumentKindName(0x5200), "合约");
    EXPECT_STREQ(GetInstrumentKindName(0x8F00), "货币");
    EXPECT_STREQ(GetInstrumentKindName(0x1101), "股票");

    // The second argument is weighed against the first: equal means both sides opened, its
    // negative means both closed, and zero is a change of hands. In between, the third argument
    // decides, and it turns with the sign: 1 gives 多开仓 for 4 but 空平仓 for -4.
    EXPECT_STREQ(GetFuturesTradeKindText(10, -10, 0), "双平仓");
    EXPECT_STREQ(GetFuturesTradeKindText(10, 10, 0), "双开仓");
    EXPECT_STREQ(GetFuturesTradeKindText(10, 0, 1), "换手");
    EXPECT_STREQ(GetFuturesTradeKindText(10, 4, 1), "多开仓");
    EXPECT_STREQ(GetFuturesTradeKindText(10, 4, 0), "空开仓");
    EXPECT_STREQ(GetFuturesTradeKindText(10, -4, 1), "空平仓");
    EXPECT_STREQ(GetFuturesTradeKindText(10, -4, 0), "多平仓");
    // Received values: their sum may pass 32 bits.
    EXPECT_STREQ(GetFuturesTradeKindText(2147483647, 1, 1), "多开仓");
}

TEST(MarketVocabularyTest, HongKongPriceSteps) {
    struct Case {
        float price;
        float step;
    };
    // A price band includes its upper end: 100 still steps by 0.25, while 100.01 steps by 0.5.
    // 10000 lies past the last band and gets 0.001, the same step as 0.25.
    for (const Case& c : {Case{0.25f, 0.001f}, Case{0.3f, 0.005f}, Case{100.0f, 0.25f}, Case{100.01f, 0.5f},
                          Case{9995.0f, 2.5f}, Case{10000.0f, 0.001f}}) {
        EXPECT_FLOAT_EQ(GetHKPriceSpread(c.price, 0x2101), c.step) << c.price;
    }
    // For type 0x2103 the step does not follow the price.
    EXPECT_FLOAT_EQ(GetHKPriceSpread(1.0f, 0x2103), 0.05f);
    EXPECT_FLOAT_EQ(GetHKPriceSpread(5000.0f, 0x2103), 0.05f);
}

// Every type's digits as widening it with its sign, printing it and
// keeping the last four digits upper-cased gives them.
TEST(MarketVocabularyTest, MarketTypeHexDigitsAreTheWidenedTypesLastFourDigits) {
    // The counter is wider than a WORD, which would wrap to 0 after 0xFFFF and never end the loop.
    for (unsigned type = 0; type <= 0xFFFF; ++type) {
        CString printed;
        // The sign turns 0x8105 into FFFF8105, and the last four digits give "8105" again. 0x0100
        // prints as "100" and stays three digits long.
        printed.Format("%0x", static_cast<unsigned>(SignedMarketType(static_cast<WORD>(type))));
        ASSERT_EQ(MarketTypeHexDigits(static_cast<WORD>(type)), printed.Right(4).MakeUpper()) << std::hex << type;
    }
}

TEST(MarketVocabularyTest, IndexTypesAndCopies) {
    // Ending in 00 is not enough: 0x1100 and 0x1200 are index types, 0x1000 and 0x2100 are not.
    // 0x110E is one too, 0x110A is not.
    for (WORD type : {0x1100, 0x110E, 0x1200}) EXPECT_TRUE(IsIndexCodeType(type)) << std::hex << type;
    for (WORD type : {0x1101, 0x1000, 0x2100, 0x110A}) EXPECT_FALSE(IsIndexCodeType(type)) << std::hex << type;

    DWORD word = 1;
    const DWORD source = 7;
    // A null source leaves the target as it was, so a caller can keep a default in it.
    EXPECT_FALSE(CopyIfPresent(word, nullptr));
    EXPECT_EQ(word, 1u);
    EXPECT_TRUE(CopyIfPresent(word, &source));
    EXPECT_EQ(word, 7u);
}

}  // namespace
