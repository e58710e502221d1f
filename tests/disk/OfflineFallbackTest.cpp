#include <cstring>

#include "comm/ChannelServerSwitch.h"
#include "comm/CommServices.h"
#include "comm/RequestRoute.h"
#include "comm/ServerKinds.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "messages/RegisteredMessages.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/support/TestWiring.h"
#include "tests/support/quoteserver/QuoteServer.h"

namespace disktest {
namespace offline_fallback_test {

const StockCode kStock = Code(0x1101, "600001");

// The program's channels with the offline provider behind them: a
// request that no channel takes is answered from the local files, on the
// provider's session, which no channel owns.
class OfflineFallbackTest : public commtest::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        DestroyAllMarketTables();
        AddQuotedMarket(0x1100, {{0x1101, "600001"}});
        ASSERT_TRUE(live_.IsListening());
        WORD deadPort = 0;
        {
            testsupport::QuoteServer gone;
            deadPort = gone.Port();
        }
        commtest::WriteServers({commtest::MakeServer("行情旧站", "127.0.0.1", deadPort),
                                commtest::MakeServer("行情新站", "127.0.0.1", live_.Port())});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情旧站"}, true));
        Manager().CreateChannels(owner_.Handle(), g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                 nullptr);
    }
    void TearDown() override {
        ChannelTest::TearDown();
        DestroyAllMarketTables();
    }

    RequestRoute Route() {
        return RouteRequestPacket(Manager(), request_.data(), static_cast<int>(request_.size()),
                                  kServerKindQuotes);
    }

    // The program finds the provider's registered session.
    const testsupport::WiredEntry<OfflineRequestTarget* (*)()> found_{GetCommServices().offlineRequestTarget,
                                                                      &OfflineProviderTarget::Registered};
    testsupport::QuoteServer live_;
    commtest::ChannelOwner owner_;
    const std::string request_ = RequestBytes(0x0201, 1, Bytes(kStock));
};

TEST_F(OfflineFallbackTest, ARequestNoChannelTakesIsAnsweredLocallyUntilTheChannelConnects) {
    OfflineProviderTarget offline(owner_.Handle());
    ASSERT_NE(offline.Session(), 0u);
    ASSERT_EQ(GetOfflineRequestTarget(), &offline);
    Tick();
    ASSERT_TRUE(PumpUntil([&] { return !owner_.sink.Of(CommEvent::kRefused).empty(); }));

    EXPECT_EQ(Route(), RequestRoute::Offline);
    // Answered before the route returns, arriving then complete; each
    // report reaches both sink operations, as no channel owns the session.
    const auto answers = owner_.sink.Of(CommEvent::kAnswerData);
    ASSERT_EQ(answers.size(), 4u);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].connection, offline.Session());
        EXPECT_EQ(answers[i].info, i % 2 == 1);
    }
    EXPECT_EQ(answers[3].state, CommEvent::kComplete);
    StockCode answered;
    ASSERT_GE(answers[3].packet.size(), 28u);
    std::memcpy(&answered, answers[3].packet.data() + 20, sizeof answered);
    EXPECT_EQ(answered, kStock);

    // Switched to a live server, the channel takes the requests itself.
    Manager().Reconnect(1, "行情新站");
    ASSERT_TRUE(PumpUntil([&] { return GetServerKindStatus(1) == 1; }));
    EXPECT_EQ(Route(), RequestRoute::Server);
    ASSERT_TRUE(live_.WaitForRequests(1, commtest::kNetworkWaitMs));
    EXPECT_EQ(live_.Requests()[0], request_);
    EXPECT_EQ(owner_.sink.Of(CommEvent::kAnswerData).size(), 4u);
}

TEST_F(OfflineFallbackTest, WithoutTheProviderTheRequestIsDropped) {
    {
        OfflineProviderTarget offline(owner_.Handle());
    }
    EXPECT_EQ(GetOfflineRequestTarget(), nullptr);
    EXPECT_EQ(Route(), RequestRoute::Dropped);
    EXPECT_TRUE(owner_.sink.heard.empty());
}

}  // namespace offline_fallback_test
}  // namespace disktest
