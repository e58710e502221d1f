/*
 * Fills the market table in which blocks are listed like stocks, with a generated code, a name and
 * pinyin initials. LoadBlockDefinitions compares the date of the system definition file with the
 * one kept in the table's header: an unchanged date adds just the new user blocks, a changed one
 * or a rebuild refills the table. Both ways end in FillBlockRecord. The table lock is taken again
 * when LoadBlockDefinitions calls AddUserBlocksToBlockTable, so it has to allow nesting within a
 * thread.
 */
#include "comm/BlockQuoteTable.h"

#include <algorithm>
#include <vector>

#include "comm/CStockInfoEx.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PinyinInitials.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "foundation/IniFile.h"
#include "platform/sys/CFile.h"

namespace {

constexpr WORD kBlockQuoteSubMarket = kMarketBlockQuotes | 0x1;

// "自选板块" is a key of "自定义板块", with "-", once the table is built.
void EnsureSelfBlockKey() {
    const CString file = GetBlockFolderFile(kUserBlockDefinitions);
    CString value;
    // Reads first so that a value already stored under the key is kept.
    if (!IniReadString(kUserBlockSection, kSelfBlockName, value, file)) {
        IniWriteString(kUserBlockSection, kSelfBlockName, "-", file);
    }
}

// The table of exactly this type (FindMarketTable would fall back to the
// table of the stock class).
CMarketTable* FindBlockQuoteTable() {
    CMarketTable* table = FindMarketTable(kMarketBlockQuotes);
    return table != nullptr && table->marketType == kMarketBlockQuotes ? table : nullptr;
}

// The block's record at the position, coded after it, and its index keys.
void FillBlockRecord(CMarketTable& table, int position, const CString& name) {
    // The position must already exist, so callers resize or grow the table first; the cast relies
    // on this table's records being CStockInfoEx.
    auto* record = static_cast<CStockInfoEx*>(table.GetStock(position));
    record->code.marketType = kBlockQuoteSubMarket;
    CString code;
    // Position 0 becomes BK0001 and position 9998 BK9999; the modulus turns position 9999 into
    // BK0000, which keeps the code at six characters.
    code.Format("BK%04d", (position + 1) % 10000);
    record->code.SetCode(code.str());
    CopyFixedText(record->longName, sizeof record->longName, name.str());
    // Works from the name just copied into the record, so the copy has to come first; the keys are
    // added last because they are read back from the finished record.
    BuildPinyinInitials(record->longName, record->initials, kInitialsSourceLength);
    record->referencePrice = 0;
    record->extraValue = 0;
    table.AddStockKeys(record->code.GetCode(), record->GetName(), record->GetInitialsText(), position);
}

int BuildBlockTable(CMarketTable& table) {
    table.ClearStocks();
    std::vector<CString> names;
    GetPublicData()->FillBlockList(BlockFiles, &names);
    // Names beyond the position limit are dropped here, which also bounds the count before it is
    // narrowed to a WORD.
    const int count = static_cast<int>(std::min<std::size_t>(names.size(), kMaxStockPositions));
    if (count == 0 || !table.ResizeStocks(static_cast<WORD>(count))) return 0;
    table.DescribeSingleSubMarket(kBlockQuoteSubMarket, count, "热门板块报价表");
    for (int i = 0; i < count; ++i) FillBlockRecord(table, i, names[static_cast<std::size_t>(i)]);
    return 1;
}

}  // namespace

int LoadBlockDefinitions(bool rebuild) {
    EnsureSelfBlockKey();
    const MarketTableLock lock = LockMarketTables();
    CMarketTable* table = FindBlockQuoteTable();
    if (table == nullptr) return 0;
    CFileStatus status;
    if (CFile::GetStatus(GetBlockFolderFile(kSystemBlockDefinitions), status)) {
        // The comparison works by date, so a refill on the same date needs rebuild.
        const int stamp = GetDateOfTime(status.m_mtime);
        if (!rebuild) {
            // Gives 1 when user blocks were added and 0 when there was nothing to add, even though
            // the table may be filled.
            if (stamp == table->marketImage.header.tradeDate) return AddUserBlocksToBlockTable(*table) ? 1 : 0;
            // Emptying the table makes the stock count test below fail, which leads on to
            // BuildBlockTable.
            table->ClearStocks();
        }
        table->marketImage.header.tradeDate = stamp;
    }
    // A table that still has stocks gets here when the definition file's status cannot be read; it
    // is kept as it is.
    if (!rebuild && table->GetStockCount() > 0) return 1;
    return BuildBlockTable(*table);
}

bool AddUserBlocksToBlockTable(CMarketTable& table) {
    const MarketTableLock lock = LockMarketTables();
    std::vector<CString> names;
    GetPublicData()->FillBlockList(UserBlocks, &names);
    // Leaves the names the table does not hold yet, so repeated calls do not list a block twice.
    std::erase_if(names, [&table](const CString& name) {
        return table.FindIndex(name, kMarketBlockQuotes, kFindByName) != kStockNotFound;
    });
    const int first = table.GetStockCount();
    const int count = first + static_cast<int>(names.size());
    // The limit refuses the whole batch here, unlike BuildBlockTable, which shortens its list.
    if (names.empty() || count > kMaxStockPositions || table.GrowStocks(count) == 0) return false;
    table.marketImage.subMarkets[0].stockCount = static_cast<std::int16_t>(count);
    // With 50 blocks in the table and 2 new names, positions 50 and 51 take names 0 and 1 and the
    // codes BK0051 and BK0052; earlier records are not refilled.
    for (int i = first; i < count; ++i) FillBlockRecord(table, i, names[static_cast<std::size_t>(i - first)]);
    return true;
}
