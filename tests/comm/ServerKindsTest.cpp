/*
 * Tests how a request packet, a login type or a market code is turned into a server kind, and the
 * tables that hold flags and a status for a kind. Packets are zeroed byte strings built in memory,
 * so a case spells out just the fields that matter to it. The two tables keep their values between
 * calls, so the test that fills them clears them before and after. The last test installs site
 * records, because the main kind is taken from the installed record and not from an argument.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comm/CSiteSettingsBase.h"
#include "comm/MarketType.h"
#include "comm/ServerKinds.h"
#include "tests/comm/ChannelFixture.h"

namespace commtest {
namespace {

// A request: type, route byte, private code at 8, first code at 20.
std::string Packet(std::size_t length, WORD type, BYTE route, WORD privateMarket = 0, WORD firstMarket = 0) {
    std::string packet(length, '\0');
    // The type is copied without a length check, so a packet needs at least 2 bytes. The later
    // fields are written only where the length holds them.
    std::memcpy(packet.data(), &type, sizeof type);
    if (length > 3) packet[3] = static_cast<char>(route);
    if (length >= 10) std::memcpy(packet.data() + 8, &privateMarket, sizeof privateMarket);
    if (length >= 22) std::memcpy(packet.data() + 20, &firstMarket, sizeof firstMarket);
    return packet;
}

int KindOf(const std::string& packet) { return GetRequestServerKind(packet.data(), static_cast<int>(packet.size())); }

// The kind sits above the two low bits of the route byte: 0x0B is 2 << 2 | 3 and gives kind 2. A
// route byte of 3 holds kind 0, so the market decides, here 0x1100 and kind 1.
TEST(ServerKindsTest, ARequestGoesToItsRouteKindElseToThatOfItsMarket) {
    struct Case {
        const char* name;
        std::string packet;
        int kind;
    };
    const Case cases[] = {
        {"route kind 2 with the sender's bits", Packet(20, 0x0201, 0x0B), 2},
        {"route kind 5", Packet(40, 0x0201, 5 << 2, 0x1100), 5},
        {"shorter than 16 bytes", Packet(15, 0x0201, 0x0B), -1},
        {"private key's market", Packet(28, 0x0201, 0, 0x2100, 0x1100), 5},
        {"first code's market when the key has none", Packet(28, 0x0201, 0, 0, 0x4100), 2},
        {"forex market", Packet(28, 0x0201, 0, 0x8001), 4},
        {"foreign market", Packet(28, 0x0201, 0, 0x5003), 6},
        {"a market of no kind", Packet(28, 0x0201, 0, 0x3000), -1},
        {"no kind in 20 to 27 bytes", Packet(27, 0x0201, 0, 0x1100), -1},
        {"a batch without a route kind", Packet(40, 0x8FFE, 0, 0x1100), -1},
        {"a batch with one", Packet(40, 0x8FFE, 3 << 2), 3},
        {"sender bits only", Packet(28, 0x0201, 3, 0x1100), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOf(c.packet), c.kind) << c.name;
    EXPECT_EQ(GetRequestServerKind(nullptr, 40), -1);
}

TEST(ServerKindsTest, TheLoginTypeOfAChannelIsWrittenIntoTheRouteByte) {
    const std::pair<DWORD, int> logins[] = {{0x0102, 1}, {0x0108, 2}, {0x010B, 3}, {0x0109, 4},
                                            {0x0107, 5}, {0x010A, 6}, {0x0999, 0}};
    for (const auto& [loginType, kind] : logins) {
        // Starting from 0xFF shows that the upper six bits are replaced and the lower two kept:
        // login type 0x0108 gives 2 << 2 | 3 = 11, and the unknown 0x0999 leaves 3.
        std::string packet = Packet(28, 0x0201, 0xFF);
        SetRequestServerKind(packet.data(), 28, loginType);
        EXPECT_EQ(static_cast<BYTE>(packet[3]), (kind << 2) | 3) << std::hex << loginType;
        EXPECT_EQ(GetLoginTypeOfKind(kind), kind == 0 ? 0u : loginType);
    }
    std::string shortPacket = Packet(27, 0x0201, 0);
    // One byte under the 28 used above, so the route byte must stay untouched.
    SetRequestServerKind(shortPacket.data(), 27, 0x0107);
    EXPECT_EQ(shortPacket[3], 0);
}

TEST(ServerKindsTest, MarketsClassesAndTheTwoTables) {
    const std::pair<WORD, int> markets[] = {{0x1100, 1}, {0x4200, 2}, {0x8000, 4}, {0x2001, 5}, {0x5000, 6},
                                            {0x1400, 1}, {0x0000, -1}, {0xF000, -1}};
    for (const auto& [market, kind] : markets) {
        StockCode code;
        code.marketType = market;
        EXPECT_EQ(GetServerKindOfMarket(&code), kind) << std::hex << market;
    }
    EXPECT_EQ(GetServerKindOfMarket(nullptr), -1);
    EXPECT_TRUE(IsSameMarketClass(0x1100, 0x1203));
    EXPECT_FALSE(IsSameMarketClass(0x1100, 0x2100));

    // Kind -1 addresses the whole table. Clearing it first keeps values left by other tests out of
    // the checks.
    SetServerKindFlags(-1, 0);
    EXPECT_EQ(SetServerKindFlags(1, 0x1F), 0x1F);
    EXPECT_EQ(SetServerKindStatus(1, 1), 1);
    EXPECT_EQ(SetServerKindFlags(7, 5), 0);
    EXPECT_EQ(GetServerKindFlags(7), 0);
    // With kind -1 the 9 is not stored: the call returns 0 and kind 1 reads status 0. The flags
    // survive this reset, while clearing the flags with -1 further down resets the status too.
    EXPECT_EQ(SetServerKindStatus(-1, 9), 0);
    EXPECT_EQ(GetServerKindStatus(1), 0);
    EXPECT_EQ(GetServerKindFlags(1), 0x1F);
    SetServerKindStatus(1, 1);
    SetServerKindFlags(-1, 0);
    EXPECT_EQ(GetServerKindStatus(1), 0);
    EXPECT_EQ(GetServerKindFlags(1), 0);

    // Bits 0x01, 0x02, 0x04, 0x08, 0x10 serve kinds 1, 5, 6, 2, 4; kind 3
    // is never served by another kind's server.
    const std::pair<int, DWORD> served[] = {{1, 0x01}, {5, 0x02}, {6, 0x04}, {2, 0x08}, {4, 0x10}};
    // Kind 5 passes with 0x02 alone and fails with 0xFFFFFFFD, so its own bit is both enough and
    // required.
    for (const auto& [kind, bit] : served) {
        EXPECT_TRUE(KindFlagMatches(kind, bit)) << kind;
        EXPECT_FALSE(KindFlagMatches(kind, 0xFFFFFFFFu & ~bit)) << kind;
    }
    EXPECT_FALSE(KindFlagMatches(3, 0xFFFFFFFFu));
    EXPECT_FALSE(KindFlagMatches(7, 0xFFFFFFFFu));
    SetServerKindFlags(5, 0x02);
    EXPECT_TRUE(IsServerKindFlagged(5));
    EXPECT_FALSE(IsServerKindFlagged(9));
    SetServerKindFlags(-1, 0);
}

class MainServerKindTest : public ChannelTest {};

TEST_F(MainServerKindTest, TheMainKindIsTheSumOfTheSiteBytesAndOneWithoutThem) {
    EXPECT_EQ(GetMainServerKind(), 1);
    SiteConfig config = MakeSiteConfig({}, false);
    config.mainKindBytes[0] = 0;
    InstallSiteConfig(config);
    EXPECT_EQ(GetMainServerKind(), 1);
    // The bytes are now 0, 2 and 3 at the places set here, so the sum is 5.
    config.mainKindBytes[2] = 2;
    config.mainKindBytes[4] = 3;
    InstallSiteConfig(config);
    EXPECT_EQ(GetMainServerKind(), 5);

    // The array is indexed by kind - 1, so slot 4 belongs to kind 5. Kind 7 has a field of its
    // own, and kinds 0 and 8 give 0.
    config.randomStart[4] = -1;
    config.randomStart7 = 2;
    EXPECT_EQ(GetRandomStart(config, 5), -1);
    EXPECT_EQ(GetRandomStart(config, 7), 2);
    EXPECT_EQ(GetRandomStart(config, 8), 0);
    EXPECT_EQ(GetRandomStart(config, 0), 0);
}

}  // namespace
}  // namespace commtest
