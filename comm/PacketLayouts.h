#pragma once
// The byte layouts of the packets' records, each declared once: a record
// is a struct of its fields in packet order with its size asserted, read
// with PacketReader::Get<T> (one record) or PacketReader::Records<T> (a
// counted run); where a packet places its records is a constant of its
// family's namespace. Packets are little-endian, like the program.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "comm/RequestHeader.h"
#include "comm/StockCode.h"

static_assert(std::endian::native == std::endian::little, "records are copied as the packets carry them");

// The bar of the history answers (kPacketBarsFromStart, kPacketBars,
// kPacketBarsWithPosition): the first 32 bytes of a stored bar
// (disk/files/KLineRecord.h), without its flags.
struct HistoryBarRecord {
    std::int32_t time;
    std::int32_t open;
    std::int32_t high;
    std::int32_t low;
    std::int32_t close;
    std::int32_t amount;
    std::uint32_t volume;
    std::int32_t extra;
};
static_assert(sizeof(HistoryBarRecord) == 32);

namespace historylayout {

// The answer's bar count (32 bits, over the header's count and option).
inline constexpr std::size_t kBarCountAt = kWideCountAt;
inline constexpr std::size_t kBarsAt = kPayloadAt;
// kPacketBarsWithPosition: the position held at 20, the bars after it.
inline constexpr std::size_t kPositionAt = kPayloadAt;
inline constexpr std::size_t kPositionedBarsAt = kPositionAt + sizeof(std::int32_t);

}  // namespace historylayout

// A level of a quote's book: its price and volume.
struct QuoteLevelRecord {
    std::int32_t price;
    std::uint32_t volume;
};
static_assert(sizeof(QuoteLevelRecord) == 8);
// The levels a side of a share's quote.
inline constexpr int kQuoteLevels = 5;

// The 24 bytes every market's real-time quote has before its body.
struct QuoteHeadValues {
    std::uint16_t minute;  // of the trading day
    std::uint8_t second;
    std::uint8_t unused;
    std::uint32_t lastVolume;
    // Hong Kong: the ask and bid spread steps.
    std::uint32_t outerVolume;
    std::uint32_t innerVolume;
    // Trades so far (a fund's accumulated net value x 10000); futures: the
    // volume opened today.
    std::uint32_t trades;
    // Four characters, the first in the lowest byte; futures: the volume
    // closed today.
    std::uint32_t status;
};
static_assert(sizeof(QuoteHeadValues) == 24);

// The head of a real-time quote record (the quote and sorted answers, the
// pushes): the stock's code and its head values. The body of the code's
// market follows; its length is GetNowDataEnd's (disk/files/NowDataEnd.h).
struct QuoteRecordHead {
    StockCode code;
    QuoteHeadValues values;
};
static_assert(sizeof(QuoteRecordHead) == 32);

// The body of a share's, bond's or fund's quote record. Every market's
// body but foreign exchange's starts with its prices and volume, and all
// but the futures' with the amount (where they hold the open interest).
struct StockQuoteBody {
    std::int32_t open;
    std::int32_t high;
    std::int32_t low;
    std::int32_t last;
    std::uint32_t volume;
    float amount;
    QuoteLevelRecord bids[kQuoteLevels];
    QuoteLevelRecord asks[kQuoteLevels];
    std::uint16_t lot;  // the lot-size argument
    std::uint16_t unused;
    // A fund's net value x 10000, a bond's accrued interest x 100.
    std::int32_t netValue;
};
static_assert(sizeof(StockQuoteBody) == 112);

// The body of a stock-market index's quote record.
struct IndexQuoteBody {
    std::int32_t open;
    std::int32_t high;
    std::int32_t low;
    std::int32_t last;
    std::uint32_t volume;
    float amount;  // hundreds of yuan
    std::uint16_t advancing;
    std::uint16_t declining;
    std::uint16_t listed;
    std::uint16_t unused1;
    // Pending buy and sell volumes.
    std::uint32_t buyVolume;
    std::uint32_t sellVolume;
    std::uint8_t unused2[2];
    // The average price in ten-thousandths over the previous close.
    std::int16_t averageRatio;
    // The lead line's rising and falling weights.
    std::int16_t leadRising;
    std::int16_t leadFalling;
    std::uint8_t unused3[10];
    // Stocks in the index, taken instead of listed when not 0.
    std::uint16_t members;
    std::int32_t advanceDecline;
    std::uint8_t unused4[12];
    std::int16_t lot;  // the lot-size argument
    std::uint8_t unused5[2];
};
static_assert(sizeof(IndexQuoteBody) == 80 && offsetof(IndexQuoteBody, members) == 58 &&
              offsetof(IndexQuoteBody, lot) == 76);

