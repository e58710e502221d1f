// The rows of futures and foreign markets, foreign exchange and Hong Kong
// stocks, whose quote parts have layouts of their own.

#include <cstddef>
#include <cstdint>

#include "comm/CStockInfo.h"
#include "comm/FieldIds.h"
#include "comm/HkStaticTable.h"
#include "comm/MarketVocabulary.h"
#include "comm/PacketLayouts.h"
#include "grid/GridRowWriter.h"
#include "grid/ReportFieldIds.h"

namespace {

// Byte offsets for the bounded reads of WriteFuturesRow. Two names differ from the body's:
// kSecondPrice is its settlement and kTradingUnit its serverLot.
struct FuturesQuote {
    using B = FuturesQuoteBody;
    static constexpr std::size_t kOpen = offsetof(B, open), kHigh = offsetof(B, high), kLow = offsetof(B, low);
    static constexpr std::size_t kLast = offsetof(B, last), kVolume = offsetof(B, volume);
    static constexpr std::size_t kOpenInterest = offsetof(B, openInterest);
    static constexpr std::size_t kBidPrice = offsetof(B, bid), kBidVolume = offsetof(B, bidVolume);
    static constexpr std::size_t kAskPrice = offsetof(B, ask), kAskVolume = offsetof(B, askVolume);
    static constexpr std::size_t kPreviousSettlement = offsetof(B, previousSettlement);
    static constexpr std::size_t kSecondPrice = offsetof(B, settlement);
    static constexpr std::size_t kHistoricHigh = offsetof(B, historicHigh), kHistoricLow = offsetof(B, historicLow);
    static constexpr std::size_t kUpperLimit = offsetof(B, limitUp), kLowerLimit = offsetof(B, limitDown);
    static constexpr std::size_t kTradingUnit = offsetof(B, serverLot), kAveragePrice = offsetof(B, average);
};

// No volume or amount is read from this layout, which is why WriteForexRow sends those fields as
// Empty.
struct ForexQuote {
    using B = ForexQuoteBody;
    static constexpr std::size_t kOpen = offsetof(B, open), kHigh = offsetof(B, high), kLow = offsetof(B, low);
    static constexpr std::size_t kLast = offsetof(B, last), kBidPrice = offsetof(B, bid), kAskPrice = offsetof(B, ask);
};

// One bid and one ask price, but five volumes for each side; WriteHKRow derives the other level
// prices. kTurnover reads the body's yield and kStaticValue its boardLot.
struct HKQuote {
    using B = HongKongQuoteBody;
    static constexpr std::size_t kOpen = offsetof(B, open), kHigh = offsetof(B, high), kLow = offsetof(B, low);
    static constexpr std::size_t kLast = offsetof(B, last), kVolume = offsetof(B, volume), kAmount = offsetof(B, amount);
    static constexpr std::size_t kBidPrice = offsetof(B, bid), kAskPrice = offsetof(B, ask);
    static constexpr std::size_t kTurnover = offsetof(B, yield);
    static constexpr std::size_t kBidVolumes = offsetof(B, bidVolumes), kAskVolumes = offsetof(B, askVolumes);
    static constexpr std::size_t kStaticValue = offsetof(B, boardLot);
};

// The extra part (the head values): current, outer and inner volume; a
// Hong Kong row's price-earnings ratio times 100.
constexpr std::size_t kExtraPartCurrentVolume = offsetof(QuoteHeadValues, lastVolume);
constexpr std::size_t kExtraPartOuterVolume = offsetof(QuoteHeadValues, outerVolume);
constexpr std::size_t kExtraPartInnerVolume = offsetof(QuoteHeadValues, innerVolume);
constexpr std::size_t kExtraPartPriceEarnings = offsetof(QuoteHeadValues, status);

// Decimals of a foreign-exchange reciprocal by the size of unit / last.
short ReciprocalDecimals(int priceUnit, int last) {
    // The caller must rule out a last of 0 before this division. The larger the reciprocal, the
    // fewer decimals it needs: unit 10000 and last 800 give ratio 12 and so 3 decimals, and the
    // reciprocal 125000 over 10000 reads 12.500.
    const int ratio = priceUnit / last;
    if (ratio >= 10000) return 0;
    if (ratio >= 1000) return 1;
    if (ratio >= 100) return 2;
    if (ratio >= 10) return 3;
    return 4;
}

}  // namespace

