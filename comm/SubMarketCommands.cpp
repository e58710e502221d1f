/*
 * Numbers the sub-markets of the market tables as menu commands and translates between commands
 * and sub-market types. AssignSubMarketCommands writes the numbers into the table images, and the
 * lookups in both directions read them back through SearchSubMarkets, so numbering has to come
 * first. AddAllStockGroups gives the group records fixed numbers in the same array; for those
 * records the function that ran last decides.
 */
#include "comm/SubMarketCommands.h"

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"

namespace {

struct StockGroup {
    WORD type;
    const char* name;
};

// An entry's position sets both its record and its command number, so inserting one shifts all
// behind it.
constexpr StockGroup kAllStockGroups[] = {
    {0x1140, "所有指数"}, {0x1141, "所有A股"},   {0x1142, "所有B股"},
    {0x1143, "所有债券"}, {0x1144, "所有基金 "}, {0x114A, "所有权证 "},
};

// Records the server described count; the Shanghai table's further
// records (the groups) are matched by the second test alone.
template <class Described, class Further>
int SearchSubMarkets(const CMarketTable& table, Described described, Further further) {
    const int count = table.GetSubMarketCount();
    const MarketImage& image = table.marketImage;
    for (int i = 0; i < count; ++i) {
        if (described(image.subMarkets[i], image.subMarketCommands[i])) return i;
    }
    if (table.marketType != kMarketShanghai) return -1;
    for (int i = count; i < kMaxSubMarkets; ++i) {
        if (further(image.subMarkets[i], image.subMarketCommands[i])) return i;
    }
    return -1;
}

// The counter is the caller's, so numbers run on from table to table. Unused records take 0 and
// use up no number: named, unused, populated from 26576 gives 26576, 0, 26577.
void NumberSubMarkets(CMarketTable& table, int& next) {
    MarketImage& image = table.marketImage;
    for (int i = 0; i < kMaxSubMarkets; ++i) {
        const bool named = image.subMarketNames[i][0] != '\0';
        image.subMarketCommands[i] = named || image.subMarkets[i].stockCount > 0 ? next++ : 0;
    }
}

}  // namespace

// The distance to the next higher base is the room a class has, for instance 80 numbers for stocks
// (26637 to 26717); beyond it they would run into the next class.
int GetSubMarketCommandBase(WORD marketType) {
    switch (MarketClassOf(marketType)) {
        case kMarketClassStock: return kStockCommandBase;
        case kMarketClassHongKong: return 26717;
        case kMarketClassForeign: return 26837;
        case kMarketClassForex: return 26937;
        case kMarketClassFutures: return 26576;
        default: return -1;
    }
}

void AssignSubMarketCommands(WORD marketType) {
    int next = GetSubMarketCommandBase(marketType);
    // A class without menus keeps whatever numbers it has.
    if (next < 0) return;
    WalkMarketTables([&](CMarketTable& table) {
        if (IsSameMarketClass(table.marketType, marketType)) NumberSubMarkets(table, next);
        return false;
    });
}

int GetSubMarketCommand(const CMarketTable* table, WORD subMarketType) {
    if (table == nullptr) return -1;
    const MarketTableLock lock = LockMarketTables();
    const int found = SearchSubMarkets(
        *table,
        [&](const SubMarketRecord& record, int) {
            // An unused record has type 0 and no stocks; the first test keeps a request for type 0
            // from matching it.
            return (record.stockCount > 0 || record.subMarketType != 0) && record.subMarketType == subMarketType;
        },
        [&](const SubMarketRecord& record, int) { return record.subMarketType == subMarketType; });
    // A record found but not numbered answers its stored 0, not -1.
    return found < 0 ? -1 : table->marketImage.subMarketCommands[found];
}

int FindSubMarketCommand(WORD marketType, int subMarket) {
    const WORD key = MarketKeyOf(marketType);
    // Only the low four bits of the sub-market count: key 0x1100 and sub-market 3 give 0x1103.
    const WORD subMarketType = static_cast<WORD>(key | (subMarket & 0x000F));
    int command = -1;
    WalkMarketTables([&](CMarketTable& table) {
        if (table.marketType != key) return false;
        command = GetSubMarketCommand(&table, subMarketType);
        return command != -1;
    });
    return command;
}

int GetSubMarketTypeOfCommand(int command, const CMarketTable* table) {
    if (table == nullptr) return -1;
    const MarketTableLock lock = LockMarketTables();
    // Among the described records, a named sub-market without stocks has a number but is passed
    // over here.
    const int found = SearchSubMarkets(
        *table, [&](const SubMarketRecord& record, int number) { return record.stockCount > 0 && number == command; },
        [&](const SubMarketRecord&, int number) { return number == command; });
    return found < 0 ? -1 : table->marketImage.subMarkets[found].subMarketType;
}

int FindSubMarketTypeByCommand(int command) {
    int type = -1;
    WalkMarketTables([&](CMarketTable& table) {
        type = GetSubMarketTypeOfCommand(command, &table);
        return type != -1;
    });
    return type;
}

CString GetAllStockGroupName(WORD type) {
    for (const StockGroup& group : kAllStockGroups) {
        if (group.type == type) return group.name;
    }
    return CString();
}

void AddAllStockGroups() {
    const MarketTableLock lock = LockMarketTables();
    // The Shanghai table, else the one of the whole stock class.
    CMarketTable* table = FindMarketTable(kMarketShanghai);
    if (table == nullptr || !table->HasStockList()) return;
    MarketImage& image = table->marketImage;
    int record = kFirstGroupRecord;
    for (const StockGroup& group : kAllStockGroups) {
        image.subMarkets[record].subMarketType = group.type;
        CopyFixedText(image.subMarketNames[record], kSubMarketNameLength, group.name);
        // Offset 70 puts the groups at 26707 to 26712, below the Hong Kong base 26717.
        image.subMarketCommands[record] = kStockCommandBase + 70 + (record - kFirstGroupRecord);
        ++record;
    }
}
