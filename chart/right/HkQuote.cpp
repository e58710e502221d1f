/*
 * Turns the packets that carry a Hong Kong quote into one HkQuote. FromAnswer chooses the offsets
 * of the trade part and the body by packet type, checks the code, the market and the length, and
 * then has Read copy the fields. A pushed list takes its own path, because there Read works on the
 * record found for the code, with offsets counted from that record's start.
 */
#include "chart/right/HkQuote.h"

#include "chart/core/CKxBase.h"
#include "comm/HkStaticTable.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "disk/files/NowDataEnd.h"
#include "foundation/CPublicData.h"

namespace {

constexpr int kTallStyleBits = 0x84;

// The quote answer's record follows the header.
constexpr std::size_t kHkQuotesRecordAt = kRequestHeaderSize;

}  // namespace

HkQuote HkQuote::Read(const PacketReader& packet, std::size_t tradeAt, std::size_t bodyAt) {
    HkQuote quote;
    quote.ReadPrices(packet, bodyAt);
    using Body = HongKongQuoteBody;
    // The head values hold the price steps in the outer and inner
    // volumes' places and the P/E in the status's.
    const QuoteHeadValues head = ReadHeadValues(packet, tradeAt);
    quote.minutes = head.minute;
    quote.currentVolume = static_cast<std::int32_t>(head.lastVolume);
    quote.askStep = static_cast<std::int32_t>(head.outerVolume);
    quote.bidStep = static_cast<std::int32_t>(head.innerVolume);
    quote.trades = static_cast<std::int32_t>(head.trades);
    quote.priceEarnings = static_cast<std::int32_t>(head.status);
    quote.bid = packet.Get<std::int32_t>(bodyAt + offsetof(Body, bid));
    quote.ask = packet.Get<std::int32_t>(bodyAt + offsetof(Body, ask));
    quote.yield = packet.Get<std::int32_t>(bodyAt + offsetof(Body, yield));
    // Volumes are 4 bytes wide and order counts 2, so level 2 lies 8 bytes past the first volume
    // and 4 bytes past the first count.
    for (int level = 0; level < kLevels; ++level) {
        const auto at = static_cast<std::size_t>(level);
        quote.bidVolume[level] = packet.Get<std::int32_t>(bodyAt + offsetof(Body, bidVolumes) + 4 * at);
        quote.askVolume[level] = packet.Get<std::int32_t>(bodyAt + offsetof(Body, askVolumes) + 4 * at);
        quote.askOrders[level] = packet.Get<WORD>(bodyAt + offsetof(Body, askOrders) + 2 * at);
        quote.bidOrders[level] = packet.Get<WORD>(bodyAt + offsetof(Body, bidOrders) + 2 * at);
    }
    quote.iep = packet.Get<std::int32_t>(bodyAt + offsetof(Body, iep));
    quote.iev = packet.Get<std::int32_t>(bodyAt + offsetof(Body, iev));
    quote.boardLot = packet.Get<std::int32_t>(bodyAt + offsetof(Body, boardLot));
    return quote;
}

bool HkQuote::IsHongKongBody(const StockCode& code) {
    // The market is recognised by its body length alone, so a change to the size of
    // HongKongQuoteBody also changes which codes pass here.
    return GetNowDataEnd(&code) == static_cast<int>(kBodySize);
}

bool HkQuote::FromAnswer(const PacketReader& packet, const StockCode& code, bool history, HkQuote* quote) {
    std::size_t tradeAt = 0;
    std::size_t bodyAt = 0;
    switch (packet.Type()) {
        case kPacketCodeList: {
            PacketReader record(nullptr, 0);
            if (history || CKxBase::FindStockRecordAt(packet, &record, code) < 0) return false;
            // The market is judged by the code in the record itself. A body of another length or
            // one cut short is refused without a log entry.
            if (!IsHongKongBody(record.CodeAt(0)) || !record.Holds(quotelayout::kBodyAt, kBodySize)) return false;
            *quote = Read(record, quotelayout::kHeadValuesAt, quotelayout::kBodyAt);
            return true;
        }
        case kPacketQuotes:
            // The count is tested first because the code is read from the first record, which an
            // answer without records does not have.
            if (history || packet.Count() <= 0 || !IsHongKongBody(packet.CodeAt(kHkQuotesRecordAt))) return false;
            // The layout's offsets count from the start of a record, so the place of the record in
            // the packet is added to both.
            tradeAt = kHkQuotesRecordAt + quotelayout::kHeadValuesAt;
            bodyAt = kHkQuotesRecordAt + quotelayout::kBodyAt;
            break;
        // This case and the next do not look at history, so a history window gets its quote from
        // them too.
        case kPacketTrendMinutes:
            tradeAt = trendlayout::kMinuteQuoteAt;
            bodyAt = trendlayout::kMinuteQuoteBodyAt;
            break;
        case kPacketQuoteTicks:
            tradeAt = trendlayout::kQuoteAt;
            bodyAt = trendlayout::kQuoteBodyAt;
            break;
        default: return false;
    }
    if (!CKxBase::IsAnswerForCode(packet, code) || !IsHongKongBody(code)) return false;
    if (!packet.Holds(bodyAt, kBodySize)) {
        packet.LogMalformed();
        return false;
    }
    *quote = Read(packet, tradeAt, bodyAt);
    return true;
}

// Comparing with the whole mask demands both bits: 0x04 or 0x80 alone gives false.
bool HkQuote::TallStyle() { return GetPublicData()->TestDisplayFlags(kTallStyleBits) == kTallStyleBits; }

double HkQuote::BidSum() const {
    // A double holds what 32 bits cannot: five levels of 2,000,000,000 add up to 10,000,000,000.
    double sum = 0;
    for (std::int32_t volume : bidVolume) sum += volume;
    return sum;
}

double HkQuote::AskSum() const {
    double sum = 0;
    for (std::int32_t volume : askVolume) sum += volume;
    return sum;
}

PacketReader HkStaticRecordOf(const StockCode& code) {
    std::size_t size = 0;
    const BYTE* record = FindHkStaticRecord(&code, &size);
    return {record, static_cast<int>(size)};
}
