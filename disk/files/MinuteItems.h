#pragma once
// A stock's data area in its market record file (the day's last ticks,
// then one 36-byte item of nine 32-bit values per trading minute) and the
// values of each item that the trend answers carry. The same table packs
// an offline answer and unpacks a received one, so a merge changes only
// the values the answer type names.

#include <vector>

#include "comm/PacketWriter.h"
#include "comm/StockCode.h"
#include "disk/files/RecordFileFormat.h"

// The stock's data area and quote record.
struct StockDataArea {
    std::vector<BYTE> bytes;
    BYTE record[kQuoteRecordSize] = {};

    // Minute items after the ticks; 0 for an area without room for the ticks.
    int ItemCount() const;
    const BYTE* Items() const { return bytes.data() + kTickAreaSize; }
    // The stored ticks, at most 18.
    int TickCount() const;
};

// Reads the area and record of the code from its market's record file
// (which must be ready). The caller holds LockMarketTables(). False
// without a file, a record or an area.
bool ReadStockDataArea(const StockCode& code, StockDataArea& area);

// Where a trend answer of a type keeps its parts: the 16-bit minute
// count, the minute values, and the quote head and body it carries (size
// 0: none).
struct TrendAnswerLayout {
    std::size_t countOffset;
    std::size_t valuesOffset;
    std::size_t headOffset;
    std::size_t headSize;
    std::size_t bodyOffset;
    std::size_t bodySize;
};
// False for a type without minute values.
bool GetTrendAnswerLayout(WORD type, TrendAnswerLayout& layout);

// Bytes per minute that an answer of the type carries; 0 for a type
// without minute values (the trend types 0x0301-0x0303, 0x060B and
// 0x0702-0x0706 have them).
int MinuteValueSize(WORD type);
// Appends the type's values of count items (count x size bytes).
void PackMinuteValues(WORD type, const BYTE* items, int count, PacketWriter& out);
// Writes the values of count minutes into the items, leaving their other
// values as they are.
void UnpackMinuteValues(WORD type, const BYTE* values, int count, BYTE* items);