// Fills two families of fields from the same values, the general ones and the futures ones. A
// table may have columns of either or both, since Put skips a field without a column.
void GridRowWriter::WriteFuturesRow(std::span<const BYTE> quote, std::span<const BYTE> extra) {
    using Q = FuturesQuote;
    auto at = [&](std::size_t offset) { return ReadInt(quote, offset); };
    const int settlement = at(Q::kPreviousSettlement);
    // Must come before the first cell is built, because Direction, Price, Change and ChangePercent
    // all read m_row.reference. The new reference stays in this writer for later calls; the
    // caller's Row is not touched.
    if (settlement > 0) m_row.reference = settlement;
    const int last = at(Q::kLast), high = at(Q::kHigh), low = at(Q::kLow), volume = at(Q::kVolume);
    const int unit = at(Q::kTradingUnit);
    const int currentVolume = ReadInt(extra, kExtraPartCurrentVolume);
    const bool referenced = m_row.reference > 0;
    // ChangePercent covers a reference of 0 by itself but would divide by a negative one, so the
    // stricter test is made here. Two fields share the result.
    const Cell changePercent = referenced ? ChangePercent(last) : Empty();

    Put(kFieldDirectionMark, Direction(last));
    Put(kFieldOpen, Price(at(Q::kOpen)));
    Put(kFieldPrice, Price(last));
    Put(kFieldChange, ChangeIfReferenced(last));
    // The unit 0 makes Volume fall back to 1, so the count goes out undivided. Total volume, deal
    // volume and the buy, sell, bid and ask prices of the futures columns use the exchanged mark;
    // the other fields keep the flags as given.
    PutExchanged(kFieldTotalVolume, Volume(volume, 0, 1));
    Put(kFieldCurrentVolume, Volume(currentVolume, 0, 1));
    Put(kFieldHigh, Price(high));
    Put(kFieldLow, Price(low));
    PutExchanged(kFieldBuy, Price(at(Q::kBidPrice)));
    PutExchanged(kFieldSell, Price(at(Q::kAskPrice)));
    Put(kFieldChangePercent, changePercent);
    Put(kFieldPreviousClose, Price(m_row.stock.referencePrice));
    PutEmpty({kFieldVolumeRatio});
    Put(kFieldBidVolume, Volume(at(Q::kBidVolume), 0, 1));
    Put(kFieldBidPrice, Price(at(Q::kBidPrice)));
    Put(kFieldAskPrice, Price(at(Q::kAskPrice)));
    Put(kFieldAskVolume, Volume(at(Q::kAskVolume), 0, 1));
    Put(kFieldInnerVolume, Volume(ReadInt(extra, kExtraPartInnerVolume), 0, 1));
    Put(kFieldOuterVolume, Volume(ReadInt(extra, kExtraPartOuterVolume), 0, 1));
    PutEmpty({kFieldAmount});
    // The average comes ready from the record, so AveragePrice is not needed, and it gets 3
    // decimals whatever the row's prices show.
    Put(kFieldAveragePrice, Number(at(Q::kAveragePrice), m_row.reference, m_row.priceUnit, 3));
    // Amplitude would measure against the stock's referencePrice; here the base is the row's
    // reference, usually the previous settlement. High 3150 and low 3090 on 3000 give 6000 / 3000
    // = 2.00.
    Put(kFieldAmplitude, m_row.reference == 0 ? Empty()
                                                : Number((static_cast<long long>(high) - low) * 100, 0,
                                                         m_row.reference, 2));
    Put(kFieldFuturesOpen, Price(at(Q::kOpen)));
    Put(kFieldFuturesPreviousClose, Price(m_row.stock.referencePrice));
    Put(kFieldLatestPrice, Price(last));
    Put(kFieldFuturesChange, ChangeIfReferenced(last));
    // The same volume as the total above, but divided by the record's lot: 5000 with a lot of 10
    // stands for 500 here and for 5000 there. A lot of 0 leaves it undivided.
    PutExchanged(kFieldDealVolume, Volume(volume, unit, 1));
    Put(kFieldFuturesCurrentVolume, Volume(currentVolume, unit, 1));
    Put(kFieldFuturesHigh, Price(high));
    Put(kFieldFuturesLow, Price(low));
    PutExchanged(kFieldFuturesBidPrice, Price(at(Q::kBidPrice)));
    Put(kFieldFuturesBidVolume, Volume(at(Q::kBidVolume), unit, 1));
    PutExchanged(kFieldFuturesAskPrice, Price(at(Q::kAskPrice)));
    Put(kFieldFuturesAskVolume, Volume(at(Q::kAskVolume), unit, 1));
    Put(kFieldFuturesChangePercent, changePercent);
    Put(kFieldOpenInterest, Volume(at(Q::kOpenInterest), 0, 1));
    // Shows the record's own value, even when it is not positive and the row kept its earlier
    // reference.
    Put(kFieldPreviousSettlement, Price(settlement));
    Put(kFieldHistoricHigh, Price(at(Q::kHistoricHigh)));
    Put(kFieldHistoricLow, Price(at(Q::kHistoricLow)));
    Put(kFieldUpperLimit, Price(at(Q::kUpperLimit)));
    Put(kFieldLowerLimit, Price(at(Q::kLowerLimit)));
    const int second = at(Q::kSecondPrice);
    // The change from the previous settlement to the record's settlement, held at 0 while the
    // latter is still 0. A second price of 3060 on 3000 gives 60 and, in the percent field, 6000 /
    // 3000 = 2.00.
    const long long secondChange = second == 0 ? 0 : static_cast<long long>(second) - settlement;
    Put(kFieldSecondChange, Number(secondChange, 0, m_row.priceUnit, m_row.priceDecimals));
    // The settlement is the divisor, so this field tests it directly; a positive m_row.reference
    // would not prove that it is positive.
    Put(kFieldSecondChangePercent, settlement > 0 ? Number(secondChange * 100, 0, settlement, 2) : Empty());
    PutEmpty({kFieldExtraValue10000, kFieldExtraValue100});
}

