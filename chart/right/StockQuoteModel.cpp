/*
 * Decodes a quote from two separate places of a packet, the body through ReadBody and the other
 * block through ReadHeadValues, into one value; the sums then work on the decoded book alone.
 */
#include "chart/right/StockQuoteModel.h"

#include <cstddef>

#include "comm/PacketReader.h"

StockQuoteModel StockQuoteModel::Read(const PacketReader& packet, std::size_t otherAt, std::size_t bodyAt) {
    // The body must come first: ReadBody returns a whole new quote, which would set the head
    // values back to 0 if it were assigned after them.
    StockQuoteModel quote = ReadBody(packet, bodyAt);
    const QuoteHeadValues head = ReadHeadValues(packet, otherAt);
    quote.minuteIndex = head.minute;
    quote.seconds = head.second;
    quote.currentVolume = head.lastVolume;
    quote.outsideVolume = head.outerVolume;
    quote.insideVolume = head.innerVolume;
    quote.trades = head.trades;
    quote.statusCode = head.status;
    return quote;
}

StockQuoteModel StockQuoteModel::ReadBody(const PacketReader& packet, std::size_t bodyAt) {
    StockQuoteModel quote;
    quote.ReadPrices(packet, bodyAt);
    constexpr std::size_t kPrice = offsetof(QuoteLevelRecord, price);
    constexpr std::size_t kVolume = offsetof(QuoteLevelRecord, volume);
    for (int level = 0; level < kLevels; ++level) {
        // Bids and asks are arrays of the same record, so one step serves both: level 2 lies two
        // records past the start of each.
        const std::size_t step = level * sizeof(QuoteLevelRecord);
        const std::size_t bid = bodyAt + offsetof(StockQuoteBody, bids) + step;
        const std::size_t ask = bodyAt + offsetof(StockQuoteBody, asks) + step;
        quote.bidPrice[level] = packet.Get<std::int32_t>(bid + kPrice);
        quote.bidVolume[level] = packet.Get<std::uint32_t>(bid + kVolume);
        quote.askPrice[level] = packet.Get<std::int32_t>(ask + kPrice);
        quote.askVolume[level] = packet.Get<std::uint32_t>(ask + kVolume);
    }
    quote.lotArgument = packet.Get<WORD>(bodyAt + offsetof(StockQuoteBody, lot));
    quote.netValue = packet.Get<std::int32_t>(bodyAt + offsetof(StockQuoteBody, netValue));
    return quote;
}

// Empty levels add nothing: volumes 300, 200, 0, 0, 0 give 500. The sum is kept in 32 unsigned
// bits.
std::uint32_t StockQuoteModel::BidSum() const {
    std::uint32_t sum = 0;
    for (std::uint32_t volume : bidVolume) sum += volume;
    return sum;
}

std::uint32_t StockQuoteModel::AskSum() const {
    std::uint32_t sum = 0;
    for (std::uint32_t volume : askVolume) sum += volume;
    return sum;
}
