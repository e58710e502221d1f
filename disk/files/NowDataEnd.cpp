/*
 * Picks the quote body structure by market class and returns its size, moved on by a start offset
 * when one is given.
 */
#include "disk/files/NowDataEnd.h"

#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"

namespace nowdataend {

int BodyLength(WORD marketType) {
    // The class of types from 0x8000 up is negative: the sign is kept.
    const int type = static_cast<SHORT>(marketType);
    const int marketClass = type & ~0x0FFF;
    if (marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) return sizeof(FuturesQuoteBody);
    if (marketClass == kMarketClassHongKong) return sizeof(HongKongQuoteBody);
    // Tested on the unsigned type, since 0x8100 as a SHORT is negative.
    if (marketType >= 0x8000 && marketType <= 0x8FFF) return sizeof(ForexQuoteBody);
    if (marketClass == kMarketClassStock) {
        return IsIndexCodeType(marketType) ? sizeof(IndexQuoteBody) : sizeof(StockQuoteBody);
    }
    return 0;
}

}  // namespace nowdataend

int GetNowDataEnd(const StockCode* code, int bodyStart) {
    if (code == nullptr) return 0;
    const int length = nowdataend::BodyLength(code->marketType);
    // An unknown market gives 0 rather than bodyStart: with a start of 32, a stock gives 144 and
    // such a market 0.
    return length == 0 ? 0 : bodyStart + length;
}
