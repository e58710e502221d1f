#pragma once
// Quote and finance field values of one security by column id (the
// string-table id of the column caption), for charts that place stocks by
// two freely chosen fields, and the quote data each field needs.

#include <cstddef>
#include <cstdint>
#include <span>

#include "comm/CStockInfo.h"
#include "platform/base/WinTypes.h"

inline constexpr int kFieldQuoteValueCount = 26;

// Value numbers of a quote record; the levels alternate price and volume,
// bid price n at kQuoteBidPrice1 + 2 (n - 1), ask price n likewise.
enum FieldQuoteValue : int {
    kQuoteOpen = 0,
    kQuoteHigh = 1,
    kQuoteLow = 2,
    kQuotePrice = 3,
    kQuoteVolume = 4,
    kQuoteAmount = 5,  // a float in the slot
    kQuoteBidPrice1 = 6,
    kQuoteBidVolume1 = 7,
    kQuoteAskPrice1 = 16,
    kQuoteAskVolume1 = 17,
};

// Prices in the price unit; volumes are shares, read unsigned.
struct FieldQuoteRecord {
    std::int32_t values[kFieldQuoteValueCount] = {};
    std::int16_t lotSize = 0;  // override handed to GetLotSize
};
static_assert(offsetof(FieldQuoteRecord, lotSize) == 4 * kFieldQuoteValueCount);

// Value numbers of a trade record (value 0 is not used here).
enum FieldTradeValue : int {
    kTradeCurrentVolume = 1,  // 现手
    kTradeOuterVolume = 2,    // 外盘
    kTradeInnerVolume = 3,    // 内盘
};

struct FieldTradeRecord {
    std::int32_t values[4] = {};
};

// Data mask bits: in the first word bit n marks quote value n and this
// bit a value counted in lots; in the second word bit n marks trade value n.
inline constexpr DWORD kFieldMaskInLots = 0x4000000;

// The field's value; 0 without a stock, for a field that has none, or for
// a quote field without both records or with a divisor of 0. The stock's
// referencePrice serves as the previous close and its extraValue as the
// five-day average volume; finance fields read its finance record.
double GetStockFieldValue(const FieldQuoteRecord* quote, const FieldTradeRecord* trade, const CStockInfo* stock,
                          int priceDivisor, int fieldId);
// The quote data the fields up to the first 0 (or the end) need; 1 when
// either word is not 0.
int GetFieldDataMask(DWORD& quoteMask, DWORD& tradeMask, std::span<const int> fieldIds);
