#pragma once
// The quote of a share, bond or fund as the right-hand tables show it:
// the record's other block (minute, trades, inside and outside volume,
// status code) and its 112-byte quote body (prices, volumes, amount, five
// levels of the book, the lot-size argument and the fund's net value or
// the bond's interest). The tables keep the last one read and write their
// cells from it.

#include <cstddef>
#include <cstdint>

#include "chart/right/QuotePrices.h"
#include "comm/PacketLayouts.h"
#include "platform/base/WinTypes.h"

class PacketReader;

struct StockQuoteModel : QuotePrices {
    static constexpr int kLevels = kQuoteLevels;
    static constexpr std::size_t kBodySize = sizeof(StockQuoteBody);

    // Other block.
    WORD minuteIndex = 0;
    BYTE seconds = 0;
    std::uint32_t currentVolume = 0;
    std::uint32_t outsideVolume = 0;
    std::uint32_t insideVolume = 0;
    // Trades so far; a fund's accumulated net value x 10000.
    std::uint32_t trades = 0;
    // Four characters, the first in the lowest byte.
    std::uint32_t statusCode = 0;
    // Quote body after its prices.
    std::int32_t bidPrice[kLevels] = {};
    std::uint32_t bidVolume[kLevels] = {};
    std::int32_t askPrice[kLevels] = {};
    std::uint32_t askVolume[kLevels] = {};
    WORD lotArgument = 0;
    // A fund's net value x 10000, a bond's accrued interest x 100.
    std::int32_t netValue = 0;

    // The other block at otherAt and the body at bodyAt of the packet;
    // what lies beyond its end reads as 0.
    static StockQuoteModel Read(const PacketReader& packet, std::size_t otherAt, std::size_t bodyAt);
    // The body alone, the other block 0.
    static StockQuoteModel ReadBody(const PacketReader& packet, std::size_t bodyAt);
    // Of a quote record.
    static StockQuoteModel ReadRecord(const PacketReader& record) {
        return Read(record, quotelayout::kHeadValuesAt, quotelayout::kBodyAt);
    }
    std::uint32_t BidSum() const;
    std::uint32_t AskSum() const;
};