// The extra part is not read, as no volume is shown; the parameter keeps the signature in line
// with the other row methods.
void GridRowWriter::WriteForexRow(std::span<const BYTE> quote, std::span<const BYTE>) {
    using Q = ForexQuote;
    auto at = [&](std::size_t offset) { return ReadInt(quote, offset); };
    const int last = at(Q::kLast), high = at(Q::kHigh), low = at(Q::kLow);

    Put(kFieldDirectionMark, Direction(last));
    // Without a last price the rate has no reciprocal.
    Put(kFieldReciprocal, last == 0 ? Empty() : Reciprocal(last, ReciprocalDecimals(m_row.priceUnit, last)));
    Put(kFieldOpen, Price(at(Q::kOpen)));
    Put(kFieldPrice, Price(last));
    Put(kFieldChange, ChangeIfReferenced(last));
    // Written as 0, yet through PutExchanged, so the field carries the same mark as in a futures
    // row.
    PutExchanged(kFieldTotalVolume, Empty());
    PutEmpty({kFieldCurrentVolume});
    Put(kFieldHigh, Price(high));
    Put(kFieldLow, Price(low));
    PutExchanged(kFieldBuy, Price(at(Q::kBidPrice)));
    PutExchanged(kFieldSell, Price(at(Q::kAskPrice)));
    Put(kFieldChangePercent, m_row.reference > 0 ? ChangePercent(last) : Empty());
    Put(kFieldPreviousClose, Price(m_row.stock.referencePrice));
    PutEmpty({kFieldVolumeRatio, kFieldBidVolume});
    Put(kFieldBidPrice, Price(at(Q::kBidPrice)));
    Put(kFieldAskPrice, Price(at(Q::kAskPrice)));
    PutEmpty({kFieldAskVolume, kFieldInnerVolume, kFieldOuterVolume, kFieldAmount, kFieldAveragePrice});
    // Based on the stock's referencePrice, whereas the change fields above use m_row.reference.
    Put(kFieldAmplitude, Amplitude(high, low));
    PutEmpty({kFieldBidAskRatio, kFieldBidAskDifference});
    for (int field = kFieldBidPrice1; field <= kFieldAskVolume5; ++field) Put(static_cast<WORD>(field), Empty());
    PutEmpty({kFieldExtraValue10000, kFieldExtraValue100, kFieldTurnoverRate, kFieldAverageVolume5,
              kFieldPriceEarnings});
}

