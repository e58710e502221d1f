#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "info/BreakEvenPrice.h"

namespace {

std::string Shown(float price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", price);
    return text;
}

TEST(BreakEvenPriceTest, TheSaleAtTheEvenPriceOrBothMinimumFees) {
    struct Case {
        std::int32_t quantity;
        float buy, rate, minimum;
        const char* shown;
    };
    const Case cases[] = {
        {1000, 10.0f, 0.0055f, 10.0f, "10.111"},  // the sale's commission at the price is above the minimum
        {100, 10.0f, 0.0055f, 10.0f, "10.200"},   // both trades pay the minimum
        {1000, 10.0f, 0.0f, 0.0f, "10.000"},
        {1000, 10.0f, 0.0f, 5.0f, "10.010"},
        {0, 10.0f, 0.0055f, 10.0f, "0.000"},
        {1000, 10.0f, 0.01f, 0.0f, "10.202"},     // 10 per mille is a rate like any other
        {1000, 10.0f, 1.0f, 0.0f, "0.000"},       // no price covers a rate of 1 or more
        {1000, 10.0f, 1.5f, 0.0f, "0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(CalcBreakEvenPrice(c.quantity, c.buy, c.rate, c.minimum)), c.shown)
            << c.quantity << " at " << c.buy << ", rate " << c.rate << ", minimum " << c.minimum;
}

}  // namespace
