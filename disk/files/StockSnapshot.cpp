/*
 * Gathers one stock's finance figures, trading minutes and quote values into a single shared
 * object, and passes finance and ex-rights lookups through. BuildStockSnapshot replaces the shared
 * object on each call and hands out a plain pointer to it, which the caller does not own. The
 * finance getters turn both a missing record and a missing figure into 0.
 */
#include "disk/files/StockSnapshot.h"

#include <cstring>
#include <memory>

#include "comm/FieldIds.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/QuoteFields.h"
#include "comm/StockLookup.h"
#include "disk/files/QuoteRows.h"

namespace stocksnapshot {

std::unique_ptr<StockSnapshot>& Shared() {
    static std::unique_ptr<StockSnapshot> snapshot;
    return snapshot;
}

// A stored finance figure; 0 for the missing marker.
double FigureOrZero(double value) { return value == kMissingValue ? 0 : value; }

}  // namespace stocksnapshot

const StockSnapshot* BuildStockSnapshot(const StockCode& code) {
    std::unique_ptr<StockSnapshot>& snapshot = stocksnapshot::Shared();
    // The previous snapshot is destroyed here, so a pointer from an earlier call is dead even when
    // this call ends in null.
    snapshot = std::make_unique<StockSnapshot>();
    snapshot->earningsPerShare = GetEarningsPerShare(code);
    snapshot->circulatingShares = GetCirculatingShareCount(code);
    snapshot->tradingMinutes = GetTradingMinuteCount(code.marketType);
    // Held to the end of the function, so the quote row and the stock's entry are read under one
    // lock.
    const MarketTableLock lock = LockMarketTables();
    QuoteRow row;
    if (ReadQuoteRow(code, row) != QuoteRead::kRead) return nullptr;
    snapshot->info.Copy(FindStockByCode(&code, FALSE));
    std::memcpy(snapshot->head, row.head, sizeof row.head);
    std::memcpy(snapshot->body, row.body, sizeof row.body);
    return snapshot.get();
}

double GetEarningsPerShare(const StockCode& code) {
    const FinanceRecord* record = FindFinanceRecord(&code);
    return record != nullptr
               ? stocksnapshot::FigureOrZero(GetQuoteFieldValue(record->values, kFieldEarningsPerShare))
               : 0;
}

double GetCirculatingShareCount(const StockCode& code) {
    const FinanceRecord* record = FindFinanceRecord(&code);
    return record != nullptr ? stocksnapshot::FigureOrZero(GetCirculatingShares(record->values, &code)) : 0;
}

void FreeProviderAnswerObject() { stocksnapshot::Shared().reset(); }

FinanceRecord* GetFinanceRecord(const StockCode& code) { return FindFinanceRecord(&code); }

int GetExRightsRecords(const StockCode& code, std::vector<ExRightsRecord*>& records) {
    return GetExRights(&code, records);
}
