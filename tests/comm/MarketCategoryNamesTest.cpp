/*
 * Checks that a page record or market type yields the right caption: fixed texts for groups such
 * as 0x1141, trimmed table names for single sub-markets, and an empty text where nothing fits.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "comm/MarketCategoryNames.h"
#include "tests/comm/MarketFixture.h"

namespace {

// A page record with the code's market type at byte 8.
std::array<char, 72> PageRecord(WORD type) {
    // The zero fill leaves the market type as the one value set in the record.
    std::array<char, 72> record{};
    std::memcpy(record.data() + 8, &type, sizeof type);
    return record;
}

class MarketCategoryNamesTest : public commtest::MarketTablesTest {};

TEST_F(MarketCategoryNamesTest, CaptionsOfGroupsAndSubMarkets) {
    commtest::MarketBuilder(0x1100)
        .SubMarket("上证指数", 0, {{"1A0001", "上证指数"}})
        .SubMarket(" 上证A股 ", 1, {{"600000", "浦发银行"}})
        .Register();
    EXPECT_EQ(GetCategoryName(PageRecord(0x1141).data()), "所有A股");
    EXPECT_EQ(GetCategoryName(PageRecord(0x1144).data()), "所有基金");
    EXPECT_EQ(GetCategoryName(PageRecord(0x1145).data()), "");
    EXPECT_EQ(GetCategoryName(PageRecord(0x1101).data()), "上证A股");
    EXPECT_EQ(GetCategoryName(PageRecord(0x1202).data()), "");
    EXPECT_EQ(GetCategoryName(nullptr), "");
    // The second argument picks the record, so the 5 in 0x1105 has no effect. Index 2 lies past
    // the two described records.
    EXPECT_EQ(GetSubMarketName(0x1105, 0), "上证指数");
    EXPECT_EQ(GetSubMarketName(0x1100, 2), "");

    const StockCode code = commtest::MakeCode(0x1101, "600000");
    EXPECT_EQ(GetStockCodeText(&code), "600000");
    EXPECT_EQ(GetStockCodeText(nullptr), "");
}

}  // namespace
