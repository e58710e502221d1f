#pragma once
// The markets the keyboard spirit searches, in the order it lists them:
// the list the program hands over, or, until it does, every market table
// in map order (a former name's record carries its stock's code).

#include <algorithm>
#include <vector>

#include "comm/MarketTables.h"
#include "outside/compman/KeyboardMarketEntry.h"
#include "platform/base/CString.h"

namespace compman {

class SpiritMarkets {
public:
    // A count of 0 or less clears the list.
    void SetOrder(const KeyboardMarketEntry* entries, int count);
    const std::vector<KeyboardMarketEntry>& Order() const { return order_; }

    // Calls visit(entry, record) for every security with a code, in order,
    // under the market tables' lock; entry is the index in the order, -1
    // without one.
    template <class Visit>
    void ForEachStock(Visit visit) const {
        const MarketTableLock lock = LockMarketTables();
        if (order_.empty()) {
            WalkMarketTables([&](CMarketTable& table) {
                VisitRange(table, 0, table.GetStockListSize(), -1, visit);
                return false;
            });
            return;
        }
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const CMarketTable* table = GetMarketTable(order_[i].marketType);
            if (table == nullptr) continue;
            const int first = std::max(0, order_[i].firstIndex);
            const int end = std::min(table->GetStockListSize(), first + std::max(0, order_[i].stockCount));
            VisitRange(*table, first, end, static_cast<int>(i), visit);
        }
    }

    // The name of the market entry, else of the code's sub-market.
    CString CategoryOf(int entry, const StockCode& code) const;

private:
    template <class Visit>
    static void VisitRange(const CMarketTable& table, int first, int end, int entry, Visit& visit) {
        for (int position = first; position < end; ++position) {
            const CStockInfo* record = table.GetStock(position);
            if (record != nullptr && record->code.code[0] != '\0') visit(entry, *record);
        }
    }

    std::vector<KeyboardMarketEntry> order_;
};

}  // namespace compman
