/*
 * Pins down how a bar's time is packed into a 32-bit key and unpacked again by period number, and
 * how many minutes a grid step takes for a stock's market type.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "chart/kline/BarTimeApi.h"
#include "comm/CStockInfo.h"

namespace klinetest {
namespace {

TEST(BarTimeTest, KeysEncodeAndDecodeByPeriod) {
    const BarDateTime time{2024, 1, 0, 2, 10, 30, 0, 0};
    struct Case {
        int period;
        std::uint32_t key;
        std::uint32_t date;
    };
    // Periods 1 and 5 pack year - 1990, month, day, hour and minute: 34, 01, 02, 10, 30 give
    // 3401021030, too large for a signed 32-bit integer. In these four cases the returned date is
    // the key divided by 10000.
    const Case cases[] = {
        {1, 3401021030u, 340102u},
        {5, 3401021030u, 340102u},
        {6, 20240102u, 2024u},
        {9, 20240102u, 2024u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(EncodeBarTime(c.period, time), c.key);
        // Filled with ones, so the zeros expected below must have been written by the decoder.
        BarDateTime decoded{1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(DecodeBarTime(c.period, c.key, &decoded), c.date);
        EXPECT_EQ(decoded.year, 2024);
        EXPECT_EQ(decoded.month, 1);
        EXPECT_EQ(decoded.day, 2);
        EXPECT_EQ(decoded.hour, c.period <= 5 ? 10 : 0);
        EXPECT_EQ(decoded.minute, c.period <= 5 ? 30 : 0);
        EXPECT_EQ(decoded.second, 0);
    }
    // For these periods the key is the period itself, and decoding returns one less: 0 gives
    // 4294967295.
    for (int period : {0, 10, -3}) {
        SCOPED_TRACE(period);
        EXPECT_EQ(EncodeBarTime(period, time), static_cast<std::uint32_t>(period));
        BarDateTime decoded{1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(DecodeBarTime(period, 20240102u, &decoded), static_cast<std::uint32_t>(period - 1));
        EXPECT_EQ(decoded.year, 0);
        EXPECT_EQ(decoded.day, 0);
    }
}

TEST(BarTimeTest, GridMinutesFollowTheMarket) {
    EXPECT_EQ(GetGridMinutes(nullptr), 30);
    struct Case {
        WORD type;
        int minutes;
    };
    // The second hex digit can change the step, 120 for 0x4000 but 30 for 0x4100.
    const Case cases[] = {
        {0x4000, 120}, {0x4003, 120}, {0x4100, 30}, {0x8000, 240}, {0x8102, 240},
        {0x5900, 120}, {0x5903, 120}, {0x5100, 240}, {0x1100, 30}, {0x2000, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CStockInfo stock;
        stock.code.marketType = c.type;
        EXPECT_EQ(GetGridMinutes(&stock), c.minutes);
    }
}

}  // namespace
}  // namespace klinetest
