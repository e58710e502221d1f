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
    // An answer's now data replaces the last one's: StartNowData, a
    // NowRecordFor of each answered code, then EndNowData. The codes the
    // last answer listed in the same order keep their records and entries.
    void StartNowData();
    // The code's record, made or the one it has (to be filled whole);
    // null without room.
    NowQuoteRecord* NowRecordFor(const StockCode& code);
    // The last answer's codes not answered again leave the now data.
    void EndNowData();
    const ReportMemberMap& NowData() const { return m_nowData; }

private:
    std::deque<ReportBlock> m_blockStore;
    ReportBlockList m_blocks;
    // The entries of the records from m_quotesUsed on, left by the last
    // answer, go to the spares.
    void DropEntriesFrom(std::size_t slot);

    // Kept from one answer to the next: the first m_quotesUsed are in use,
    // each under the code in m_quoteKeys.
    std::deque<NowQuoteRecord> m_quoteStore;
    std::vector<std::string> m_quoteKeys;
    std::size_t m_quotesUsed = 0;
    // Records of the last answer from m_quotesUsed to here still have
    // their entries: the new answer has listed the same codes so far.
    std::size_t m_lastQuotes = 0;
    ReportMemberMap m_nowData;
    // The entries of earlier answers, kept for the next one's codes.
    std::vector<ReportMemberMap::node_type> m_spareEntries;
};

BlockReportData& GetBlockReportData();
