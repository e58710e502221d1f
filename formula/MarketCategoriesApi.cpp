/*
 * Walks the market tables and builds one flat list from the sub-markets that pass the filters. The
 * callback returns false on every path, whether a table is skipped or used up, and equal kinds
 * from different tables are not merged.
 */
#include "formula/MarketCategoriesApi.h"

#include <algorithm>

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"

namespace {

// Neither the block quotes nor the tables from 0xF000 up (the former names).
bool IsCategoryTable(WORD marketType) {
    return MarketKeyOf(marketType) != kMarketBlockQuotes && marketType < kMarketFormerNames;
}

}  // namespace

std::vector<MarketCategory> CollectMarketCategories(WORD marketFilter, const std::vector<WORD>& excluded) {
    std::vector<MarketCategory> categories;
    WalkMarketTables([&](const CMarketTable& table) {
        if (!IsCategoryTable(table.marketType)) return false;
        // A filter of 0 turns this test off.
        if (marketFilter != 0 && !IsSameMarketClass(table.marketType, marketFilter)) return false;
        for (int i = 0; i < table.GetSubMarketCount(); ++i) {
            const SubMarketRecord& record = table.marketImage.subMarkets[i];
            CString name(FixedTextView(record.name, kSubMarketNameLength));
            // Trimming comes before the emptiness test, so a name of blanks alone counts as
            // unnamed and is left out.
            name.Trim();
            const WORD kind = record.subMarketType;
            if (name.IsEmpty() || record.stockCount <= 0) continue;
            if (std::find(excluded.begin(), excluded.end(), kind) != excluded.end()) continue;
            categories.push_back({name, kind});
        }
        return false;
    });
    return categories;
}
