/*
 * Turns stored quote records into rows for a field or ranking request, and writes rows out again
 * as answer entries. CollectQuoteRows picks one of three sources by the selector, then fills the
 * auxiliary values in one pass. Listed codes and user blocks go code by code through ReadQuoteRow,
 * which looks up each code's own market file; a market type reads whole files through
 * CollectTableRows and filters them by type. The collecting helpers append to the rows they are
 * given, so the caller decides whether the list starts empty.
 */
#include "disk/files/QuoteRows.h"

#include <cstring>

#include "comm/BlockFileReaders.h"
#include "comm/FieldIds.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/NowDataEnd.h"

namespace quoterows {

// A stock record of ReadAll: the code, then the quote record.
constexpr std::size_t kStoredHeadOffset = sizeof(StockCode) + kQuoteHeadOffset;
// The body lies at 16 + 24 = 40 in a bare quote record and at 48 here, because the 8-byte code
// comes first.
constexpr std::size_t kStoredBodyOffset = sizeof(StockCode) + kQuoteBodyOffset;
constexpr WORD kFirstExchange = 0x0100;
constexpr WORD kSecondExchange = 0x0200;
constexpr WORD kBothExchanges = kFirstExchange | kSecondExchange;

void TakeValues(const BYTE* record, std::size_t headOffset, std::size_t bodyOffset, QuoteRow& row) {
    std::memcpy(row.head, record + headOffset, sizeof row.head);
    std::memcpy(row.body, record + bodyOffset, sizeof row.body);
}

// From 0x1300 on, the low four bits must agree and at least one exchange bit must. Selector 0x1301
// takes type 0x1201 (differs in 0x0100 only) but not 0x1001 (differs in both exchange bits) nor
// 0x1202 (low bits). The remaining bits are not compared here; the choice of the market table
// settles them.
bool MatchesSelector(WORD type, WORD selector) {
    if (selector < kFirstLooseSelector) return type == selector;
    const WORD differ = static_cast<WORD>(type ^ selector);
    return (differ & 0x000F) == 0 && ((differ & 0x0100) == 0 || (differ & 0x0200) == 0);
}

// Every record of the market file whose type matches the selector.
bool CollectTableRows(WORD table, WORD selector, std::vector<QuoteRow>& rows) {
    CMassDataFile file;
    CMarketTable* found = FindMarketTable(table);
    if (found == nullptr || !file.Reopen(found, FALSE)) return false;
    int count = 0;
    const BYTE* records = file.ReadAll(count);
    // A file without records counts as a failure, whereas a file in which no type matches still
    // answers true with no row added.
    if (records == nullptr || count < 1) return false;
    for (int i = 0; i < count; ++i) {
        const BYTE* record = records + static_cast<std::size_t>(i) * kStockRecordSize;
        QuoteRow row;
        // Records are 318 bytes apart, so most are not aligned for their fields; the values are
        // copied out instead of read through a cast pointer.
        std::memcpy(&row.code, record, sizeof row.code);
        if (!MatchesSelector(row.code.marketType, selector)) continue;
        TakeValues(record, kStoredHeadOffset, kStoredBodyOffset, row);
        rows.push_back(row);
    }
    return true;
}

// The rows of the selector's market file; a selector with both exchange
// bits spans the files of both exchanges.
bool CollectMarketRows(WORD selector, std::vector<QuoteRow>& rows) {
    if ((selector & kBothExchanges) != kBothExchanges) {
        return CollectTableRows(static_cast<WORD>(selector & 0xFFF0), selector, rows);
    }
    // Selector 0x1301 gives 0x1000 here, and so the tables 0x1100 and 0x1200. The full selector
    // still goes along for the type match.
    const auto exchangeless = static_cast<WORD>(selector & 0xFCF0);
    const bool first = CollectTableRows(static_cast<WORD>(exchangeless | kFirstExchange), selector, rows);
    const bool second = CollectTableRows(static_cast<WORD>(exchangeless | kSecondExchange), selector, rows);
    // Both reads are done before this test, so a ready first market does not keep the second one's
    // rows out; one ready market is enough.
    return first || second;
}

// A row per code whose record can be read, each from its own market's file.
void CollectCodeRows(const StockCode* codes, std::size_t count, std::vector<QuoteRow>& rows) {
    for (std::size_t i = 0; i < count; ++i) {
        StockCode code;
        std::memcpy(&code, codes + i, sizeof code);
        QuoteRow row;
        // Codes that cannot be read are left out, so there may be fewer rows than codes; the order
        // of the codes is kept.
        if (ReadQuoteRow(code, row) == QuoteRead::kRead) rows.push_back(row);
    }
}

bool CollectListedRows(const PacketReader& request, const RowSelection& selection, std::vector<QuoteRow>& rows) {
    const int count = request.Get<std::int16_t>(selection.listCount);
    // The check has to precede the slice: the count comes from the packet and sizes everything
    // read after it.
    if (!request.HoldsEntries(selection.listCodes, count, sizeof(StockCode))) {
        request.LogMalformed();
        return false;
    }
    const PacketReader codes = request.Slice(selection.listCodes, count * sizeof(StockCode));
    CollectCodeRows(reinterpret_cast<const StockCode*>(codes.Data()), static_cast<std::size_t>(count), rows);
    return true;
}

bool CollectBlockRows(const PacketReader& request, const RowSelection& selection, std::vector<QuoteRow>& rows) {
    GlobalBlockHolder codes;
    const int count = LoadBlockCodes(codes, CString(request.TextAt(selection.blockName)));
    CollectCodeRows(static_cast<const StockCode*>(codes.GetData()), static_cast<std::size_t>(count), rows);
    // A block that yields no rows is still an answer, unlike a market without a ready file.
    return true;
}

}  // namespace quoterows

