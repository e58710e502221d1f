#pragma once
// The quote of a futures or foreign-market contract as its right-hand
// tables read it: the 24-byte trade part (current, outside and inside
// volume, volumes opened and closed today) and the 96-byte body (prices,
// volume, open interest, first level of the book, settlements, the
// server's lot size, long and short positions, average price), kept as
// the 32-bit fields the server sent so that each row takes the field at
// its offset. Also the book of five levels a side (DepthRecord).

#include <array>
#include <cstddef>
#include <cstdint>

#include "comm/PacketLayouts.h"
#include "platform/base/WinTypes.h"

class PacketReader;

struct FuturesQuoteModel {
    static constexpr std::size_t kTradeSize = sizeof(QuoteHeadValues);
    static constexpr std::size_t kBodySize = sizeof(FuturesQuoteBody);

    // Trade part offsets.
    static constexpr std::size_t kMinute = offsetof(QuoteHeadValues, minute);
    static constexpr std::size_t kCurrentVolume = offsetof(QuoteHeadValues, lastVolume);
    static constexpr std::size_t kOutsideVolume = offsetof(QuoteHeadValues, outerVolume);
    static constexpr std::size_t kInsideVolume = offsetof(QuoteHeadValues, innerVolume);
    static constexpr std::size_t kOpenedToday = offsetof(QuoteHeadValues, trades);
    static constexpr std::size_t kClosedToday = offsetof(QuoteHeadValues, status);
    // Body offsets.
    static constexpr std::size_t kOpen = offsetof(FuturesQuoteBody, open);
    static constexpr std::size_t kHigh = offsetof(FuturesQuoteBody, high);
    static constexpr std::size_t kLow = offsetof(FuturesQuoteBody, low);
    static constexpr std::size_t kLast = offsetof(FuturesQuoteBody, last);
    static constexpr std::size_t kTotalVolume = offsetof(FuturesQuoteBody, volume);
    static constexpr std::size_t kOpenInterest = offsetof(FuturesQuoteBody, openInterest);
    static constexpr std::size_t kBid = offsetof(FuturesQuoteBody, bid);
    static constexpr std::size_t kBidVolume = offsetof(FuturesQuoteBody, bidVolume);
    static constexpr std::size_t kAsk = offsetof(FuturesQuoteBody, ask);
    static constexpr std::size_t kAskVolume = offsetof(FuturesQuoteBody, askVolume);
    static constexpr std::size_t kPreviousSettlement = offsetof(FuturesQuoteBody, previousSettlement);
    static constexpr std::size_t kSettlement = offsetof(FuturesQuoteBody, settlement);
    static constexpr std::size_t kLimitUp = offsetof(FuturesQuoteBody, limitUp);
    static constexpr std::size_t kLimitDown = offsetof(FuturesQuoteBody, limitDown);
    static constexpr std::size_t kServerLot = offsetof(FuturesQuoteBody, serverLot);
    static constexpr std::size_t kPreviousOpenInterest = offsetof(FuturesQuoteBody, previousOpenInterest);
    static constexpr std::size_t kLongOpened = offsetof(FuturesQuoteBody, longOpened);
    static constexpr std::size_t kLongClosed = offsetof(FuturesQuoteBody, longClosed);
    static constexpr std::size_t kShortOpened = offsetof(FuturesQuoteBody, shortOpened);
    static constexpr std::size_t kShortClosed = offsetof(FuturesQuoteBody, shortClosed);
    static constexpr std::size_t kAverage = offsetof(FuturesQuoteBody, average);

    // A depth record's five bid and five ask levels of price and volume.
    struct Depth {
        static constexpr int kLevels = kQuoteLevels;
        std::int32_t bidPrice[kLevels] = {};
        std::uint32_t bidVolume[kLevels] = {};
        std::int32_t askPrice[kLevels] = {};
        std::uint32_t askVolume[kLevels] = {};

        static Depth Of(const DepthRecord& record);
    };

    // The trade part at tradeAt (none: zeros) and the body at bodyAt;
    // what lies beyond the packet reads as 0.
    static FuturesQuoteModel Read(const PacketReader& packet, std::size_t tradeAt, std::size_t bodyAt);
    static FuturesQuoteModel ReadRecord(const PacketReader& record) {
        return Read(record, quotelayout::kHeadValuesAt, quotelayout::kBodyAt);
    }
    static constexpr std::size_t kNoTradePart = static_cast<std::size_t>(-1);

    std::int32_t Trade(std::size_t offset) const { return trade[offset / 4]; }
    std::uint32_t TradeVolume(std::size_t offset) const { return static_cast<std::uint32_t>(trade[offset / 4]); }
    std::int32_t Body(std::size_t offset) const { return body[offset / 4]; }
    std::uint32_t BodyVolume(std::size_t offset) const { return static_cast<std::uint32_t>(body[offset / 4]); }
    void SetTrade(std::size_t offset, std::int32_t value) { trade[offset / 4] = value; }
    void SetBody(std::size_t offset, std::int32_t value) { body[offset / 4] = value; }
    // The 16-bit lot size the server gives (0: the market's).
    int ServerLot() const { return static_cast<WORD>(body[kServerLot / 4] & 0xFFFF); }

    // A crossed book, read as three levels a side, loses its thinner side.
    void ClearCrossedBook();
    // Bid and ask volumes of the three levels the body carries.
    std::int64_t BidVolumes() const;
    std::int64_t AskVolumes() const;

    std::array<std::int32_t, kTradeSize / 4> trade{};
    std::array<std::int32_t, kBodySize / 4> body{};
};
