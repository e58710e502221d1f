#pragma once
// Market tables rebuilt from the market blocks of an initialisation
// answer. A block is the market's header (name, type, sub-market count,
// trading date, check value), its sub-market records, a record count and
// the 32-byte records of its securities (name, code, reference price,
// extra value). The records of securities that stay are reused by code,
// so pointers that windows hold stay valid; the whole rebuild runs under
// the market-table lock.

#include <cstddef>

#include "comm/CMarketTable.h"
#include "platform/base/WinTypes.h"

inline constexpr std::size_t kMarketInitHeaderSize = 32;
inline constexpr std::size_t kStockInitRecordSize = 32;

// What a block's header says.
struct MarketInitHeader {
    char name[20];
    WORD marketType;
    SHORT subMarketCount;
    std::int32_t tradeDate;
    DWORD crc;
    // Read as a signed 16-bit value from the four-byte count field.
    SHORT stockRecordCount;
};

// The header of the block at data; FALSE when its header, sub-markets and
// record count do not fit in size bytes.
BOOL ReadMarketInitHeader(const BYTE* data, std::size_t size, MarketInitHeader& header);
// The bytes of the whole block at data (records included), 0 when it does
// not fit in size bytes.
std::size_t MeasureMarketInitBlock(const BYTE* data, std::size_t size);

// Copies the header and the sub-market records (at most 60) of a block
// that fits into the table's image; the bytes of the header and of every
// sub-market record the block holds.
std::size_t CopyMarketHeader(CMarketTable& table, const BYTE* block);

// Rebuilds the table of the block's market (made and registered when
// missing) from a block that MeasureMarketInitBlock accepted: at most
// count securities, and no more than its sub-markets describe. keepExtra
// keeps the records' extra values. A header without a trading date, with
// no or 60 and more sub-markets or no securities described leaves the
// table as it was: FALSE. table receives the rebuilt table, or null when
// the block described securities but none were listed.
BOOL ApplyMarketInit(const BYTE* block, std::size_t size, int count, CMarketTable** table, BOOL keepExtra);
