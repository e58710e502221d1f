/*
 * Holds the report's blocks and quote records in deques, with a pointer list and a map by code
 * over them. Each quote answer runs through StartNowData, NowRecordFor and EndNowData. While the
 * codes come in the last answer's order, records and map entries are reused in place; at the first
 * difference the remaining old entries move to the spares, which later codes take up.
 */
#include "grid/BlockReportData.h"

#include <new>
#include <string_view>
#include <tuple>

void BlockReportData::SetBlocks(std::vector<BlockFile> blocks) {
    m_blocks.clear();
    m_blockStore.clear();
    for (BlockFile& block : blocks) {
        // push_back on a deque moves no earlier element, so the addresses kept in m_blocks stay
        // valid while the store grows.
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
    // Room is made first, so no push_back can fail while an entry is already out of the map.
    m_spareEntries.reserve(m_spareEntries.size() + m_nowData.size());
    while (!m_nowData.empty()) m_spareEntries.push_back(m_nowData.extract(m_nowData.begin()));
    m_quotesUsed = 0;
    m_lastQuotes = 0;
}

void BlockReportData::StartNowData() {
    m_lastQuotes = m_quotesUsed;
    m_quotesUsed = 0;
}

void BlockReportData::EndNowData() { DropEntriesFrom(m_quotesUsed); }

void BlockReportData::DropEntriesFrom(std::size_t slot) {
    m_spareEntries.reserve(m_spareEntries.size() + (m_lastQuotes > slot ? m_lastQuotes - slot : 0));
    // After A, B, C an answer of A, C differs at slot 1: the entries of B and C both leave, and C
    // then comes in anew with record 1.
    for (std::size_t i = slot; i < m_lastQuotes; ++i) {
        if (ReportMemberMap::node_type entry = m_nowData.extract(m_quoteKeys[i])) m_spareEntries.push_back(std::move(entry));
    }
    m_lastQuotes = 0;
}

NowQuoteRecord* BlockReportData::NowRecordFor(const StockCode& code) {
    const std::string_view key = code.CodeView();
    try {
        if (m_quotesUsed < m_lastQuotes) {
            // The last answer's code at this place keeps its record and entry.
            if (m_quoteKeys[m_quotesUsed] == key) return &m_quoteStore[m_quotesUsed++];
            DropEntriesFrom(m_quotesUsed);
        }
        if (m_quotesUsed == m_quoteStore.size()) {
            // The keys grow before the records, so a failed allocation never leaves a record
            // without a key slot.
            m_quoteKeys.resize(m_quotesUsed + 1);
            m_quoteStore.emplace_back();
        }
        NowQuoteRecord& record = m_quoteStore[m_quotesUsed];
        // The code is looked up once, as it goes in.
        ReportMemberMap::iterator at;
        bool added = false;
        if (m_spareEntries.empty()) {
            std::tie(at, added) = m_nowData.try_emplace(std::string(key), &record);
        } else {
            // An entry of an earlier answer takes the code without a new
            // allocation.
            ReportMemberMap::node_type entry = std::move(m_spareEntries.back());
            m_spareEntries.pop_back();
            entry.key().assign(key);
            entry.mapped() = &record;
            ReportMemberMap::insert_return_type placed = m_nowData.insert(std::move(entry));
            at = placed.position;
            added = placed.inserted;
            if (!added) m_spareEntries.push_back(std::move(placed.node));
        }
        // A code answered twice keeps its last record; the records are the
        // store's own.
        if (!added) return const_cast<NowQuoteRecord*>(static_cast<const NowQuoteRecord*>(at->second));
        m_quoteKeys[m_quotesUsed].assign(key);
        // Only a code that was added uses up a slot; after a repeated code the next new one takes
        // the same slot.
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
