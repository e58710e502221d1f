/*
 * Answers questions about a market type from its sub-market record and falls back on fixed rules
 * by market class where the record says nothing. The table reads go through ReadMarketTable, which
 * holds the lock only for the read itself. Decimals are sought in order: the record, then the
 * price for foreign exchange or the code's prefix for stocks, then the default of the type. Lot
 * sizes come from the caller's override or the class, without touching the tables.
 */
#include "comm/MarketAttributes.h"

#include <cmath>

#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/QuoteFields.h"
#include "comm/StockLookup.h"

namespace {

// read(table, clamped record) under the lock; without when there is no table.
template <class T, class Read>
T ReadMarketTable(WORD marketType, T without, Read read) {
    const MarketTableLock lock = LockMarketTables();
    const CMarketTable* table = GetMarketTable(marketType);
    return table ? read(*table, table->GetClampedSubMarket(marketType)) : without;
}

// The clamped record's decimals when it gives them, else 0.
int SubMarketDecimals(WORD marketType) {
    return ReadMarketTable(marketType, 0, [](const CMarketTable&, const SubMarketRecord& record) {
        return record.priceDecimals > 0 ? static_cast<int>(record.priceDecimals) : 0;
    });
}

int DefaultDecimalsOfType(WORD marketType) {
    const int sub = SubMarketOf(marketType);
    switch (MarketClassOf(marketType)) {
        case kMarketClassStock:
            if (sub == 2 || sub == 9) return 3;
            return sub == 4 || sub == 8 ? 4 : 2;
        case kMarketClassHongKong:
            return 3;
        case kMarketClassFutures:
            return 0;
        case kMarketClassForeign:
            if (marketType == 0x5401 || marketType == 0x5900 || marketType == 0x5902) return 3;
            return marketType == 0x5402 || marketType == 0x5403 ? 4 : 2;
        case kMarketClassForex:
            return 4;
        default:
            return 2;
    }
}

// Foreign-exchange rates show as many decimals as keep about five digits.
int ForexDecimals(const CStockInfo& stock) {
    // A whole part of 7 gives 4 decimals and one of 151 gives 2, five digits each time.
    // GetPriceUnitOfType turns a unit of 0 into 1, so the divisor is not zero.
    const long long quotient =
        static_cast<long long>(stock.referencePrice) / GetPriceUnitOfType(stock.code.marketType);
    if (quotient > 9999) return 0;
    if (quotient >= 1000) return 1;
    if (quotient >= 100) return 2;
    return quotient >= 10 ? 3 : 4;
}

bool IsBondType(WORD marketType) {
    return MarketClassOf(marketType) == kMarketClassStock && SubMarketOf(marketType) == kSubMarketBonds;
}

}  // namespace

int GetMarketSubType(WORD marketType) { return SubMarketOf(marketType); }

// The pointer leads to the record itself and outlives the lock, so it must not be kept across a
// reload of the tables.
const SubMarketRecord* GetSubMarketInfo(WORD marketType) {
    return ReadMarketTable<const SubMarketRecord*>(
        marketType, nullptr, [](const CMarketTable&, const SubMarketRecord& record) { return &record; });
}

int GetSubMarketStockCount(WORD marketType) {
    return ReadMarketTable(marketType, 0, [marketType](const CMarketTable& table, const SubMarketRecord&) {
        const int described = table.GetSubMarketCount();
        // Must come first: the last record is taken at described - 1.
        if (described == 0) return 0;
        const SubMarketRecord* records = table.marketImage.subMarkets;
        const SubMarketRecord& last = records[described - 1];
        const int sub = SubMarketOf(marketType);
        // A record without a name describes nothing, so the last described one stands in, as in
        // GetSubMarketFirstIndex.
        if (records[sub].name[0] == '\0') return static_cast<int>(last.stockCount);
        if (sub < described) return static_cast<int>(records[sub].stockCount);
        // A sub-market number past the described ones counts the whole market: a first index of 0
        // and a last record starting at 150 with 50 stocks give 200.
        return last.firstIndex + last.stockCount - records[0].firstIndex;
    });
}

int GetSubMarketFirstIndex(WORD marketType) {
    return ReadMarketTable(marketType, 0, [](const CMarketTable& table, const SubMarketRecord& record) {
        const int described = table.GetSubMarketCount();
        if (described >= 1 && record.name[0] == '\0') {
            return static_cast<int>(table.marketImage.subMarkets[described - 1].firstIndex);
        }
        return static_cast<int>(record.firstIndex);
    });
}

int GetPriceUnitOfType(WORD marketType) {
    return ReadMarketTable(marketType, 1, [](const CMarketTable&, const SubMarketRecord& record) {
        return record.priceUnit == 0 ? 1 : static_cast<int>(record.priceUnit);
    });
}

int GetPriceUnit(const StockCode* code) { return code ? GetPriceUnitOfType(code->marketType) : 1; }

int GetTradingMinuteCount(WORD marketType) {
    return ReadMarketTable(marketType, 0, [](const CMarketTable&, const SubMarketRecord& record) {
        // Counts both ends of the day: 240 trading minutes give 241 points. Without a table the
        // result is 0, not 1.
        return record.tradeMinutes + 1;
    });
}

int GetVolumeUnitOfType(WORD marketType) {
    return ReadMarketTable(marketType, 0, [](const CMarketTable&, const SubMarketRecord& record) {
        // Unlike the price unit, a stored 0 is passed on, so a caller that divides must check for
        // it.
        return static_cast<int>(record.volumeUnit);
    });
}