// The body of a futures or foreign-market contract's quote record.
struct FuturesQuoteBody {
    std::int32_t open;
    std::int32_t high;
    std::int32_t low;
    std::int32_t last;
    std::uint32_t volume;
    std::int32_t openInterest;
    std::int32_t bid;
    std::uint32_t bidVolume;
    std::int32_t ask;
    std::uint32_t askVolume;
    std::int32_t previousSettlement;
    std::int32_t settlement;
    std::int32_t unused;
    std::int32_t historicHigh;
    std::int32_t historicLow;
    std::int32_t limitUp;
    std::int32_t limitDown;
    std::int32_t serverLot;  // 16 bits (0: the market's)
    std::int32_t previousOpenInterest;
    std::int32_t longOpened;
    std::int32_t longClosed;
    std::int32_t shortOpened;
    std::int32_t shortClosed;
    std::int32_t average;
};
static_assert(sizeof(FuturesQuoteBody) == 96 && offsetof(FuturesQuoteBody, limitUp) == 60);

// The body of a Hong Kong stock's or warrant's quote record; its head
// values hold the price steps where the others hold the outer and inner
// volume, and the price-earnings ratio x 100 in the status's place.
struct HongKongQuoteBody {
    std::int32_t open;
    std::int32_t high;
    std::int32_t low;
    std::int32_t last;
    std::uint32_t volume;
    float amount;
    std::int32_t bid;
    std::int32_t ask;
    // A stock's yield, a warrant's premium, in price units.
    std::int32_t yield;
    std::int32_t bidVolumes[kQuoteLevels];
    std::int32_t askVolumes[kQuoteLevels];
    std::uint16_t askOrders[kQuoteLevels];
    std::uint16_t bidOrders[kQuoteLevels];
    std::int32_t iep;
    std::int32_t iev;
    std::int32_t boardLot;
};
static_assert(sizeof(HongKongQuoteBody) == 108 && offsetof(HongKongQuoteBody, iep) == 96);

// The body of a foreign exchange rate's quote record.
struct ForexQuoteBody {
    std::int32_t open;
    std::int32_t high;
    std::int32_t low;
    std::int32_t last;
    std::int32_t bid;
    std::int32_t ask;
};
static_assert(sizeof(ForexQuoteBody) == 24);

// A contract's book five levels a side (kPacketDepthPush,
// kPacketMarketCodeList): its code, the bids, the asks.
struct DepthRecord {
    StockCode code;
    QuoteLevelRecord bids[kQuoteLevels];
    QuoteLevelRecord asks[kQuoteLevels];
};
static_assert(sizeof(DepthRecord) == 88);

namespace depthlayout {

// The record count (32 bits) over the header's count and option, the
// records after the header.
inline constexpr std::size_t kCountAt = kWideCountAt;
inline constexpr std::size_t kRecordsAt = kPayloadAt;

}  // namespace depthlayout

namespace quotelayout {

// Within a quote record.
inline constexpr std::size_t kHeadValuesAt = offsetof(QuoteRecordHead, values);
inline constexpr std::size_t kMinuteAt = kHeadValuesAt + offsetof(QuoteHeadValues, minute);
inline constexpr std::size_t kBodyAt = sizeof(QuoteRecordHead);
inline constexpr std::size_t kOpenAt = kBodyAt + offsetof(StockQuoteBody, open);
inline constexpr std::size_t kHighAt = kBodyAt + offsetof(StockQuoteBody, high);
inline constexpr std::size_t kLowAt = kBodyAt + offsetof(StockQuoteBody, low);
inline constexpr std::size_t kLastAt = kBodyAt + offsetof(StockQuoteBody, last);
inline constexpr std::size_t kVolumeAt = kBodyAt + offsetof(StockQuoteBody, volume);
inline constexpr std::size_t kAmountAt = kBodyAt + offsetof(StockQuoteBody, amount);
// A contract's open interest, where the others hold the amount.
inline constexpr std::size_t kOpenInterestAt = kAmountAt;
// A push of quote records (kPacketCodeList): the record count (over the
// header's count and option), the records after the header.
inline constexpr std::size_t kPushCountAt = kWideCountAt;
inline constexpr std::size_t kPushRecordsAt = kPayloadAt;
// A share's.
inline constexpr std::size_t kBidsAt = kBodyAt + offsetof(StockQuoteBody, bids);
inline constexpr std::size_t kAsksAt = kBodyAt + offsetof(StockQuoteBody, asks);
inline constexpr std::size_t kLotAt = kBodyAt + offsetof(StockQuoteBody, lot);
inline constexpr std::size_t kNetValueAt = kBodyAt + offsetof(StockQuoteBody, netValue);
// An index's.
inline constexpr std::size_t kIndexRecordSize = kBodyAt + sizeof(IndexQuoteBody);


}  // namespace quotelayout

