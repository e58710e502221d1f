#pragma once
// The quote head and body of stocks as their market record files hold
// them, and the rows of a field or ranking request: the stocks listed in
// the request, those of a user block, or those of a market type. The
// caller holds LockMarketTables().

#include <cstdint>
#include <vector>

#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/StockCode.h"
#include "disk/files/RecordFileFormat.h"

struct QuoteRow {
    StockCode code;
    // The ranking column's extra input (see AuxiliaryValue).
    std::int32_t auxiliary = 0;
    std::int32_t body[kQuoteBodyValues] = {};
    std::int32_t head[kQuoteHeadValues] = {};
};

enum class QuoteRead { kNoFile, kNoRecord, kRead };

// Fills the row's code, head and body from the code's market record file:
// kNoFile when the market has no table or no ready file, kNoRecord when the
// file has no record of the code (head and body stay zero).
QuoteRead ReadQuoteRow(const StockCode& code, QuoteRow& row);

// The sort column's extra input for the row: the previous close, the last
// trade's volume or the five-day average volume; 0 for other columns.
std::int32_t SortAuxiliaryValue(int column, const QuoteRow& row);

// Where a request keeps its row selection: the selector (0x0800 the listed
// codes, 0x0400 a user block, else a market type), the list's 16-bit
// count and its codes, and the block's name.
struct RowSelection {
    std::size_t selector;
    std::size_t listCount;
    std::size_t listCodes;
    std::size_t blockName;
};
inline constexpr WORD kSelectListedCodes = 0x0800;
inline constexpr WORD kSelectUserBlock = 0x0400;  // not a packet type
// From this selector on, a market type matches by sub-market and exchange
// bits; below it, only the same market type.
inline constexpr WORD kFirstLooseSelector = 0x1300;

// The rows the request selects, with the auxiliary value of the sort
// column (0: none). A market selector with both exchange bits (0x0300)
// takes the rows of both exchanges whose types it matches. False when
// nothing can be answered: no ready market file, no record, or a list
// longer than the packet (logged).
bool CollectQuoteRows(const PacketReader& request, const RowSelection& selection, int sortColumn,
                      std::vector<QuoteRow>& rows);

// The growth board, whose stocks a sorted report of the Shenzhen A-share
// board lists after the board's own, and the server ranks with them.
inline constexpr WORD kGrowthBoardMarket = 0x1206;
// The Shenzhen A-share board, and the markets carrying all its bits that
// are not bond markets (low four bits 3).
inline bool SortsWithGrowthBoard(WORD marketType) {
    return (marketType & 0xF) != 3 && (marketType & 0x1201) == 0x1201;
}

// Appends the rows of one market type, as a selector below
// kFirstLooseSelector takes them, with the sort column's auxiliary value;
// nothing without a ready market file.
void AppendMarketTypeRows(WORD marketType, int sortColumn, std::vector<QuoteRow>& rows);

// Appends the row's quote record: its code, then its head and body (the
// body length of its market), zeros without values; nothing for a market
// without a body.
void PutQuoteEntry(PacketWriter& answer, const QuoteRow& row, bool withValues);
