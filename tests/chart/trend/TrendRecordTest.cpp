#include <gtest/gtest.h>

#include <cstdint>

#include "chart/trend/TrendAxisApi.h"

namespace trendtest {
namespace {

TEST(TrendRecordTest, AxisModeRequestsWithoutAnOverlayRange) {
    struct Case {
        BYTE mode;
        int request;
        BYTE mode2;
        double range2;
    };
    const Case cases[] = {
        {0, 2, 2, 0.1},  // fixed at +-10 %
        {2, 2, 0, 0.0},  // nothing remembered: back to the prices
        {2, 1, 0, 0.0},  // any request leaves the fixed axis
        {0, 1, 1, 0.0},
        {1, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        double range = 0.5;
        BYTE mode = c.mode;
        SetTrendAxisMode(&range, &mode, c.request);
        EXPECT_EQ(mode, c.mode2) << int(c.mode) << " " << c.request;
        EXPECT_DOUBLE_EQ(range, c.range2) << int(c.mode) << " " << c.request;
    }
}

TEST(TrendRecordTest, TogglingTheFixedAxisTwiceRestoresTheOverlayRange) {
    double range = 0.037;
    BYTE mode = 1;
    SetTrendAxisMode(&range, &mode, 2);
    EXPECT_EQ(mode, 2);
    EXPECT_DOUBLE_EQ(range, 0.1);
    SetTrendAxisMode(&range, &mode, 2);
    EXPECT_EQ(mode, 1);
    EXPECT_DOUBLE_EQ(range, 0.037);
    // The remembered range was used up: the next toggle fixes the axis
    // again and the one after leaves it for the prices.
    mode = 2;
    SetTrendAxisMode(&range, &mode, 2);
    EXPECT_EQ(mode, 0);
    EXPECT_DOUBLE_EQ(range, 0.0);
    SetTrendAxisMode(nullptr, &mode, 2);
    EXPECT_EQ(mode, 0);
}

}  // namespace
}  // namespace trendtest