// A market the market list request (kPacketMarketInit) says the terminal
// holds: its type and trading date. The request's count gives its length
// in records after the header.
struct ListedMarketRecord {
    WORD marketType;
    std::uint16_t unused;
    std::int32_t date;
};
static_assert(sizeof(ListedMarketRecord) == 8);

namespace marketlistlayout {

// The listed count and the mark (16 bits each), the listed markets.
inline constexpr std::size_t kListedCountAt = kPayloadAt;
inline constexpr std::size_t kMarkAt = kListedCountAt + sizeof(std::uint16_t);
inline constexpr std::size_t kListedAt = kMarkAt + sizeof(std::uint16_t);

}  // namespace marketlistlayout

// A stock's daily price limits (kPacketPriceLimits), after the header: 8
// bytes not read, the limit-up and limit-down prices as floats (price
// units), 0 without a limit.
struct PriceLimitRecord {
    std::uint8_t reserved[8];
    float limitUp;
    float limitDown;
};
static_assert(sizeof(PriceLimitRecord) == 16);

namespace pricelimitlayout {

inline constexpr std::size_t kRecordAt = kPayloadAt;
inline constexpr std::size_t kAnswerSize = kRecordAt + sizeof(PriceLimitRecord);

}  // namespace pricelimitlayout

// A large trade of the mass-data answer and files (kPacketMassData): its
// minute, the stock, the price, the lots and the trades.
struct MassDataRecord {
    std::int32_t minute;
    StockCode code;
    std::int32_t price;
    std::int32_t lots;
    std::int32_t trades;
};
static_assert(sizeof(MassDataRecord) == 24);

// A large trade pushed (a large-order push): the stock, a word not read,
// the minute, the price and the shares.
struct MassPushRecord {
    StockCode code;
    std::uint16_t unused;
    std::int16_t minute;
    std::int32_t price;
    std::uint32_t volume;
};
static_assert(sizeof(MassPushRecord) == 20);

namespace masslayout {

// The request: the lower and upper levels (hundreds of shares) after the
// header, a block of zeros, the market count and the market types (16
// bits each).
inline constexpr std::size_t kLowerAt = kPayloadAt;
inline constexpr std::size_t kUpperAt = kLowerAt + sizeof(std::int16_t);
inline constexpr std::size_t kZerosAt = kUpperAt + sizeof(std::int16_t);
inline constexpr std::size_t kZerosSize = 128;
inline constexpr std::size_t kMarketCountAt = kZerosAt + kZerosSize;
inline constexpr std::size_t kMarketTypesAt = kMarketCountAt + 4;
inline constexpr std::size_t kRequestSize = 164;
// The answer: the request's first bytes echoed, the record count (32
// bits), the records.
inline constexpr std::size_t kCountAt = 144;
inline constexpr std::size_t kRecordsAt = kCountAt + 4;
// The push's records, from the header's option on.
inline constexpr std::size_t kPushRecordsAt = offsetof(RequestHeader, option);

}  // namespace masslayout

// A stock's finance report (kPacketFinance answers and files): its date
// (YYYYMMDD), then item number l at index l - 1.
inline constexpr int kFinanceItemCount = 39;
struct FinanceReportRecord {
    std::int32_t date;
    float values[kFinanceItemCount];
};
static_assert(sizeof(FinanceReportRecord) == 160);

// A stock's high-low statistics (kPacketHighLowStatistics), after the
// record count (32 bits) at 16: its code, the reference price, the 10-,
// 20- and 50-day averages and the highs and lows of the month and of 52
// weeks.
struct HighLowRecord {
    StockCode code;
    std::int32_t reference;
    std::uint8_t unused[20];
    std::int32_t values[7];
};
static_assert(sizeof(HighLowRecord) == 60);

namespace highlowlayout {

inline constexpr std::size_t kCountAt = kWideCountAt;
inline constexpr std::size_t kRecordAt = kPayloadAt;
inline constexpr std::size_t kAnswerSize = kRecordAt + sizeof(HighLowRecord);

}  // namespace highlowlayout

// The request for quotes of chosen fields (kPacketFieldQuotes) after the
// header: the two field masks, then the rows' selection: a market type,
// the listed codes (0x0800) or a user block (0x0400), the listed count;
// the codes follow, or a word and the block's name.
struct FieldQuoteRequest {
    std::uint32_t mask1;
    std::uint32_t mask2;
    WORD selector;
    std::int16_t listed;
};
static_assert(sizeof(FieldQuoteRequest) == 12);