const TradingPeriod* GetTradingPeriods(WORD marketType, int* count) {
    const TradingPeriod* periods = ReadMarketTable<const TradingPeriod*>(
        marketType, nullptr, [](const CMarketTable&, const SubMarketRecord& record) { return record.tradingPeriods; });
    // The count is left untouched when there is no table, so the caller must look at the pointer
    // first.
    if (periods != nullptr && count != nullptr) *count = kTradingPeriodCount;
    return periods;
}

int GetFundCodeDecimals(const StockCode* code) {
    if (code == nullptr) return 0xFFFF;
    const std::string_view text = code->CodeView();
    // "588000" matches "58" and gives 3. Of the codes starting with "50" only those with "500"
    // match, so "501000" gives 0xFFFF, the mark for no answer.
    for (const char* prefix : {"13", "20", "18", "500", "58", "03"}) {
        if (text.starts_with(prefix)) return 3;
    }
    return 0xFFFF;
}

int GetMarketDefaultDecimals(WORD marketType) {
    const int decimals = SubMarketDecimals(marketType);
    return decimals > 0 ? decimals : DefaultDecimalsOfType(marketType);
}

int GetRecordPriceDecimals(const CStockInfo* stock) {
    if (stock == nullptr) return 2;
    const WORD marketType = stock->code.marketType;
    // A figure in the record outranks every rule below; the prefix rule must come before the
    // type's default, which would otherwise hide it.
    if (const int decimals = SubMarketDecimals(marketType); decimals > 0) return decimals;
    if (MarketClassOf(marketType) == kMarketClassForex) return ForexDecimals(*stock);
    if (MarketClassOf(marketType) == kMarketClassStock) {
        if (const int fund = GetFundCodeDecimals(&stock->code); fund != 0xFFFF) return fund;
    }
    return GetMarketDefaultDecimals(marketType);
}

int GetPriceDecimals(const StockCode* code) {
    if (code == nullptr) return 2;
    const WORD marketType = code->marketType;
    if (const int decimals = SubMarketDecimals(marketType); decimals > 0) return decimals;
    if (MarketClassOf(marketType) == kMarketClassForex) {
        // Only foreign exchange needs the stock's record, because its decimals depend on the
        // price. When no record is found the default of 4 applies.
        if (const CStockInfo* record = FindStockByCode(code, TRUE)) return GetRecordPriceDecimals(record);
    }
    if (MarketClassOf(marketType) == kMarketClassStock) {
        if (const int fund = GetFundCodeDecimals(code); fund != 0xFFFF) return fund;
    }
    return GetMarketDefaultDecimals(marketType);
}

int GetDefaultLotSize(WORD marketType, int lotOverride) {
    // The override counts as a 16-bit signed number: 40000 becomes -25536 and 65536 becomes 0, and
    // both lead to the default.
    const SHORT given = static_cast<SHORT>(lotOverride);
    if (given > 0) return given;
    switch (MarketClassOf(marketType)) {
        case kMarketClassFutures:
        case kMarketClassForeign:
        case kMarketClassForex:
            return 1;
        default:
            return IsBondType(marketType) || IsIndexCodeType(marketType) ? 1 : 100;
    }
}

int GetLotSize(const StockCode* code, int lotOverride) {
    // These cases are settled before the override is looked at, so it has no effect on them.
    if (code == nullptr || code->marketType == kMarketShanghaiWarrants ||
        MarketClassOf(code->marketType) == kMarketClassHongKong) {
        return 1;
    }
    return GetDefaultLotSize(code->marketType, lotOverride);
}

int GetLotSizeForStock(const StockCode* code, const LotSizeOverrides* settings) {
    if (code == nullptr) return 1;
    const WORD marketType = code->marketType;
    if (settings == nullptr) {
        if (marketType == kMarketShanghaiWarrants || MarketClassOf(marketType) == kMarketClassHongKong) return 1;
        return GetDefaultLotSize(marketType, 0);
    }
    switch (MarketClassOf(marketType)) {
        case kMarketClassStock:
            if (marketType == kMarketShanghaiWarrants) return 1;
            // A setting of 0 leaves the choice to the default: 1 for an index or a bond, 100 for
            // other stocks.
            return GetDefaultLotSize(marketType, IsIndexCodeType(marketType) ? settings->indexLot : settings->stockLot);
        case kMarketClassHongKong:
        case kMarketClassForex:
            return 1;
        case kMarketClassFutures:
        case kMarketClassForeign:
            return GetDefaultLotSize(marketType, settings->contractLot);
        default:
            return GetDefaultLotSize(marketType, 0);
    }
}

double GetCirculatingShares(const float* financeValues, const StockCode* code) {
    if (code == nullptr) return kMissingValue;
    double shares = 0;
    if (SubMarketOf(code->marketType) == kSubMarketBShares) {
        shares = GetQuoteFieldValue(financeValues, kFieldBShares);
    } else if (!IsIndexCodeType(code->marketType)) {
        shares = GetQuoteFieldValue(financeValues, kFieldCirculatingAShares);
    }
    // The missing mark is returned as it is, since multiplying it would make it look like a real
    // figure. Truncating first lets a value with a fraction still match the mark. An index has 0
    // shares.
    return std::trunc(shares) == kMissingValue ? shares : shares * 100;
}

// Dividing shares by lots of 100 shares yields percent directly: 5000 shares traded of 10000 lots,
// a million shares, is 0.5. The caller must exclude 0 lots, which give an infinity or NaN.
double TurnoverPercent(double volumeInShares, double circulatingLots) { return volumeInShares / circulatingLots; }
