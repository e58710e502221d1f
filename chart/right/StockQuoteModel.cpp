#include "chart/right/StockQuoteModel.h"

#include "comm/PacketReader.h"

namespace {

constexpr std::size_t kAskLevelsAt = 64;
constexpr std::size_t kLevelStep = 8;

}  // namespace

StockQuoteModel StockQuoteModel::Read(const PacketReader& packet, std::size_t otherAt, std::size_t bodyAt) {
    StockQuoteModel quote = ReadBody(packet, bodyAt);
    quote.minuteIndex = packet.Get<WORD>(otherAt);
    quote.seconds = packet.Get<BYTE>(otherAt + 2);
    quote.currentVolume = packet.Get<std::uint32_t>(otherAt + 4);
    quote.outsideVolume = packet.Get<std::uint32_t>(otherAt + 8);
    quote.insideVolume = packet.Get<std::uint32_t>(otherAt + 12);
    quote.trades = packet.Get<std::uint32_t>(otherAt + 16);
    quote.statusCode = packet.Get<std::uint32_t>(otherAt + 20);
    return quote;
}

StockQuoteModel StockQuoteModel::ReadBody(const PacketReader& packet, std::size_t bodyAt) {
    StockQuoteModel quote;
    quote.ReadPrices(packet, bodyAt);
    for (int level = 0; level < kLevels; ++level) {
        const std::size_t bid = bodyAt + 24 + level * kLevelStep;
        const std::size_t ask = bodyAt + kAskLevelsAt + level * kLevelStep;
        quote.bidPrice[level] = packet.Get<std::int32_t>(bid);
        quote.bidVolume[level] = packet.Get<std::uint32_t>(bid + 4);
        quote.askPrice[level] = packet.Get<std::int32_t>(ask);
        quote.askVolume[level] = packet.Get<std::uint32_t>(ask + 4);
    }
    quote.lotArgument = packet.Get<WORD>(bodyAt + 104);
    quote.netValue = packet.Get<std::int32_t>(bodyAt + 108);
    return quote;
}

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