namespace fieldquotelayout {

inline constexpr std::size_t kRequestAt = kPayloadAt;
inline constexpr std::size_t kSelectorAt = kRequestAt + offsetof(FieldQuoteRequest, selector);
inline constexpr std::size_t kListedAt = kRequestAt + offsetof(FieldQuoteRequest, listed);
inline constexpr std::size_t kCodesAt = kRequestAt + sizeof(FieldQuoteRequest);
inline constexpr std::size_t kBlockNameAt = kCodesAt + sizeof(std::uint32_t);
// The answer: the two field masks, the entries' length, the entries, from
// the header's count on.
inline constexpr std::size_t kMask1At = kAfterCodeAt;
inline constexpr std::size_t kMask2At = kMask1At + sizeof(std::uint32_t);
inline constexpr std::size_t kLengthAt = kMask2At + sizeof(std::uint32_t);
inline constexpr std::size_t kEntriesAt = kLengthAt + sizeof(std::uint32_t);
// The star field's request: 12 bytes longer than its listed codes (a
// market's request names the page's stock there), a block's 468 bytes
// long; its listed count says 44 for a block.
inline constexpr std::size_t kCodesRequestSize = kCodesAt + 12;
inline constexpr std::size_t kBlockRequestSize = 468;
inline constexpr std::int16_t kBlockListed = 44;

}  // namespace fieldquotelayout

// An entry of the field-quote answer to the mask of the open, last price,
// volume and amount (kBasicQuoteMask): the code and the four.
struct BasicFieldQuoteEntry {
    StockCode code;
    std::int32_t open;
    std::int32_t last;
    std::int32_t volume;
    float amount;
};
static_assert(sizeof(BasicFieldQuoteEntry) == 24);
inline constexpr std::uint32_t kBasicQuoteMask = 57;

// The sorted report request (kPacketSortedReport) after the header: the
// rows' selection (as FieldQuoteRequest's), the first row and how many,
// the order (1: descending), the field sorted by and the listed count;
// then the listed codes, or a zero word and the block's name.
struct SortedReportRequest {
    WORD selector;
    std::int16_t first;
    std::int16_t rows;
    std::uint8_t descending;
    std::uint8_t unused1;
    std::int32_t field;
    std::int16_t listed;
    std::uint8_t unused2[2];
};
static_assert(sizeof(SortedReportRequest) == 16);

namespace sortedreportlayout {

inline constexpr std::size_t kRequestAt = kPayloadAt;
inline constexpr std::size_t kSelectorAt = kRequestAt + offsetof(SortedReportRequest, selector);
inline constexpr std::size_t kListedAt = kRequestAt + offsetof(SortedReportRequest, listed);
inline constexpr std::size_t kCodesAt = kRequestAt + sizeof(SortedReportRequest);
inline constexpr std::size_t kBlockNameAt = kCodesAt + sizeof(std::uint32_t);
// The answer: the rows' quote records after the header, their count in
// its count.
inline constexpr std::size_t kEntriesAt = kPayloadAt;

}  // namespace sortedreportlayout

// The day of an intraday chart as the day answers carry it, the history
// window asks for it and the trend history files keep it: its date, the
// previous close, the quote body of its close (a market's body, up to
// 112 bytes) and its minute count.
struct TrendDayRecord {
    static constexpr int kSnapshotSize = sizeof(StockQuoteBody);
    // Offsets of the snapshot's values the intraday region reads.
    static constexpr int kReferencePriceAt = offsetof(StockQuoteBody, open);
    static constexpr int kHighMarkAt = offsetof(StockQuoteBody, high);
    static constexpr int kLowMarkAt = offsetof(StockQuoteBody, low);
    static constexpr int kLastPriceAt = offsetof(StockQuoteBody, last);
    static constexpr int kVolumeAt = offsetof(StockQuoteBody, volume);
    static constexpr int kValueAt = offsetof(StockQuoteBody, amount);
    // A contract's previous settlement.
    static constexpr int kSettlementAt = 40;

    // YYYYMMDD; below 0 it counts trading days back from the market's date.
    std::int32_t date = 0;
    std::int32_t previousClose = 0;
    std::uint8_t snapshot[kSnapshotSize] = {};
    std::int16_t minuteCount = 0;
    std::uint8_t unused[2] = {};

    std::int32_t SnapshotValue(int offset) const {
        std::int32_t value = 0;
        std::memcpy(&value, snapshot + offset, sizeof value);
        return value;
    }
};
static_assert(sizeof(TrendDayRecord) == 124 && offsetof(TrendDayRecord, minuteCount) == 120);

// A minute of a day answer (kPacketTrendDay, kPacketAverageTrendDay): its
// price and volume, the average's ratio to the previous close (x 10000,
// the main indexes' average answer), 8 bytes not read.
struct TrendDayPoint {
    std::int32_t price;
    std::uint32_t volume;
    float rate;
    std::uint8_t unused[8];
};
static_assert(sizeof(TrendDayPoint) == 20);

