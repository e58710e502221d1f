/*
 * Owns the market tables through a map of raw pointers in one lazily made store. Registering hands
 * a table over to the map, and removal or the store's destruction deletes it; a change of the
 * map's contents moves the revision on, so that holders of a table pointer can notice. Lookups and
 * walks take the recursive lock, which a caller can hold around several calls to keep the pointers
 * valid.
 */
#include "comm/MarketTables.h"

#include <algorithm>
#include <atomic>

#include "comm/MarketType.h"
#include "messages/StartupCatalogue.h"
#include "platform/sys/ProjectLock.h"

namespace {

struct MarketTableStore {
    static constexpr UINT kBuckets = 17;

    MarketTableStore() : map(kBuckets) {}
    ~MarketTableStore() { DeleteAll(); }

    // Takes no lock itself: DestroyAllMarketTables holds it, since the map keeps dangling pointers
    // until RemoveAll.
    void DeleteAll() {
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
            LONG key = 0;
            CMarketTable* table = nullptr;
            map.GetNextAssoc(pos, key, table);
            table->ClearStocks();
            delete table;
        }
        map.RemoveAll();
        ++revision;
    }

    plat::RecursiveMutex lock;
    MarketTableMap map;
    std::atomic<unsigned> revision{0};
};

MarketTableStore& TheMarketTables() {
    // Made on first use, so start-up code in other files can register tables whatever the order of
    // initialisation.
    static MarketTableStore store;
    return store;
}

constexpr int kMarketTableMapItem = 68;

// The empty map is made among the own libraries' start-up objects; the
// tables it holds at exit go with it.
const bool g_marketTablesInCatalogue = StartupCatalogue::Program().Add(kMarketTableMapItem, [] { TheMarketTables(); });

CMarketTable* LookupMarketTable(LONG key) {
    CMarketTable* table = nullptr;
    return TheMarketTables().map.Lookup(key, table) ? table : nullptr;
}

// Inserts the item before the first entry with a larger signed type.
template <class Item, class TypeOf>
void InsertByMarketType(std::vector<Item>& items, Item item, TypeOf typeOf) {
    // Expects items already in ascending order; equal types go behind those present. Signed order
    // puts 0x8100 (-32512) ahead of 0x1100 (4352).
    const auto before = std::find_if(items.begin(), items.end(), [&](const Item& entry) {
        return SignedMarketType(typeOf(entry)) > SignedMarketType(typeOf(item));
    });
    items.insert(before, item);
}

}  // namespace

MarketTableLock LockMarketTables() { return MarketTableLock(TheMarketTables().lock); }

const MarketTableMap& GetMarketTableMap() { return TheMarketTables().map; }

unsigned MarketTablesRevision() { return TheMarketTables().revision.load(std::memory_order_acquire); }

CMarketTable* FindMarketTable(WORD marketType) {
    if (marketType == 0) return nullptr;
    const MarketTableLock lock = LockMarketTables();
    // The exact type is tried, then its class: 0x1101 looks for 0x1101 and 0x1000 but not 0x1100,
    // which GetMarketTable would try by clearing the low bits first.
    if (CMarketTable* table = LookupMarketTable(SignedMarketType(marketType))) return table;
    return LookupMarketTable(SignedMarketType(MarketClassOf(marketType)));
}

CMarketTable* GetMarketTable(WORD marketType) { return FindMarketTable(MarketKeyOf(marketType)); }

CMarketTable* RegisterMarketTable(std::unique_ptr<CMarketTable> table) {
    if (!table || table->marketType == 0) return nullptr;
    const MarketTableLock lock = LockMarketTables();
    const LONG key = SignedMarketType(table->marketType);
    // On this return the unique_ptr still owns the new table and destroys it; past release() the
    // map owns it.
    if (CMarketTable* earlier = LookupMarketTable(key)) return earlier;
    CMarketTable* stored = table.release();
    TheMarketTables().map[key] = stored;
    ++TheMarketTables().revision;
    return stored;
}

BOOL RemoveMarketTable(WORD marketType) {
    const MarketTableLock lock = LockMarketTables();
    const LONG key = SignedMarketType(MarketKeyOf(marketType));
    // Exact key only, without the class fallback of FindMarketTable, so asking to remove a missing
    // 0x1100 cannot delete the 0x1000 table.
    CMarketTable* table = LookupMarketTable(key);
    if (table == nullptr) return FALSE;
    TheMarketTables().map.RemoveKey(key);
    ++TheMarketTables().revision;
    table->ClearStocks();
    delete table;
    return TRUE;
}

void DestroyAllMarketTables() {
    const MarketTableLock lock = LockMarketTables();
    TheMarketTables().DeleteAll();
}

void CreateSpecialMarketTables() {
    RegisterMarketTable(std::make_unique<CMarketTable>(kMarketBlockQuotes));
    RegisterMarketTable(std::make_unique<CMarketTable>(kMarketFormerNames));
}

int RemoveListedMarketTables() {
    // Nothing in the program adds market types to the drop list.
    return 0;
}

int CollectMarketTypes(WORD marketClass, std::vector<WORD>& types) {
    WalkMarketTables([&](CMarketTable& table) {
        // Compared for equality, so marketClass must be a bare class: 0x1100 would match nothing.
        if (MarketClassOf(table.marketType) == marketClass) {
            InsertByMarketType(types, table.marketType, [](WORD type) { return type; });
        }
        return false;
    });
    return static_cast<int>(types.size());
}

int CollectMarketTables(WORD marketClass, std::vector<CMarketTable*>& tables) {
    WalkMarketTables([&](CMarketTable& table) {
        if (MarketClassOf(table.marketType) == marketClass) {
            InsertByMarketType(tables, &table, [](const CMarketTable* entry) { return entry->marketType; });
        }
        return false;
    });
    return static_cast<int>(tables.size());
}

int CollectMarketStocks(std::vector<CStockInfo*>* stocks, WORD marketClass) {
    int total = 0;
    WalkMarketTables([&](CMarketTable& table) {
        const WORD type = table.marketType;
        if (type == kMarketFormerNames || type == kMarketBlockQuotes) return false;
        // 0 must be tested first, or it would select only types without class bits. A full type
        // such as 0x1100 works here, since just the class bits are compared.
        if (marketClass != 0 && !IsSameMarketClass(type, marketClass)) return false;
        const int size = table.GetStockListSize();
        total += size;
        for (int position = 0; stocks != nullptr && position < size; ++position) {
            stocks->push_back(table.GetStock(position));
        }
        return false;
    });
    // The array is not cleared, so its size includes records the caller had in it before.
    return stocks ? static_cast<int>(stocks->size()) : total;
}
