/*
 * Sorts a stock list by building one key per entry, sorting the keys and writing the records back
 * from them. SortStocks first decides whether the finance keys it holds still fit the list; if
 * not, the leading entries are taken off and the keys rebuilt. m_leadingCount is shared state: the
 * fit test, RefillList and GetFinanceValue all depend on it.
 */
#include "grid/LocalSortCache.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "comm/CStockInfo.h"
#include "comm/QuoteFields.h"
#include "disk/files/RecordSort.h"
#include "disk/files/StockSnapshot.h"
#include "grid/ReportFieldIds.h"

namespace {

// The text lies inside the struct because the sort is given flat records of one size and a key
// offset, not a pointer to follow.
struct StockTextKey {
    static constexpr std::size_t kTextLength = 64;
    CStockInfo* record;
    char text[kTextLength];
};

StockTextKey MakeTextKey(CStockInfo* record, int fieldId) {
    // The empty braces zero the text, so the bytes after a short name or code are the same in each
    // key.
    StockTextKey key{record, {}};
    if (!record) return key;
    // The view below does not own its characters, so the name has to live in a local until they
    // are copied.
    const CString name = fieldId == kFieldName ? record->GetName() : CString();
    const std::string_view text = fieldId == kFieldName ? std::string_view(name.str()) : record->code.CodeView();
    // Longer texts are cut at 64 bytes and then have no terminator; texts that differ only beyond
    // that get equal keys.
    std::copy_n(text.data(), std::min(text.size(), StockTextKey::kTextLength), key.text);
    return key;
}

template <class Key>
void SortKeys(std::vector<Key>& keys, std::size_t keyOffset, std::int16_t keyType, int order) {
    // The spec ends with the index of the last key, 2 for three keys, which an empty vector does
    // not have.
    if (keys.empty()) return;
    const RecordSortSpec spec{keys.data(), static_cast<std::int16_t>(sizeof(Key)), static_cast<std::int16_t>(keyOffset),
                              keyType, 0, static_cast<std::int32_t>(keys.size() - 1)};
    if (order != 0) {
        SortRecordsAscending(&spec);
    } else {
        SortRecordsDescending(&spec);
    }
}

double FinanceKeyValue(const CStockInfo* record, int fieldId) {
    if (!record) return kMissingValue;
    const FinanceRecord* finance = GetFinanceRecord(record->code);
    if (!finance) return 0;
    const double value = GetQuoteFieldValue(finance->values, fieldId);
    // Compared as whole numbers, so a value differing from kMissingValue only in its fraction also
    // counts as missing and sorts as 0.
    return static_cast<long long>(value) == static_cast<long long>(kMissingValue) ? 0 : value;
}

}  // namespace

const LocalSortCache::FinanceKeys* LocalSortCache::SortStocks(StockList* list, int fieldId, int order) {
    if (!list) return nullptr;
    const bool text = fieldId == kFieldName || fieldId == kFieldCode;
    // Name and code keys are never kept, so their sorts always rebuild.
    const bool rebuild = text || fieldId != m_field || m_leadingCount + m_financeKeys.size() != list->size();
    if (rebuild) {
        // Must be set before RebuildFinanceKeys, which reads the field from the member.
        m_field = fieldId;
        if (text) {
            m_financeKeys.clear();
            m_leadingCount = TakeLeadingEntries(*list);
            if (list->empty()) return nullptr;
        } else if (!IsFinanceColumnField(fieldId) || !RebuildFinanceKeys(*list)) {
            // Other fields have no keys; their lists stay as they are.
            m_financeKeys.clear();
            m_leadingCount = 0;
            return nullptr;
        }
    }
    const bool changed = rebuild || order != m_lastOrder;
    m_lastOrder = order;
    if (text) {
        SortTextKeys(*list, fieldId, order);
        return nullptr;
    }
    // When the keys were kept and only the order changed, the list is rewritten from them and its
    // own entries are not read.
    if (changed) SortFinanceKeys(*list, order);
    return &m_financeKeys;
}

void LocalSortCache::Clear() {
    m_field = -1;
    m_financeKeys.clear();
    m_leadingCount = 0;
    m_lastOrder = -1;
}

const LocalSortCache::FinanceKeys* LocalSortCache::GetFinanceKeys(int fieldId) const {
    return fieldId == m_field && !m_financeKeys.empty() ? &m_financeKeys : nullptr;
}

double LocalSortCache::GetFinanceValue(int listIndex, const CStockInfo* stock) const {
    if (listIndex < 0 || static_cast<std::size_t>(listIndex) < m_leadingCount) return 0;
    // With 3 leading entries, list index 5 is key 2.
    const std::size_t index = static_cast<std::size_t>(listIndex) - m_leadingCount;
    if (index >= m_financeKeys.size()) return 0;
    const FinanceKey& key = m_financeKeys[index];
    return key.record == stock ? key.value : 0;
}

std::size_t LocalSortCache::TakeLeadingEntries(StockList& list) {
    const int count = m_leadingSource ? m_leadingSource() : 0;
    // A negative count takes nothing, and a count of 5 on a list of 3 takes 3.
    const std::size_t taken = std::min(static_cast<std::size_t>(std::max(count, 0)), list.size());
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
}

bool LocalSortCache::RebuildFinanceKeys(StockList& list) {
    m_financeKeys.clear();
    m_lastOrder = -1;
    m_leadingCount = TakeLeadingEntries(list);
    if (list.empty()) return false;
    m_financeKeys.reserve(list.size());
    for (CStockInfo* record : list) m_financeKeys.push_back({record, FinanceKeyValue(record, m_field)});
    return true;
}

void LocalSortCache::SortTextKeys(StockList& list, int fieldId, int order) {
    std::vector<StockTextKey> keys;
    keys.reserve(list.size());
    for (CStockInfo* record : list) keys.push_back(MakeTextKey(record, fieldId));
    SortKeys(keys, offsetof(StockTextKey, text), static_cast<std::int16_t>(StockTextKey::kTextLength), order);
    RefillList(list, keys, false);
}

void LocalSortCache::SortFinanceKeys(StockList& list, int order) {
    SortKeys(m_financeKeys, offsetof(FinanceKey, value), kKeyDouble, order);
    RefillList(list, m_financeKeys, true);
}

template <class Keys>
void LocalSortCache::RefillList(StockList& list, const Keys& keys, bool skipMissing) const {
    list.assign(m_leadingCount, nullptr);
    for (const auto& key : keys) {
        if (key.record || !skipMissing) list.push_back(key.record);
    }
}