namespace trendlayout {

// A day of minutes (kPacketTrendDay, kPacketAverageTrendDay): the day's
// record over the header's count and option, then its minute points.
inline constexpr std::size_t kDayRecordAt = kAfterCodeAt;
inline constexpr std::size_t kDayDateAt = kDayRecordAt + offsetof(TrendDayRecord, date);
inline constexpr std::size_t kDayPreviousCloseAt = kDayRecordAt + offsetof(TrendDayRecord, previousClose);
inline constexpr std::size_t kDaySnapshotAt = kDayRecordAt + offsetof(TrendDayRecord, snapshot);
inline constexpr std::size_t kDayMinuteCountAt = kDayRecordAt + offsetof(TrendDayRecord, minuteCount);
inline constexpr std::size_t kDayPointsAt = kDayRecordAt + sizeof(TrendDayRecord);
inline constexpr std::size_t kDayPointSize = sizeof(TrendDayPoint);
// Today's minutes (kPacketTrendMinutes): the minute count, the quote's
// head values and body (a share's size) after the header, then the minutes.
inline constexpr std::size_t kMinuteCountAt = kWideCountAt;
inline constexpr std::size_t kMinuteQuoteAt = kPayloadAt;
inline constexpr std::size_t kMinuteQuoteBodyAt = kMinuteQuoteAt + sizeof(QuoteHeadValues);
inline constexpr std::size_t kMinutesAt = kMinuteQuoteBodyAt + sizeof(StockQuoteBody);
// A minute: its price and volume.
inline constexpr std::size_t kMinuteSize = 8;
// A day's ticks (kPacketTicks, kPacketTickRange): the tick count (32 bits)
// over the header's count and option, the ticks (TickRecord) after it.
inline constexpr std::size_t kTickListCountAt = kWideCountAt;
inline constexpr std::size_t kTickListAt = kPayloadAt;
// Today's quote and ticks (kPacketQuoteTicks): the quote's head values
// and body over the header's count and option, then the tick count and
// the ticks (TickRecord).
inline constexpr std::size_t kQuoteAt = kAfterCodeAt;
inline constexpr std::size_t kQuoteBodyAt = kQuoteAt + sizeof(QuoteHeadValues);
inline constexpr std::size_t kTickCountAt = kQuoteBodyAt + sizeof(StockQuoteBody);
inline constexpr std::size_t kTicksAt = kTickCountAt + sizeof(std::int32_t);

}  // namespace trendlayout

// A minute's price and volume: a minute of today's minutes
// (kPacketTrendMinutes, trendlayout::kMinuteSize) and the start of the
// points of an index's minute answers, after which the answer's kind adds.
struct IndexMinutePoint {
    std::int32_t price;
    std::uint32_t volume;
};
static_assert(sizeof(IndexMinutePoint) == 8 && sizeof(IndexMinutePoint) == trendlayout::kMinuteSize);

// kPacketIndexLead: as the quote body's (IndexQuoteBody).
struct IndexLeadPoint {
    IndexMinutePoint minute;
    std::int16_t averageRatio;
    std::int16_t leadRising;
    std::int16_t leadFalling;
    std::uint8_t unused[2];
};
static_assert(sizeof(IndexLeadPoint) == 16);

// kPacketIndexIndicatorA.
struct IndexAdlPoint {
    IndexMinutePoint minute;
    std::int32_t advanceDecline;
};
static_assert(sizeof(IndexAdlPoint) == 12);

// kPacketIndexIndicatorB: the long and short weights.
struct IndexLongShortPoint {
    IndexMinutePoint minute;
    std::uint8_t unused1[2];
    std::int16_t rising;
    std::int16_t falling;
    std::uint8_t unused2[2];
};
static_assert(sizeof(IndexLongShortPoint) == 16);

// kPacketIndexIndicatorC: the buy and sell volumes.
struct IndexBuySellPoint {
    IndexMinutePoint minute;
    std::int32_t buyVolume;
    std::int32_t sellVolume;
};
static_assert(sizeof(IndexBuySellPoint) == 16);

namespace indextrendlayout {

// An index's minutes and their indicators (kPacketIndexMinutes,
// kPacketIndexLead, kPacketIndexIndicatorA-C): the index's quote body over
// the header's count and option, the point count (16 bits), then the points.
inline constexpr std::size_t kBodyAt = kAfterCodeAt;
inline constexpr std::size_t kCountAt = kBodyAt + sizeof(IndexQuoteBody);
inline constexpr std::size_t kPointsAt = kCountAt + 4;

}  // namespace indextrendlayout

namespace tickblocklayout {

// A stock's ticks in a minute push (kPacketMinutePush), one block after
// the other from 20: its code, the tick count (32 bits) and the ticks
// (TickRecord, comm/TickRecord.h).
inline constexpr std::size_t kCountAt = sizeof(StockCode);
inline constexpr std::size_t kTicksAt = kCountAt + 4;

}  // namespace tickblocklayout

// A seat of a Hong Kong stock's broker queue (kPacketBrokerQueue).
struct BrokerQueueEntry {
    char seat[4];
    std::int16_t side;
    std::int16_t step;
};
static_assert(sizeof(BrokerQueueEntry) == 8);

