/*
 * Sends requests through a real channel that is logged in at a local quote server, and checks
 * where each packet ends up: at the server, at the recording offline provider, at both or nowhere.
 * The fixture brings channel 1 up before each test, so the tests can change switches, flags and
 * options and then compare what the two receivers got. Further tests cover the login data,
 * reconnecting, the status clock and the trade date shared by two market tables. Settings that
 * outlive a channel are put back in TearDown.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "comm/CommConnection.h"
#include "comm/ServerKinds.h"
#include "foundation/CPublicData.h"
#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "frame/ChannelConnectApi.h"
#include "frame/CommRequestApi.h"
#include "messages/RegisteredMessages.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/PageFrameApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"

namespace frametest {
namespace {

// A request of the type whose route byte names the kind.
std::string KindRequest(int kind, std::string_view body) {
    std::string packet = testsupport::AnswerPackets::Answer(0x0201, body);
    // The kind is stored above the two low bits, so kind 1 becomes 4 in byte 3. SendRequest
    // depends on this byte when it has to find the kind by itself.
    packet[3] = static_cast<char>(kind << 2);
    return packet;
}

// Channel 1 logged in at a quote server of the loopback address, with a
// recording offline provider behind it.
class CommRequestTest : public commtest::ChannelTest {
protected:
    // The initializer of a local static runs a single time, so the default options are registered
    // once per process even if the suite is set up again.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        ChannelTest::SetUp();
        ASSERT_TRUE(quotes_.IsListening());
        // The server records requests but answers none of them, so no reply can disturb the state
        // under test.
        quotes_.SetRequestHandler([](std::string_view) { return std::vector<std::string>{}; });
        // The server list and the site that refers to it by name must both exist before
        // CreateChannels runs. The port is known because the server is already listening.
        commtest::WriteServers({commtest::MakeServer("行情测试", "127.0.0.1", quotes_.Port())});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情测试"}, true));
        ASSERT_EQ(Manager().CreateChannels(owner_.Handle(), g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
                                           FALSE, nullptr),
                  1);
        Tick();
        // The login finishes asynchronously. A test that sent before kind 1 reports status 1 would
        // find no channel to send through.
        ASSERT_TRUE(PumpUntil([&] { return GetServerKindStatus(1) == 1; }));
    }
    void TearDown() override {
        // These three settings are shared by the whole process. A page left busy, for instance,
        // would make the next test's requests vanish.
        SetMultiServerSwitch(1);
        SetPageIdle(TRUE);
        WrapOption()->value = "1";
        ChannelTest::TearDown();
    }
    static OptionItem* WrapOption() { return GetPublicData()->GetOptionByKey(26209); }
    // The requests the server got so far, waiting for the count.
    std::vector<std::string> ServerGot(std::size_t count) {
        EXPECT_TRUE(quotes_.WaitForRequests(count, commtest::kNetworkWaitMs));
        return quotes_.Requests();
    }

    testsupport::QuoteServer quotes_;
    commtest::ChannelOwner owner_;
    // Keeps each packet handed to the offline side together with its option value.
    RecordingOfflineTarget offline_;
};

TEST_F(CommRequestTest, ThePacketGoesToTheChannelOfItsKindOrToTheOfflineProviderAsTheFlagsSay) {
    // An empty offlineWrap means that the offline provider must get nothing. With kSendAlsoOffline
    // the value follows the wrap option, so "0" gives 0. Where the offline provider is the only
    // receiver, the value is 1 although the option is "0".
    const struct {
        const char* what;
        UINT flags;
        int kind;
        int multiServer;
        WORD servedKinds;  // kind flags of channel 1
        const char* wrapOption;
        bool toServer;
        std::optional<DWORD> offlineWrap;
    } cases[] = {
        {"its own channel", 0, 1, 1, 0x1, "1", true, std::nullopt},
        {"also offline, wrap flag from the option", kSendAlsoOffline, 1, 1, 0x1, "0", true, 0},
        {"also offline, option on", kSendAlsoOffline, 1, 1, 0x1, "1", true, 1},
        {"no server at all", kSendOfflineOnly, 1, 1, 0x1, "0", false, 1},
        {"one server for every kind", 0, kServerKindForex, 0, 0x1, "1", true, std::nullopt},
        {"no channel serves the kind", 0, kServerKindForex, 1, 0x1, "0", false, 1},
        {"a channel that also serves the kind", 0, kServerKindHongKong, 1, 0x3, "1", true, std::nullopt},
        {"only the kind's own channel", kSendExactChannel, kServerKindHongKong, 1, 0x3, "0", false, 1},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SetMultiServerSwitch(c.multiServer);
        Channel(1)->SetKindFlags(c.servedKinds);
        WrapOption()->value = c.wrapOption;
        offline_.handed.clear();
        // The case's text becomes the body, so each packet is unique and an older one can't pass
        // for the one expected now.
        const std::string packet = KindRequest(c.kind, c.what);
        SendCommRequest(packet.data(), static_cast<int>(packet.size()), c.flags, c.kind);
        if (c.toServer) {
            // The count rises only in cases that should reach the server. A packet that went there
            // by mistake shifts the sequence and also fails the size check after the loop.
            EXPECT_EQ(ServerGot(++sent).back(), packet) << c.what;
        }
        // This has to be an ASSERT, since the lines below index the first entry.
        ASSERT_EQ(offline_.handed.size(), c.offlineWrap ? 1u : 0u) << c.what;
        if (c.offlineWrap) {
            EXPECT_EQ(offline_.handed[0].packet, packet) << c.what;
            EXPECT_EQ(offline_.handed[0].option, *c.offlineWrap) << c.what;
        }
    }
    EXPECT_EQ(ServerGot(sent).size(), sent) << "nothing else reached the server";
}

TEST_F(CommRequestTest, NothingLeavesWhileAPageFileOpensOrFromAnotherThread) {
    const std::string packet = KindRequest(1, "dropped");
    SetPageIdle(FALSE);
    SendCommRequest(packet.data(), static_cast<int>(packet.size()), kSendAlsoOffline, 1);
    SendRequest(packet.data(), static_cast<int>(packet.size()), kSendAlsoOffline, 0);
    SetPageIdle(TRUE);
    // Joining at once makes it certain that the call is over before handed is read, and that no
    // two threads touch it together.
    std::thread([&] { SendCommRequest(packet.data(), static_cast<int>(packet.size()), kSendOfflineOnly, 1); }).join();
    EXPECT_TRUE(offline_.handed.empty());

    // Once idle, the same request leaves by its own kind; a packet without
    // a kind goes nowhere.
    SendRequest(packet.data(), static_cast<int>(packet.size()), 0, 0);
    // Comparing the whole list, not just its last entry, also shows that none of the dropped sends
    // above reached the server. The kind comes from byte 3 of the packet, where KindRequest(1)
    // stored 4.
    EXPECT_EQ(ServerGot(1), std::vector<std::string>{packet});
    const std::string kindless = KindRequest(0, "no kind");
    SendRequest(kindless.data(), static_cast<int>(kindless.size()), kSendAlsoOffline, 0);
    EXPECT_TRUE(offline_.handed.empty());
}

TEST_F(CommRequestTest, TheLoginOfAConnectionOrOfChannelOneAndTheConnectedCount) {
    CommConnection& main = Connection(1);
    CopyFixedText(main.Record().loginUser, sizeof main.Record().loginUser, "张三");
    CopyFixedText(main.Record().loginPassword, sizeof main.Record().loginPassword, "secret");
    CommConnection other;
    CopyFixedText(other.Record().loginUser, sizeof other.Record().loginUser, "李四");
    CString user;
    CString password;
    // A null connection stands for channel 1; a given connection is read directly, even if it
    // never connected.
    GetLoginUser(user, nullptr);
    GetLoginPassword(password, nullptr);
    EXPECT_EQ(user, "张三");
    EXPECT_EQ(password, "secret");
    GetLoginUser(user, &other);
    EXPECT_EQ(user, "李四");
    // The second connection has login data but no link, so it doesn't raise the count.
    EXPECT_EQ(GetCommStatus(), 1);

    Manager().CloseAllChannels();
    // user still holds the name from the other connection, so the empty result proves that the
    // getter overwrites its output when there is no channel to read.
    GetLoginUser(user, nullptr);
    EXPECT_EQ(user, "") << "no channel 1";
    EXPECT_EQ(GetCommStatus(), 0);
}

TEST_F(CommRequestTest, TheMainChannelReconnectsThroughTheSiteOrDirectlyAndDisconnectsWithoutFail) {
    // SetUp waits for the client's side of the login; this waits until the server has logged it
    // too, so that the next login is reliably the second.
    ASSERT_TRUE(quotes_.WaitForLogins(1, commtest::kNetworkWaitMs));
    // Through the site record: the channel reloads its server and logs in
    // again at the next ticks.
    ReconnectMainChannel(owner_.sink, {});
    // The number of ticks needed isn't fixed. Each round waits up to 200 ms for the login, and ten
    // rounds bound the wait if it never comes.
    for (int tick = 0; tick < 10 && quotes_.Logins().size() < 2; ++tick) {
        Tick();
        quotes_.WaitForLogins(2, 200);
    }
    EXPECT_EQ(quotes_.Logins().size(), 2u);
    // The server may log the login before the client's side is ready, so the handle is awaited
    // separately.
    ASSERT_TRUE(PumpUntil([&] { return Connection(1).HasHandle(); }));

    // Every channel down, and no timer brings it back.
    DisconnectAll();
    EXPECT_FALSE(Connection(1).HasHandle());
    Tick(5);
    EXPECT_FALSE(Connection(1).HasHandle());
    // Neither call has anything to close: one connection is already down, the other is null. Both
    // must simply return.
    DisconnectChannelSafely(&Connection(1));
    DisconnectChannelSafely(nullptr);

    // Directly, at once.
    EXPECT_TRUE(ConnectChannelNow(owner_.sink, FALSE, &Connection(1)));
    EXPECT_TRUE(quotes_.WaitForLogins(3, commtest::kNetworkWaitMs));
    // Connecting again while the link is up counts as success; only a null connection is refused
    // here.
    EXPECT_TRUE(ConnectChannelNow(owner_.sink, FALSE, &Connection(1))) << "connected already";
    EXPECT_FALSE(ConnectChannelNow(owner_.sink, FALSE, nullptr));
}

// The status clock shows no transfer once a request leaves for a server,
// and the lost state when a direct connect fails.
TEST_F(CommRequestTest, ARequestLeavingClearsTheClocksProgressAndAFailedConnectShowsTheLoss) {
    auto* status = new CStatusBarWnd;
    ASSERT_TRUE(status->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 24),
                               CWnd::FromHandle(owner_.Handle()), CStatusBarWnd::kControlId, nullptr));
    // Requests and connects find the clock through this global, so it must be set before the first
    // send.
    ProgramStatusWindow() = status;
    const std::string packet = KindRequest(1, "leaves");
    // 0.5 is a marker that neither outcome below produces, so an untouched clock can be told from
    // a cleared one.
    status->SetProgress(0.5F);
    SendCommRequest(packet.data(), static_cast<int>(packet.size()), kSendOfflineOnly, 1);
    EXPECT_FLOAT_EQ(status->Progress(), 0.5F) << "nothing went to a server";
    SendCommRequest(packet.data(), static_cast<int>(packet.size()), 0, 1);
    EXPECT_FLOAT_EQ(status->Progress(), 0.0F);

    // This connection was never tied to a server, which makes the direct connect fail without any
    // network wait. The loss shows as progress -1.
    CommConnection unbound;
    EXPECT_FALSE(ConnectChannelNow(owner_.sink, FALSE, &unbound));
    EXPECT_FLOAT_EQ(status->Progress(), -1.0F);
    status->DestroyWindow();
    // The global would otherwise point at a destroyed window when a later test sends a request.
    ProgramStatusWindow() = nullptr;
}

TEST(CommonTradeDateTest, TheTwoStockMarketsMustAgree) {
    const struct {
        std::int32_t shanghai;  // 0: no market
        std::int32_t shenzhen;
        std::int32_t common;
    } cases[] = {{20240315, 20240315, 20240315}, {20240315, 20240314, 0}, {20240315, 0, 0}};
    for (const auto& c : cases) {
        for (const auto& [type, date] : {std::pair<WORD, std::int32_t>{0x1100, c.shanghai}, {0x1200, c.shenzhen}}) {
            // A zero date adds no table, so the last case meets a missing market and not a market
            // whose date is zero.
            if (date == 0) continue;
            shelltest::AddTickerMarket(type, 1000, {});
            FindMarketTable(type)->marketImage.header.tradeDate = date;
        }
        EXPECT_EQ(GetCommonTradeDate(), c.common) << c.shanghai << " " << c.shenzhen;
        // Without this, the last case would still find the second market's table from the case
        // before it, and the missing market would go untested.
        DestroyAllMarketTables();
    }
}

}  // namespace
}  // namespace frametest