// Calculates with the same builders as a stock row, but volumes go out undivided, and turnover and
// price-earnings come ready from the record instead of from finance data.
void GridRowWriter::WriteHKRow(std::span<const BYTE> quote, std::span<const BYTE> extra) {
    using Q = HKQuote;
    auto at = [&](std::size_t offset) { return ReadInt(quote, offset); };
    // A side effect outside the table: it happens on each call, whichever columns the table has.
    SetHkStaticEntry(&m_row.stock.code, at(Q::kStaticValue));
    const int last = at(Q::kLast), high = at(Q::kHigh), low = at(Q::kLow);
    // Unsigned, as VolumeRatio and AveragePrice expect it, so a large volume does not turn
    // negative.
    const auto volume = static_cast<std::uint32_t>(at(Q::kVolume));
    const float amount = ReadFloat(quote, Q::kAmount);
    const int bid = at(Q::kBidPrice), ask = at(Q::kAskPrice);
    const WORD marketType = m_row.stock.code.marketType;
    const int unit = m_row.priceUnit;
    // GetHKPriceSpread is given the price as a decimal number, so the integer price is divided by
    // the unit first and the spread multiplied back: a spread of 0.5 with unit 1000 is a step of
    // 500. The price unit must not be 0.
    const auto bidStep = static_cast<int>(GetHKPriceSpread(static_cast<float>(bid) / unit, marketType) * unit);
    const auto askStep = static_cast<int>(GetHKPriceSpread(static_cast<float>(ask) / unit, marketType) * unit);
    // Volumes lie 4 bytes apart with no prices between them, unlike the 8-byte levels of a stock
    // record; level 3 is at + 12.
    auto bidVolume = [&](int level) { return at(Q::kBidVolumes + 4 * level); };
    auto askVolume = [&](int level) { return at(Q::kAskVolumes + 4 * level); };
    long long bids = 0, asks = 0;
    for (int level = 0; level < 5; ++level) {
        bids += bidVolume(level);
        asks += askVolume(level);
    }

    Put(kFieldDirectionMark, Direction(last));
    Put(kFieldReciprocal, Reciprocal(last, m_row.priceDecimals));
    Put(kFieldOpen, Price(at(Q::kOpen)));
    Put(kFieldPrice, Price(last));
    Put(kFieldChange, Change(last));
    Put(kFieldTotalVolume, Volume(volume, 0, 1));
    Put(kFieldCurrentVolume, Volume(ReadInt(extra, kExtraPartCurrentVolume), 0, 1));
    Put(kFieldHigh, Price(high));
    Put(kFieldLow, Price(low));
    Put(kFieldBuy, Price(bid));
    Put(kFieldSell, Price(ask));
    Put(kFieldChangePercent, ChangePercent(last));
    Put(kFieldPreviousClose, Price(m_row.stock.referencePrice));
    Put(kFieldVolumeRatio, VolumeRatio(volume, extra));
    Put(kFieldBidVolume, Volume(bidVolume(0), 0, 1));
    Put(kFieldBidPrice, Price(bid));
    Put(kFieldAskPrice, Price(ask));
    Put(kFieldAskVolume, Volume(askVolume(0), 0, 1));
    Put(kFieldInnerVolume, Volume(ReadInt(extra, kExtraPartInnerVolume), 0, 1));
    Put(kFieldOuterVolume, Volume(ReadInt(extra, kExtraPartOuterVolume), 0, 1));
    Put(kFieldAmount, Number(static_cast<long long>(amount), 0, 10000, 2));
    Put(kFieldAveragePrice, AveragePrice(amount, volume));
    Put(kFieldAmplitude, Amplitude(high, low));
    Put(kFieldBidAskRatio, OrderRatio(bids, asks));
    Put(kFieldBidAskDifference, Volume(bids - asks, 0, 1));
    for (int level = 0; level < 5; ++level) {
        // The record has just the best price, so deeper bids are counted down by one step per
        // level, and the step found at the best bid serves all five. A bid of 50000 with step 50
        // gives 49950 at level 1 and 49800 at level 4.
        Put(static_cast<WORD>(kFieldBidPrice1 + 2 * level), Price(bid - level * bidStep));
        Put(static_cast<WORD>(kFieldBidVolume1 + 2 * level), Volume(bidVolume(level), 0, 1));
    }
    for (int level = 0; level < 5; ++level) {
        // Asks move away from the best price in the other direction, upwards, with the step found
        // at the ask, which can differ from the bid's.
        Put(static_cast<WORD>(kFieldAskPrice1 + 2 * level), Price(ask + level * askStep));
        Put(static_cast<WORD>(kFieldAskVolume1 + 2 * level), Volume(askVolume(level), 0, 1));
    }
    PutEmpty({kFieldExtraValue10000, kFieldExtraValue100});
    // Held in price units by the record, hence the divisor.
    Put(kFieldTurnoverRate, Number(at(Q::kTurnover), 0, unit, m_row.priceDecimals));
    Put(kFieldAverageVolume5, Number(m_row.stock.extraValue, 0, 1, 0));
    // Already a ratio times 100: 1525 stands for 15.25.
    Put(kFieldPriceEarnings, Number(ReadInt(extra, kExtraPartPriceEarnings), 0, 100, 2));
}
