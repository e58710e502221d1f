#include <gtest/gtest.h>

#include "comm/StockVisibility.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/MarketFixture.h"

namespace {

class StockVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearRestrictedMarkets();
        ResetCheckParams();
    }
    void TearDown() override { SetUp(); }

    static void WriteCheckParams(std::string_view list) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        for (unsigned char c : list) {
            hex += kDigits[c >> 4];
            hex += kDigits[c & 15];
        }
        ASSERT_TRUE(plat::CreateFolders((GetAppFolder() + "Params\\").str()));
        commtest::WriteProgramFile(GetAppFolder() + "Params\\CheckParams.dat", hex);
    }
};

TEST_F(StockVisibilityTest, RestrictedMarketsUseTheHexDigitsAsADecimalKey) {
    EXPECT_EQ(RestrictedMarketKey(0x1101), 1101);
    EXPECT_EQ(RestrictedMarketKey(0x1A01), 1);
    // "1A01" in a rights list reads as 1: no market of the servers.
    AddRestrictedMarket(1);
    EXPECT_FALSE(LookupMarketSetting(0x1101));
    EXPECT_TRUE(LookupMarketSetting(0x0001));
    AddRestrictedMarket(1101);
    EXPECT_TRUE(LookupMarketSetting(0x1101));
    EXPECT_FALSE(LookupMarketSetting(0x1201));
    ClearRestrictedMarkets();
    EXPECT_FALSE(LookupMarketSetting(0x1101));
}

TEST_F(StockVisibilityTest, ParametersNameMarketsAndStocks) {
    EXPECT_FALSE(IsFilteredByCheckParams(0x1201, ""));  // no file yet: read again later
    WriteCheckParams("|1101-600000|1201|8101|");
    EXPECT_TRUE(IsFilteredByCheckParams(0x1101, "600000"));
    EXPECT_FALSE(IsFilteredByCheckParams(0x1101, "600004"));
    EXPECT_FALSE(IsFilteredByCheckParams(0x1101, ""));
    EXPECT_TRUE(IsFilteredByCheckParams(0x1201, ""));
    EXPECT_TRUE(IsFilteredByCheckParams(0x1201, nullptr));
    EXPECT_TRUE(IsFilteredByCheckParams(0x8101, ""));  // the last four digits of the widened type
}

TEST_F(StockVisibilityTest, LowerCaseHexLettersNeverMatch) {
    WriteCheckParams("|1a01|110a-abc|");
    EXPECT_FALSE(IsFilteredByCheckParams(0x1A01, ""));
    EXPECT_FALSE(IsFilteredByCheckParams(0x110A, "abc"));
    ResetCheckParams();
    WriteCheckParams("|1A01|110A-ABC|");
    EXPECT_TRUE(IsFilteredByCheckParams(0x1A01, ""));
    EXPECT_TRUE(IsFilteredByCheckParams(0x110A, "abc"));
}

TEST_F(StockVisibilityTest, HexTextDecodingIsTolerant) {
    // Lower-case digits, and a stray "x" read as 0: "3x" is "0", so the
    // text says "|1200|"; the odd last digit makes a byte of its own.
    ASSERT_TRUE(plat::CreateFolders((GetAppFolder() + "Params\\").str()));
    commtest::WriteProgramFile(GetAppFolder() + "Params\\CheckParams.dat", "7c3132303x7c7");
    EXPECT_TRUE(IsFilteredByCheckParams(0x1200, ""));
    EXPECT_FALSE(IsFilteredByCheckParams(0x1201, ""));
}

}  // namespace
