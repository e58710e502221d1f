/*
 * Drives the channels of the program's manager tick by tick against a fake network and checks
 * which server is tried at which tick, when a connection is probed and where reports and requests
 * end up. SetUp installs the fake and writes the servers and the site config first; a test then
 * creates its channels, advances the clock with Tick and reads what the fake recorded. Reports
 * take the opposite path: they are sent to the owner window, pass through the manager and arrive
 * at the owner's recording sink. Tick counts add up within a test, so an extra Tick shifts the
 * checks that follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "comm/CSiteSettingsBase.h"
#include "comm/ChannelServerSwitch.h"
#include "comm/FixedText.h"
#include "comm/OfflineRequestTarget.h"
#include "comm/RequestRoute.h"
#include "comm/ServerKinds.h"
#include "comm/ServerSubmenu.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/MessageApi.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/comm/FakeRecvSend.h"
#include "tests/support/WiredOfflineTarget.h"

namespace commtest {
namespace {

// Servers in the order of their sections: three of kind 1, one each of
// kinds 2, 3 and 5.
const char* const kQuotesA = "10.0.0.1";
const char* const kQuotesB = "10.0.0.2";
const char* const kQuotesC = "10.0.0.3";
const char* const kFutures = "10.0.2.1";
const char* const kHongKong = "10.0.5.1";

// Takes every request it is handed, with the option it came with.
class StandInOfflineTarget : public OfflineRequestTarget {
public:
    // Copies the packet by its length, so zero bytes inside it survive and the test can compare it
    // after the caller's buffer is gone. The entries of taken and options with the same index
    // belong to one request.
    LONG AnswerRequest(const void* packet, DWORD length, DWORD option) override {
        taken.emplace_back(static_cast<const char*>(packet), length);
        options.push_back(option);
        return 1;
    }
    std::vector<std::string> taken;
    std::vector<DWORD> options;
};

class ChannelTimerTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        // Has to be in place before a test creates channels, because creating them already
        // initializes their connections through it.
        fake_ = &FakeRecvSend::Install();
        WriteServers({MakeServer("行情甲", kQuotesA, 7001), MakeServer("行情乙", kQuotesB, 7001),
                      MakeServer("行情丙", kQuotesC, 7001), MakeServer("期货甲", kFutures, 7002),
                      MakeServer("资讯甲", "10.0.3.1", 7003), MakeServer("港股甲", kHongKong, 7005)});
        // A server's position in this list is its kind minus one: 港股甲 is the fifth entry and
        // serves kind 5.
        InstallSiteConfig(MakeSiteConfig({"行情甲", "期货甲", "资讯甲", "", "港股甲"}, true));
    }

    // Returns the number of channels created, not a channel number. The flags are not in channel
    // order: info gives channel 3 and futures channel 2, so Create(true, false, true) makes
    // channels 1 and 2 and returns 2.
    int Create(bool quotes, bool info = false, bool futures = false, bool hongKong = false) {
        return Manager().CreateChannels(owner_.Handle(), g_msgCommData, quotes, info, futures, FALSE, hongKong,
                                        FALSE, FALSE, nullptr);
    }
    std::size_t Attempts() const { return fake_->attempts.size(); }
    // Gives an empty text before the first attempt, so that a wrong expectation fails its
    // comparison instead of reading back() of an empty list.
    std::string LastHost() const { return fake_->attempts.empty() ? "" : fake_->attempts.back().host; }
    // Plays the network's part by sending an event to the owner window. SendMessage returns only
    // after the window has handled it, so the event may live on the stack and the handler's result
    // comes back to the test.
    LRESULT Report(DWORD connection, DWORD code, ULONG_PTR state = 0) {
        CommEvent event;
        event.connection = connection;
        event.eventCode = code;
        event.state = state;
        return SendMessage(owner_.Handle(), g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    }

    ChannelOwner owner_;
    // Set by SetUp and not deleted here. Changing its members in the middle of a test changes how
    // the network answers from then on.
    FakeRecvSend* fake_ = nullptr;
};

// Attempts fall on ticks 1, 5, 16 and 27: a short wait after the configured server, then eleven
// ticks for each server chosen from the list.
TEST_F(ChannelTimerTest, ADeadServerIsGivenUpAfterElevenTicksForTheNextOfTheList) {
    // Attempts are recorded but bring up no connection, so the channel keeps moving on.
    fake_->connectAtOnce = false;
    ASSERT_EQ(Create(true), 1);
    EXPECT_EQ(Attempts(), 0u);
    EXPECT_TRUE(Manager().ShowsConnectProgress(1));

    // The first tick of an automatic start takes the configured server and
    // looks again on the fourth tick after it.
    Tick();
    ASSERT_EQ(Attempts(), 1u);
    EXPECT_EQ(LastHost(), kQuotesA);
    EXPECT_EQ(fake_->attempts[0].loginType, 0x0102u);
    EXPECT_EQ(fake_->attempts[0].connectFlags, 8);
    Tick(3);
    EXPECT_EQ(Attempts(), 1u);
    Tick();
    ASSERT_EQ(Attempts(), 2u);
    EXPECT_EQ(LastHost(), kQuotesB);
    // The progress display ends with the move to the second server although nothing is connected
    // yet. The lookups by channel number and by connection handle have to agree.
    EXPECT_FALSE(Manager().ShowsConnectProgress(1));
    EXPECT_FALSE(Manager().ShowsConnectProgressByHandle(Connection(1).Handle()));
    // Moving on also changes the stored config: read afresh, it names 行情乙 where SetUp had put 行情甲.
    SiteConfig saved;
    GetSiteSettings().OpenSiteConfig(saved);
    EXPECT_EQ(GetChannelServerName(saved, kServerKindQuotes), "行情乙");

    // Ten quiet ticks and an attempt on the eleventh show that the wait is now longer than the
    // four ticks after the first attempt.
    Tick(10);
    EXPECT_EQ(Attempts(), 2u);
    Tick();
    EXPECT_EQ(LastHost(), kQuotesC);
    // The rotation stays within the kind: after the third quotes server it returns to the first
    // and does not go on to 期货甲, which is next in the file.
    Tick(11);
    ASSERT_EQ(Attempts(), 4u);
    EXPECT_EQ(LastHost(), kQuotesA);
    EXPECT_EQ(GetServerKindStatus(1), 0);
}

// The connection comes up on tick 1 and is probed on ticks 5, 16 and 27. The last probe fails, and
// the same tick disconnects and tries the next server.
TEST_F(ChannelTimerTest, ALiveConnectionIsProbedEveryElevenTicksAndAFailedProbeChoosesAgainAtOnce) {
    Create(true);
    Tick(4);
    EXPECT_EQ(fake_->probes, 0);
    // A connection alone does not raise the kind's status. Without a login answer it stays 0 until
    // the first successful probe on tick 5.
    EXPECT_EQ(GetServerKindStatus(1), 0);
    Tick();
    EXPECT_EQ(fake_->probes, 1);
    EXPECT_EQ(GetServerKindStatus(1), 1);
    Tick(10);
    EXPECT_EQ(fake_->probes, 1);
    Tick();
    EXPECT_EQ(fake_->probes, 2);
    EXPECT_EQ(Attempts(), 1u);

    fake_->probeAnswer = false;
    // Read before the failing probe, since the connection is used for the next server afterwards
    // and its handle no longer identifies the dead one.
    const DWORD dead = Connection(1).Handle();
    Tick(11);
    EXPECT_EQ(fake_->probes, 3);
    EXPECT_NE(std::find(fake_->disconnects.begin(), fake_->disconnects.end(), dead), fake_->disconnects.end());
    ASSERT_EQ(Attempts(), 2u);
    EXPECT_EQ(LastHost(), kQuotesB);
    EXPECT_EQ(GetServerKindStatus(1), 0);
}

// Channel 2 has channel 1 as its parent and makes no attempt until that one is connected.
TEST_F(ChannelTimerTest, TheFuturesChannelWaitsForTheQuotesChannelWithoutCountingDown) {
    fake_->connectAtOnce = false;
    ASSERT_EQ(Create(true, false, true), 2);
    Tick(30);
    const auto hosts = fake_->Hosts();
    EXPECT_EQ(std::count(hosts.begin(), hosts.end(), kFutures), 0);
    // The countdown rests at 0 while the channel waits, which is why a single tick is enough once
    // the quotes channel is up.
    EXPECT_EQ(Channel(2)->Countdown(), 0);

    // Marks the quotes connection as up by hand under its current handle, since connectAtOnce is
    // off.
    fake_->connected[Connection(1).Handle()] = true;
    Tick();
    EXPECT_EQ(LastHost(), kFutures);
}

TEST_F(ChannelTimerTest, AChannelWithoutAUsableServerNeverConnectsNorCountsDown) {
    // No server section has this name, so the channel gets a record with port 0 and has nothing to
    // connect to.
    InstallSiteConfig(MakeSiteConfig({"行情无"}, true));
    Create(true);
    EXPECT_EQ(WORD{Connection(1).Record().port}, 0);
    Tick(30);
    EXPECT_EQ(Attempts(), 0u);
    EXPECT_EQ(Channel(1)->Countdown(), 0);
}

// Without the status set below, the second attempt would come on tick 5. While the connection
// reports 2, the countdown runs out and then holds at 0, so the first tick after the status
// returns to 0 tries again.
TEST_F(ChannelTimerTest, AnAttemptUnderWayKeepsTheChannelWaiting) {
    fake_->connectAtOnce = false;
    Create(true);
    Tick();
    // Set after the first attempt, so that there is an attempt for the channel to wait on.
    fake_->connectStatus = 2;
    Tick(30);
    EXPECT_EQ(Attempts(), 1u);
    EXPECT_EQ(Channel(1)->Countdown(), 0);
    fake_->connectStatus = 0;
    Tick();
    EXPECT_EQ(Attempts(), 2u);
}

TEST_F(ChannelTimerTest, ARandomStartPicksAServerOfTheKindOnTheFirstTick) {
    SiteConfig config = MakeSiteConfig({"行情甲"}, true);
    // Index 0 belongs to kind 1, following the same kind-minus-one order as the server names.
    config.randomStart[0] = 1;
    InstallSiteConfig(config);
    Create(true);
    Tick();
    ASSERT_EQ(Attempts(), 1u);
    const std::string host = LastHost();
    // The choice is random, so any of the three quotes servers is right, while a futures or
    // information server would be a failure. The host is printed when the check fails.
    EXPECT_TRUE(host == kQuotesA || host == kQuotesB || host == kQuotesC) << host;
    EXPECT_EQ(Channel(1)->Countdown(), CommThreadData::kChosenServerWait);
}

// Creating a number that exists succeeds but changes nothing: the connection and login type 0x0102
// of the first call stay, and 0x0108 is not registered. A null owner window is refused.
TEST_F(ChannelTimerTest, AChannelNumberIsCreatedOnceAndOnlyWithAnOwner) {
    EXPECT_FALSE(Manager().CreateChannel(1, HWND(), 0x0102, CommThreadData::kNoParent, nullptr));
    EXPECT_TRUE(Manager().CreateChannel(1, owner_.Handle(), 0x0102, CommThreadData::kNoParent, nullptr));
    CommConnection* first = Manager().FindChannelConnection(1);
    EXPECT_TRUE(Manager().CreateChannel(1, owner_.Handle(), 0x0108, CommThreadData::kNoParent, nullptr));
    EXPECT_EQ(Manager().FindChannelConnection(1), first);
    EXPECT_EQ(Channel(1)->LoginType(), 0x0102u);
    EXPECT_EQ(Manager().FindConnectionByLoginType(0x0102), first);
    EXPECT_EQ(Manager().FindConnectionByLoginType(0x0108), nullptr);
}

TEST_F(ChannelTimerTest, SwitchedOffKindsGetNoChannelAndAFailedInitLeavesNoConnection) {
    // Switches the information kind off in the program's ini file before the channels are created,
    // so three requested kinds give two channels and number 3 stays empty.
    ASSERT_TRUE(WritePrivateProfileString("通讯设置-市场分类开关", "资讯", "0", GetApplicationIniName()));
    EXPECT_EQ(Create(true, true, true), 2);
    EXPECT_EQ(Channel(3), nullptr);
    // This parent link is what makes the futures channel wait for the quotes channel.
    EXPECT_EQ(Channel(2)->ParentChannel(), 1);
    EXPECT_EQ(Channel(1)->ParentChannel(), CommThreadData::kNoParent);
    // Existing numbers would be kept by the next Create, so the channels have to go before the
    // failing initialization can be tried.
    Manager().CloseAllChannels();

    // When initialization fails, the channel still exists but its connection is null. The ticks
    // below check that its timer copes with that and attempts nothing.
    fake_->commInitResult = 0;
    Create(true);
    ASSERT_NE(Channel(1), nullptr);
    EXPECT_EQ(Channel(1)->Connection(), nullptr);
    Tick(20);
    EXPECT_EQ(Attempts(), 0u);
}

TEST_F(ChannelTimerTest, EachFreshChannelIsAnnouncedOncePerStartOfAllTimers) {
    // Has to precede Create, which otherwise starts the timers while it makes the channels.
    Manager().SetStartTimersAtOnce(FALSE);
    Create(true, true);
    EXPECT_EQ(Channel(1)->TimerId(), 0u);
    // Fresh channels are handed out in ascending order, one per call, and kNoChannel ends the
    // list.
    EXPECT_EQ(Manager().TakeFreshChannel(), 1);
    EXPECT_EQ(Manager().TakeFreshChannel(), 3);
    EXPECT_EQ(Manager().TakeFreshChannel(), CommDataManager::kNoChannel);
    Manager().StartTimers(TRUE, CommDataManager::kEveryTimer, FALSE);
    EXPECT_NE(Channel(1)->TimerId(), 0u);
    // Connects both channels, so that the next start of the timers finds none to announce.
    Tick();
    // Connected channels are no longer fresh.
    Manager().StartTimers(TRUE, CommDataManager::kEveryTimer, FALSE);
    EXPECT_EQ(Manager().TakeFreshChannel(), CommDataManager::kNoChannel);

    // With TRUE as last argument the second one is a login type, here that of channel 3; with
    // FALSE, as further down, it is a channel number. Either way the other channel's timer is left
    // alone.
    Manager().StartTimers(FALSE, 0x010B, TRUE);
    EXPECT_EQ(Channel(3)->TimerId(), 0u);
    EXPECT_NE(Channel(1)->TimerId(), 0u);
    Manager().StartTimers(FALSE, 1, FALSE);
    EXPECT_EQ(Channel(1)->TimerId(), 0u);
}

TEST_F(ChannelTimerTest, TheChannelMenuListsServersAndItsLabelsSwitchOrToggle) {
    Create(true, true);
    Tick(5);
    // A server id is appended to the status text, as in "连接 12"; the information channel shows its
    // state without a number.
    Connection(1).Record().serverId = 12;
    EXPECT_EQ(Manager().GetStatusText(), "行情甲：连接 12\r\n资讯甲：连接");

    CMenu menu;
    Manager().BuildChannelMenu(&menu, 0, TRUE);
    // The six entries are the quotes submenu, the information item, a separator and the commands
    // 100, 110 and 200. Quotes has three servers and gets a submenu; information has one and stays
    // a plain item.
    ASSERT_EQ(menu.GetMenuItemCount(), 6u);
    CString label;
    menu.GetMenuString(0, label, MF_BYPOSITION);
    EXPECT_EQ(label, "行情甲 已连接");
    CMenu* servers = menu.GetSubMenu(0);
    ASSERT_NE(servers, nullptr);
    ASSERT_EQ(servers->GetMenuItemCount(), 3u);
    // An ID is 0x1000 plus 16 times the server's position plus the channel number: 行情丙 at position
    // 2 of channel 1 gives 0x1000 + 0x20 + 1 = 0x1021. The current server's label offers to
    // disconnect it.
    const std::pair<const char*, UINT> items[] = {{"断开行情甲", 0x1001}, {"行情乙", 0x1011}, {"行情丙", 0x1021}};
    for (int i = 0; i < 3; ++i) {
        servers->GetMenuString(static_cast<UINT>(i), label, MF_BYPOSITION);
        EXPECT_EQ(label, items[i].first);
        EXPECT_EQ(servers->GetMenuItemID(i), items[i].second);
        // The check mark belongs to the current server alone, here the one at position 0.
        EXPECT_EQ((servers->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0, i == 0);
    }
    menu.GetMenuString(1, label, MF_BYPOSITION);
    EXPECT_EQ(label, "断开资讯甲");
    // A channel without a submenu uses its bare channel number as the command ID.
    EXPECT_EQ(menu.GetMenuItemID(1), 3u);
    EXPECT_EQ(menu.GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    for (const auto& [position, command] : {std::pair{3, 100u}, {4, 110u}, {5, 200u}}) {
        EXPECT_EQ(menu.GetMenuItemID(position), command);
    }

    // A plain server name switches the channel; a label that holds the
    // current name toggles it.
    Manager().Reconnect(static_cast<WORD>(ServerMenuCommand(1, 1)), "行情乙");
    EXPECT_EQ(LastHost(), kQuotesB);
    EXPECT_EQ(Channel(1)->CurrentServer(), "行情乙");
    EXPECT_NE(Channel(1)->TimerId(), 0u);
    Manager().Reconnect(1, "断开行情乙");
    EXPECT_FALSE(Connection(1).HasHandle());
    EXPECT_EQ(GetServerKindStatus(1), 0);
    const std::size_t attempts = Attempts();
    Manager().Reconnect(1, "连接行情乙");
    // The attempt is made inside the call, with no tick in between.
    EXPECT_EQ(Attempts(), attempts + 1);
    EXPECT_EQ(LastHost(), kQuotesB);
    EXPECT_EQ(Channel(1)->Countdown(), CommThreadData::kChosenServerWait);

    Manager().Reconnect(CommDataManager::kAllChannels, nullptr);
    // A text set on the channel replaces its connection state in the status line, so it has to be
    // set after the disconnect for both forms to show in one check.
    Channel(3)->SetStatusText("服务器忙");
    EXPECT_EQ(Manager().GetStatusText(), "行情乙：断开\r\n资讯甲：服务器忙");
    CMenu plain;
    // With FALSE the menu holds just the two channel items, without the separator and the
    // commands.
    Manager().BuildChannelMenu(&plain, 0, FALSE);
    ASSERT_EQ(plain.GetMenuItemCount(), 2u);
    plain.GetMenuString(0, label, MF_BYPOSITION);
    EXPECT_EQ(label, "行情乙 没有连接");
}

// A disconnect from the menu has to outlast the timers, unlike a lost connection, after which the
// channel looks for a server again by itself.
TEST_F(ChannelTimerTest, AChannelDisconnectedFromTheMenuStaysDownUntilItIsAskedToConnect) {
    Create(true, true);
    Tick(5);
    ASSERT_TRUE(Connection(1).HasHandle());
    ASSERT_TRUE(Connection(3).HasHandle());

    RunChannelMenuChoice(Manager(), ServerMenuCommand(0, 1), "断开行情甲");
    // Counted after the menu choice, so that only attempts made by the ticks would show. Thirty
    // ticks cover the eleven-tick wait more than twice.
    std::size_t attempts = Attempts();
    Tick(30);
    EXPECT_FALSE(Connection(1).HasHandle());
    EXPECT_EQ(Attempts(), attempts) << "no timer brings it back";
    EXPECT_EQ(GetServerKindStatus(1), 0);
    EXPECT_TRUE(Connection(3).HasHandle()) << "the other channel keeps its connection";

    RunChannelMenuChoice(Manager(), 1, "连接行情甲");
    EXPECT_EQ(Attempts(), attempts + 1);
    EXPECT_EQ(LastHost(), kQuotesA);
    EXPECT_NE(Channel(1)->TimerId(), 0u);

    // 断开所有 keeps every channel down; an item connects its channel alone.
    RunChannelMenuChoice(Manager(), CommDataManager::kDisconnectAllCommand, "断开所有");
    attempts = Attempts();
    Tick(30);
    EXPECT_FALSE(Connection(1).HasHandle());
    EXPECT_FALSE(Connection(3).HasHandle());
    EXPECT_EQ(Attempts(), attempts);
    RunChannelMenuChoice(Manager(), 3, "连接资讯甲");
    // Information has no parent, so it comes up and stays up while the quotes channel remains
    // down.
    Tick(30);
    EXPECT_TRUE(Connection(3).HasHandle());
    EXPECT_FALSE(Connection(1).HasHandle());
}

TEST_F(ChannelTimerTest, ChannelsSwitchToAGivenAddressOrBackToTheirConfiguredServer) {
    fake_->connectAtOnce = false;
    Create(true, false, true);
    ServerAddress address;
    CopyFixedText(address.user, sizeof address.user, "王五");
    CopyFixedText(address.host, sizeof address.host, "10.9.9.9");
    address.port = 9001;

    // The futures channel waits for the quotes channel unless told not to.
    ApplyChannelServer(Manager(), 2, FALSE, 0, &address, 0x0800);
    EXPECT_EQ(Attempts(), 0u);
    ApplyChannelServer(Manager(), 2, TRUE, 0, &address, 0x0800);
    ASSERT_EQ(Attempts(), 1u);
    EXPECT_EQ(LastHost(), "10.9.9.9");
    EXPECT_EQ(fake_->attempts[0].port, 9001);
    // The caller's flags are added to the 8 that an ordinary attempt carries: 0x0800 | 8 = 0x0808.
    EXPECT_EQ(fake_->attempts[0].connectFlags, 0x0808);
    EXPECT_STREQ(Connection(2).Record().loginUser, "王五");
    // Applying an address also leaves a mark in the site config in memory.
    EXPECT_EQ(GetSiteConfig().addressApplied, 1);
    EXPECT_EQ(Channel(2)->Countdown(), CommThreadData::kChosenServerWait);
    // Without an address the configured server.
    ApplyChannelServer(Manager(), 1, FALSE, 0, nullptr, 0);
    EXPECT_EQ(LastHost(), kQuotesA);

    // A forced address changes only what it gives and is kept after the
    // next login.
    ServerAddress forced;
    forced.port = 7777;
    ApplyServerAddress(0, &Connection(1), &forced);
    EXPECT_EQ(LastHost(), kQuotesA);
    EXPECT_EQ(fake_->attempts.back().port, 7777);
    // The login answer is what stores the forced address; afterwards the section of 行情甲 holds port
    // 7777.
    Report(Connection(1).Handle(), CommEvent::kLoginAnswer);
    ServerRecord stored;
    ASSERT_TRUE(GetSiteSettings().ReadServerRecord("行情甲", stored, kServerKindQuotes));
    EXPECT_EQ(WORD{stored.port}, 7777);

    // The sink's reload goes back to the configured server, first
    // disconnecting every channel when asked.
    WriteServers({MakeServer("行情甲", kQuotesC, 7001)});
    // The futures channel must count as connected for the reload to have something to disconnect.
    // Its handle is read beforehand, as it may be gone afterwards.
    fake_->connected[Connection(2).Handle()] = true;
    const DWORD futures = Connection(2).Handle();
    owner_.sink.ReloadChannelServer(1, 0, TRUE);
    EXPECT_EQ(LastHost(), kQuotesC);
    // The port is 7001 again, which shows that the record was read anew and the forced 7777 did
    // not survive.
    EXPECT_EQ(WORD{Connection(1).Record().port}, 7001);
    EXPECT_NE(std::find(fake_->disconnects.begin(), fake_->disconnects.end(), futures), fake_->disconnects.end());
}

// A report is matched to its channel by the connection handle, and the channel decides whether the
// sink hears it as information or not.
TEST_F(ChannelTimerTest, ReportsReachTheSinkByChannel) {
    Create(true, true);
    Tick(5);
    const DWORD quotes = Connection(1).Handle();
    const DWORD info = Connection(3).Handle();
    RecordingSink& sink = owner_.sink;

    EXPECT_EQ(Report(quotes, CommEvent::kAnswerData), sink.result);
    EXPECT_EQ(Report(info, CommEvent::kAnswerData), sink.result);
    // A code the manager gives no meaning to is still passed on, and the sink's result is
    // returned.
    EXPECT_EQ(Report(quotes, 77), sink.result);
    EXPECT_EQ(Report(0x999, CommEvent::kConnecting), 0);
    // Three reports with an owner count once each and the unowned one twice, which makes five. The
    // unowned report returns 0 instead of the sink's result.
    ASSERT_EQ(sink.heard.size(), 5u);
    EXPECT_FALSE(sink.heard[0].info);
    EXPECT_TRUE(sink.heard[1].info);
    EXPECT_EQ(sink.heard[2].code, 77u);
    // A connection no channel owns: both operations, in this order.
    EXPECT_FALSE(sink.heard[3].info);
    EXPECT_TRUE(sink.heard[4].info);
    EXPECT_EQ(sink.heard[4].connection, 0x999u);

    // The ticks have already raised the status, so it is cleared to show that the login answer
    // sets it.
    SetServerKindStatus(3, 0);
    Report(info, CommEvent::kLoginAnswer);
    EXPECT_EQ(GetServerKindStatus(3), 1);
    // A lost connection that asks to be dropped is forgotten.
    Report(quotes, CommEvent::kLost, 1);
    // The handle is released, and the connection has none from then on.
    EXPECT_EQ(fake_->released, std::vector<DWORD>{quotes});
    EXPECT_FALSE(Connection(1).HasHandle());
    EXPECT_EQ(sink.heard.back().code, CommEvent::kLost);

    // A record forced by a login answer is written back after the next.
    Connection(3).Record().saveAfterLogin = ServerRecord::kSaveAfterLogin;
    Connection(3).Record().serverId = 4;
    // A data answer is enough to trigger the write, which also clears the mark so that the record
    // is saved once.
    Report(info, CommEvent::kAnswerData);
    EXPECT_EQ(WORD{Connection(3).Record().saveAfterLogin}, 0);
    ServerRecord stored;
    ASSERT_TRUE(GetSiteSettings().ReadServerRecord("资讯甲", stored, kServerKindInfo));
    EXPECT_EQ(WORD{stored.serverId}, 4);
    // The connection object has meaning only while the program runs and is stored as 0; the login
    // type is stored as it is.
    EXPECT_EQ(DWORD{stored.connectionObject}, 0u);
    EXPECT_EQ(DWORD{stored.loginType}, 0x010Bu);

    const std::size_t heard = sink.heard.size();
    EXPECT_EQ(Manager().OnCommNotify(&sink, 0, 0), 0);
    CommEvent event;
    event.connection = info;
    // Starts at -1 so that a 0 proves the call ran and was refused. The join makes reading it here
    // free of a race.
    int offThread = -1;
    std::thread([&] { offThread = Manager().OnCommNotify(&sink, 0, reinterpret_cast<LPARAM>(&event)); }).join();
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(Manager().OnCommNotify(nullptr, 0, reinterpret_cast<LPARAM>(&event)), 0);
    EXPECT_EQ(sink.heard.size(), heard);
}

// With a nonzero WPARAM code the LPARAM is a connection instead of an event. These requests are
// answered by the manager itself and never reach the sink.
TEST_F(ChannelTimerTest, TheManagersOwnRequestsConnectTestAndDisconnectItsConnections) {
    Create(true);
    CommConnection& connection = Connection(1);
    const auto request = [&](WPARAM code, CommConnection* target) {
        return Manager().OnCommNotify(&owner_.sink, code, reinterpret_cast<LPARAM>(target));
    };
    EXPECT_EQ(request(CommDataManager::kIsConnectedRequest, &connection), 0);
    EXPECT_NE(request(CommDataManager::kConnectRequest, &connection), 0);
    EXPECT_EQ(request(CommDataManager::kIsConnectedRequest, &connection), 1);
    EXPECT_EQ(request(CommDataManager::kDisconnectRequest, &connection), 0);
    EXPECT_FALSE(connection.HasHandle());
    // A connection that belongs to no channel of this manager is refused with 0.
    CommConnection stranger;
    EXPECT_EQ(request(CommDataManager::kConnectRequest, &stranger), 0);
    EXPECT_TRUE(owner_.sink.heard.empty());
}

TEST_F(ChannelTimerTest, OffTheMainThreadTheOwnerDrivesConnectionsBoundAtLogin) {
    CommDataManager manager;
    ChannelOwner owner(manager);
    // The last TRUE creates the channels for use off the main thread: nothing is initialized, no
    // server is loaded, and a timer can't be enabled.
    ASSERT_EQ(manager.CreateChannels(owner.Handle(), g_msgCommData, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE,
                                     nullptr),
              1);
    CommThreadData* channel = nullptr;
    CommConnection* connection = manager.FindChannelConnection(1, &channel);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(fake_->commInits, 0);
    EXPECT_EQ(WORD{connection->Record().port}, 0);
    EXPECT_EQ(channel->TimerId(), 0u);
    EXPECT_EQ(channel->EnableTimer(TRUE), 0u);

    CommEvent login;
    // The handle comes from outside with the login event. Login type 1 selects the quotes channel,
    // which takes over 0x4242, and the sink hears the event with the channel's full type 0x0102.
    login.connection = 0x4242;
    login.eventCode = CommEvent::kLoginAnswer;
    login.loginType = 1;
    int result = 0;
    // The manager of the previous tests refuses calls from another thread; this one accepts them.
    std::thread([&] { result = manager.OnCommNotify(&owner.sink, 0, reinterpret_cast<LPARAM>(&login)); }).join();
    EXPECT_EQ(result, owner.sink.result);
    EXPECT_EQ(connection->Handle(), 0x4242u);
    ASSERT_EQ(owner.sink.heard.size(), 1u);
    EXPECT_EQ(owner.sink.heard[0].loginType, 0x0102u);
    // Only the program's manager keeps the kinds' status.
    EXPECT_EQ(GetServerKindStatus(1), 0);
    // No channel was created for type 4, so there is nothing to bind and the event is turned away.
    login.loginType = 4;
    EXPECT_EQ(manager.OnCommNotify(&owner.sink, 0, reinterpret_cast<LPARAM>(&login)), 0);
}

TEST_F(ChannelTimerTest, ClosingEveryChannelDisconnectsEachOnceAndLogsRefusals) {
    Create(true, true);
    Tick(5);
    // Both handles are read first, because the channels no longer exist after closing.
    const DWORD quotes = Connection(1).Handle();
    const DWORD info = Connection(3).Handle();
    // A nonzero disconnect result counts as a refusal. It is logged with the server's name and not
    // retried, so each handle appears once.
    fake_->disconnectResult = 1;
    Manager().CloseAllChannels();
    EXPECT_EQ(std::count(fake_->disconnects.begin(), fake_->disconnects.end(), quotes), 1);
    EXPECT_EQ(std::count(fake_->disconnects.begin(), fake_->disconnects.end(), info), 1);
    EXPECT_EQ(Manager().FindChannelConnection(1), nullptr);
    // A missing log reads as an empty text and fails the searches below.
    const std::string log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str()).value_or("");
    EXPECT_NE(log.find("行情甲"), std::string::npos);
    EXPECT_NE(log.find("资讯甲"), std::string::npos);
    EXPECT_NE(log.find(".\\CommDataManager"), std::string::npos);
    const std::size_t attempts = Attempts();
    // No timer may outlive its channel; closing again with no channels left has to work as well.
    Tick(20);
    EXPECT_EQ(Attempts(), attempts);
    Manager().CloseAllChannels();
}

TEST_F(ChannelTimerTest, RequestsGoToTheChannelOfTheirKindOrOneThatServesItElseOffline) {
    Create(true, true, false, true);
    Tick(5);
    EXPECT_EQ(Manager().CountConnected(), 3);
    int configured = -1;
    // The count follows the kinds' status, not the connections: channel 5 is still connected, yet
    // the count drops from 3 to 2 and configured receives 1.
    SetServerKindStatus(5, 0);
    EXPECT_EQ(Manager().CountConnected(&configured), 2);
    EXPECT_EQ(configured, 1);

    StandInOfflineTarget offline;
    // Held in an optional so that the wiring can be undone before the test ends. The target is
    // declared first and therefore outlives it.
    std::optional<testsupport::WiredOfflineTarget> wired(std::in_place, &offline);
    std::string toHongKong(28, '\0');
    // The fourth byte carries the kind shifted left by two bits, so kind 5 is stored as 20. Where
    // it is 0, the market in bytes 8 and 9, low byte first, decides.
    toHongKong[3] = 5 << 2;
    std::string toQuotes(28, '\0');
    toQuotes[8] = 0x00;
    toQuotes[9] = 0x11;  // market 0x1100 of the private key
    std::string toInfo(28, '\0');
    toInfo[3] = 3 << 2;
    const auto route = [&](const std::string& packet) {
        return RouteRequestPacket(Manager(), packet.data(), static_cast<int>(packet.size()));
    };
    EXPECT_EQ(route(toHongKong), RequestRoute::Server);
    EXPECT_EQ(route(toQuotes), RequestRoute::Server);
    EXPECT_EQ(fake_->sent, (std::vector<std::string>{toHongKong, toQuotes}));

    // Without its own channel a kind goes to a channel whose server serves
    // it; information never does.
    Manager().Reconnect(5, nullptr);
    Manager().Reconnect(3, nullptr);
    EXPECT_EQ(Manager().FindConnectedChannel(5), nullptr);
    // Declares channel 1's server as serving the other kinds too. That is enough for kind 5, while
    // kind 3 still finds no channel despite its bit being set.
    Channel(1)->SetKindFlags(0xFF);
    EXPECT_EQ(Manager().FindConnectedChannel(5), &Connection(1));
    EXPECT_EQ(route(toHongKong), RequestRoute::Server);
    EXPECT_EQ(fake_->sent.size(), 3u);
    EXPECT_EQ(Manager().FindConnectedChannel(3), nullptr);
    EXPECT_EQ(route(toInfo), RequestRoute::Offline);
    // A send the server does not take goes offline too.
    fake_->takeRequests = false;
    EXPECT_EQ(route(toQuotes), RequestRoute::Offline);
    EXPECT_EQ(offline.taken, (std::vector<std::string>{toInfo, toQuotes}));
    EXPECT_EQ(offline.options, (std::vector<DWORD>{1, 1}));
    // A packet this short is dropped even though an offline target is wired.
    EXPECT_EQ(route(std::string(15, '\0')), RequestRoute::Dropped);
    // With the target gone, a request that finds no channel has nowhere to go and is dropped.
    wired.reset();
    EXPECT_EQ(route(toInfo), RequestRoute::Dropped);
}

}  // namespace
}  // namespace commtest
