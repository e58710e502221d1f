/*
 * Finds stock records across the market tables by text, code or index kind, and steps through a
 * sub-market. FindStockInMarket and FindStockInAnyMarket each hand FindStockInTables a rule for
 * which tables take part, and get the first table holding the text and the position in it; the
 * record is then fetched under the same LockMarketTables lock. On a miss, some lookups fall back
 * to one shared current-stock record that a service callback fills. Two constant tables translate
 * between index kinds and index codes.
 */
#include "comm/StockLookup.h"

#include <cstring>

#include "comm/CommServices.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "foundation/PageWord.h"

namespace {

CStockInfo& CurrentStockRecord() {
    // Built on first use and not freed, so pointers handed out stay valid. All callers share the
    // one record, and a later fill changes what earlier callers see.
    static CStockInfo* record = [] {
        auto* stock = new CStockInfo;
        stock->code.marketType = 0x1101;
        stock->code.SetCode("000001");
        return stock;
    }();
    return *record;
}

CStockInfo* FallBackToCurrent(BOOL orCurrent, int flags) {
    // The kFindNoCurrent flag wins over orCurrent.
    return orCurrent && !(flags & kFindNoCurrent) ? GetCurrentStock() : nullptr;
}

// The first position found among the tables that take part.
template <class TakesPart>
WORD FindStockInTables(CMarketTable*& table, LPCTSTR text, WORD marketType, int flags, TakesPart takesPart) {
    WORD position = kStockNotFound;
    table = WalkMarketTables([&](CMarketTable& candidate) {
        if (!takesPart(candidate.marketType)) return false;
        position = candidate.FindIndex(text, marketType, flags);
        // Returning true ends the walk, so later tables are not searched once the text is found.
        return position != kStockNotFound;
    });
    return table ? position : kStockNotFound;
}

// The record at the position of the text in the tables of the type; found
// tells whether a table held the text at all.
CStockInfo* RecordInMarket(LPCTSTR text, WORD marketType, int flags, bool* found = nullptr) {
    // The lock spans both the search and GetStock, so the position still belongs to the same list
    // when it is used.
    const MarketTableLock lock = LockMarketTables();
    CMarketTable* table = nullptr;
    const WORD position = FindStockInMarket(table, text, marketType, flags);
    if (found != nullptr) *found = table != nullptr;
    return table ? table->GetStock(position) : nullptr;
}

bool IsUsableStock(const CStockInfo* record) {
    // Entries whose code is empty or starts with a space are passed over when stepping.
    return record != nullptr && record->code.code[0] != '\0' && record->code.code[0] != ' ';
}

CStockInfo* StepInSubMarket(LPCTSTR text, WORD marketType, int flags, int step) {
    const MarketTableLock lock = LockMarketTables();
    CMarketTable* table = nullptr;
    const int found = FindStockInMarket(table, text, marketType, flags);
    if (table == nullptr) return nullptr;
    const int first = GetSubMarketFirstIndex(marketType);
    const int count = GetSubMarketStockCount(marketType);
    int position = found;
    // At most one round, even when the text's position lies outside the sub-market.
    for (int i = 0; i < count; ++i) {
        position += step;
        // Wraps round within the sub-market: with first 100 and count 3, a step up from 102 goes
        // to 100, and a step down from 100 goes to 102.
        if (position >= first + count) position = first;
        if (position < first) position = first + count - 1;
        // Back at the start means that no other usable stock exists, so the starting stock itself
        // is not returned.
        if (position == found) return nullptr;
        CStockInfo* record = table->GetStock(position);
        if (IsUsableStock(record)) return record;
    }
    return nullptr;
}

struct IndexKindCode {
    int kind;
    WORD marketType;
    const char* code;
};

// Codes of four characters are padded with spaces to fill all six bytes. Several kinds share a
// code, so the way back needs its own table: "1A0001" stands for 17, 18, 21 and others here, but
// maps back to 18.
constexpr IndexKindCode kIndexKindCodes[] = {
    {16, kMarketShanghai, "1B0007"}, {17, kMarketShanghai, "1A0001"}, {18, kMarketShanghai, "1A0001"},
    {19, kMarketShanghai, "1A0002"}, {20, kMarketShanghai, "1A0003"}, {21, kMarketShanghai, "1A0001"},
    {22, kMarketShanghai, "1A0001"}, {23, kMarketShanghai, "1A0001"}, {24, kMarketShanghai, "1B0001"},
    {25, kMarketShenzhen, "2C01  "}, {26, kMarketShenzhen, "2A01  "}, {27, kMarketShenzhen, "2A01  "},
    {28, kMarketShenzhen, "2A02  "}, {29, kMarketShenzhen, "2A03  "}, {30, kMarketShenzhen, "2A01  "},
    {31, kMarketShenzhen, "2A01  "}, {32, kMarketShenzhen, "2A01  "}, {33, kMarketShenzhen, "2A01  "},
    {34, kMarketShanghai, "1A0001"},
};

// Checked in this order by GetIndexKindOfCode.
constexpr IndexKindCode kIndexCodeKinds[] = {
    {29, 0, "2A03"},   {28, 0, "2A02"},   {27, 0, "2A01"},   {25, 0, "2C01"},
    {20, 0, "1A0003"}, {19, 0, "1A0002"}, {18, 0, "1A0001"},
};

}  // namespace

