/*
 * Steps through the records of a quote answer, whose lengths differ by market, and hands each code
 * and last price to a callback.
 */
#include "disk/offline/QuotePriceWalk.h"

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "disk/files/NowDataEnd.h"

bool ForEachQuotePrice(const PacketReader& answer, const StockCode* fallback,
                       const std::function<void(const StockCode&, std::int32_t)>& visit) {
    std::size_t at = kRequestHeaderSize;
    for (int i = 0; i < answer.Count(); ++i) {
        const StockCode code = answer.CodeAt(at);
        int body = GetNowDataEnd(&code);
        if (body <= 0 && fallback != nullptr) body = GetNowDataEnd(fallback);
        const std::size_t length = quotelayout::kBodyAt + static_cast<std::size_t>(body > 0 ? body : 0);
        // The whole record must fit before its price is read. Earlier records have been visited by
        // then, so false can follow some visits.
        if (body <= 0 || !answer.Holds(at, length)) {
            answer.LogMalformed();
            return false;
        }
        visit(code, answer.Get<std::int32_t>(at + quotelayout::kLastAt));
        at += length;
    }
    return true;
}
