#pragma once
// What a security's market and sub-market say about its numbers: price
// unit and decimals, volume unit, lot size, the sub-market's positions in
// the stock list, and the circulating shares. Each function finds the
// table of the type with the sub-market bits clear and reads the record
// of the sub-market bits, or record 0 when the market describes fewer
// sub-markets ("clamped"); each has a fixed answer without a table.

#include <cstdint>

#include "comm/CStockInfo.h"
#include "comm/MarketImage.h"
#include "comm/StockCode.h"

// The user's lot-size overrides (0 or less: the market's default).
struct LotSizeOverrides {
    std::int32_t indexLot;
    std::int32_t stockLot;
    std::int32_t contractLot;  // futures and foreign-market contracts
};

int GetMarketSubType(WORD marketType);
// The clamped record; null without a table.
const SubMarketRecord* GetSubMarketInfo(WORD marketType);
// Counts and first positions as the sub-market menus use them; 0 without a table.
int GetSubMarketStockCount(WORD marketType);
int GetSubMarketFirstIndex(WORD marketType);

// The divisor of stored prices; 1 when 0 or without a table (or code).
int GetPriceUnitOfType(WORD marketType);
int GetPriceUnit(const StockCode* code);
// Minute points of the trading day; 0 without a table.
int GetTradingMinuteCount(WORD marketType);
int GetVolumeUnitOfType(WORD marketType);
// The clamped record's 11 trading periods, count set to 11; null without a table.
const TradingPeriod* GetTradingPeriods(WORD marketType, int* count);

// 3 for fund-like codes ("13", "20", "18", "500", "58", "03"), else 0xFFFF.
int GetFundCodeDecimals(const StockCode* code);
int GetMarketDefaultDecimals(WORD marketType);
int GetRecordPriceDecimals(const CStockInfo* stock);
int GetPriceDecimals(const StockCode* code);

int GetDefaultLotSize(WORD marketType, int lotOverride);
int GetLotSize(const StockCode* code, int lotOverride);
int GetLotSizeForStock(const StockCode* code, const LotSizeOverrides* settings);

// The finance record's circulating shares of the code (40 floats), times
// 100; the missing value when there is no code or no figure.
double GetCirculatingShares(const float* financeValues, const StockCode* code);
// The turnover in percent of a volume in shares against circulating shares
// as GetCirculatingShares gives them (in lots of 100 shares): the lots
// already carry the factor 100.
double TurnoverPercent(double volumeInShares, double circulatingLots);