// A stock's queue, the queues one after the other after the header (their
// count over the header's count and option): its code, the entry count,
// then the entries.
struct BrokerQueueHead {
    StockCode code;
    std::uint8_t unused[8];
    std::int32_t count;
};
static_assert(sizeof(BrokerQueueHead) == 20);

namespace brokerqueuelayout {

// Within a queue.
inline constexpr std::size_t kCountAt = offsetof(BrokerQueueHead, count);
inline constexpr std::size_t kEntriesAt = sizeof(BrokerQueueHead);

}  // namespace brokerqueuelayout

// A seat's block of the broker seats answer (kPacketBrokerSeats): the
// seat and how many places follow. The request lists the seats (4 bytes
// each, their count in the header's count) after the header.
struct BrokerSeatHead {
    char seat[4];
    std::int32_t count;
};
static_assert(sizeof(BrokerSeatHead) == 8);

// A stock where the seat stands in the queue: the code, the side (not 0:
// buying), the best step + 1 and how many times the seat stands there.
struct BrokerSeatPlace {
    StockCode code;
    std::uint8_t buying;
    std::int8_t steps;
    std::int8_t number;
    std::uint8_t unused;
};
static_assert(sizeof(BrokerSeatPlace) == 12);

namespace brokerseatlayout {

// The block count (32 bits) over the header's count and option, the blocks
// after the header.
inline constexpr std::size_t kBlockCountAt = kWideCountAt;
inline constexpr std::size_t kBlocksAt = kPayloadAt;
inline constexpr std::size_t kSeatsAt = kPayloadAt;

}  // namespace brokerseatlayout

namespace bsolayout {

// A day's buy-sell records (kPacketBsoRecords): the asked first record and
// count echoed in the header's count and option, the day's date, the
// record count, the records.
inline constexpr std::size_t kDateAt = kPayloadAt;
inline constexpr std::size_t kCountAt = kDateAt + sizeof(std::int32_t);
inline constexpr std::size_t kRecordsAt = kCountAt + sizeof(std::int32_t);
inline constexpr std::size_t kRecordSize = 96;

}  // namespace bsolayout

namespace reportrecordlayout {

// A report's records for the formulas' data source (kPacketReportRecords):
// the slot (16 bits) in the header's count, the data's length (32 bits)
// after the header, then the data.
inline constexpr std::size_t kSlotAt = offsetof(RequestHeader, count);
inline constexpr std::size_t kLengthAt = kPayloadAt;
inline constexpr std::size_t kDataAt = kLengthAt + sizeof(std::int32_t);

}  // namespace reportrecordlayout

// An index's minute of the 16-byte records (kPacketTick16Records): its
// value, the day's volume and amount (hundreds) so far, and its rising and
// falling members.
struct IndexMinute16Record {
    std::int32_t value;
    std::uint32_t volume;
    float amount;
    std::uint16_t rising;
    std::uint16_t falling;
};
static_assert(sizeof(IndexMinute16Record) == 16);

namespace tick16layout {

// A day's 16-byte records (kPacketTick16Records): their count in the
// header's count, the records after the header.
inline constexpr std::size_t kRecordsAt = kPayloadAt;
inline constexpr std::size_t kRecordSize = sizeof(IndexMinute16Record);

}  // namespace tick16layout

namespace dayrequestlayout {

// A request for a stored day's records (ticks, buy-sell records): the
// stock's code, the first record (-1: the whole day) and how many, the
// date. A trend day request names its day (a date, or trading days back
// when below 0) where the first record goes.
inline constexpr std::size_t kCodeAt = kPayloadAt;
inline constexpr std::size_t kStartAt = kCodeAt + sizeof(StockCode);
inline constexpr std::size_t kCountAt = kStartAt + sizeof(std::int16_t);
inline constexpr std::size_t kDateAt = kCountAt + sizeof(std::int16_t);
inline constexpr std::size_t kTrendDayAt = kStartAt;
inline constexpr std::size_t kRequestSize = kDateAt + 4;

}  // namespace dayrequestlayout

namespace stockrequestlayout {

// A chart's request for one stock (chart/core StockRequestPacket): the
// header (its count the 8-byte units after it), the stock's code again,
// then what the request adds: the intraday region's trend day (as
// dayrequestlayout's), or its series list, an item count and the items
// (16 bits each).
inline constexpr std::size_t kCodeAt = kPayloadAt;
inline constexpr std::size_t kSize = kCodeAt + sizeof(StockCode);
inline constexpr std::size_t kItemsAt = kSize;
// The multi-day view's trend day request, 4 zero bytes longer than the
// others.
inline constexpr std::size_t kTrendDaysSize = dayrequestlayout::kRequestSize + sizeof(std::int32_t);
// The latest ticks (kPacketRecentTicks): how many (16 bits) after the
// code, in a request of kRecentTicksSize; a past day's ticks
// (kPacketTickRange): a day request (dayrequestlayout) of kDayTicksSize.
inline constexpr std::size_t kRecentTicksAt = kSize;
inline constexpr std::size_t kRecentTicksSize = dayrequestlayout::kRequestSize;
inline constexpr std::size_t kDayTicksSize = dayrequestlayout::kRequestSize + 2 * sizeof(std::int32_t);

}  // namespace stockrequestlayout

