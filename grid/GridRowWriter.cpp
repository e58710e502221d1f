/*
 * Turns one quote record into the cells of one report row. The row methods pull raw integers and
 * floats out of the record's byte spans by offset, the cell builders pair them with a reference, a
 * divisor and a number of decimals, and Put finds the column and hands the cell to the Target.
 * Nothing is scaled to a displayed number here; the divisor travels with the value. All cells
 * share m_row, whose flags PutExchanged changes for the length of one write. RecordTexts stands
 * apart: it uses no Target and returns pairs of field and text.
 */
#include "grid/GridRowWriter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "comm/CStockInfo.h"
#include "comm/FieldIds.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/QuoteFields.h"
#include "comm/TurnoverShareBase.h"
#include "grid/ReportFieldIds.h"

namespace {

// Offsets of the extra part of a quote record (its head values).
constexpr std::size_t kExtraMinute = offsetof(QuoteHeadValues, minute);
constexpr std::size_t kExtraCurrentVolume = offsetof(QuoteHeadValues, lastVolume);
constexpr std::size_t kExtraOuterVolume = offsetof(QuoteHeadValues, outerVolume);
constexpr std::size_t kExtraInnerVolume = offsetof(QuoteHeadValues, innerVolume);

// The quote part of a stock.
struct StockQuote {
    using B = StockQuoteBody;
    // These offsets serve index rows too: WriteIndexRow reads open, high, low, last, volume and
    // amount through them, so StockQuoteBody and IndexQuoteBody must keep those fields at the same
    // positions.
    static constexpr std::size_t kOpen = offsetof(B, open), kHigh = offsetof(B, high), kLow = offsetof(B, low);
    static constexpr std::size_t kLast = offsetof(B, last), kVolume = offsetof(B, volume), kAmount = offsetof(B, amount);
    static constexpr std::size_t kBids = offsetof(B, bids), kAsks = offsetof(B, asks);
    static constexpr std::size_t kTradingUnit = offsetof(B, lot), kExtraValue = offsetof(B, netValue);
};

// The quote part of an index.
struct IndexQuote {
    using B = IndexQuoteBody;
    static constexpr std::size_t kBidVolume = offsetof(B, buyVolume), kAskVolume = offsetof(B, sellVolume);
    static constexpr std::size_t kTradingUnit = offsetof(B, lot);
};

// Used when the record's own lot is 0, so that the divisor does not become 0.
constexpr int kStockVolumeDivisor = 100;

// The builders compute in 64 bits because a price times 100 can leave the int range; clamping
// keeps the sign and size plausible where a plain cast would wrap. 3,000,000,000 becomes
// 2,147,483,647.
int SaturateToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Half away from zero, then truncated.
long long RoundAwayFromZero(double value) {
    return static_cast<long long>(value > 0 ? value + 0.5 : value - 0.5);
}

// The same 32 bits taken as unsigned, so a volume above 2,147,483,647 stays positive in the ratio
// and average calculations.
std::uint32_t ReadUnsigned(std::span<const BYTE> part, std::size_t offset) {
    return static_cast<std::uint32_t>(GridRowWriter::ReadInt(part, offset));
}

// A finance value whose integer part is the invalid marker counts as 0.
double ValidFinanceValue(double value) {
    return static_cast<long long>(value) == static_cast<long long>(kMissingValue) ? 0.0 : value;
}

}  // namespace

// m_row is a copy, so its flags and reference can change here without touching the caller's Row.
// The target and the row's stock are held by reference and must outlive the writer.
GridRowWriter::GridRowWriter(Target& target, const Row& row) : m_target(target), m_row(row) {}

std::int32_t GridRowWriter::ReadInt(std::span<const BYTE> part, std::size_t offset) {
    std::int32_t value = 0;
    // All four bytes must lie inside the part; a value cut off by the end reads as 0, not as its
    // first bytes. The copy also works at offsets that are not aligned for an int.
    if (offset + sizeof value <= part.size()) std::memcpy(&value, part.data() + offset, sizeof value);
    return value;
}

