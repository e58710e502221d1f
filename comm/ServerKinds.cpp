#include "comm/ServerKinds.h"

#include <array>
#include <cstring>

#include "comm/CSiteSettingsBase.h"
#include "comm/MarketType.h"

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
    {kServerKindQuotes, "行情", kMarketClassStock, 0x0102, 0x01},
    {kServerKindFutures, "期货", kMarketClassFutures, 0x0108, 0x08},
    {kServerKindInfo, "资讯", 0, 0x010B, 0},
    {kServerKindForex, "外汇", kMarketClassForex, 0x0109, 0x10},
    {kServerKindHongKong, "港股", kMarketClassHongKong, 0x0107, 0x02},
    {kServerKindForeign, "外盘", kMarketClassForeign, 0x010A, 0x04},
    {kServerKindTrading, "交易", 0, 0, 0},
}};

constexpr std::size_t kRouteByteOffset = 3;
constexpr std::size_t kPrivateCodeOffset = 8;
constexpr std::size_t kFirstCodeOffset = 20;
constexpr int kMinRoutedLength = 16;
constexpr int kMinCodedLength = 28;
constexpr WORD kBatchType = 0x8FFE;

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

StockCode CodeAt(const BYTE* packet, std::size_t offset) {
    StockCode code;
    std::memcpy(&code, packet + offset, sizeof code);
    return code;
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
        if (info.loginType != 0 && info.loginType == loginType) return info.kind;
    }
    return 0;
}

int GetServerKindOfMarket(const StockCode* code) {
    if (code == nullptr) return -1;
    const WORD marketClass = MarketClassOf(code->marketType);
    for (const auto& info : kServerKinds) {
        if (info.marketClass != 0 && info.marketClass == marketClass) return info.kind;
    }
    return -1;
}

int GetRequestServerKind(const void* packet, int length) {
    if (packet == nullptr || length < kMinRoutedLength) return -1;
    const auto* bytes = static_cast<const BYTE*>(packet);
    const auto route = static_cast<signed char>(bytes[kRouteByteOffset]);
    if ((route & 0xFC) != 0) return route >> 2;
    WORD type = 0;
    std::memcpy(&type, bytes, sizeof type);
    if (type == kBatchType || length < kMinCodedLength) return -1;
    const StockCode privateCode = CodeAt(bytes, kPrivateCodeOffset);
    if (privateCode.marketType != 0) return GetServerKindOfMarket(&privateCode);
    const StockCode firstCode = CodeAt(bytes, kFirstCodeOffset);
    return GetServerKindOfMarket(&firstCode);
}

void SetRequestServerKind(void* packet, int length, DWORD loginType) {
    if (packet == nullptr || length < kMinCodedLength) return;
    BYTE& route = static_cast<BYTE*>(packet)[kRouteByteOffset];
    const int kind = GetKindOfLoginType(loginType);
    route = static_cast<BYTE>((route & 3) | (kind << 2));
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
    return info && (flags & info->servedBit) != 0;
}

BOOL IsServerKindFlagged(int kind) {
    if (kind < 0 || kind >= kServerKindCount) return FALSE;
    return KindFlagMatches(kind, static_cast<DWORD>(GetServerKindFlags(kind)));
}

int GetMainServerKind() {
    SiteConfig config;
    if (!GetSiteSettings().OpenSiteConfig(config)) return 1;
    BYTE sum = 0;
    for (const BYTE part : config.mainKindBytes) sum = static_cast<BYTE>(sum + part);
    // A missing file leaves the record empty; its main kind is the first.
    return sum != 0 ? static_cast<signed char>(sum) : 1;
}

int GetRandomStart(const SiteConfig& config, int kind) {
    if (kind >= 1 && kind <= SiteConfig::kKinds) return config.randomStart[kind - 1];
    return kind == kServerKindTrading ? config.randomStart7 : 0;
}
