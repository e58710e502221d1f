/*
 * Runs real transfers between the fixture's session and its local test server and checks both
 * ends: the result the caller gets and the requests the server saw. Each test first registers
 * answers by path, then performs requests built by Get, either on its own thread or aside when it
 * must act during the transfer. The run log is checked too, since failures and timeouts write a
 * line while completed and cancelled transfers do not.
 */
#include <functional>
#include <future>
#include <memory>
#include <utility>

#include "platform/net/HttpSession.h"
#include "platform/net/NetClock.h"
#include "tests/platform/net/HttpFixture.h"
#include "tests/platform/net/TestProxy.h"
#include "platform/net/TcpListener.h"
#include "tests/support/ui/WaitUntil.h"

namespace nettest {
namespace {

using plat::HttpRequest;
using plat::HttpResult;
using testsupport::HttpAnswer;

using HttpClientTest = HttpTest;

// Short form for a status 200 answer, which tests then alter to make it chunked, cut or stalled.
HttpAnswer Text(std::string body) { return HttpAnswer::Plain(200, std::move(body)); }

TEST_F(HttpClientTest, FetchesStatusHeadersAndBodyWhetherSentWithALengthOrInChunks) {
    const std::string big(10000, 'x');
    HttpAnswer chunked = Text(big);
    chunked.chunked = true;
    HttpAnswer headed = Text("hello");
    headed.headers.emplace_back("X-Answer", "42");
    server_.Answer("/plain", headed);
    server_.Answer("/chunked", chunked);
    server_.Answer("/missing", HttpAnswer::Plain(404, "no such page"));

    HttpRequest request = Get("/plain");
    request.headers.push_back({"Accept", "text/plain"});
    const HttpResult plain = session_.Perform(request);
    EXPECT_EQ(plain.outcome, HttpResult::Outcome::Done);
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, "hello");
    // Asked for in lower case though the server sent "X-Answer": header names match whatever their
    // case.
    EXPECT_EQ(plain.Header("x-answer"), "42");
    EXPECT_EQ(plain.progress.total, 5);
    EXPECT_EQ(server_.Requests().at(0).Header("Accept"), "text/plain");

    const HttpResult inChunks = session_.Perform(Get("/chunked"));
    EXPECT_EQ(inChunks.outcome, HttpResult::Outcome::Done);
    EXPECT_EQ(inChunks.body, big);
    // A chunked answer announces no length, so the total is -1 for unknown, where the plain answer
    // gave 5.
    EXPECT_EQ(inChunks.progress.total, -1);

    // An error page is an answer like any other.
    const HttpResult missing = session_.Perform(Get("/missing"));
    EXPECT_EQ(missing.outcome, HttpResult::Outcome::Done);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "no such page");
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(HttpClientTest, PostsFormFieldsAndRawBodiesWithGbkTextPercentEncoded) {
    server_.Answer("/post", Text("ok"));
    HttpRequest form = Get("/post");
    form.method = HttpRequest::Method::Post;
    form.form = {{"下载公式", "a b&c=d"}, {"code", "600000"}};
    ASSERT_TRUE(session_.Perform(form).Succeeded());

    HttpRequest raw = Get("/post");
    raw.method = HttpRequest::Method::Post;
    // The explicit length is needed because the first byte is zero, which would end a plain C
    // string at once. Three binary bytes, a space and "raw" make 7.
    raw.body = std::string("\x00\xFF\x01 raw", 7);
    raw.contentType = "application/x-packet";
    ASSERT_TRUE(session_.Perform(raw).Succeeded());

    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    // In a form a space becomes "+", while "&" and "=" inside a value become %26 and %3D so that
    // they can't be taken for separators. The four Chinese characters give two GBK bytes each,
    // hence eight escapes.
    EXPECT_EQ(requests[0].body, "%CF%C2%D4%D8%B9%AB%CA%BD=a+b%26c%3Dd&code=600000");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].body, raw.body);
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-packet");
}

TEST_F(HttpClientTest, GbkTextInTheAddressGoesOutPercentEncoded) {
    // The answer is registered under the encoded path, without the query, as that is what arrives
    // at the server.
    server_.Answer("/%B2%E9%D1%AF", Text("found"));
    const HttpResult result = session_.Perform(Get("/查询?名=值 1&already=%41"));
    EXPECT_EQ(result.body, "found");
    // Unlike in a form, the space becomes %20 here. The %41 that was already escaped stays as it
    // is; escaping its percent sign again would give %2541.
    EXPECT_EQ(server_.Requests().at(0).target, "/%B2%E9%D1%AF?%C3%FB=%D6%B5%201&already=%41");
}