// Goes through ReadInt to share its bounds check; the 0 bits of a value past the end are 0.0f.
float GridRowWriter::ReadFloat(std::span<const BYTE> part, std::size_t offset) {
    const std::int32_t bits = ReadInt(part, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// True means that the field has a column, not that something was written: a kNone cell leaves the
// column alone and still returns true. The fixed text is tested first and therefore wins over
// every kind of cell, kNone included.
bool GridRowWriter::Put(WORD fieldId, const Cell& cell) {
    CString fixedText;
    const int column = m_target.FindFieldColumn(fieldId, fixedText);
    if (column < 0) return false;
    const unsigned flags = m_row.flags;
    if (!fixedText.IsEmpty()) {
        m_target.WriteText(column, fixedText, flags);
        return true;
    }
    switch (cell.kind) {
        case Cell::kText: m_target.WriteText(column, cell.text, flags); break;
        case Cell::kNumber:
            m_target.WriteNumber(column, cell.value, cell.reference, cell.divisor, cell.decimals, flags);
            break;
        case Cell::kValue:
            m_target.WriteValue(column, cell.floatValue, cell.reference, cell.divisor, cell.decimals, flags);
            break;
        case Cell::kNone: break;
    }
    return true;
}

void GridRowWriter::PutEither(WORD fieldId, WORD otherFieldId, const Cell& cell) {
    if (!Put(fieldId, cell)) Put(otherFieldId, cell);
}

void GridRowWriter::PutEmpty(std::initializer_list<WORD> fieldIds) {
    for (const WORD fieldId : fieldIds) Put(fieldId, Empty());
}

// Put reads the flags from m_row, so they are changed there and restored afterwards; without the
// restore the following fields would carry the wrong mark. Flags 0x24 become 0x60 for this one
// write, while 0x20 stays 0x20 because there is no change mark to move.
void GridRowWriter::PutExchanged(WORD fieldId, const Cell& cell) {
    const unsigned flags = m_row.flags;
    if ((flags & kPushedUpdate) && m_row.styled) {
        m_row.flags = (flags & ~kChangeMark) | ((flags & kChangeMark) ? kVolumeChangeMark : 0);
    }
    Put(fieldId, cell);
    m_row.flags = flags;
}

GridRowWriter::Cell GridRowWriter::Number(long long value, int reference, int divisor, short decimals) {
    Cell cell;
    cell.kind = Cell::kNumber;
    cell.value = SaturateToInt(value);
    cell.reference = reference;
    cell.divisor = divisor;
    cell.decimals = decimals;
    return cell;
}

GridRowWriter::Cell GridRowWriter::FloatValue(float value, int divisor, short decimals) {
    Cell cell;
    cell.kind = Cell::kValue;
    cell.floatValue = value;
    cell.divisor = divisor;
    cell.decimals = decimals;
    return cell;
}

GridRowWriter::Cell GridRowWriter::Text(const char* text) {
    Cell cell;
    cell.kind = Cell::kText;
    cell.text = text;
    return cell;
}

// The price stays in its integer form: 1234 with a price unit of 100 is sent as value 1234 and
// divisor 100, and stands for 12.34.
GridRowWriter::Cell GridRowWriter::Price(int price) const {
    return Number(price, m_row.reference, m_row.priceUnit, m_row.priceDecimals);
}

// Callers that want undivided volumes pass a trading unit of 0 and a fallback of 1.
GridRowWriter::Cell GridRowWriter::Volume(long long volume, int tradingUnit, int fallback) {
    return Number(volume, 0, tradingUnit != 0 ? tradingUnit : fallback, 0);
}

GridRowWriter::Cell GridRowWriter::Direction(int last) const {
    return Text(last > m_row.reference ? "+" : last < m_row.reference ? "-" : " ");
}

// With prices held as price * unit, the reciprocal in the same form is unit * unit / last. For
// unit 10000 and last 12500 that is 100000000 / 12500 = 8000, or 0.8. The product is formed in 64
// bits since a unit of 100000 would already overflow an int.
GridRowWriter::Cell GridRowWriter::Reciprocal(int last, short decimals) const {
    const long long unit = m_row.priceUnit;
    const long long value = last == 0 ? 0 : unit * unit / last;
    return Number(value, m_row.reference, m_row.priceUnit, decimals);
}

// A last price of 0 counts as no trade and gives a change of 0, not the whole reference as a loss.
// The cell's own reference is 0 because a change is signed against zero.
GridRowWriter::Cell GridRowWriter::Change(int last) const {
    const long long change = last == 0 ? 0 : static_cast<long long>(last) - m_row.reference;
    return Number(change, 0, m_row.priceUnit, m_row.priceDecimals);
}

GridRowWriter::Cell GridRowWriter::ChangeIfReferenced(int last) const {
    return m_row.reference > 0 ? Change(last) : Empty();
}

// The division is left to the Target: last 1050 against reference 1000 sends 5000 with divisor
// 1000, which is 5.00. For a reference of 0 the Target receives value 0 and divisor 0.
GridRowWriter::Cell GridRowWriter::ChangePercent(int last) const {
    constexpr short kPercentDecimals = 2;
    if (m_row.reference == 0) return Number(0, 0, 0, kPercentDecimals);
    const long long change = last == 0 ? 0 : (static_cast<long long>(last) - m_row.reference) * 100;
    return Number(change, 0, m_row.reference, kPercentDecimals);
}

// Measured against the stock's referencePrice, not m_row.reference, which can be a different
// price. High 1050 and low 1000 on 1000 give 5000 / 1000 = 5.00.
GridRowWriter::Cell GridRowWriter::Amplitude(int high, int low) const {
    const int previousClose = m_row.stock.referencePrice;
    if (previousClose <= 0) return Number(0, 0, 0, 2);
    return Number((static_cast<long long>(high) - low) * 100, 0, previousClose, 2);
}

// Compares the volume so far with the average scaled to the elapsed part of the day. With average
// 50, 240 trading minutes, minute 59 and volume 2000 the result is 2000 * 240 / (50 * 60) = 160,
// shown over 100 as 1.60. The minute counts from 0, so adding 1 also keeps the denominator above
// 0.
GridRowWriter::Cell GridRowWriter::VolumeRatio(std::uint32_t volume, std::span<const BYTE> extra) const {
    const auto average = static_cast<std::uint32_t>(m_row.stock.extraValue);
    // A kNone cell: Put leaves the column as it is unless the market has a fixed text for it.
    if (average == 0) return Cell{};
    const auto minutes = static_cast<std::uint16_t>(GetTradingMinuteCount(m_row.stock.code.marketType));
    const auto minute = static_cast<std::uint16_t>(ReadInt(extra, kExtraMinute));
    const double ratio = static_cast<double>(volume) * minutes / (static_cast<double>(average) * (minute + 1));
    return Number(RoundAwayFromZero(ratio), 0, 100, 2);
}

// Multiplying by the price unit brings the average into the integer form Price expects: amount
// 1050000 over volume 100000 with unit 100 is 1050, or 10.50. The fraction is dropped, and a
// volume of 0 gives 0.
GridRowWriter::Cell GridRowWriter::AveragePrice(float amount, std::uint32_t volume) const {
    const double average = volume == 0 ? 0.0 : static_cast<double>(amount) * m_row.priceUnit / volume;
    return Price(SaturateToInt(static_cast<long long>(average)));
}

// The surplus of bids as a share of both sides, in hundredths of a percent: 300 against 100 gives
// 200 * 10000 / 400 = 5000, or 50.00. The first test also keeps two empty sides from dividing by
// 0.
GridRowWriter::Cell GridRowWriter::OrderRatio(long long bids, long long asks) {
    if (bids + asks == 0 || bids - asks == 0) return Number(0, 0, 100, 2);
    return Number(RoundAwayFromZero(static_cast<double>(bids - asks) * 10000 / static_cast<double>(bids + asks)), 0,
                  100, 2);
}

GridRowWriter::Cell GridRowWriter::Turnover(std::uint32_t volume) const {
    double turnover = 0;
    if (const FinanceRecord* finance = FindFinanceRecord(&m_row.stock.code)) {
        const double shares = GetCirculatingShares(finance->values, &m_row.stock.code);
        // Without a usable share count the turnover stays 0 and is still written, so the column
        // shows a number for stocks that have no finance record.
        if (shares != kMissingValue && shares != 0) turnover = volume / TurnoverShareBase(shares);
    }
    return Number(static_cast<long long>(turnover), 0, 10000, 2);
}

// Price over earnings per share, kept in price units: last 1500, unit 100 and earnings 0.5 give
// perUnit 50 and 1500 / 50 * 100 = 3000, or 30.00. Losses, missing earnings and a last price of 0
// all end as 0.
GridRowWriter::Cell GridRowWriter::PriceEarnings(int last) const {
    const FinanceRecord* finance = FindFinanceRecord(&m_row.stock.code);
    if (!finance) return Number(0, 0, 1, 2);
    const double earnings = ValidFinanceValue(GetQuoteFieldValue(finance->values, kFieldEarningsPerShare));
    const double perUnit = earnings * m_row.priceUnit;
    if (perUnit <= 0 || last == 0) return Number(0, 0, 1, 2);
    return Number(static_cast<long long>(last / perUnit * m_row.priceUnit), 0, m_row.priceUnit, 2);
}

void GridRowWriter::WriteStockRow(std::span<const BYTE> quote, std::span<const BYTE> extra) {
    using Q = StockQuote;
    const int open = ReadInt(quote, Q::kOpen), high = ReadInt(quote, Q::kHigh), low = ReadInt(quote, Q::kLow);
    const int last = ReadInt(quote, Q::kLast);
    const std::uint32_t volume = ReadUnsigned(quote, Q::kVolume);
    const float amount = ReadFloat(quote, Q::kAmount);
    const int unit = ReadInt(quote, Q::kTradingUnit);
    // Each level takes 8 bytes, the price first and its volume 4 bytes later, so the volume of
    // level 2 lies at kBids + 20.
    auto bidPrice = [&](int level) { return ReadInt(quote, Q::kBids + 8 * level); };
    auto bidVolume = [&](int level) { return ReadInt(quote, Q::kBids + 8 * level + 4); };
    auto askPrice = [&](int level) { return ReadInt(quote, Q::kAsks + 8 * level); };
    auto askVolume = [&](int level) { return ReadInt(quote, Q::kAsks + 8 * level + 4); };
    // Summed in 64 bits, since five 32-bit volumes can exceed an int.
    long long bids = 0, asks = 0;
    for (int level = 0; level < 5; ++level) {
        bids += bidVolume(level);
        asks += askVolume(level);
    }
    auto volumeCell = [&](long long value) { return Volume(value, unit, kStockVolumeDivisor); };

    Put(kFieldDirectionMark, Direction(last));
    Put(kFieldReciprocal, Reciprocal(last, m_row.priceDecimals));
    Put(kFieldOpen, Price(open));
    Put(kFieldPrice, Price(last));
    Put(kFieldChange, Change(last));
    Put(kFieldTotalVolume, volumeCell(volume));
    Put(kFieldCurrentVolume, volumeCell(ReadUnsigned(extra, kExtraCurrentVolume)));
    Put(kFieldHigh, Price(high));
    Put(kFieldLow, Price(low));
    Put(kFieldBuy, Price(bidPrice(0)));
    Put(kFieldSell, Price(askPrice(0)));
    Put(kFieldChangePercent, ChangePercent(last));
    Put(kFieldPreviousClose, Price(m_row.stock.referencePrice));
    Put(kFieldVolumeRatio, VolumeRatio(volume, extra));
    Put(kFieldBidVolume, volumeCell(bidVolume(0)));
    Put(kFieldBidPrice, Price(bidPrice(0)));
    Put(kFieldAskPrice, Price(askPrice(0)));
    Put(kFieldAskVolume, volumeCell(askVolume(0)));
    Put(kFieldInnerVolume, volumeCell(ReadUnsigned(extra, kExtraInnerVolume)));
    Put(kFieldOuterVolume, volumeCell(ReadUnsigned(extra, kExtraOuterVolume)));
    // Sent as a float, so large amounts are not clamped as Number would clamp them.
    Put(kFieldAmount, FloatValue(amount, 10000, 2));
    Put(kFieldAveragePrice, AveragePrice(amount, volume));
    Put(kFieldAmplitude, Amplitude(high, low));
    Put(kFieldBidAskRatio, OrderRatio(bids, asks));
    Put(kFieldBidAskDifference, volumeCell(bids - asks));
    for (int level = 0; level < 5; ++level) {
        // Price and volume ids alternate within a side, hence the step of 2: level 2 goes to
        // kFieldBidPrice1 + 4 and kFieldBidVolume1 + 4.
        Put(static_cast<WORD>(kFieldBidPrice1 + 2 * level), Price(bidPrice(level)));
        Put(static_cast<WORD>(kFieldBidVolume1 + 2 * level), volumeCell(bidVolume(level)));
    }
    for (int level = 0; level < 5; ++level) {
        Put(static_cast<WORD>(kFieldAskPrice1 + 2 * level), Price(askPrice(level)));
        Put(static_cast<WORD>(kFieldAskVolume1 + 2 * level), volumeCell(askVolume(level)));
    }
    // One raw number in two scales for two fields: 12500 stands for 1.25 in the first and 125 in
    // the second.
    const int extraValue = ReadInt(quote, Q::kExtraValue);
    Put(kFieldExtraValue10000, Number(extraValue, 0, 10000, m_row.priceDecimals));
    Put(kFieldExtraValue100, Number(extraValue, 0, 100, m_row.priceDecimals));
    Put(kFieldTurnoverRate, Turnover(volume));
    // Taken from the stock, where VolumeRatio finds its average too, and not from the record value
    // read above.
    Put(kFieldAverageVolume5, Number(m_row.stock.extraValue, 0, 1, 0));
    Put(kFieldPriceEarnings, PriceEarnings(last));
}

// Fields an index has no value for are sent as Empty, which writes a 0 to the column instead of
// skipping it.
void GridRowWriter::WriteIndexRow(std::span<const BYTE> quote, std::span<const BYTE> extra) {
    using Q = StockQuote;
    const int high = ReadInt(quote, Q::kHigh), low = ReadInt(quote, Q::kLow), last = ReadInt(quote, Q::kLast);
    const std::uint32_t volume = ReadUnsigned(quote, Q::kVolume);
    const int unit = ReadInt(quote, IndexQuote::kTradingUnit);
    auto volumeCell = [&](long long value) { return Volume(value, unit, kStockVolumeDivisor); };

    Put(kFieldDirectionMark, Direction(last));
    Put(kFieldReciprocal, Reciprocal(last, m_row.priceDecimals));
    // The second field is tried only when the first has no column, so a table with both columns
    // gets the value in the first one alone.
    PutEither(kFieldOpen, kFieldFuturesOpen, Price(ReadInt(quote, Q::kOpen)));
    PutEither(kFieldPrice, kFieldLatestPrice, Price(last));
    PutEither(kFieldChange, kFieldFuturesChange, ChangeIfReferenced(last));
    // PutEither does not fit here because the two cells differ: without a lot, total volume is
    // divided by 100 and deal volume by 1.
    if (!Put(kFieldTotalVolume, volumeCell(volume))) Put(kFieldDealVolume, Volume(volume, unit, 1));
    Put(kFieldCurrentVolume, volumeCell(ReadUnsigned(extra, kExtraCurrentVolume)));
    PutEither(kFieldHigh, kFieldFuturesHigh, Price(high));
    PutEither(kFieldLow, kFieldFuturesLow, Price(low));
    PutEmpty({kFieldBuy, kFieldSell});
    Put(kFieldChangePercent, ChangePercent(last));
    Put(kFieldPreviousClose, Price(m_row.stock.referencePrice));
    PutEmpty({kFieldVolumeRatio});
    Put(kFieldBidVolume, volumeCell(ReadUnsigned(quote, IndexQuote::kBidVolume)));
    PutEmpty({kFieldBidPrice, kFieldAskPrice});
    Put(kFieldAskVolume, volumeCell(ReadUnsigned(quote, IndexQuote::kAskVolume)));
    PutEmpty({kFieldInnerVolume, kFieldOuterVolume});
    Put(kFieldAmount, Number(static_cast<long long>(ReadFloat(quote, Q::kAmount)), 0, 100, 2));
    Put(kFieldAmplitude, Amplitude(high, low));
    PutEmpty({kFieldBidAskRatio, kFieldBidAskDifference});
    // Clears the whole id range at once, so the ids between these two must all belong to the order
    // levels.
    for (int field = kFieldBidPrice1; field <= kFieldAskVolume5; ++field) Put(static_cast<WORD>(field), Empty());
    PutEmpty({kFieldTurnoverRate, kFieldAverageVolume5, kFieldPriceEarnings, kFieldExtraValue10000,
              kFieldExtraValue100});
}

// An unknown kind gives an empty list.
std::vector<std::pair<WORD, CString>> GridRowWriter::RecordTexts(int kind, std::span<const BYTE> record) {
    constexpr std::size_t kValues = 8;  // behind the record's StockCode
    std::vector<std::pair<WORD, CString>> texts;
    auto add = [&](int fieldId, int value) {
        CString text;
        text.Format("%i", value);
        texts.emplace_back(static_cast<WORD>(fieldId), text);
    };
    if (kind == 100) {
        // These three are added even when they are 0, so a record too short for them yields the
        // text "0".
        add(kFieldMainIncrease, ReadInt(record, kValues));
        add(kFieldMainIncrease3, ReadInt(record, kValues + 4));
        add(kFieldMainIncrease5, ReadInt(record, kValues + 8));
    } else if (kind == 101) {
        // Values past the end of a short record stay 0 and are then left out below.
        short v[5] = {};
        for (int i = 0; i < 5; ++i) {
            const std::size_t offset = kValues + 2 * i;
            if (offset + 2 <= record.size()) std::memcpy(&v[i], record.data() + offset, 2);
        }
        // Each value goes to its rising or its falling column by its sign.
        const struct {
            int rising, falling, value;
        } marks[] = {{10128, 10130, v[0]}, {10129, 10131, v[1]}, {10132, 10135, v[2]},
                     {10133, 10136, v[3]}, {10134, 10137, v[4]}};
        // A 0 passes neither test and leaves both columns out. A falling value keeps its minus
        // sign: -3 in v[2] becomes the text "-3" for field 10135.
        for (const auto& mark : marks) {
            if (mark.value > 0) add(mark.rising, mark.value);
            if (mark.value < 0) add(mark.falling, mark.value);
        }
    }
    return texts;
}
