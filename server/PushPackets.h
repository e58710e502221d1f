#pragma once
// The pushes of the sample quote server, each led by the 20-byte header
// with the request index of the subscription it serves: the quotes of
// codes (0x0A01, the records of the offline provider's quote answer), the
// trades of codes in the last minutes (0x0A06: per code its code, a 32-bit
// count and that many 24-byte trades with the volume of each trade) and
// index tickers (0x0A02: per code its 32-byte ticker entry) and the
// large trades of the markets a client lists large orders of (0x0A01 with
// the key 0x0A01, a 16-bit count and 20-byte trades from 18).

#include <cstdint>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"
#include "sample/SampleQuote.h"

class PushPackets {
public:
    // A code's trades and the day's volume before them.
    struct Trades {
        StockCode code;
        const std::vector<SampleTick>* ticks = nullptr;
        std::uint32_t volumeBefore = 0;
    };

    // The quote request (0x0201) for the codes; its answer is the push.
    static std::string QuoteRequest(const std::vector<StockCode>& codes);
    // The push of the answer to a QuoteRequest.
    static std::string QuotePush(std::string answer, BYTE requestIndex);
    // The trades of each Hong Kong code, each with its own volume; empty
    // when no code traded.
    static std::string TradePush(const std::vector<Trades>& trades, BYTE requestIndex);
    // The codes' trades of at least leastLots lots of 100 shares; empty
    // when there is none.
    static std::string MassPush(const std::vector<Trades>& trades, std::uint32_t leastLots, BYTE requestIndex);
    // The tickers of the codes from the market record files; holds
    // LockMarketTables().
    static std::string TickerPush(const std::vector<StockCode>& codes, BYTE requestIndex);
    // The real-time commentary of the minute of the day (0x0A08: the
    // source at 16, one item from 20: date, time, a 64-byte title, the
    // shortened flag, the text's length and the text); every other one
    // is shortened: its text is the name of the file that holds its whole
    // text (CommentaryContentName), which the browser asks for.
    static std::string CommentaryPush(int date, int minute);
    static bool IsShortenedCommentary(int minute);
    // The whole text of the minute's item.
    static std::string CommentaryText(int minute);
    // The name of the file with the item's whole text: "%d%d.cnt" of its
    // date and time, the name under which the terminal keeps the text of
    // an item that is not shortened and asks for it again.
    static std::string CommentaryContentName(int date, int minute);
    // The commentary's source, named in the sample's "serversetting.ini".
    static constexpr WORD kCommentarySource = 1;
    // Minutes of the day between two commentary items.
    static constexpr int kCommentaryEveryMinutes = 15;
};