TEST_F(HttpClientTest, RedirectsAreAnswersUnlessTheCallerFollowsThem) {
    server_.Answer("/old", HttpAnswer::Redirect(302, "/new"));
    server_.Answer("/new", Text("moved here"));
    server_.Answer("/ping", HttpAnswer::Redirect(301, "/pong"));
    server_.Answer("/pong", HttpAnswer::Redirect(303, "/ping"));

    const HttpResult refused = session_.Perform(Get("/old"));
    EXPECT_EQ(refused.outcome, HttpResult::Outcome::Done);
    EXPECT_EQ(refused.status, 302);
    EXPECT_EQ(refused.Header("Location"), "/new");
    // A single request shows that the client did not go to the Location by itself.
    EXPECT_EQ(server_.Requests().size(), 1u);

    HttpRequest follow = Get("/old");
    follow.followRedirects = true;
    const HttpResult followed = session_.Perform(follow);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "moved here");

    // /ping and /pong point at each other, so only the limit of 5 ends this transfer, and it ends
    // as a failure.
    HttpRequest loop = Get("/ping");
    loop.followRedirects = true;
    loop.maxRedirects = 5;
    const HttpResult looped = session_.Perform(loop);
    EXPECT_EQ(looped.outcome, HttpResult::Outcome::Failed);
    ASSERT_EQ(LogLines().size(), 1u);
    // The log line names the address the caller asked for, whichever hop the loop stopped at.
    EXPECT_NE(LogLines()[0].find(loop.url), std::string::npos);
}

TEST_F(HttpClientTest, ASessionSendsTheCookiesItsAnswersSetAndNoOtherSessionDoes) {
    HttpAnswer login = Text("welcome");
    login.headers.emplace_back("Set-Cookie", "ticket=42; Path=/");
    server_.Answer("/login", login);
    // Sends the request's Cookie header back as the body, so the test can read what each session
    // sent.
    server_.Handle("/check", [](const plat::HttpSeenRequest& request) {
        return Text(request.Header("Cookie").value_or("none"));
    });
    ASSERT_TRUE(session_.Perform(Get("/login")).Succeeded());
    // Only the name and value go back to the server; the Path attribute stays with the client.
    EXPECT_EQ(session_.Perform(Get("/check")).body, "ticket=42");
    // A second session in the same process starts without the first one's cookies.
    plat::HttpSession other;
    EXPECT_EQ(other.Perform(Get("/check")).body, "none");
}

TEST_F(HttpClientTest, BrokenAnswersAndRefusedAddressesFailWithARunLogLine) {
    const std::string body(5000, 'b');
    HttpAnswer cut = Text(body);
    cut.cutAfter = 1000;
    HttpAnswer shortOfItsLength = Text(body);
    // The whole body of 5000 bytes arrives, but 1000 of the promised 6000 never do.
    shortOfItsLength.declaredLength = 6000;
    HttpAnswer cutChunks = Text(body);
    cutChunks.chunked = true;
    cutChunks.cutAfter = 3000;
    server_.Answer("/cut", cut);
    server_.Answer("/short", shortOfItsLength);
    server_.Answer("/chunks", cutChunks);
    // Opened only to learn a port number that was free, then closed so that a connection to it is
    // refused.
    plat::TcpListener closed;
    const std::string nobodyListens = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/";
    closed.Close();

    const std::string cases[] = {server_.Url("/cut"),   server_.Url("/short"), server_.Url("/chunks"),
                                 nobodyListens, "ftp://127.0.0.1/file", "C:\\JolenStar\\file"};
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        HttpRequest request = Get("/");
        // Replaces the server's address but keeps the idle timeout Get has set.
        request.url = url;
        const HttpResult result = session_.Perform(request);
        EXPECT_EQ(result.outcome, HttpResult::Outcome::Failed);
        EXPECT_FALSE(result.error.empty());
        ASSERT_FALSE(LogLines().empty());
        EXPECT_NE(LogLines().back().find(url), std::string::npos);
    }
    // One line for each failed transfer: a failure must be neither silent nor logged twice.
    EXPECT_EQ(LogLines().size(), std::size(cases));
}

