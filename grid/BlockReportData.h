#pragma once
// The block report's program-wide data, which the block report job reads
// while it runs: every system block with the stocks of its block file,
// and the now data of the blocks' stocks by code text. The report
// replaces them only while no job runs; they live until the program ends.
// Main thread only.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "formula/NowQuoteRecord.h"
#include "formula/ReportBlock.h"

class BlockReportData {
public:
    // A block's name and the stocks its file lists.
    using BlockFile = std::pair<CString, std::vector<const CStockInfo*>>;

    void SetBlocks(std::vector<BlockFile> blocks);
    const ReportBlockList& Blocks() const { return m_blocks; }
    // The first block of the name, without regard to case; -1 for none.
    int FindBlockIndex(const CString& name) const;

    void ClearNowData();
    // The code's record, made or the one it has (to be filled whole);
    // null without room.
    NowQuoteRecord* NowRecordFor(const StockCode& code);
    const ReportMemberMap& NowData() const { return m_nowData; }

private:
    std::deque<ReportBlock> m_blockStore;
    ReportBlockList m_blocks;
    // Kept from one answer to the next: the first m_quotesUsed are in use.
    std::deque<NowQuoteRecord> m_quoteStore;
    std::size_t m_quotesUsed = 0;
    ReportMemberMap m_nowData;
    // The entries of earlier answers, kept for the next one's codes.
    std::vector<ReportMemberMap::node_type> m_spareEntries;
};

BlockReportData& GetBlockReportData();
