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
    quote.minutes = packet.Get<WORD>(tradeAt);
    quote.currentVolume = packet.Get<std::int32_t>(tradeAt + 4);
    quote.askStep = packet.Get<std::int32_t>(tradeAt + 8);
    quote.bidStep = packet.Get<std::int32_t>(tradeAt + 12);
    quote.trades = packet.Get<std::int32_t>(tradeAt + 16);
    quote.priceEarnings = packet.Get<std::int32_t>(tradeAt + 20);
    quote.bid = packet.Get<std::int32_t>(bodyAt + 24);
    quote.ask = packet.Get<std::int32_t>(bodyAt + 28);
    quote.yield = packet.Get<std::int32_t>(bodyAt + 32);
    for (int level = 0; level < kLevels; ++level) {
        quote.bidVolume[level] = packet.Get<std::int32_t>(bodyAt + 36 + 4 * level);
        quote.askVolume[level] = packet.Get<std::int32_t>(bodyAt + 56 + 4 * level);
        quote.askOrders[level] = packet.Get<WORD>(bodyAt + 76 + 2 * level);
        quote.bidOrders[level] = packet.Get<WORD>(bodyAt + 86 + 2 * level);
    }
    quote.iep = packet.Get<std::int32_t>(bodyAt + 96);
    quote.iev = packet.Get<std::int32_t>(bodyAt + 100);
    quote.boardLot = packet.Get<std::int32_t>(bodyAt + 104);
    return quote;
}

bool HkQuote::IsHongKongBody(const StockCode& code) {
    return GetNowDataEnd(&code) == static_cast<int>(kBodySize);
}

bool HkQuote::FromAnswer(const PacketReader& packet, const StockCode& code, bool history, HkQuote* quote) {
    std::size_t tradeAt = 0;
    std::size_t bodyAt = 0;
    switch (packet.Type()) {
        case kPacketCodeList: {
            PacketReader record(nullptr, 0);
            if (history || CKxBase::FindStockRecordAt(packet, &record, code) < 0) return false;
            if (!IsHongKongBody(record.CodeAt(0)) || !record.Holds(quotelayout::kBodyAt, kBodySize)) return false;
            *quote = Read(record, quotelayout::kHeadValuesAt, quotelayout::kBodyAt);
            return true;
        }
        case kPacketQuotes:
            if (history || packet.Count() <= 0 || !IsHongKongBody(packet.CodeAt(kHkQuotesRecordAt))) return false;
            tradeAt = kHkQuotesRecordAt + quotelayout::kHeadValuesAt;
            bodyAt = kHkQuotesRecordAt + quotelayout::kBodyAt;
            break;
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

bool HkQuote::TallStyle() { return GetPublicData()->TestDisplayFlags(kTallStyleBits) == kTallStyleBits; }

double HkQuote::BidSum() const {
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
