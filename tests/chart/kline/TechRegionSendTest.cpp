#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "platform/sys/Clock.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/support/ui/UiTest.h"

namespace klinetest {
namespace {

// The region's requests as they reach the offline provider without a
// server: batched after the dispatcher's 150 ms.
class TechRegionSendTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        DestroyAllMarketTables();
        commtest::MarketBuilder(0x1100, 20240315).SubMarket("A股", 1, {{"600000", "浦发银行", 10000}}).Register();
        const StockCode code = commtest::MakeCode(0x1101, "600000");
        region_ = std::make_unique<CCutTechAnalysis>(CRect(0, 0, 600, 400), &view_, FindStockByCode(&code, FALSE), 3,
                                                     CCutTechAnalysis::kPeriodDay, 0, 0, nullptr);
    }
    void TearDown() override {
        DiscardPendingRequests();
        region_.reset();
        DestroyAllMarketTables();
        UiTest::TearDown();
    }
    // The types of the packets sent, in order.
    std::vector<WORD> SentTypes() {
        plat::Clock::Advance(kRequestDelayMs);
        std::vector<WORD> types;
        for (const std::string& entry : offline_.Entries()) {
            WORD type = 0;
            std::memcpy(&type, entry.data(), sizeof type);
            types.push_back(type);
        }
        return types;
    }

    frametest::RecordingOfflineTarget offline_;
    charttest::RecordingView view_;
    std::unique_ptr<CCutTechAnalysis> region_;
};

// A refresh sends the bar requests alone, without subscribing the stock;
// a first send adds the quote request and the stock's code list; once
// sent, the requests are not sent again.
TEST_F(TechRegionSendTest, ARefreshSendsTheBarsAloneAndAFirstSendSubscribesTheStock) {
    region_->SendRequests(TRUE);
    EXPECT_EQ(SentTypes(), std::vector<WORD>{kPacketBars});

    auto fresh = std::make_unique<CCutTechAnalysis>(CRect(0, 0, 600, 400), &view_, region_->GetStockInfo(), 3,
                                                    CCutTechAnalysis::kPeriodDay, 0, 0, nullptr);
    offline_.handed.clear();
    fresh->SendRequests(FALSE);
    const std::vector<WORD> types = SentTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), kPacketBars), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), kPacketQuotes), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), kPacketCodeList), types.end());

    offline_.handed.clear();
    fresh->SendRequests(FALSE);
    EXPECT_TRUE(SentTypes().empty()) << "the requests were sent";
}

}  // namespace
}  // namespace klinetest
