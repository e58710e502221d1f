/*
 * Checks how a trade's volume is split between bid and ask: InnerShareOf returns the part that
 * counts for the bid.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "comm/TradeSideApi.h"

namespace commtest {
namespace {

TEST(TradeSideTest, TheNearerSideTakesATradeAndMidwayEachTakesHalf) {
    const struct {
        std::int32_t price, bid, ask;
        std::int64_t volume, inner;
        const char* what;
    } cases[] = {
        {1000, 1000, 1001, 300, 300, "at the bid"},
        {1001, 1000, 1001, 300, 0, "at the ask"},
        {999, 1000, 1001, 300, 300, "below the bid"},
        {1002, 1000, 1001, 300, 0, "above the ask"},
        {1001, 1000, 1003, 300, 300, "inside, nearer the bid"},
        {1002, 1000, 1003, 300, 0, "inside, nearer the ask"},
        {1001, 1000, 1002, 301, 150, "midway: the odd unit is the ask's"},
        {1000, 0, 0, 301, 150, "before the book opens"},
        {1000, 1000, 0, 300, 300, "no ask at the upper limit"},
        {1000, 0, 1000, 300, 0, "no bid at the lower limit"},
    };
    // At 1001 between 1000 and 1003 the bid is 1 away and the ask 2, so all 300 are inner. Midway,
    // 301 / 2 rounds down to 150.
    for (const auto& c : cases) EXPECT_EQ(InnerShareOf(c.price, c.bid, c.ask, c.volume), c.inner) << c.what;
}

}  // namespace
}  // namespace commtest
