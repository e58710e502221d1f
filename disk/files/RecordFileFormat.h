#pragma once
// The market record file ("FenshiDat\<type>.fen"): today's state of every
// stock of one market. A 16-byte header, then per stock of the market's
// list its StockCode and a 310-byte quote record, then the stocks' data
// areas, each appended when first written and named by its record.
// Little-endian, no padding.

#include <cstdint>

#include "comm/PacketLayouts.h"
#include "platform/base/WinTypes.h"

inline constexpr std::int32_t kRecordFileMagic = 12344321;
inline constexpr std::int32_t kRecordFileCapacity = 4000;
inline constexpr int kMaxRecordFileStocks = 10000;

struct RecordFileHeader {
    std::int32_t magic = kRecordFileMagic;
    std::int32_t tradeDate = 0;  // yyyymmdd of the market table
    std::int32_t capacity = kRecordFileCapacity;
    std::int32_t count = 0;  // stock records
};
static_assert(sizeof(RecordFileHeader) == 16);

// The first 16 bytes of a quote record, and the index's value per stock.
struct RecordHead {
    // Readers of the file ignore these bytes; here they hold the size
    // reserved for the data area, which indexing works out again from
    // where the next area starts.
    std::int32_t areaCapacity = 0;
    std::int32_t recordOffset = 0;  // of the quote record; 0 = not placed
    std::int32_t dataOffset = 0;    // of the data area; 0 = none yet
    std::int32_t dataLength = 0;    // bytes of the data area in use
};
static_assert(sizeof(RecordHead) == 16);

inline constexpr int kQuoteRecordSize = 310;
inline constexpr int kStockRecordSize = 8 + kQuoteRecordSize;
// Within a quote record: the six-value quote head and the 28-value body,
// as the quote answers carry them (a share's body the longest).
inline constexpr int kQuoteHeadOffset = 16;
inline constexpr int kQuoteHeadSize = sizeof(QuoteHeadValues);
inline constexpr int kQuoteBodyOffset = kQuoteHeadOffset + kQuoteHeadSize;
inline constexpr int kQuoteBodySize = sizeof(StockQuoteBody);
inline constexpr int kQuoteBodyValues = 28;
inline constexpr int kQuoteHeadValues = 6;
// WritePart's payload offsets count from the end of the record head.
inline constexpr int kPayloadSize = kQuoteRecordSize - static_cast<int>(sizeof(RecordHead));
inline constexpr int kPayloadHead = 0;
inline constexpr int kPayloadBody = kQuoteBodyOffset - static_cast<int>(sizeof(RecordHead));

// A data area: the day's last 18 ticks, then one item per trading minute.
inline constexpr int kTickSize = 24;
inline constexpr int kStoredTicks = 18;
inline constexpr int kTickAreaSize = kTickSize * kStoredTicks;
inline constexpr int kMinuteItemSize = 36;
