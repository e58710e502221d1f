#pragma once
// The process-wide map of market tables, keyed by market type (the type
// with the sub-market bits clear, widened with its sign). Its walk order
// is fixed and visible: 17 buckets, bucket = (key >> 4) mod 17, visited
// 0 to 16, the newest key first within a bucket; the sub-market command
// numbers depend on it.
//
// The initialisation worker rebuilds tables while the user interface
// reads them: every function here and in the lookups takes the lock, and
// code that works on a table or a record across several calls holds
// LockMarketTables() meanwhile. The lock is recursive.

#include <memory>
#include <mutex>
#include <vector>

#include "comm/CMarketTable.h"
#include "platform/core/BucketMap.h"
#include "platform/sys/ProjectLock.h"

using MarketTableMap = plat::BucketMap<LONG, CMarketTable*>;
using MarketTableLock = std::unique_lock<plat::RecursiveMutex>;

MarketTableLock LockMarketTables();
// The map itself, for walks under the lock.
const MarketTableMap& GetMarketTableMap();
// Moves on whenever a table is registered or removed: a table looked up
// earlier is still the one a lookup finds while the revision stays.
unsigned MarketTablesRevision();

// Walks the tables in map order until visit(table) answers true and
// returns that table; null when none does.
template <class Visit>
CMarketTable* WalkMarketTables(Visit visit) {
    const MarketTableLock lock = LockMarketTables();
    const MarketTableMap& map = GetMarketTableMap();
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        LONG key = 0;
        CMarketTable* table = nullptr;
        map.GetNextAssoc(pos, key, table);
        if (visit(*table)) return table;
    }
    return nullptr;
}

// Null for type 0; the table of the type itself, else the table of its
// class (type & 0xF000), else null.
CMarketTable* FindMarketTable(WORD marketType);
// FindMarketTable of the type with the sub-market bits clear.
CMarketTable* GetMarketTable(WORD marketType);
// Stores the table under its type unless that key is taken; returns the
// table now stored under the key (the earlier one when it was taken, the
// new one being destroyed), or null for no table or type 0.
CMarketTable* RegisterMarketTable(std::unique_ptr<CMarketTable> table);
// Removes and destroys the table of the type with the sub-market bits
// clear; TRUE when there was one.
BOOL RemoveMarketTable(WORD marketType);
void DestroyAllMarketTables();
// The empty block quote (0x1400) and former-name (0xF000) tables.
void CreateSpecialMarketTables();
// Removes the tables of the market types in the drop list, which nothing
// fills; the number removed.
int RemoveListedMarketTables();

// The keys (or tables) of the class, inserted in ascending signed order;
// the array size.
int CollectMarketTypes(WORD marketClass, std::vector<WORD>& types);
int CollectMarketTables(WORD marketClass, std::vector<CMarketTable*>& tables);
// Appends every record of every table but the special ones (of the same
// class only, unless marketClass is 0) and returns the array size; with no
// array, returns how many records there are.
int CollectMarketStocks(std::vector<CStockInfo*>* stocks, WORD marketClass);
