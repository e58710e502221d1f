/*
 * Finds a page name in two steps: the display flags choose one of three namings or none, then the
 * command chooses a fixed name or, for the technical and trend pages, one that depends on the
 * market. A step that finds nothing passes a null pointer up, and the caller's string is written
 * only once a name has come out.
 */
#include "views/SystemPageApi.h"

#include "comm/MarketType.h"
#include "foundation/CPublicData.h"
#include "frame/SystemCommandIds.h"
#include "shell/PageTypeApi.h"

namespace {


// The style's naming of the system pages.
constexpr int kPictureNames = 4;
constexpr int kPageStyleNames = 2;
constexpr int kNoSystemPages = 1;

// These two are compared with the whole type, not just its class, so other futures types go on to
// the general futures name.
constexpr WORD kStockIndexFutures = 0x4501;
constexpr WORD kGoldFutures = 0x4401;

// The names of one command in one naming, by market: none, a Hong Kong
// warrant, a Hong Kong index, other Hong Kong, stocks, futures, foreign
// exchange, stock-index futures, gold futures and any other market.
struct MarketNames {
    // The tables below fill these members by position, so their order cannot change without
    // reordering each table's names. A null means that this naming has no special name for that
    // market.
    const char* none;
    const char* warrant;
    const char* hongKongIndex;
    const char* hongKong;
    const char* stocks;
    const char* futures;
    const char* foreign;
    const char* indexFutures;
    const char* goldFutures;
    const char* other;
};

// The first row that matches and has a name in this naming wins.
const char* NameFor(const MarketNames& names, const WORD* marketType) {
    if (marketType == nullptr) return names.none;
    const WORD type = *marketType;
    const WORD marketClass = type & 0xF000;
    const bool hongKong = marketClass == 0x2000;
    // Order matters, because the narrow cases stand before the wide ones. Type 0x2303 fits the
    // first three rows: the plain trend names give it the warrant name, while the plain technical
    // names have null in the first two and give it the general Hong Kong name.
    const char* const rows[] = {
        hongKong && (type & 0x000F) == 3 ? names.warrant : nullptr,
        hongKong && (type & 0x0F00) == 0x0300 ? names.hongKongIndex : nullptr,
        hongKong ? names.hongKong : nullptr,
        type == kStockIndexFutures ? names.indexFutures : nullptr,
        type == kGoldFutures ? names.goldFutures : nullptr,
        marketClass == 0x1000 ? names.stocks : nullptr,
        marketClass == 0x4000 || marketClass == 0x5000 ? names.futures : nullptr,
        marketClass == 0x8000 ? names.foreign : nullptr,
    };
    for (const char* name : rows) {
        if (name != nullptr) return name;
    }
    // Reached when no row fits or the fitting ones are null: in the page-style naming, 0x4501
    // finds null for both index futures and futures and ends here.
    return names.other;
}

// A naming: the fixed names, then the two commands named by market.
struct Naming {
    const char* report;
    const char* detail;
    const char* priceTable;
    const char* info;
    MarketNames technical;
    MarketNames trend;
};

// The technical page has one name here whatever the market, since the null cells fall through to
// the last one.
constexpr Naming kPictureNaming = {
    "报价图", "成交明细图", "分价图", "个股资料图",
    {"技术分析图", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "技术分析图"},
    {"股票大利市", "股证大利市", "港股指数", "港股大利市", nullptr, "期货大利市", "外汇大利市", nullptr, nullptr,
     "股票大利市"},
};
constexpr Naming kPageStyleNaming = {
    "报价页", "成交明细页", "分价页", "个股资料页",
    {"期货技术页", "股证技术页", "港股指数", "港股技术页", "股票技术页", nullptr, "外汇技术页", nullptr, nullptr,
     "期货技术页"},
    {"期货分时页", "股证分时页", "港股指数", "港股分时页", "股票分时页", nullptr, "外汇分时页", nullptr, nullptr,
     "期货分时页"},
};
constexpr Naming kPlainNaming = {
    "报价", "成交明细", "分价", "资料",
    {"期货技术", nullptr, nullptr, "港股技术", "股票技术", nullptr, "外汇技术", "股指期货技术",
     "黄金期货分时", "期货技术"},
    {"股票分时", "股证实时", "港股指数", "港股实时", nullptr, "期货分时", "外汇分时", "股指期货分时",
     "黄金期货分时", "股票分时"},
};

const char* NameOf(const Naming& naming, const WORD* marketType, UINT command) {
    switch (command) {
    case kPageTypeReport: return naming.report;
    case syscmd::kTradeDetails: return naming.detail;
    case syscmd::kPriceTable: return naming.priceTable;
    case syscmd::kStockFile: return naming.info;
    case syscmd::kTechnicalPage: return NameFor(naming.technical, marketType);
    case syscmd::kTrendPage: return NameFor(naming.trend, marketType);
    default: return nullptr;
    }
}

// The order of the tests ranks the flags: 4 beats 2, and 2 beats 1, so kNoSystemPages takes the
// names away only when neither of the other two is set.
const Naming* CurrentNaming() {
    const CPublicData* data = GetPublicData();
    if (data->TestDisplayFlags(kPictureNames)) return &kPictureNaming;
    if (data->TestDisplayFlags(kPageStyleNames)) return &kPageStyleNaming;
    if (data->TestDisplayFlags(kNoSystemPages)) return nullptr;
    return &kPlainNaming;
}

}  // namespace

int GetSystemPageName(const WORD* marketType, UINT command, CString& out) {
    // The null test must come first, as a null market type is a valid argument and goes on to the
    // "none" names.
    if (marketType != nullptr && IsIndexCodeType(*marketType)) return 0;
    const Naming* naming = CurrentNaming();
    const char* name = naming != nullptr ? NameOf(*naming, marketType, command) : nullptr;
    if (name == nullptr) return 0;
    out = name;
    return 1;
}
