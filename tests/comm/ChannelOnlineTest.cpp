#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "comm/RequestRoute.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/ServerKinds.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/MessageApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"

namespace commtest {
namespace {

using testsupport::AnswerPackets;
using testsupport::QuoteServer;

// Answers each request with an answer of its type carrying "re:" and the
// request's body.
std::vector<std::string> EchoBody(std::string_view request) {
    const WORD type = static_cast<WORD>(static_cast<BYTE>(request[0]) | static_cast<BYTE>(request[1]) << 8);
    return {AnswerPackets::Answer(type, "re:" + std::string(request.substr(kPayloadAt)))};
}

// A request of the type for the route kind (0: none) and private market;
// the body holds at least the eight bytes of a first code.
std::string Request(WORD type, int routeKind, WORD market, std::string_view body) {
    RequestHeader header;
    header.type = type;
    header.route = static_cast<BYTE>(routeKind << 2);
    header.code.marketType = market;
    PacketWriter packet(header);
    packet.Bytes(body);
    return packet.Take();
}

// The channels of this thread on quote servers of the loopback address,
// the timers driven tick by tick on the virtual clock while the network
// runs in real time.
class ChannelOnlineTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        ASSERT_TRUE(quotes_.IsListening());
        quotes_.SetRequestHandler(EchoBody);
    }

    static ServerRecord Server(const char* name, const QuoteServer& server) {
        return MakeServer(name, "127.0.0.1", server.Port());
    }
    int Create(bool quotes, bool hongKong = false) {
        return Manager().CreateChannels(owner_.Handle(), g_msgCommData, quotes, FALSE, FALSE, FALSE, hongKong, FALSE,
                                        FALSE, nullptr);
    }
    std::size_t Heard(DWORD code) const { return owner_.sink.Of(code).size(); }
    ::testing::AssertionResult WaitToHear(DWORD code, std::size_t count) {
        return PumpUntil([&] { return Heard(code) >= count; });
    }
    // Ticks until the channel is logged in for the count-th time, waiting
    // for the network after each tick that started an attempt; false after
    // limit ticks.
    bool TickUntilLoggedIn(WORD channel, std::size_t logins, int limit = 40) {
        for (int tick = 0; tick < limit; ++tick) {
            const std::size_t attempts = Heard(CommEvent::kConnecting);
            Tick();
            plat::PumpWaitingMessages();
            if (Heard(CommEvent::kConnecting) > attempts) WaitToHear(CommEvent::kLoginAnswer, logins);
            if (Heard(CommEvent::kLoginAnswer) >= logins && GetServerKindStatus(channel) == 1) return true;
        }
        return false;
    }

    QuoteServer quotes_;
    ChannelOwner owner_;
};

TEST_F(ChannelOnlineTest, AChannelConnectsLogsInAndStaysAliveThroughItsProbes) {
    WriteServers({Server("行情测试", quotes_)});
    InstallSiteConfig(MakeSiteConfig({"行情测试"}, true));
    ASSERT_EQ(Create(true), 1);

    Tick();
    ASSERT_TRUE(WaitToHear(CommEvent::kLoginAnswer, 1));
    EXPECT_EQ(GetServerKindStatus(1), 1);
    const auto events = owner_.sink.heard;
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].code, CommEvent::kConnecting);
    for (const HeardEvent& event : events) {
        EXPECT_FALSE(event.info);
        EXPECT_EQ(event.connection, Connection(1).Handle());
        EXPECT_EQ(event.loginType, 0x0102u);
    }
    const auto logins = quotes_.Logins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].loginType, 0x0102u);

    // Probes every 11 ticks keep the one connection.
    const DWORD handle = Connection(1).Handle();
    Tick(4 + 11 * 3);
    plat::PumpWaitingMessages();
    EXPECT_EQ(Connection(1).Handle(), handle);
    EXPECT_TRUE(Connection(1).IsConnected());
    EXPECT_EQ(GetServerKindStatus(1), 1);
    EXPECT_EQ(quotes_.Logins().size(), 1u);
    EXPECT_EQ(Manager().CountConnected(), 1);
    EXPECT_EQ(Manager().GetStatusText(), "行情测试：连接");

    // Requests of the kind reach the server; answers come back by channel.
    const std::string request = Request(0x0201, 0, 0x1100, "one code");
    EXPECT_EQ(RouteRequestPacket(Manager(), request.data(), static_cast<int>(request.size())), RequestRoute::Server);
    ASSERT_TRUE(PumpUntil([&] {
        const auto answers = owner_.sink.Of(CommEvent::kAnswerData);
        return !answers.empty() && answers.back().state == CommEvent::kComplete;
    }));
    EXPECT_EQ(owner_.sink.Of(CommEvent::kAnswerData).back().packet, AnswerPackets::Answer(0x0201, "re:one code"));
}

