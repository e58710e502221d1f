#pragma once
// The column of each field id shown by a grid table, so that filling a
// cell finds its column without a scan. A small chained hash table whose
// bucket count follows the column count; a field shown twice keeps its
// first column.

#include <memory>
#include <utility>
#include <vector>

#include "grid/GridItem.h"
#include "platform/base/WinTypes.h"

class ColumnFieldIndex {
public:
    static constexpr int kInitialBuckets = 17;

    ColumnFieldIndex() : m_buckets(kInitialBuckets) {}

    // Built again from the items in column order; no items change nothing.
    void Rebuild(const std::vector<std::unique_ptr<GridItem>>& items);
    // The field's column, -1 when it has none.
    int Find(WORD fieldId) const;
    int GetBucketCount() const { return static_cast<int>(m_buckets.size()); }

private:
    std::size_t BucketOf(WORD fieldId) const { return (fieldId / 16u) % m_buckets.size(); }

    std::vector<std::vector<std::pair<WORD, int>>> m_buckets;
};
