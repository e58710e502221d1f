/*
 * Writes received quotes, ticks and minute items into the per-market record files and builds those
 * files' index from the market tables. The writers take the market table lock, bind a local
 * CMassDataFile through GetMarketRecordFile and then write parts addressed by stock code.
 * GetMarketRecordFile takes the lock again while its callers hold it, so the lock has to be
 * re-entrant. Trend and day data share StoreQuoteAndArea and differ only in whether items are
 * dropped when ticks are given.
 */
#include "disk/files/MarketRecordFiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/QuoteFields.h"
#include "comm/StockFiles.h"
#include "disk/files/NowDataEnd.h"

namespace marketrecords {

// Minute items of a day without a longer sub-market day, and the most any day has.
constexpr int kDefaultMinuteSlots = 241;
constexpr int kMaxTradeMinutes = 1440;

// The quote head and body of one stock, as the record holds them.
struct QuoteValues {
    std::int32_t head[kQuoteHeadValues] = {};
    std::int32_t body[kQuoteBodyValues] = {};
};

// Indexes fall in the stock class too, but their body is an IndexQuoteBody, so the class test
// alone would let them through.
bool IsStoredQuoteType(WORD marketType) {
    return MarketClassOf(marketType) == kMarketClassStock && !IsIndexCodeType(marketType);
}

// Unpacks the entry over values; the entry's code, or nothing for an
// entry that runs past the end.
const BYTE* UnpackEntry(const BYTE* entry, std::size_t size, DWORD mask1, DWORD mask2, QuoteValues& values,
                        StockCode& code) {
    DWORD header[2] = {};
    const BYTE* next = UnpackMaskedFields(entry, size, mask1, mask2, values.body, values.head, header);
    // The code is copied even when the entry runs past the end, so callers test the returned
    // pointer before they use the code.
    std::memcpy(&code, header, sizeof code);
    return next;
}

// A read-modify-write: an entry carries only the fields its masks name, so the stored head and
// body are loaded first and the unpacking overwrites just those fields. The caller holds the
// market table lock for the whole sequence.
void StoreQuoteEntry(const BYTE* entry, std::size_t size, DWORD mask1, DWORD mask2, const StockCode& code) {
    CMassDataFile file;
    if (!GetMarketRecordFile(code, file)) return;
    // Zeroed, so the update is applied over zeros if ReadRecord leaves the buffer unfilled.
    BYTE record[kQuoteRecordSize] = {};
    file.ReadRecord(code, record, kQuoteRecordSize);
    QuoteValues values;
    std::memcpy(values.head, record + kQuoteHeadOffset, sizeof values.head);
    std::memcpy(values.body, record + kQuoteBodyOffset, sizeof values.body);
    // Receives the code a second time and is dropped; the caller already has it from its first
    // pass.
    StockCode same;
    UnpackEntry(entry, size, mask1, mask2, values, same);
    file.WritePart(code, values.body, kPayloadBody, kQuoteBodySize);
    file.WritePart(code, values.head, kPayloadHead, kQuoteHeadSize);
}

// Item slots for one day of the market. A day of 330 minutes gives 331 slots, one of 2000 is cut
// to 1440 and gives 1441, and a market without a sub-market record counts as 0 minutes and gives
// 241.
int MinuteSlots(WORD marketType) {
    const SubMarketRecord* subMarket = GetSubMarketInfo(marketType);
    const int minutes = subMarket != nullptr ? subMarket->tradeMinutes : 0;
    return minutes > kDefaultMinuteSlots ? std::min(minutes, kMaxTradeMinutes) + 1 : kDefaultMinuteSlots;
}

// The area's ticks: the last 18 of count.
void CopyLastTicks(std::vector<BYTE>& area, const void* ticks, int count) {
    // With 50 ticks, 18 are kept and copying starts at tick 32. With 5, all are kept from tick 0
    // and the rest of the tick area keeps its zeros. A negative count copies nothing.
    const int kept = std::clamp(count, 0, kStoredTicks);
    const auto* first =
        static_cast<const BYTE*>(ticks) + static_cast<std::size_t>(std::max(count, 0) - kept) * kTickSize;
    std::memcpy(area.data(), first, static_cast<std::size_t>(kept) * kTickSize);
}

}  // namespace marketrecords

BOOL GetMarketRecordFile(const StockCode& code, CMassDataFile& file) {
    // This lock ends on return and covers only the lookup and the opening, so a caller that goes
    // on to use file needs its own.
    const MarketTableLock lock = LockMarketTables();
    CMarketTable* table = GetMarketTable(code.marketType);
    return table != nullptr && file.Reopen(table, FALSE) ? TRUE : FALSE;
}

BOOL WriteRecordPart(const StockCode& code, const void* data, int payloadOffset, int length) {
    const MarketTableLock lock = LockMarketTables();
    CMassDataFile file;
    return GetMarketRecordFile(code, file) && file.WritePart(code, data, payloadOffset, length) ? TRUE : FALSE;
}

BOOL WriteRecordData(const StockCode& code, const void* data, int length, int capacity) {
    const MarketTableLock lock = LockMarketTables();
    CMassDataFile file;
    return GetMarketRecordFile(code, file) && file.WriteData(code, data, length, capacity) ? TRUE : FALSE;
}

