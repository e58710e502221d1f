/*
 * Connects the transport to the quote server through a TestProxy and checks that login and
 * requests pass, and that a proxy which refuses or stays silent ends the attempt with a kRefused
 * report. Each case has its own proxy, recorder and record, so the reports of one case cannot pass
 * for those of another, while server_ serves them all.
 */
#include "platform/net/NetClock.h"
#include "tests/platform/net/TestProxy.h"
#include "tests/platform/net/TransportFixture.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/support/quoteserver/AnswerPackets.h"

namespace nettest {
namespace {

// The types as the record carries them. They are apart from TestProxy::Kind, so a case names both,
// and the two must agree.
constexpr WORD kHttpProxy = 1;
constexpr WORD kSocksProxy = 0;

using ProxyTest = TransportTest;

TEST_F(ProxyTest, ConnectsThroughHttpAndSocks5Proxies) {
    struct Case {
        const char* name;
        TestProxy::Kind kind;
        WORD type;
        const char* user;
    };
    // An empty user makes the TestProxy ask for no credentials, though the record still carries a
    // password.
    const Case cases[] = {
        {"http with user", TestProxy::Kind::Http, kHttpProxy, "user"},
        {"http", TestProxy::Kind::Http, kHttpProxy, ""},
        {"socks5 with user", TestProxy::Kind::Socks5, kSocksProxy, "user"},
        {"socks5", TestProxy::Kind::Socks5, kSocksProxy, ""},
    };
    // The server echoes: the one answer to a request is the request itself, which is what the
    // packet is compared with below.
    server_.SetRequestHandler([](std::string_view request) { return std::vector<std::string>{std::string(request)}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The password is not ASCII: where a user is set, the proxy lets the client in only if
        // these very bytes arrive, in Base64 over HTTP and with a length before them over SOCKS5.
        TestProxy proxy(c.kind, c.user, "密码");
        testsupport::CommEventRecorder owner;
        TestRecord record(owner.Handle(), server_.Port());
        record.SetProxy(c.type, proxy.Port(), c.user, "密码");
        const DWORD handle = Connect(record);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kLoginAnswer).empty(); }));
        // Shows that the proxy was really used, as a direct connection would leave this empty. A
        // request to forward, instead of a tunnel, would put "forward " before the address.
        EXPECT_EQ(proxy.LastTarget(), "127.0.0.1:" + std::to_string(server_.Port()));
        ASSERT_EQ(SendRequest(handle, 0x0205, "via proxy"), 1);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kAnswerData).empty(); }));
        EXPECT_EQ(owner.ReportsOf(CommEvent::kAnswerData)[0].packet, Request(0x0205, "via proxy"));
        api_.disconnect(handle);
    }
}

TEST_F(ProxyTest, ProxyThatRefusesOrNeverAnswersFailsTheAttempt) {
    struct Case {
        const char* name;
        TestProxy::Kind kind;
        WORD type;
    };
    // The proxy expects "right" and is sent "wrong": the HTTP one answers 407, the SOCKS5 one a
    // status of 1, and both hang up.
    const Case cases[] = {
        {"http, wrong password", TestProxy::Kind::Http, kHttpProxy},
        {"socks5, wrong password", TestProxy::Kind::Socks5, kSocksProxy},
        {"silent", TestProxy::Kind::Silent, kSocksProxy},
    };
    plat::detail::Transport::Instance().SetTimeouts({300, 5000, 30000});
    // With the clock held, the 300 set above as the first timeout pass only when the silent case
    // advances it, not because a machine is slow.
    plat::NetClock::Hold();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProxy proxy(c.kind, "user", "right");
        testsupport::CommEventRecorder owner;
        TestRecord record(owner.Handle(), server_.Port());
        record.SetProxy(c.type, proxy.Port(), "user", "wrong");
        const DWORD handle = Connect(record);
        // A proxy that never answers keeps the attempt under way until its
        // time runs out.
        if (c.kind == TestProxy::Kind::Silent) {
            // Time may move only once the proxy has the connection, so that the timeout ends an
            // attempt that is waiting for the proxy's answer.
            ASSERT_TRUE(testsupport::WaitUntil([&] { return proxy.Accepted() == 1; }, "the proxy's connection"));
            EXPECT_EQ(api_.getConnectStatus(handle, 0), 1);
            plat::NetClock::Advance(300);
        }
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kRefused).empty(); }));
        EXPECT_EQ(owner.ReportsOf(CommEvent::kRefused)[0].state, 0u);
        EXPECT_EQ(api_.getConnectStatus(handle, 0), 0);
        // No login may reach the server, neither through the proxy nor around it.
        EXPECT_TRUE(server_.Logins().empty());
    }
}

}  // namespace
}  // namespace nettest
