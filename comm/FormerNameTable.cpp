/*
 * Lists the codes of all sections first, because their total decides how many records the table
 * gets, then empties and resizes the table and fills it code by code. Each code is looked up in
 * the other market tables, and the stock found is copied once per old name. The lock taken before
 * the table is fetched is held to the end, so the stamp, the records and the counts change
 * together.
 */
#include "comm/FormerNameTable.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PinyinInitials.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/ProfileFiles.h"
#include "foundation/TextSplit.h"
#include "platform/core/CTime.h"
#include "platform/sys/CFile.h"

namespace {

struct FormerNameSection {
    const char* name;
    WORD marketClass;  // 0: every market
};

constexpr FormerNameSection kFormerNameSections[] = {
    {kShareFormerNames, 0},
    {"期货曾用名", kMarketClassFutures},
    {"外汇曾用名", kMarketClassForex},
    {"外盘曾用名", kMarketClassForeign},
    {"港股曾用名", kMarketClassHongKong},
};
constexpr std::size_t kSectionCount = std::size(kFormerNameSections);
constexpr int kRecordsPerKey = 4;

// Month, day, hour and minute of the local time as MMDDhhmm; a time that
// cannot be shown counts month and day 0, hour and minute -1.
int MinuteStamp(std::int64_t time) {
    std::tm local{};
    // 12 March 09:05 gives 3120905; the failure value is -1 * 100 - 1 = -101, which no real time
    // yields.
    if (CTime(static_cast<time_t>(time)).GetLocalTm(&local) == nullptr) return -101;
    return (local.tm_mon + 1) * 1000000 + local.tm_mday * 10000 + local.tm_hour * 100 + local.tm_min;
}

CMarketTable* FindFormerNameTable() {
    CMarketTable* table = FindMarketTable(kMarketFormerNames);
    return table != nullptr && table->marketType == kMarketFormerNames ? table : nullptr;
}

// Fills the next free records with the stock under each former name, the
// last name first, while there is room; the new number of records.
int AddFormerNames(CMarketTable& table, int made, const CStockInfo& stock, const CString& names) {
    std::vector<CString> pieces;
    SplitString(names, ",", pieces);
    for (auto piece = pieces.rbegin(); piece != pieces.rend() && made < table.GetStockListSize(); ++piece) {
        CStockInfo* record = table.GetStock(made++);
        record->Copy(&stock);
        // The copy brings the stock's present name, so the old name must be set after it, and the
        // initials are built last from the old name.
        record->SetName(piece->Trim().str());
        BuildPinyinInitials(record->name, record->initials, kInitialsSourceLength);
    }
    return made;
}

}  // namespace

int LoadFormerNames(bool force) {
    const CString file = GetAppPath(kPathSetting) + kFormerNameFile;
    if (!ProfileFileExists(file)) return 0;
    const MarketTableLock lock = LockMarketTables();
    CMarketTable* table = FindFormerNameTable();
    if (table == nullptr) return 0;
    CFileStatus status;
    if (CFile::GetStatus(file, status)) {
        const int stamp = MinuteStamp(status.m_mtime);
        if (!force && stamp == table->marketImage.header.tradeDate) return 1;
        table->marketImage.header.tradeDate = stamp;
    } else if (!force) {
        return 1;
    }

    std::vector<CString> keys[kSectionCount];
    std::size_t total = 0;
    for (std::size_t i = 0; i < kSectionCount; ++i) {
        IniReadSectionKeys(kFormerNameSections[i].name, keys[i], file);
        total += keys[i].size();
    }
    table->ClearStocks();
    // The room is shared by all keys: 10 keys give 40 records, and a code with six names may use
    // what others leave. Names beyond the room are dropped.
    const int room = static_cast<int>(std::min<std::size_t>(total * kRecordsPerKey, kMaxStockPositions));
    if (room == 0 || !table->ResizeStocks(static_cast<WORD>(room))) return 0;
    table->DescribeSingleSubMarket(kMarketFormerNames | 0x1, 0, "曾用名");

    int made = 0;
    for (std::size_t i = 0; i < kSectionCount; ++i) {
        for (CString key : keys[i]) {
            CString names;
            if (!IniReadString(kFormerNameSections[i].name, key, names, file)) continue;
            // The value was read under the key as listed; only now is this copy trimmed for the
            // lookup.
            const CStockInfo* stock = FindStock(key.Trim(), kFormerNameSections[i].marketClass,
                                                kFindByCode | kFindNoCurrent, FALSE);
            if (stock != nullptr) made = AddFormerNames(*table, made, *stock, names);
        }
        // A running total, not the section's own count: sections adding 3 and 2 records store 3,
        // then 5.
        table->marketImage.subMarkets[0].stockCount = static_cast<std::int16_t>(made);
    }
    table->SetStockCount(made);
    return 1;
}