BOOL StoreQuoteUpdates(const void* block, int blockLength) {
    const PacketReader packet(block, blockLength);
    const DWORD entriesLength = packet.Get<DWORD>(fieldquotelayout::kLengthAt);
    // A block shorter than its fixed part and one with no entries both fail without a log line;
    // only a length that overruns the block is logged.
    if (!packet.Holds(0, fieldquotelayout::kEntriesAt) || entriesLength == 0) return FALSE;
    if (!packet.Holds(fieldquotelayout::kEntriesAt, entriesLength)) {
        packet.LogMalformed();
        return FALSE;
    }
    const DWORD mask1 = packet.Get<DWORD>(fieldquotelayout::kMask1At);
    const DWORD mask2 = packet.Get<DWORD>(fieldquotelayout::kMask2At);
    const PacketReader entries = packet.Slice(fieldquotelayout::kEntriesAt, entriesLength);
    const BYTE* entry = entries.Data();
    const BYTE* end = entry + entries.Length();
    const MarketTableLock lock = LockMarketTables();
    // A truncated entry gives a null next and ends the loop. Entries stored before it stay stored,
    // and the result is still TRUE.
    while (entry != nullptr && entry < end) {
        const auto size = static_cast<std::size_t>(end - entry);
        marketrecords::QuoteValues scratch;
        StockCode code;
        // An entry's code and length are known only after unpacking it, so this first pass goes
        // into scratch values. Entries of other markets and of indexes are stepped over this way
        // without touching a file.
        const BYTE* next = marketrecords::UnpackEntry(entry, size, mask1, mask2, scratch, code);
        if (next != nullptr && marketrecords::IsStoredQuoteType(code.marketType)) {
            marketrecords::StoreQuoteEntry(entry, size, mask1, mask2, code);
        }
        entry = next;
    }
    return TRUE;
}

namespace marketrecords {

// The quote (a head only with a body) and the data area: the last 18 of
// the ticks when given, the minute items (at most one per trading minute)
// when given.
BOOL StoreQuoteAndArea(const StockCode& code, const void* body, const void* head, const void* ticks, int tickCount,
                       const void* items, int itemCount) {
    const MarketTableLock lock = LockMarketTables();
    CMassDataFile file;
    if (!GetMarketRecordFile(code, file)) return FALSE;
    if (body != nullptr) {
        // The length follows the code's market, for example 112 bytes for a stock and 80 for an
        // index, so body must hold at least that much.
        file.WritePart(code, body, kPayloadBody, GetNowDataEnd(&code));
        if (head != nullptr) file.WritePart(code, head, kPayloadHead, kQuoteHeadSize);
    }
    const bool withItems = items != nullptr && itemCount > 0;
    // A quote written above stays written although the result is FALSE.
    if (ticks == nullptr && !withItems) return FALSE;
    const int slots = MinuteSlots(code.marketType);
    // Sized for the full day and zeroed, so missing ticks and unused slots are zeros. With items
    // alone the tick area is written as zeros.
    std::vector<BYTE> area(static_cast<std::size_t>(kTickAreaSize + kMinuteItemSize * slots), 0);
    if (ticks != nullptr) CopyLastTicks(area, ticks, tickCount);
    int used = 0;
    if (withItems) {
        // Never more items than the day has minutes: the area is reserved at that size.
        used = std::min(itemCount, slots);
        const auto itemBytes = static_cast<std::size_t>(used) * kMinuteItemSize;
        std::memcpy(area.data() + kTickAreaSize, items, itemBytes);  // not a packet: the record file's area
    }
    // Passes the bytes in use as the length and the full day as the capacity. With 100 items in
    // 241 slots that is 3600 and 8676 bytes beyond the tick area; with ticks alone the length ends
    // at the tick area.
    file.WriteData(code, area.data(), kTickAreaSize + kMinuteItemSize * used, static_cast<int>(area.size()));
    return TRUE;
}

}  // namespace marketrecords

BOOL StoreTrendData(const StockCode& code, const void* body, const void* head, const void* ticks, int tickCount,
                    const void* items, int itemCount) {
    // Given ticks, the items are not used.
    return marketrecords::StoreQuoteAndArea(code, body, head, ticks, tickCount, ticks != nullptr ? nullptr : items,
                                            itemCount);
}

BOOL StoreDayData(const StockCode& code, const void* body, const void* head, const void* ticks, int tickCount,
                  const void* items, int itemCount) {
    return marketrecords::StoreQuoteAndArea(code, body, head, ticks, tickCount, items, itemCount);
}

BOOL SaveMarketCodeTable(CMarketTable* table, BOOL rebuild) {
    if (table == nullptr) return FALSE;
    const MarketTableLock lock = LockMarketTables();
    if (rebuild) CheckFenshiFileDate(table);
    // A market without stocks gets no file at all.
    if (GetFenshiFilePath(*table, "fen").IsEmpty() || table->GetStockListSize() == 0) return FALSE;
    CMassDataFile file(table, FALSE);
    RecordFileHeader header;
    // The file is stamped with the trading date the market table holds, not with the clock's.
    header.tradeDate = table->marketImage.header.tradeDate;
    return file.BuildIndex(&header, *table, rebuild) == 1 ? TRUE : FALSE;
}

void SaveAllMarketCodeTables() {
    WalkMarketTables([](CMarketTable& table) {
        // The result is dropped, so a market that cannot be saved does not stop the walk;
        // returning false lets it go on to the next table.
        SaveMarketCodeTable(&table, FALSE);
        return false;
    });
}