TEST_F(HttpClientTest, ATransferThatHearsNothingForTheIdleTimeTimesOut) {
    HttpAnswer stalled = Text(std::string(4000, 's'));
    stalled.pauseAfter = 1000;
    // The server waits at this gate after 1000 bytes. The test does not open it, so only the
    // timeout can end the transfer.
    stalled.gate = std::make_shared<plat::SignalFd>();
    HttpAnswer silent;
    silent.silent = true;
    server_.Answer("/stalled", stalled);
    server_.Answer("/silent", silent);
    // From here time stands still for the client until Advance is called; the fixture's TearDown
    // lets the clock run again.
    plat::NetClock::Hold();
    // Timed from the last bytes that came: so the clock moves only once
    // they are in.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"/silent", [&] { return server_.Requests().size() == 1; }},
        {"/stalled", [&] { return ReceivedAside() == 1000; }},
    };
    // The stalled case waits for a count of exactly 1000, which the silent one before it can't
    // leave behind, as it receives no bytes.
    for (const auto& [path, arrived] : cases) {
        SCOPED_TRACE(path);
        auto pending = PerformAside(Get(path));
        ASSERT_TRUE(testsupport::WaitUntil(arrived, "what the server sends first"));
        // Moves the clock by the whole idle timeout in one step, so the test needs no real five
        // seconds.
        plat::NetClock::Advance(kIdleMs);
        EXPECT_EQ(pending.get().outcome, HttpResult::Outcome::TimedOut);
    }
    EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(HttpClientTest, ACancelFromAnotherThreadEndsTheTransferAtOnceWithoutALogLine) {
    HttpAnswer slow = Text(std::string(4000, 's'));
    slow.pauseAfter = 1000;
    slow.gate = std::make_shared<plat::SignalFd>();
    server_.Answer("/slow", slow);
    // Declared before the future because the transfer's thread uses it by pointer. Locals go in
    // reverse order, and the future waits for its thread before the token is destroyed.
    plat::HttpCancel cancel;
    auto pending = PerformAside(Get("/slow"), &cancel);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ReceivedAside() == 1000; }, "the first part"));
    cancel.Cancel();
    const HttpResult result = pending.get();
    EXPECT_EQ(result.outcome, HttpResult::Outcome::Cancelled);
    // A cancelled transfer still reports how far it got.
    EXPECT_EQ(result.progress.received, 1000);
    EXPECT_TRUE(LogLines().empty());
    // A token that is cancelled already ends the next transfer before it starts.
    EXPECT_EQ(session_.Perform(Get("/slow"), {}, &cancel).outcome, HttpResult::Outcome::Cancelled);
    // Still only the first request: the second transfer ended without reaching the server.
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(HttpClientTest, RequestsGoThroughHttpAndSocksProxies) {
    server_.Answer("/via", Text("through"));
    const std::string target = "127.0.0.1:" + std::to_string(server_.Port());
    struct Case {
        const char* name;
        TestProxy::Kind kind;
        plat::ProxyRoute::Kind route;
        const char* user;
        std::string seen;
    };
    // For a plain http address the HTTP proxy is asked to forward the request, which the test
    // proxy records with the word "forward"; the SOCKS proxy records the bare host and port.
    const Case cases[] = {
        {"http forwards", TestProxy::Kind::Http, plat::ProxyRoute::Kind::HttpConnect, "", "forward " + target},
        {"http with a user", TestProxy::Kind::Http, plat::ProxyRoute::Kind::HttpConnect, "user", "forward " + target},
        {"socks5", TestProxy::Kind::Socks5, plat::ProxyRoute::Kind::Socks5, "user", target},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The proxy and the request get the same user and password, the password being non-ASCII
        // text.
        TestProxy proxy(c.kind, c.user, "密码");
        HttpRequest request = Get("/via");
        request.proxy = {c.route, "127.0.0.1", proxy.Port(), c.user, "密码"};
        const HttpResult result = session_.Perform(request);
        EXPECT_EQ(result.body, "through");
        EXPECT_EQ(proxy.LastTarget(), c.seen);
    }
}

TEST_F(HttpClientTest, HttpsGoesThroughAnHttpProxyInATunnel) {
    TestProxy proxy(TestProxy::Kind::Http);
    HttpRequest request = Get("/");
    // The test server speaks no TLS: the tunnel opens and the handshake in it
    // fails, at once or, on a busy machine, by the idle timeout.
    request.url = "https://127.0.0.1:" + std::to_string(server_.Port()) + "/secret";
    request.proxy = {plat::ProxyRoute::Kind::HttpConnect, "127.0.0.1", proxy.Port(), "", ""};
    const HttpResult result = session_.Perform(request);
    EXPECT_TRUE(result.outcome == HttpResult::Outcome::Failed || result.outcome == HttpResult::Outcome::TimedOut)
        << static_cast<int>(result.outcome);
    // No "forward" before the target, unlike with plain http: the proxy was asked for a tunnel.
    EXPECT_EQ(proxy.LastTarget(), "127.0.0.1:" + std::to_string(server_.Port()));
    // The handshake bytes may reach the server, but no HTTP request does.
    EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
}  // namespace nettest
