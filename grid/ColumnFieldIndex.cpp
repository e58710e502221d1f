/*
 * Maps field ids to column numbers by hashing; the numbers are copies, so a change of columns
 * needs a rebuild.
 */
#include "grid/ColumnFieldIndex.h"

void ColumnFieldIndex::Rebuild(const std::vector<std::unique_ptr<GridItem>>& items) {
    if (items.empty()) {
        // Never zero buckets, since BucketOf divides by their count.
        m_buckets.assign(kInitialBuckets, {});
        return;
    }
    // Rounded down: ten columns give twelve buckets.
    const auto buckets = static_cast<std::size_t>(static_cast<double>(items.size()) * 1.2);
    // At least one bucket: 1.2 times one column or more.
    m_buckets.assign(buckets, {});
    for (std::size_t column = 0; column < items.size(); ++column) {
        const WORD field = items[column]->fieldId;
        if (Find(field) < 0) m_buckets[BucketOf(field)].emplace_back(field, static_cast<int>(column));
    }
}

int ColumnFieldIndex::Find(WORD fieldId) const {
    for (const auto& [field, column] : m_buckets[BucketOf(fieldId)]) {
        if (field == fieldId) return column;
    }
    return -1;
}
