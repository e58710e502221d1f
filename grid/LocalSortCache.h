#pragma once
// The local sort of a report's stock list by name, code or a finance
// field, for reports whose server cannot sort by that field. Finance keys
// stay cached while the field and the list's length stay the same, so
// paging a report sorted by a finance field does not read the finance
// records again; name and code keys are built for every sort.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"

class CStockInfo;

class LocalSortCache {
public:
    struct FinanceKey {
        CStockInfo* record;
        double value;
    };
    using StockList = std::vector<CStockInfo*>;
    using FinanceKeys = std::vector<FinanceKey>;
    // How many entries at the front of the list stay out of the sort.
    using LeadingCount = std::function<int()>;

    // Absent (empty) by default: no entry stays out.
    void SetLeadingSource(LeadingCount source) { m_leadingSource = std::move(source); }

    // Reorders the list by the field: names (10047) and codes (10058) by
    // their bytes, finance fields by value; ascending when the order is
    // non-zero. The leading entries become null entries the caller fills,
    // and entries without a record drop out of a finance sort. Answers the
    // finance keys in their order, or null for other fields, for an empty
    // list and when no keys could be built; an unchanged field, length
    // and order leave the list as it is.
    const FinanceKeys* SortStocks(StockList* list, int fieldId, int order);
    // Keys freed, no field, no order.
    void Clear();

    int GetField() const { return m_field; }
    // The finance keys when they are the field's, else null.
    const FinanceKeys* GetFinanceKeys(int fieldId) const;
    // The key value of the stock at the list index: 0 outside the keys or
    // when the key there is another stock's.
    double GetFinanceValue(int listIndex, const CStockInfo* stock) const;

private:
    // Removes the leading entries from the list; their count.
    std::size_t TakeLeadingEntries(StockList& list);
    bool RebuildFinanceKeys(StockList& list);
    void SortTextKeys(StockList& list, int fieldId, int order);
    void SortFinanceKeys(StockList& list, int order);
    // The list rebuilt: the leading null entries, then the keys' records
    // (without the missing ones when skipped).
    template <class Keys>
    void RefillList(StockList& list, const Keys& keys, bool skipMissing) const;

    int m_field = -1;
    FinanceKeys m_financeKeys;
    LeadingCount m_leadingSource;
    std::size_t m_leadingCount = 0;
    int m_lastOrder = -1;
};