TEST_F(ChannelOnlineTest, ADeadServerIsLeftForTheNextServerOfTheList) {
    WORD deadPort = 0;
    {
        QuoteServer gone;
        deadPort = gone.Port();
        gone.Stop();
    }
    WriteServers({MakeServer("行情旧站", "127.0.0.1", deadPort), Server("行情新站", quotes_)});
    InstallSiteConfig(MakeSiteConfig({"行情旧站"}, true));
    Create(true);

    Tick();
    ASSERT_TRUE(WaitToHear(CommEvent::kRefused, 1));
    EXPECT_EQ(GetServerKindStatus(1), 0);
    EXPECT_TRUE(Manager().ShowsConnectProgress(1));
    EXPECT_TRUE(quotes_.Logins().empty());
    // Four ticks after the first attempt the next server is tried.
    Tick(3);
    plat::PumpWaitingMessages();
    EXPECT_TRUE(quotes_.Logins().empty());
    Tick();
    ASSERT_TRUE(WaitToHear(CommEvent::kLoginAnswer, 1));
    EXPECT_EQ(quotes_.Logins().size(), 1u);
    EXPECT_EQ(Channel(1)->CurrentServer(), "行情新站");
    EXPECT_FALSE(Manager().ShowsConnectProgress(1));
    Tick();
    EXPECT_TRUE(PumpUntil([] { return GetServerKindStatus(1) == 1; }));
}

TEST_F(ChannelOnlineTest, AChannelThatTheServerDropsConnectsAgain) {
    WriteServers({Server("行情测试", quotes_)});
    InstallSiteConfig(MakeSiteConfig({"行情测试"}, true));
    Create(true);
    ASSERT_TRUE(TickUntilLoggedIn(1, 1));

    quotes_.DropClients(true);
    ASSERT_TRUE(WaitToHear(CommEvent::kLost, 1));
    EXPECT_NE(owner_.sink.Of(CommEvent::kLost)[0].state, 0u);
    EXPECT_FALSE(Connection(1).HasHandle());
    // The next ticks rotate to the next server, here the same one.
    ASSERT_TRUE(TickUntilLoggedIn(1, 2));
    EXPECT_EQ(quotes_.Logins().size(), 2u);
    EXPECT_TRUE(Connection(1).IsConnected());
}

TEST_F(ChannelOnlineTest, RequestsAreRoutedByKindToTheServerOfThatKind) {
    QuoteServer hongKong;
    hongKong.SetRequestHandler(EchoBody);
    WriteServers({Server("行情测试", quotes_), Server("港股测试", hongKong)});
    InstallSiteConfig(MakeSiteConfig({"行情测试", "", "", "", "港股测试"}, true));
    ASSERT_EQ(Create(true, true), 2);
    Tick();
    ASSERT_TRUE(WaitToHear(CommEvent::kLoginAnswer, 2));
    ASSERT_TRUE(hongKong.WaitForLogins(1, kNetworkWaitMs));
    EXPECT_EQ(hongKong.Logins()[0].loginType, 0x0107u);

    const std::string byRoute = Request(0x0201, kServerKindHongKong, 0x1100, "by route");
    const std::string byMarket = Request(0x0201, 0, 0x2100, "by market");
    const std::string quotesOnly = Request(0x0201, 0, 0x1200, "quotes only");
    for (const std::string* packet : {&byRoute, &byMarket, &quotesOnly}) {
        EXPECT_EQ(RouteRequestPacket(Manager(), packet->data(), static_cast<int>(packet->size())),
                  RequestRoute::Server);
    }
    ASSERT_TRUE(hongKong.WaitForRequests(2, kNetworkWaitMs));
    ASSERT_TRUE(quotes_.WaitForRequests(1, kNetworkWaitMs));
    EXPECT_EQ(hongKong.Requests(), (std::vector<std::string>{byRoute, byMarket}));
    EXPECT_EQ(quotes_.Requests(), std::vector<std::string>{quotesOnly});
    ASSERT_TRUE(PumpUntil([&] {
        std::size_t complete = 0;
        for (const HeardEvent& answer : owner_.sink.Of(CommEvent::kAnswerData)) {
            complete += answer.state == CommEvent::kComplete;
        }
        return complete == 3;
    }));

    // Without its own server, a kind goes to a server that also serves it.
    Manager().Reconnect(kServerKindHongKong, nullptr);
    EXPECT_EQ(RouteRequestPacket(Manager(), byMarket.data(), static_cast<int>(byMarket.size())),
              RequestRoute::Dropped);
    Channel(1)->SetKindFlags(0x0003);
    EXPECT_EQ(RouteRequestPacket(Manager(), byMarket.data(), static_cast<int>(byMarket.size())),
              RequestRoute::Server);
    ASSERT_TRUE(quotes_.WaitForRequests(2, kNetworkWaitMs));
    EXPECT_EQ(quotes_.Requests().back(), byMarket);
}

}  // namespace
}  // namespace commtest
