#include "grid/BlockReportData.h"

#include <new>

void BlockReportData::SetBlocks(std::vector<BlockFile> blocks) {
    m_blocks.clear();
    m_blockStore.clear();
    for (BlockFile& block : blocks) {
        m_blockStore.push_back(ReportBlock{block.first, std::move(block.second)});
        m_blocks.push_back(&m_blockStore.back());
    }
}

int BlockReportData::FindBlockIndex(const CString& name) const {
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i]->name.CompareNoCase(name) == 0) return static_cast<int>(i);
    }
    return -1;
}

void BlockReportData::ClearNowData() {
    m_nowData.clear();
    m_quotesUsed = 0;
}

NowQuoteRecord* BlockReportData::NowRecordFor(const StockCode& code) {
    const std::string key = code.GetCode().str();
    if (const auto found = m_nowData.find(key); found != m_nowData.end()) {
        // A code answered twice keeps its last record; the records are
        // the store's own.
        return const_cast<NowQuoteRecord*>(static_cast<const NowQuoteRecord*>(found->second));
    }
    try {
        if (m_quotesUsed == m_quoteStore.size()) m_quoteStore.emplace_back();
        NowQuoteRecord& record = m_quoteStore[m_quotesUsed];
        m_nowData.emplace(key, &record);
        ++m_quotesUsed;
        return &record;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BlockReportData& GetBlockReportData() {
    static BlockReportData data;
    return data;
}
