/*
 * Checks the connection object and the library binder against a fake transport that can be absent,
 * partial or complete. Each test installs the fake before it creates its connection, then reads
 * what reached the library from the fake's own records. Connecting yields a handle that later
 * sends and event checks depend on, and it also hands over pending data and the site's proxy
 * settings.
 */
#include <gtest/gtest.h>

#include "comm/CommConnection.h"
#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/PasswordScrambling.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/comm/FakeRecvSend.h"

namespace commtest {
namespace {

class RecvSendBindingTest : public ChannelTest {};

TEST_F(RecvSendBindingTest, MissingEntryPointsGiveTheirMissingResults) {
    // A library that is absent and one that lacks entry points must look the same to callers: -1
    // for the connect status, 0 for the other results.
    for (const char* library : {"NoSuchRecvSend.dll", kPartialRecvSend}) {
        FakeRecvSend::Install(library);
        CommConnection connection;
        CRecvSendLib binder;
        EXPECT_EQ(connection.GetConnectStatus(0), -1) << library;
        EXPECT_EQ(binder.IsConnect(1), 0) << library;
        EXPECT_EQ(binder.SendData(1, "x", 1), 0) << library;
        EXPECT_EQ(binder.SendFile(1, 0), 0) << library;
        EXPECT_EQ(binder.GetLastError(1, 0), 0) << library;
        EXPECT_EQ(connection.SetOptions(1, HWND()), 0) << library;
        binder.SetControlColor(1, 2);
    }
    // Without the library nothing connects; a disconnect still forgets.
    FakeRecvSend::Install("NoSuchRecvSend.dll");
    CommConnection connection;
    EXPECT_EQ(connection.CommInit("Communication.ini"), 0);
    EXPECT_EQ(connection.Connect(), 0);
    // No connect can supply a handle here, so one is set by hand to show that Disconnect clears it
    // even though it returns 0.
    connection.SetHandle(5);
    EXPECT_EQ(connection.Disconnect(), 0);
    EXPECT_FALSE(connection.HasHandle());
}

TEST_F(RecvSendBindingTest, TheTransportWritesTheHandleThroughTheRecordsObjectId) {
    FakeRecvSend& fake = FakeRecvSend::Install();
    CommConnection bound;
    bound.Record() = MakeServer("行情甲", "host", 7001);
    const LONG handle = bound.Connect();
    ASSERT_NE(handle, 0);
    // The returned value and the stored handle have to agree, because OwnsEvent compares an
    // event's connection with the stored one. A null event simply belongs to nobody.
    EXPECT_EQ(bound.Handle(), static_cast<DWORD>(handle));
    EXPECT_TRUE(bound.IsHandle(bound.Handle()));
    CommEvent event;
    event.connection = bound.Handle();
    EXPECT_TRUE(bound.OwnsEvent(&event));
    EXPECT_FALSE(bound.OwnsEvent(nullptr));
    EXPECT_TRUE(bound.IsConnected());
    EXPECT_EQ(bound.Send("req", 3), 1);
    EXPECT_EQ(fake.sent, std::vector<std::string>{"req"});
    EXPECT_EQ(bound.Disconnect(), 0);
    EXPECT_FALSE(bound.HasHandle());
}

TEST_F(RecvSendBindingTest, ASendWithoutAHandleNeverReachesTheLibrary) {
    FakeRecvSend& fake = FakeRecvSend::Install();
    CommConnection connection;
    EXPECT_EQ(connection.Send("req", 3), 0);
    // The missing handle is enough to refuse, whatever the arguments; neither sent nor probes
    // changes in the fake.
    EXPECT_EQ(connection.Send(nullptr, -1), 0);
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_EQ(fake.probes, 0);
}

TEST_F(RecvSendBindingTest, PendingDataGoesWithTheConnectOnlyWhileItHasALength) {
    FakeRecvSend& fake = FakeRecvSend::Install();
    CommConnection connection;
    connection.SetPendingData("hello", 5, 42);
    EXPECT_EQ(connection.PendingTag(), 42u);
    connection.Connect();
    connection.SetPendingData("ignored", 0, 0);
    connection.Connect();
    // A length without a buffer counts as nothing pending too, just like a buffer with length 0.
    connection.SetPendingData(nullptr, 4, 0);
    connection.Connect();
    ASSERT_EQ(fake.attempts.size(), 3u);
    EXPECT_EQ(fake.attempts[0].pending, "hello");
    EXPECT_EQ(fake.attempts[1].pending, "");
    EXPECT_EQ(fake.attempts[2].pending, "");
}

TEST_F(RecvSendBindingTest, TheSiteProxyGoesToTheTransportButNeverToAFile) {
    FakeRecvSend& fake = FakeRecvSend::Install();
    CSiteSettingsBase& settings = GetSiteSettings();
    settings.WriteString(kQuoteSiteSection, "Socket/Http/Https_UseProxy", "1");
    settings.WriteString(kQuoteSiteSection, "Socket/Http/Https_ProxyAddr", "proxy.local");
    settings.WriteString(kQuoteSiteSection, "Socket/Http/Https_ProxyPort", "3128");
    settings.WriteString(kQuoteSiteSection, "Socket/Http/Https_ProxyType", "1");
    settings.WriteString(kQuoteSiteSection, "Socket/Http/Https_ProxyUser", "user");
    // The setting holds the password scrambled, and Connect puts it into the record in plain form,
    // as the check for "pass" shows.
    settings.WriteString(kQuoteSiteSection, "Socket/Http/Https_ProxyPwd", ScramblePassword("pass"));
    CommConnection connection;
    connection.Record() = MakeServer("行情甲", "host", 7001);
    connection.Connect();
    ASSERT_EQ(fake.attempts.size(), 1u);
    EXPECT_EQ(fake.attempts[0].proxyUse, 1);
    EXPECT_EQ(fake.attempts[0].proxyHost, "proxy.local");
    const ServerRecord::ProxyBlock& proxy = connection.Record().proxy;
    EXPECT_EQ(WORD{proxy.type}, 1);
    EXPECT_EQ(WORD{proxy.port}, 3128);
    EXPECT_STREQ(proxy.password, "pass");

    // The record in memory now carries the plain password, so the saved copy must read back with
    // the proxy off and the password empty.
    ASSERT_TRUE(settings.WriteServerRecord("行情甲", connection.Record()));
    ServerRecord read;
    ASSERT_TRUE(settings.ReadServerRecord("行情甲", read, kAnySiteType));
    EXPECT_EQ(WORD{read.proxy.use}, 0);
    EXPECT_STREQ(read.proxy.password, "");

    // The record still says 1 from the first connect. The second attempt shows that Connect takes
    // the setting afresh instead of keeping the old value.
    settings.WriteString(kQuoteSiteSection, "Socket/Http/Https_UseProxy", "0");
    connection.Connect();
    EXPECT_EQ(fake.attempts[1].proxyUse, 0);
}

}  // namespace
}  // namespace commtest
