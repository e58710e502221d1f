#pragma once
// One code looked for among many, as IsSameStockCode compares them. A code
// of plain characters is found with one masked compare of the eight
// bytes: its letters match either case and its other bytes only
// themselves, up to the zero that ends its text. A code with double-byte
// characters is compared by IsSameStockCode.

#include <cstdint>

#include "comm/StockCode.h"

class StockCodeMatch {
public:
    // Left unset, so that a list of places for matches costs nothing
    // until they are built; only a built match may be asked.
    StockCodeMatch() = default;
    // The code outlives the match.
    explicit StockCodeMatch(const StockCode& code);

    bool Matches(const StockCode& other) const {
        if (!m_plain) return IsSameStockCode(other, *m_code);
        return ((StockCodeKey(other) | m_fold) & m_mask) == m_value;
    }

private:
    const StockCode* m_code;
    bool m_plain;
    // The bytes compared: the market type, the text and its ending zero.
    std::uint64_t m_mask;
    // The case bit of each letter, set in both words before the compare.
    std::uint64_t m_fold;
    std::uint64_t m_value;
};
