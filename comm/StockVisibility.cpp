/*
 * Answers whether a market or a stock is to be hidden, from two independent sources: a set of
 * market keys held in memory and the decoded text of a parameters file. Each has its own lock and
 * lives in a function-local static, so threads may query while another replaces the set or resets
 * the text.
 */
#include "comm/StockVisibility.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "comm/MarketType.h"
#include "foundation/AppPath.h"
#include "foundation/HexText.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProjectLock.h"

namespace {

struct RestrictedMarkets {
    plat::Mutex lock;
    std::unordered_set<int> keys;
};

RestrictedMarkets& TheRestrictedMarkets() {
    static RestrictedMarkets markets;
    return markets;
}

struct CheckParams {
    plat::Mutex lock;
    std::optional<std::string> entries;
};

CheckParams& TheCheckParams() {
    static CheckParams params;
    return params;
}

// Whether the decoded parameters hold the entry; they are read on the
// first call that finds the file.
bool CheckParamsContain(const std::string& entry) {
    CheckParams& params = TheCheckParams();
    const std::lock_guard guard(params.lock);
    // The lock is held through the read, so threads asking at the same time do not load the file
    // twice.
    if (!params.entries) {
        const auto text = plat::ReadFileContents((GetAppFolder() + "Params\\CheckParams.dat").str());
        // The entries stay unset when the file cannot be read, so the next query tries again.
        if (!text) return false;
        params.entries = DecodeHexText(*text);
    }
    return params.entries->find(entry) != std::string::npos;
}

}  // namespace

int RestrictedMarketKey(WORD marketType) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%hx", static_cast<unsigned short>(marketType));
    return static_cast<int>(std::strtol(digits, nullptr, 10));
}

void ClearRestrictedMarkets() {
    RestrictedMarkets& markets = TheRestrictedMarkets();
    const std::lock_guard guard(markets.lock);
    markets.keys.clear();
}

void AddRestrictedMarket(int key) {
    RestrictedMarkets& markets = TheRestrictedMarkets();
    const std::lock_guard guard(markets.lock);
    markets.keys.insert(key);
}

void ReplaceRestrictedMarkets(const std::vector<int>& keys) {
    RestrictedMarkets& markets = TheRestrictedMarkets();
    const std::lock_guard guard(markets.lock);
    // Replacing the set under one lock keeps a reader from finding it empty, as it could between
    // ClearRestrictedMarkets and AddRestrictedMarket.
    markets.keys = std::unordered_set<int>(keys.begin(), keys.end());
}

BOOL LookupMarketSetting(WORD marketType) {
    RestrictedMarkets& markets = TheRestrictedMarkets();
    const std::lock_guard guard(markets.lock);
    return markets.keys.count(RestrictedMarketKey(marketType)) != 0;
}

BOOL IsFilteredByCheckParams(WORD marketType, LPCTSTR code) {
    // The bars at both ends make the search match whole entries: 0x1101 with code 600 asks for
    // "|1101-600|", which "|1101-600000|" does not contain.
    CString entry = "|" + MarketTypeHexDigits(marketType);
    if (code != nullptr && *code != '\0') {
        entry += "-";
        entry += code;
    }
    entry += "|";
    entry.MakeUpper();
    return CheckParamsContain(entry.str());
}

void ResetCheckParams() {
    CheckParams& params = TheCheckParams();
    const std::lock_guard guard(params.lock);
    params.entries.reset();
}
