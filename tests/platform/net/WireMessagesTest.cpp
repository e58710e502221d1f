/*
 * Checks the byte formats spoken while connecting: the login, refusal and notice payloads, the
 * channel number read from a transport record, and the proxy dialogue. The payload tests encode a
 * struct, decode the bytes and compare the fields. The proxy tests play the proxy's side by hand,
 * with TakeOutput giving the bytes to send and Feed taking the reply, until Feed answers Done or
 * Failed. After Done, TakeLeftover hands over the server bytes that came with the reply.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/net/LoginRefusal.h"
#include "platform/net/LoginRequest.h"
#include "platform/net/ServerNotice.h"
#include "platform/net/detail/ProxyHandshake.h"
#include "platform/net/detail/TransportRecord.h"

namespace nettest {
namespace {

using plat::detail::ProxyHandshake;
using plat::ProxyRoute;

TEST(WireMessagesTest, LoginRequestRoundTripsAndRejectsOtherShapes) {
    plat::LoginRequest login;
    login.loginType = 0x0107;
    login.loginFlag = 3;
    login.user = "用户";
    // A password is cut to 64 characters, so these 80 come back from Decode as 64.
    login.password = std::string(80, 'p');
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    login.pendingData = std::string("\0\1\2", 3);
    const std::string payload = login.Encode();
    const auto decoded = plat::LoginRequest::Decode(payload);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->loginType, 0x0107u);
    EXPECT_EQ(decoded->loginFlag, 3);
    EXPECT_EQ(decoded->user, "用户");
    EXPECT_EQ(decoded->password, std::string(64, 'p'));
    EXPECT_EQ(decoded->pendingData, login.pendingData);
    // The payload must have its exact length: one byte less or one byte more is refused, not
    // padded or ignored.
    EXPECT_FALSE(plat::LoginRequest::Decode(payload.substr(0, payload.size() - 1)));
    EXPECT_FALSE(plat::LoginRequest::Decode(payload + "x"));
    EXPECT_FALSE(plat::LoginRequest::Decode(""));
}

TEST(WireMessagesTest, RefusalsAndNoticesNeedTheirLeadingFields) {
    EXPECT_FALSE(plat::LoginRefusal::Decode(""));
    const auto refusal = plat::LoginRefusal::Decode(plat::LoginRefusal{true, "停用"}.Encode());
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->final);
    EXPECT_EQ(refusal->reason, "停用");
    EXPECT_FALSE(plat::ServerNotice::Decode("abc"));
    const auto notice = plat::ServerNotice::Decode(plat::ServerNotice{256, "文字"}.Encode());
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->IsForwarded());
    EXPECT_EQ(notice->text, "文字");
    EXPECT_FALSE((plat::ServerNotice{32, ""}.IsForwarded()));
}

TEST(WireMessagesTest, PrivateConnectionsReportTheChannelNumberOfTheirLoginType) {
    std::array<BYTE, plat::detail::TransportRecord::kSize> record{};
    // 0x0999 belongs to no channel and is passed through unchanged even on a private connection.
    const std::pair<DWORD, DWORD> cases[] = {{0x0102, 1}, {0x0108, 2}, {0x010B, 3}, {0x0109, 4},
                                             {0x0107, 5}, {0x010A, 6}, {0x0999, 0x0999}};
    for (const auto& [loginType, channel] : cases) {
        std::memcpy(record.data() + plat::detail::TransportRecord::kLoginTypeOffset, &loginType, 4);
        // Both rounds carry the value 8, so the choice has to rest on the kPrivateConnection bit
        // and not on the flags being nonzero.
        for (const WORD flags : {WORD{8}, WORD{8 | plat::detail::TransportRecord::kPrivateConnection}}) {
            std::memcpy(record.data() + plat::detail::TransportRecord::kConnectFlagsOffset, &flags, 2);
            const bool isPrivate = (flags & plat::detail::TransportRecord::kPrivateConnection) != 0;
            EXPECT_EQ(plat::detail::TransportRecord::Read(record.data()).EventLoginType(), isPrivate ? channel : loginType)
                << std::hex << loginType << " " << flags;
        }
    }
}

ProxyRoute Route(ProxyRoute::Kind kind, std::string user = {}, std::string password = {}) {
    ProxyRoute route;
    route.kind = kind;
    route.user = std::move(user);
    route.password = std::move(password);
    return route;
}

TEST(WireMessagesTest, HttpConnectAsksWithBasicAuthenticationAndKeepsWhatFollows) {
    ProxyHandshake handshake(Route(ProxyRoute::Kind::HttpConnect, "user", "pass"), "quotes.example", 7709);
    EXPECT_EQ(handshake.TakeOutput(),
              "CONNECT quotes.example:7709 HTTP/1.1\r\nHost: quotes.example:7709\r\n"
              "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n");
    // The blank line that ends the header is split between the two feeds, so the handshake has to
    // remember the partial ending.
    EXPECT_EQ(handshake.Feed("HTTP/1.1 200 Connection established\r\nVia: x\r"), ProxyHandshake::Step::Continue);
    EXPECT_EQ(handshake.Feed("\n\r\nJS"), ProxyHandshake::Step::Done);
    EXPECT_EQ(handshake.TakeLeftover(), "JS");

    ProxyHandshake refused(Route(ProxyRoute::Kind::HttpConnect), "h", 1);
    EXPECT_EQ(refused.Feed("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"), ProxyHandshake::Step::Failed);
    ProxyHandshake endless(Route(ProxyRoute::Kind::HttpConnect), "h", 1);
    // No blank line comes here; the handshake gives up within 20000 bytes instead of collecting
    // without limit.
    EXPECT_EQ(endless.Feed(std::string(20000, 'a')), ProxyHandshake::Step::Failed);
}

TEST(WireMessagesTest, Socks5AuthenticatesAndConnectsByName) {
    // The two port bytes differ, so the request below proves their order: 0x1F first, then 0x4D.
    ProxyHandshake handshake(Route(ProxyRoute::Kind::Socks5, "u", "pw"), "host", 0x1F4D);
    EXPECT_EQ(handshake.TakeOutput(), std::string("\5\1\2", 3));
    EXPECT_EQ(handshake.Feed(std::string("\5\2", 2)), ProxyHandshake::Step::Continue);
    EXPECT_EQ(handshake.TakeOutput(), std::string("\1\1u\2pw", 6));
    EXPECT_EQ(handshake.Feed(std::string("\1\0", 2)), ProxyHandshake::Step::Continue);
    EXPECT_EQ(handshake.TakeOutput(), std::string("\5\1\0\3\4host\x1F\x4D", 11));
    // A reply naming a domain, split inside, followed by server bytes.
    EXPECT_EQ(handshake.Feed(std::string("\5\0\0\3\3ab", 7)), ProxyHandshake::Step::Continue);
    // The reply is ten bytes: a five-byte start, the three-letter name and a two-byte port. Only
    // what follows them, JS, is left over.
    EXPECT_EQ(handshake.Feed(std::string("c\0\1JS", 5)), ProxyHandshake::Step::Done);
    EXPECT_EQ(handshake.TakeLeftover(), "JS");

    ProxyHandshake denied(Route(ProxyRoute::Kind::Socks5, "u", "bad"), "host", 1);
    denied.Feed(std::string("\5\2", 2));
    EXPECT_EQ(denied.Feed(std::string("\1\1", 2)), ProxyHandshake::Step::Failed);
    ProxyHandshake noMethod(Route(ProxyRoute::Kind::Socks5), "host", 1);
    EXPECT_EQ(noMethod.Feed(std::string("\5\xFF", 2)), ProxyHandshake::Step::Failed);
    ProxyHandshake rejected(Route(ProxyRoute::Kind::Socks5), "host", 1);
    rejected.Feed(std::string("\5\0", 2));
    // The second byte already says failure, yet the verdict comes only with the fifth byte.
    EXPECT_EQ(rejected.Feed(std::string("\5\5\0\1", 4)), ProxyHandshake::Step::Continue);
    EXPECT_EQ(rejected.Feed(std::string("\0", 1)), ProxyHandshake::Step::Failed);
}

}  // namespace
}  // namespace nettest
