/*
 * Copies a quote's 32-bit fields from a packet into two arrays and works on the book inside the
 * body. Read fills the arrays; ClearCrossedBook changes them, so volume sums taken after it lack
 * the side it cleared.
 */
#include "chart/right/FuturesQuoteModel.h"

#include "comm/PacketReader.h"

namespace {

// The body read as three levels of the book: bid prices and volumes, ask
// prices and volumes.
constexpr std::size_t kBidPrices[] = {24, 44, 60};
constexpr std::size_t kBidVolumes[] = {28, 64, 88};
constexpr std::size_t kAskPrices[] = {32, 48, 56};
constexpr std::size_t kAskVolumes[] = {36, 52, 76};

}  // namespace

// Element i comes from byte 4 * i of its part, which is why the accessors divide an offset by 4:
// offset 20 is element 5.
FuturesQuoteModel FuturesQuoteModel::Read(const PacketReader& packet, std::size_t tradeAt, std::size_t bodyAt) {
    FuturesQuoteModel quote;
    if (tradeAt != kNoTradePart) {
        for (std::size_t i = 0; i < quote.trade.size(); ++i) quote.trade[i] = packet.Get<std::int32_t>(tradeAt + 4 * i);
    }
    for (std::size_t i = 0; i < quote.body.size(); ++i) quote.body[i] = packet.Get<std::int32_t>(bodyAt + 4 * i);
    return quote;
}

void FuturesQuoteModel::ClearCrossedBook() {
    const auto all = [&](const std::size_t (&prices)[3], std::int32_t price) {
        for (std::size_t offset : prices) {
            if (Body(offset) != price) return false;
        }
        return true;
    };
    const auto clear = [&](const std::size_t (&prices)[3], const std::size_t (&volumes)[3]) {
        for (std::size_t offset : prices) SetBody(offset, 0);
        for (std::size_t offset : volumes) SetBody(offset, 0);
    };
    // A side goes only if all three of its prices equal the other side's first price and its first
    // volume is smaller. With a bid of 3500 for 40 and three asks of 3500, the first for 12, the
    // asks become 0. Equal volumes leave both sides.
    if (all(kAskPrices, Body(kBid)) && Body(kAskVolume) < Body(kBidVolume)) {
        clear(kAskPrices, kAskVolumes);
    } else if (all(kBidPrices, Body(kAsk)) && Body(kBidVolume) < Body(kAskVolume)) {
        clear(kBidPrices, kBidVolumes);
    }
}

// Summed in 64 bits because three unsigned 32-bit volumes can exceed 32 bits.
std::int64_t FuturesQuoteModel::BidVolumes() const {
    std::int64_t sum = 0;
    for (std::size_t offset : kBidVolumes) sum += BodyVolume(offset);
    return sum;
}

std::int64_t FuturesQuoteModel::AskVolumes() const {
    std::int64_t sum = 0;
    for (std::size_t offset : kAskVolumes) sum += BodyVolume(offset);
    return sum;
}

FuturesQuoteModel::Depth FuturesQuoteModel::Depth::Of(const DepthRecord& record) {
    Depth depth;
    for (int level = 0; level < kLevels; ++level) {
        depth.bidPrice[level] = record.bids[level].price;
        depth.bidVolume[level] = record.bids[level].volume;
        depth.askPrice[level] = record.asks[level].price;
        depth.askVolume[level] = record.asks[level].volume;
    }
    return depth;
}
