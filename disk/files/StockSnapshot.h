#pragma once
// The snapshot of one stock's quote and finance values that the formula
// engine's background run reads, and thin access to the finance and
// ex-rights tables for report grids and charts.

#include <cstdint>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "disk/files/RecordFileFormat.h"

struct StockSnapshot {
    CStockInfo info;
    std::int32_t head[kQuoteHeadValues] = {};
    std::int32_t body[kQuoteBodyValues] = {};
    double circulatingShares = 0;
    double earningsPerShare = 0;
    std::int32_t tradingMinutes = 0;
};

// The stock's snapshot, rebuilt in one shared instance (valid until the
// next call); null when its market file is not ready or has no record.
const StockSnapshot* BuildStockSnapshot(const StockCode& code);
// Deletes the shared snapshot; the next BuildStockSnapshot makes another.
void FreeProviderAnswerObject();

// The stock's earnings per share and circulating shares from its finance
// record; 0 without a record or a figure.
double GetEarningsPerShare(const StockCode& code);
double GetCirculatingShareCount(const StockCode& code);

// The stock's finance record, or null.
FinanceRecord* GetFinanceRecord(const StockCode& code);
// Replaces records by the stock's ex-rights records; their count.
int GetExRightsRecords(const StockCode& code, std::vector<ExRightsRecord*>& records);