std::int32_t SortAuxiliaryValue(int column, const QuoteRow& row) {
    switch (column) {
        case kFieldCurrentVolume: return row.head[1];
        case kFieldPrice:
        case kFieldChange:
        case kFieldChangePercent:
        case kFieldPreviousClose:
        case kFieldAmplitude:
        case kFieldVolumeRatio:
        // These columns leave the switch for the stock lookup below; the current volume comes from
        // the row itself, and other columns need no lookup.
        case kFieldAverageVolume5: break;
        default: return 0;
    }
    const CStockInfo* stock = FindStockByCode(&row.code, FALSE);
    if (stock == nullptr) return 0;
    return column == kFieldVolumeRatio || column == kFieldAverageVolume5 ? stock->extraValue : stock->referencePrice;
}

QuoteRead ReadQuoteRow(const StockCode& code, QuoteRow& row) {
    // Cleared before anything can fail, so on kNoFile and kNoRecord the row holds the code with
    // zero values, not those of an earlier use.
    row = QuoteRow();
    row.code = code;
    CMassDataFile file;
    if (!GetMarketRecordFile(code, file)) return QuoteRead::kNoFile;
    BYTE record[kQuoteRecordSize];
    if (!file.ReadRecord(code, record, kQuoteRecordSize)) return QuoteRead::kNoRecord;
    quoterows::TakeValues(record, kQuoteHeadOffset, kQuoteBodyOffset, row);
    return QuoteRead::kRead;
}

bool CollectQuoteRows(const PacketReader& request, const RowSelection& selection, int sortColumn,
                      std::vector<QuoteRow>& rows) {
    rows.clear();
    const WORD selector = request.Get<WORD>(selection.selector);
    bool collected = false;
    if (selector == kSelectListedCodes) {
        collected = quoterows::CollectListedRows(request, selection, rows);
    } else if (selector == kSelectUserBlock) {
        collected = quoterows::CollectBlockRows(request, selection, rows);
    } else {
        collected = quoterows::CollectMarketRows(selector, rows);
    }
    for (QuoteRow& row : rows) row.auxiliary = SortAuxiliaryValue(sortColumn, row);
    return collected;
}

void AppendMarketTypeRows(WORD marketType, int sortColumn, std::vector<QuoteRow>& rows) {
    std::vector<QuoteRow> added;
    // Type 0x1206 reads table 0x1200 and, being below 0x1300, takes only records of exactly that
    // type. The separate list keeps the auxiliary values of rows already present untouched.
    quoterows::CollectTableRows(static_cast<WORD>(marketType & 0xFFF0), marketType, added);
    for (QuoteRow& row : added) {
        row.auxiliary = SortAuxiliaryValue(sortColumn, row);
        rows.push_back(row);
    }
}

void PutQuoteEntry(PacketWriter& answer, const QuoteRow& row, bool withValues) {
    const auto bodyLength = static_cast<std::size_t>(GetNowDataEnd(&row.code));
    // Not even the code is written here, so a caller that counts entries must not assume one per
    // row.
    if (bodyLength == 0) return;
    answer.Put(row.code);
    if (!withValues) return answer.Zeros(sizeof row.head + bodyLength);
    answer.Records<std::int32_t>(row.head);
    // The length is in bytes: 112 would give all 28 values. It must not exceed the row's body,
    // since first() requires that many elements.
    answer.Records<std::int32_t>(std::span(row.body).first(bodyLength / sizeof(std::int32_t)));
}