// A stock of the comprehensive ranking answer (kPacketRanking81): its code,
// price and the value it is ranked by.
struct RankingRecord {
    StockCode code;
    std::int32_t price;
    std::int32_t value;
};
static_assert(sizeof(RankingRecord) == 16);

// The comprehensive ranking request's own part: the market, the stocks
// wanted per kind and the kinds (a bit each); the header names the market
// too and counts two units. The request is kRequestSize long.
struct RankingRequest {
    WORD market;
    std::int16_t rows;
    WORD kinds;
    // The number of the stored ranking ("81" file) answered offline.
    std::int16_t file = 0;
};
static_assert(sizeof(RankingRequest) == 8);

namespace rankinglayout {

inline constexpr std::size_t kRequestAt = kPayloadAt;
inline constexpr std::int16_t kRequestUnits = 2;
inline constexpr std::size_t kRequestSize = 36;

// The kinds the answer carries (a bit each), the stocks per kind and the
// minutes of a period ranking; the records follow, kind by kind. The kinds
// and count are the header's count and option.
inline constexpr std::size_t kKindsAt = offsetof(RequestHeader, count);
inline constexpr std::size_t kCountAt = offsetof(RequestHeader, option);
inline constexpr std::size_t kMinutesAt = kPayloadAt + sizeof(std::int16_t);
inline constexpr std::size_t kRecordsAt = kMinutesAt + sizeof(std::int16_t);

}  // namespace rankinglayout

// A real-time commentary item of the commentary answer (kPacketCommentary):
// its date and time, the title (zero padded), its kind (1: the text is the
// name of the whole text's file) and the length of the text that follows
// (an empty text still takes one byte).
struct CommentaryItemHead {
    std::int32_t date;
    std::int32_t time;
    char title[64];
    std::int16_t kind;
    std::uint16_t length;
};
static_assert(sizeof(CommentaryItemHead) == 76);

namespace commentarylayout {

// The header's count is the commentary source, its option the items.
inline constexpr std::size_t kItemsAt = kPayloadAt;

}  // namespace commentarylayout

// An index of the index tickers answer and push (kPacketIndexTickers), the
// entries after the header (their count in its count): the code, the last
// price, volume and amount and six values of its quote body
// (IndexQuoteBody).
struct IndexTickerRecord {
    StockCode code;
    std::int32_t last;
    std::uint32_t volume;
    float amount;
    std::uint16_t advancing;
    std::uint16_t declining;
    std::int16_t averageRatio;
    std::int16_t leadRising;
    std::int16_t leadFalling;
    std::uint16_t members;
};
static_assert(sizeof(IndexTickerRecord) == 32);

namespace indextickerlayout {

inline constexpr std::size_t kRecordsAt = kPayloadAt;

}  // namespace indextickerlayout

// A stock's figures of the day (kPacketDayFigures): the trading minute
// they reach, the day's volume, amount, last price and trades, then the
// days before's prices (disk/files/BarFigures.h); 4 bytes not written.
struct DayFiguresRecord {
    std::int32_t minute;
    std::uint32_t volume;
    float amount;
    std::int32_t last;
    std::uint32_t trades;
    std::int32_t prices[7];
    std::uint8_t unused[4];
};
static_assert(sizeof(DayFiguresRecord) == 52);

// A Hong Kong stock's statistics (kPacketHongKongStatistics): the minutes
// elapsed, the day's volume, amount, previous close and trades, three
// ratios x 1000, then the days before's prices and volatility
// (disk/files/BarFigures.h).
struct HongKongStatisticsRecord {
    std::int32_t minutes;
    std::uint32_t volume;
    float amount;
    std::int32_t reference;
    std::uint32_t trades;
    std::int32_t ratios[3];
    std::int32_t prices[7];
    std::int32_t volatility;
};
static_assert(sizeof(HongKongStatisticsRecord) == 64);

namespace statisticslayout {

// Both records from the header's count on.
inline constexpr std::size_t kRecordAt = kAfterCodeAt;
inline constexpr std::size_t kDayFiguresSize = kRecordAt + sizeof(DayFiguresRecord);
inline constexpr std::size_t kHongKongSize = kRecordAt + sizeof(HongKongStatisticsRecord);
inline constexpr std::size_t kHongKongFiguresAt = kRecordAt + offsetof(HongKongStatisticsRecord, prices);

}  // namespace statisticslayout

