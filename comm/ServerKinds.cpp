/*
 * Translates between server kinds, site words, market classes and login types through one constant
 * table, and keeps each kind's login flags and connection status in two mutable tables. A
 * request's kind comes from its route byte or, failing that, from a stock code, whose market class
 * is looked up in the constant table. That table is searched by value while the mutable ones are
 * indexed by the kind itself, so kind 7 has a row but no flags or status entry.
 */
#include "comm/ServerKinds.h"

#include <array>

#include "comm/CSiteSettingsBase.h"
#include "comm/MarketType.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"

namespace {

struct ServerKindInfo {
    int kind;
    const char* word;
    WORD marketClass;
    DWORD loginType;
    // The bit of a login answer's flags word saying that a server serves
    // this kind too; 0: never served by another kind's server.
    DWORD servedBit;
};

constexpr std::array<ServerKindInfo, kServerKindCount> kServerKinds{{
    {kServerKindQuotes, "行情", kMarketClassStock, kPacketLoginQuotes, 0x01},
    {kServerKindFutures, "期货", kMarketClassFutures, kPacketLoginFutures, 0x08},
    {kServerKindInfo, "资讯", 0, kPacketLoginInfo, 0},
    {kServerKindForex, "外汇", kMarketClassForex, kPacketLoginForex, 0x10},
    {kServerKindHongKong, "港股", kMarketClassHongKong, kPacketLoginHongKong, 0x02},
    {kServerKindForeign, "外盘", kMarketClassForeign, kPacketLoginForeign, 0x04},
    {kServerKindTrading, "交易", 0, 0, 0},
}};

constexpr std::size_t kRouteByteOffset = 3;
constexpr std::size_t kFirstCodeOffset = 20;
constexpr int kMinRoutedLength = 16;
constexpr int kMinCodedLength = 28;

// Index = server kind; 0 is unused but kept, as the tables have always
// had seven entries.
std::array<LONG, kServerKindCount> g_serverKindFlags{};
std::array<LONG, kServerKindCount> g_serverKindStatus{};

const ServerKindInfo* FindKind(int kind) {
    for (const auto& info : kServerKinds) {
        if (info.kind == kind) return &info;
    }
    return nullptr;
}

LONG SetTableEntry(std::array<LONG, kServerKindCount>& table, int index, LONG value) {
    if (index < 0 || index >= kServerKindCount) return 0;
    table[static_cast<std::size_t>(index)] = value;
    return value;
}

LONG GetTableEntry(const std::array<LONG, kServerKindCount>& table, int index) {
    return index >= 0 && index < kServerKindCount ? table[static_cast<std::size_t>(index)] : 0;
}

}  // namespace

LPCTSTR GetSiteTypeWord(int kind) {
    const ServerKindInfo* info = FindKind(kind);
    return info ? info->word : nullptr;
}

DWORD GetLoginTypeOfKind(int kind) {
    const ServerKindInfo* info = FindKind(kind);
    return info ? info->loginType : 0;
}

int GetKindOfLoginType(DWORD loginType) {
    for (const auto& info : kServerKinds) {
        // Without the zero test a login type of 0 would match the trading row and return 7.
        if (info.loginType != 0 && info.loginType == loginType) return info.kind;
    }
    return 0;
}

int GetServerKindOfMarket(const StockCode* code) {
    if (code == nullptr) return -1;
    const WORD marketClass = MarketClassOf(code->marketType);
    for (const auto& info : kServerKinds) {
        // Rows without a market class are skipped; a class of 0 would otherwise match the
        // information row.
        if (info.marketClass != 0 && info.marketClass == marketClass) return info.kind;
    }
    return -1;
}

int GetRequestServerKind(const void* packet, int length) {
    const PacketReader request(packet, length);
    if (request.Length() < kMinRoutedLength) return -1;
    const auto route = static_cast<signed char>(request.Route());
    // A route byte of 0x16 holds kind 5 above sender bits 2, since 0x16 >> 2 is 5. Values 0 to 3
    // carry no kind, so the stock code decides.
    if ((route & 0xFC) != 0) return route >> 2;
    // The 28 bytes are the header's 20 plus one 8-byte code, which keeps the read at offset 20
    // inside the packet.
    if (request.Type() == kPacketBatch || request.Length() < kMinCodedLength) return -1;
    const StockCode privateCode = request.Code();
    if (privateCode.marketType != 0) return GetServerKindOfMarket(&privateCode);
    const StockCode firstCode = request.CodeAt(kFirstCodeOffset);
    return GetServerKindOfMarket(&firstCode);
}

void SetRequestServerKind(void* packet, int length, DWORD loginType) {
    if (packet == nullptr || length < kMinCodedLength) return;
    BYTE& route = static_cast<BYTE*>(packet)[kRouteByteOffset];
    route = RouteOfLoginType(route, loginType);
}

BYTE RouteOfLoginType(BYTE route, DWORD loginType) {
    // Futures on a route byte of 0x07 gives 3 | 8 = 0x0B. An unknown login type yields kind 0 and
    // so erases the kind that was there.
    return static_cast<BYTE>((route & 3) | (GetKindOfLoginType(loginType) << 2));
}

LONG SetServerKindFlags(int index, LONG value) {
    if (index == -1) {
        g_serverKindFlags.fill(0);
        g_serverKindStatus.fill(0);
        return 0;
    }
    return SetTableEntry(g_serverKindFlags, index, value);
}

LONG SetServerKindStatus(int index, LONG value) {
    // Unlike a clear through SetServerKindFlags, this one leaves the login flags in place.
    if (index == -1) {
        g_serverKindStatus.fill(0);
        return 0;
    }
    return SetTableEntry(g_serverKindStatus, index, value);
}

LONG GetServerKindFlags(int index) { return GetTableEntry(g_serverKindFlags, index); }

LONG GetServerKindStatus(int index) { return GetTableEntry(g_serverKindStatus, index); }

BOOL KindFlagMatches(int kind, DWORD flags) {
    const ServerKindInfo* info = FindKind(kind);
    // Flags of 0x09 match quotes (0x01) and futures (0x08); a servedBit of 0 matches no flags at
    // all.
    return info && (flags & info->servedBit) != 0;
}

BOOL IsServerKindFlagged(int kind) {
    if (kind < 0 || kind >= kServerKindCount) return FALSE;
    return KindFlagMatches(kind, static_cast<DWORD>(GetServerKindFlags(kind)));
}

int GetMainServerKind() {
    SiteConfig config;
    if (!GetSiteSettings().OpenSiteConfig(config)) return 1;
    // The byte sum wraps and is then read as signed: 200 becomes -56, while 256 wraps to 0 and
    // gives kind 1.
    BYTE sum = 0;
    for (const BYTE part : config.mainKindBytes) sum = static_cast<BYTE>(sum + part);
    // A missing file leaves the record empty; its main kind is the first.
    return sum != 0 ? static_cast<signed char>(sum) : 1;
}

int GetRandomStart(const SiteConfig& config, int kind) {
    // Kinds count from 1, the array from 0.
    if (kind >= 1 && kind <= SiteConfig::kKinds) return config.randomStart[kind - 1];
    return kind == kServerKindTrading ? config.randomStart7 : 0;
}
