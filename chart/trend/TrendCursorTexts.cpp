/*
 * Formats a cursor slot's time and price as text, the time against the market's trade date and the
 * price against the stock's reference price.
 */
#include "chart/trend/TrendCursorTexts.h"

#include "chart/core/CKxDrawObj.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"

CString FormatTrendCursorTime(WORD marketType, int time) {
    const CMarketTable* table = GetMarketTable(marketType);
    CString text;
    // For 3150935 and a trade date ending in 0315 both sides are 315, giving +09:35; an unknown
    // market gets the whole number.
    if (table != nullptr && time / 10000 == table->marketImage.header.tradeDate % 10000) {
        text.Format("+%02d:%02d", time / 100 % 100, time % 100);
    } else {
        text = CKxDrawObj::FormatInteger(time, 0, 1, -8, 0);
    }
    return text;
}

TrendPriceTexts FormatTrendPrice(const CStockInfo& stock, std::int32_t price) {
    const int unit = GetPriceUnit(&stock.code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(&stock));
    // Without a price the difference would be the whole reference price, negated.
    const CString change = price > 0 ? CKxDrawObj::FormatInteger(price - stock.referencePrice, 0, unit, decimals, 0)
                                     : CKxDrawObj::FormatInteger(0, 0, 0, 0, 0);
    return {CKxDrawObj::FormatInteger(price, stock.referencePrice, unit, decimals, 0), change};
}
