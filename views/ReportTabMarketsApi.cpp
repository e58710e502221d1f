/*
 * Collects sub-markets for a choice list and looks up a single name, both straight from the market
 * tables. Both functions take the table lock before they touch a table, and return strings and
 * types of their own, so nothing handed out points into a table after the lock is gone.
 */
#include "views/ReportTabMarketsApi.h"

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketImage.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/SubMarketCommands.h"

namespace {

constexpr WORD kBlockQuoteTable = 0x1400;
constexpr WORD kFormerNameTable = 0xF000;

CString TrimmedName(const char* field) { return CString(FixedTextView(field, kSubMarketNameLength)).Trim(); }

// Just the top four bits are compared: type 0x2103 belongs to class 0x2000, and class 0 lets any
// type through.
bool InClass(WORD type, WORD marketClass) { return marketClass == 0 || (type & 0xF000) == (marketClass & 0xF000); }

void AppendListed(std::vector<ListedSubMarket>& listed, const MarketImage& image, int index, WORD marketClass) {
    const SubMarketRecord& record = image.subMarkets[index];
    CString name = TrimmedName(image.subMarketNames[index]);
    if (name.IsEmpty() || image.subMarketCommands[index] <= 0 || !InClass(record.subMarketType, marketClass)) return;
    listed.push_back({name, record.subMarketType});
}

}  // namespace

std::vector<ListedSubMarket> ListReportTabSubMarkets(WORD marketClass) {
    std::vector<ListedSubMarket> listed;
    const MarketTableLock lock = LockMarketTables();
    WalkMarketTables([&](const CMarketTable& table) {
        const WORD key = table.marketType;
        // The callback returns false for a skipped table and a finished one alike, so that the
        // walk goes on to the next.
        if (key == kBlockQuoteTable || key == kFormerNameTable) return false;
        for (int i = 0; i < table.GetSubMarketCount(); ++i) {
            if (table.marketImage.subMarkets[i].stockCount > 0) AppendListed(listed, table.marketImage, i, marketClass);
        }
        return false;
    });
    // The groups hold no stock count of their own.
    if (const CMarketTable* shanghai = GetMarketTable(kMarketShanghai)) {
        // The stock count test of the walk above would drop these records, so here the name,
        // command and class tests of AppendListed decide alone.
        for (int i = kFirstGroupRecord; i < kMaxSubMarkets; ++i) AppendListed(listed, shanghai->marketImage, i, marketClass);
    }
    return listed;
}

CString ReportTabSubMarketName(DWORD marketType) {
    const MarketTableLock lock = LockMarketTables();
    // The low four bits are the sub-market's index and the rest is the table's key: 0x1101 means
    // table 0x1100, sub-market 1.
    const CMarketTable* table = GetMarketTable(static_cast<WORD>(marketType & ~0xFu));
    const int sub = static_cast<int>(marketType & 0xF);
    if (table == nullptr || sub >= table->GetSubMarketCount()) return {};
    return TrimmedName(table->marketImage.subMarketNames[sub]);
}
