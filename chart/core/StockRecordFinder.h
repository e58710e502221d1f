#pragma once
// The first real-time record of each of a few codes in an answer, found in
// one walk. A region looks for the same codes in every quote push: their
// matches are built when the codes change, not on every push.

#include <span>
#include <vector>

#include "comm/PacketReader.h"
#include "comm/StockCode.h"
#include "comm/StockCodeMatch.h"

class StockRecordFinder {
public:
    StockRecordFinder() = default;
    // The matches point into the finder's own codes.
    StockRecordFinder(const StockRecordFinder&) = delete;
    StockRecordFinder& operator=(const StockRecordFinder&) = delete;

    // records[k] takes the first record of codes[k], and bit k of the
    // answer tells that there was one (CKxBase::FindMatchedRecords).
    unsigned Find(const PacketReader& answer, std::span<const StockCode> codes, std::span<PacketReader> records);

private:
    void Want(std::span<const StockCode> codes);

    std::vector<StockCode> m_codes;
    std::vector<StockCodeMatch> m_matches;
};
