/*
 * Builds a match for each wanted code and lets CKxBase do the walk.
 */
#include "chart/core/StockRecordFinder.h"

#include <algorithm>

#include "chart/core/CKxBase.h"

unsigned StockRecordFinder::Find(const PacketReader& answer, std::span<const StockCode> codes,
                                 std::span<PacketReader> records) {
    Want(codes);
    return CKxBase::FindMatchedRecords(answer, m_matches, records);
}

void StockRecordFinder::Want(std::span<const StockCode> codes) {
    if (std::ranges::equal(codes, m_codes)) return;
    // The copy must be complete before the loop, as a later growth could move the codes the
    // matches point to.
    m_codes.assign(codes.begin(), codes.end());
    m_matches.clear();
    for (const StockCode& code : m_codes) m_matches.emplace_back(code);
}
