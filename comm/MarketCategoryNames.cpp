/*
 * Turns market types into captions: a page record yields a 16-bit type, whose upper bits pick a
 * market table and whose low four bits pick one of its sub-market names.
 */
#include "comm/MarketCategoryNames.h"

#include <cstring>

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/SubMarketCommands.h"

namespace {

constexpr std::size_t kPageRecordCodeOffset = 8;
constexpr WORD kAllStockGroupsKey = 0x1140;

}  // namespace

CString GetSubMarketName(WORD marketType, int subType) {
    const MarketTableLock lock = LockMarketTables();
    const CMarketTable* table = GetMarketTable(marketType);
    if (table == nullptr) return CString();
    const MarketImage& image = table->marketImage;
    for (int i = 0; i < kMaxSubMarkets; ++i) {
        const SubMarketRecord& record = image.subMarkets[i];
        // All 60 slots are scanned, whatever the header's count; without this test a zeroed slot
        // would match subType 0.
        const bool inUse = record.stockCount > 0 || record.subMarketType != 0;
        if (inUse && SubMarketOf(record.subMarketType) == subType) {
            return CString(FixedTextView(image.subMarketNames[i], kSubMarketNameLength)).Trim();
        }
    }
    return CString();
}

CString GetCategoryName(const void* pageRecord) {
    if (pageRecord == nullptr) return CString();
    WORD type = 0;
    // The pointer promises no alignment, so the type is copied out. 0x1101 splits into key 0x1100
    // and sub-market 1.
    std::memcpy(&type, static_cast<const char*>(pageRecord) + kPageRecordCodeOffset, sizeof type);
    if (MarketKeyOf(type) == kAllStockGroupsKey) return GetAllStockGroupName(type).Trim();
    return GetSubMarketName(MarketKeyOf(type), SubMarketOf(type));
}

CString GetStockCodeText(const StockCode* code) { return code != nullptr ? code->GetCode() : CString(); }