// The account notice (kPacketAccountNotice) after the header: the user's
// name (zero padded) and the days the account has left.
struct AccountNoticeRecord {
    std::uint8_t unused[28];
    char user[20];
    std::int32_t daysLeft;
};
static_assert(sizeof(AccountNoticeRecord) == 52);

namespace accountnoticelayout {

inline constexpr std::size_t kRecordAt = kPayloadAt;
inline constexpr std::size_t kUserAt = kRecordAt + offsetof(AccountNoticeRecord, user);
inline constexpr std::size_t kDaysLeftAt = kRecordAt + offsetof(AccountNoticeRecord, daysLeft);

}  // namespace accountnoticelayout

// The server process list (kPacketServerProcessList): over the header the
// entry count, each entry's text length and the bytes skipped after each
// text; the entries from kEntriesAt, each a 32-bit number, the text and the
// skipped bytes.
struct ServerProcessListHead {
    WORD type;
    std::uint8_t unused1[2];
    std::uint32_t count;
    std::uint8_t unused2[4];
    std::uint32_t textLength;
    std::uint32_t skipped;
    std::uint8_t unused3[8];
};
static_assert(sizeof(ServerProcessListHead) == 28);

namespace processlistlayout {

inline constexpr std::size_t kEntriesAt = sizeof(ServerProcessListHead);

}  // namespace processlistlayout

// A stock's new record values in the stock updates answer
// (kPacketStockUpdates): the code, its record's reference price and extra
// value, 16 bytes not read. The entries from kEntriesAt, their count (16
// bits) in the header's count.
struct StockUpdateRecord {
    StockCode code;
    std::int32_t referencePrice;
    std::int32_t extraValue;
    std::uint8_t unused[16];
};
static_assert(sizeof(StockUpdateRecord) == 32);

namespace stockupdatelayout {

inline constexpr std::size_t kEntriesAt = kPayloadAt + 16;

}  // namespace stockupdatelayout

// The notice request (kPacketNoticeRequest) after the header: the notice's
// value at 260 of a record the request pads to kRequestSize; the header
// counts kRequestUnits and names the stock.
struct NoticeRequestRecord {
    std::uint8_t unused[260];
    std::int32_t value;
};
static_assert(sizeof(NoticeRequestRecord) == 264);

namespace noticerequestlayout {

inline constexpr std::size_t kRecordAt = kPayloadAt;
inline constexpr std::size_t kValueAt = kRecordAt + offsetof(NoticeRequestRecord, value);
inline constexpr std::int16_t kRequestUnits = 34;
inline constexpr std::size_t kRequestSize = 297;

}  // namespace noticerequestlayout

// The head of a compressed answer, which a server may send in place of any
// answer (platform/net/AnswerCompressionApi.h): the type, the compressed
// stream's length and the answer's; the zlib stream follows.
struct CompressedAnswerHead {
    WORD type;
    std::uint16_t unused;
    std::int32_t packedLength;
    std::int32_t unpackedLength;
};
static_assert(sizeof(CompressedAnswerHead) == 12);

// A text request (kPacketText) after the header: a value of the sender's
// and the text's length; the text and its terminating zero follow, padded
// to the whole request units the header counts.
struct TextRequestHead {
    std::uint32_t value;
    std::uint32_t length;
};
static_assert(sizeof(TextRequestHead) == 8);

// The payload of a bar upload (kPacketUploadBars): two words not read,
// the bar count, the data kind and the stock; its bars (disk/files
// KLineRecord) follow.
struct BarUploadHead {
    std::uint8_t unused[8];
    WORD count;
    WORD dataKind;
    StockCode code;
};
static_assert(sizeof(BarUploadHead) == 20);

// The add-account request (kPacketAddAccount) from the header's option on
// (the header counts one): the command, the user's name and password, the
// limit and overtime numbers and a comment, texts zero padded.
struct AccountRequestRecord {
    std::uint8_t command;
    std::uint8_t unused1[4];
    char user[16];
    char password[16];
    std::uint8_t unused2;
    std::uint8_t limit;
    std::uint8_t overtime;
    std::uint8_t unused3[4];
    char comment[128];
};
static_assert(sizeof(AccountRequestRecord) == 172);

namespace accountrequestlayout {

inline constexpr std::size_t kRecordAt = offsetof(RequestHeader, option);

}  // namespace accountrequestlayout

// A forced-configuration answer (kPacketForcedConfig) after the header:
// the settings file's path, zero padded, and the text's length with its
// closing zero; the text follows.
struct ForcedConfigHead {
    char path[256];
    std::int32_t textLength;
};
static_assert(sizeof(ForcedConfigHead) == 260);

namespace forcedconfiglayout {

inline constexpr std::size_t kTextAt = kPayloadAt + sizeof(ForcedConfigHead);

}  // namespace forcedconfiglayout