CStockInfo* GetCurrentStock() {
    CStockInfo& record = CurrentStockRecord();
    // The callback is optional; without it the record keeps its present contents, at first code
    // 000001 of market 0x1101.
    if (const auto fill = GetCommServices().fillCurrentStock) fill(&record, 0);
    return &record;
}

WORD FindStockInMarket(CMarketTable*& table, LPCTSTR text, WORD marketType, int flags) {
    return FindStockInTables(table, text, marketType, flags, [marketType](WORD type) {
        // The XOR keeps just the bits in which the two types differ, and the table takes part when
        // MarketKeyOf finds nothing in them. Type 0 admits every table. No lock is taken here;
        // callers that go on to use the position should hold it.
        return marketType == 0 || MarketKeyOf(static_cast<WORD>(type ^ marketType)) == 0;
    });
}

WORD FindStockInAnyMarket(CMarketTable*& table, LPCTSTR text, WORD marketType, int flags) {
    return FindStockInTables(table, text, marketType, flags, [](WORD type) {
        // The requested type does not choose the tables here; it is merely passed on to FindIndex.
        return type != kMarketBlockQuotes && type != kMarketFormerNames;
    });
}

CStockInfo* FindStock(LPCTSTR text, WORD marketType, int flags, BOOL orCurrent) {
    bool found = false;
    CStockInfo* record = RecordInMarket(text, marketType, flags, &found);
    // When a table held the text, its record is returned even if null; the current stock stands in
    // just for a text not found.
    return found ? record : FallBackToCurrent(orCurrent, flags);
}

CStockInfo* FindStockByCode(const StockCode* code, BOOL orCurrent) {
    CStockInfo* record = code ? RecordInMarket(code->GetCode(), code->marketType, kFindByCode) : nullptr;
    // Unlike FindStock, this falls back on a null record whatever the cause, including a null
    // code.
    return record ? record : FallBackToCurrent(orCurrent, 0);
}

CStockInfo* FindStockByCodeText(LPCTSTR text, WORD marketType, int flags, BOOL orCurrent) {
    if (const auto fill = GetCommServices().fillCurrentStock) {
        CStockInfo scratch;
        fill(&scratch, 0);
    }
    return FindStock(text, marketType, flags, orCurrent);
}

CStockInfo* FindStockInAnyMarketRecord(LPCTSTR text, WORD marketType, int flags) {
    const MarketTableLock lock = LockMarketTables();
    CMarketTable* table = nullptr;
    const WORD position = FindStockInAnyMarket(table, text, marketType, flags);
    return table ? table->GetStock(position) : nullptr;
}

CStockInfo* FindSpecialMarketStock(LPCTSTR text, int flags) {
    const MarketTableLock lock = LockMarketTables();
    CMarketTable* table = WalkMarketTables([](CMarketTable& candidate) {
        return candidate.marketType == kMarketBlockQuotes;
    });
    if (table == nullptr) return nullptr;
    const WORD position = table->FindIndex(text, kMarketBlockQuotes, flags);
    // A position from 0x8000 up counts as not found.
    return position < 0x8000 ? table->GetStock(position) : nullptr;
}

// Never returns null: with orCurrent set and flags 0, a miss yields the current stock. Callers who
// must tell a miss apart need FindStockByCode with FALSE.
CStockInfo* FindStockInfo(const StockCode* code) { return FindStockByCode(code, TRUE); }

CStockInfo* NextStockInSubMarket(LPCTSTR text, WORD marketType, int flags) {
    return StepInSubMarket(text, marketType, flags, +1);
}

CStockInfo* PrevStockInSubMarket(LPCTSTR text, WORD marketType, int flags) {
    return StepInSubMarket(text, marketType, flags, -1);
}

StockCode GetIndexCodeForKind(int kind) {
    StockCode code;
    // An unknown kind leaves this type with an empty code, which callers can test for.
    code.marketType = 0xFFFF;
    for (const IndexKindCode& entry : kIndexKindCodes) {
        if (entry.kind != kind) continue;
        code.marketType = entry.marketType;
        code.SetCode(entry.code);
        break;
    }
    return code;
}

CStockInfo* FindIndexStock(int kind) {
    const StockCode code = GetIndexCodeForKind(kind);
    // There is no fallback to the current stock, so a missing index gives null.
    return RecordInMarket(code.GetCode(), code.marketType, kFindByCode);
}

int GetIndexKindOfCode(LPCTSTR text) {
    if (text == nullptr) return -1;
    // Reads at most six characters, so a full-width code needs no ending zero and longer text is
    // cut: "1A0001XY" gives 18. Trimming then turns the padded "2A01  " into "2A01", as the table
    // has it.
    CString code(std::string_view(text, strnlen(text, StockCode::kCodeLength)));
    code.TrimRight();
    for (const IndexKindCode& entry : kIndexCodeKinds) {
        if (code.CompareNoCase(entry.code) == 0) return entry.kind;
    }
    return -1;
}

int GetIndexCodeKind(const StockCode* code) {
    // A null code or a type that is not an index gets the plain trend page; an index without a
    // listed kind gets the index trend page below.
    if (code == nullptr || !IsIndexCodeType(code->marketType)) return static_cast<int>(pageword::kTrend);
    const int kind = GetIndexKindOfCode(code->GetCode());
    return kind == -1 ? static_cast<int>(pageword::kIndexTrend) : kind;
}
