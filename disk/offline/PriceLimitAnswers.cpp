/*
 * Finds a stock's upper and lower price limits for the day and packs them into an answer record.
 * Futures take both from their stored quote body, while other stocks have them computed from the
 * reference price, the price step and a percentage. Build joins this lookup to the packet, and
 * AnswerPriceLimits runs it under the market lock.
 */
#include "disk/offline/PriceLimitAnswers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "comm/DailyPriceLimits.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/StockLookup.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/QuoteRows.h"

namespace pricelimitanswers {

constexpr std::size_t kCodeAt = kPayloadAt;
// Where a futures quote body holds its limits, in 32-bit values.
constexpr std::size_t kFuturesBodyLimitUp = offsetof(FuturesQuoteBody, limitUp) / sizeof(std::int32_t);
// row.body is indexed by value, not by byte: a field 40 bytes into the body has index 10.
constexpr std::size_t kFuturesBodyLimitDown = offsetof(FuturesQuoteBody, limitDown) / sizeof(std::int32_t);

// The price step of the stock's market: one unit of its last decimal.
std::int32_t PriceStep(const StockCode& code) {
    // A unit of 1000 with 2 decimals gives a step of 10. A quotient that rounds to 0 is raised to
    // 1, so the step is never zero.
    const double step = GetPriceUnit(&code) / std::pow(10.0, GetPriceDecimals(&code));
    return std::max(1, static_cast<std::int32_t>(std::lround(step)));
}

bool Build(const PacketReader& request, PacketWriter& answer) {
    DailyLimits limits;
    if (!request.Holds(kCodeAt, sizeof(StockCode)) || !ReadLocalPriceLimits(request.CodeAt(kCodeAt), limits)) return false;
    answer = AnswerTo(request);
    answer.Put(pricelimitlayout::kRecordAt, limits.Record());
    return true;
}

}  // namespace pricelimitanswers

PriceLimitRecord DailyLimits::Record() const {
    // The record's first member stays zeroed. A float holds whole numbers exactly only up to
    // 16777216, so larger limits may be rounded.
    return {{}, static_cast<float>(up), static_cast<float>(down)};
}

bool ReadLocalPriceLimits(const StockCode& code, DailyLimits& limits) {
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    if (stock == nullptr || GetMarketTable(code.marketType) == nullptr) return false;
    if (MarketClassOf(code.marketType) == kMarketClassFutures) {
        QuoteRow row;
        // If the row can't be read, the limits keep the values the caller passed in, and the
        // result is still true; Build passes in zeros.
        if (ReadQuoteRow(code, row) == QuoteRead::kRead) {
            limits.up = row.body[pricelimitanswers::kFuturesBodyLimitUp];
            limits.down = row.body[pricelimitanswers::kFuturesBodyLimitDown];
        }
        return true;
    }
    // The percentage depends on the market and on whether the stock's name marks special
    // treatment.
    const int percent = DailyLimitPercent(code.marketType, IsSpecialTreatmentName(stock->GetName().str()));
    const std::int32_t step = pricelimitanswers::PriceStep(code);
    // The last argument gives the direction: 1 for the upper limit, -1 for the lower.
    limits.up = DailyLimitPrice(stock->referencePrice, step, percent, 1);
    limits.down = DailyLimitPrice(stock->referencePrice, step, percent, -1);
    return true;
}

void AnswerPriceLimits(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return pricelimitanswers::Build(request, answer); });
}
