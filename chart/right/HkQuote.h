#pragma once
// The quote of a Hong Kong stock or warrant as its right-hand tables read
// it: the record's 24-byte trade part (minutes, last volume, the two price
// steps, trades, P/E) and its 108-byte Hong Kong body (prices, volume,
// turnover, best bid and ask, yield or premium, five levels of volumes and
// order counts, IEP, IEV and the board lot).

#include <cstddef>
#include <cstdint>

#include "chart/right/QuotePrices.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "platform/base/WinTypes.h"

struct HkQuote : QuotePrices {
    static constexpr int kLevels = kQuoteLevels;
    static constexpr std::size_t kBodySize = sizeof(HongKongQuoteBody);

    // Trade part.
    WORD minutes = 0;
    std::int32_t currentVolume = 0;
    std::int32_t askStep = 0;
    std::int32_t bidStep = 0;
    std::int32_t trades = 0;
    // x 100.
    std::int32_t priceEarnings = 0;
    // Body after its prices.
    std::int32_t bid = 0;
    std::int32_t ask = 0;
    // A stock's yield, a warrant's premium, in price units.
    std::int32_t yield = 0;
    std::int32_t bidVolume[kLevels] = {};
    std::int32_t askVolume[kLevels] = {};
    WORD askOrders[kLevels] = {};
    WORD bidOrders[kLevels] = {};
    std::int32_t iep = 0;
    std::int32_t iev = 0;
    std::int32_t boardLot = 0;

    // The trade part at tradeAt and the body at bodyAt.
    static HkQuote Read(const PacketReader& packet, std::size_t tradeAt, std::size_t bodyAt);
    // The quote an answer carries for the code: a push (not in history),
    // or for the code alone 0x0201 (not in history), 0x0301 or 0x0305;
    // false for anything else or a body that is not a Hong Kong one or
    // does not lie in the packet.
    static bool FromAnswer(const PacketReader& packet, const StockCode& code, bool history, HkQuote* quote);
    // Whether the code's market carries the Hong Kong body.
    static bool IsHongKongBody(const StockCode& code);
    // Whether the display style asks for the taller Hong Kong tables
    // (display-style bits 0x84).
    static bool TallStyle();
    double BidSum() const;
    double AskSum() const;
};

// The Hong Kong static record of the code, read as far as it goes (empty
// without one).
PacketReader HkStaticRecordOf(const StockCode& code);
