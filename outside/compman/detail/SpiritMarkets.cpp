/*
 * Keeps a copy of the caller's market order and names the market of a security found through it.
 */
#include "outside/compman/detail/SpiritMarkets.h"

#include "comm/FixedText.h"
#include "comm/MarketCategoryNames.h"

namespace compman {

void SpiritMarkets::SetOrder(const KeyboardMarketEntry* entries, int count) {
    order_.clear();
    if (entries != nullptr && count > 0) order_.assign(entries, entries + count);
}

CString SpiritMarkets::CategoryOf(int entry, const StockCode& code) const {
    // An entry of -1, given when no order is set, fails this test and takes the sub-market name
    // below.
    if (entry >= 0 && entry < static_cast<int>(order_.size())) {
        CString name(FixedTextView(order_[static_cast<std::size_t>(entry)].name, KeyboardMarketEntry::kNameLength));
        name.Trim();
        if (!name.IsEmpty()) return name;
    }
    return GetSubMarketName(code.marketType, code.marketType & 0x0F);
}

}  // namespace compman
