/*
 * Turns quote and finance records into the numbers shown for a field id, and unpacks records whose
 * fields are chosen by a bit mask. For a live quote, GetLiveQuoteValue builds the price and volume
 * scale, answers the stored fields itself and passes the rest to DerivedQuoteValue. Null records,
 * unknown ids and most ratios without a usable base give kMissingValue. The masked functions are
 * separate: one copies values into slots numbered by bit, the others give a size and the slot of a
 * field id.
 */
#include "comm/QuoteFields.h"

#include <bit>
#include <cstdint>

#include "comm/TurnoverShareBase.h"
#include "platform/base/ByteReader.h"

namespace {

// Per cent with two decimals kept, as the grids show ratios.
double HundredthsOfPercent(std::int64_t numerator, std::int64_t denominator) {
    // The integer division cuts off further decimals before scaling: 12345 / 100 is 123, which
    // gives 1.23. Callers therefore multiply the numerator up beforehand.
    return static_cast<double>(numerator / denominator) * 0.01;
}

// The sum is signed and 64 bits wide, so callers can subtract one side from the other and get a
// negative result.
std::int64_t SumOfVolumes(const QuoteLevel (&levels)[5]) {
    std::int64_t sum = 0;
    for (const QuoteLevel& level : levels) sum += level.volume;
    return sum;
}

// Prices keep their fraction, while volumes are cut to whole lots: 1250 shares in lots of 100 give
// 12. Both members must be non-zero, which GetLiveQuoteValue ensures.
struct LiveQuoteScale {
    double divisor;
    std::uint32_t lot;

    double Price(std::int32_t value) const { return value / divisor; }
    double Volume(std::uint32_t value) const { return static_cast<double>(value / lot); }
};

// Without share data, or with zero circulating shares, the rate is 0 and not kMissingValue.
double TurnoverRate(const LiveQuoteRecord& quote) {
    const double shares = quote.shares ? quote.shares->circulatingShares : 0;
    if (shares == 0) return 0;
    return quote.totalVolume / TurnoverShareBase(shares) * 0.0001;
}

double PriceEarnings(const LiveQuoteRecord& quote, double divisor) {
    const double earnings = divisor * (quote.shares ? quote.shares->earningsPerShare : 0);
    if (earnings == 0 || quote.price == 0) return kMissingValue;
    // The raw price is divided by earnings raised to the same scale: price 1250, divisor 100 and
    // earnings 0.5 give 1250 / 50 = 25. The other two uses of divisor cancel out.
    return divisor * (quote.price / earnings / divisor);
}

double BuySellRatio(const LiveQuoteRecord& quote) {
    const std::int64_t buy = SumOfVolumes(quote.buy);
    const std::int64_t sell = SumOfVolumes(quote.sell);
    // Equal sides count as missing too, not as zero. Otherwise buy 300 and sell 100 give 200 *
    // 10000 / 400 = 5000, shown as 50.00.
    if (buy + sell == 0 || buy == sell) return kMissingValue;
    return HundredthsOfPercent((buy - sell) * 10000, buy + sell);
}

double VolumeRatio(const LiveQuoteRecord& quote) {
    // A minutes count of -1 from the record would divide by zero as well.
    const std::int64_t denominator = (std::int64_t{quote.minutesTraded} + 1) * quote.averageVolume5;
    if (denominator == 0) return kMissingValue;
    // The factor 100 keeps two decimals of a plain ratio: 240 trading minutes, 119 traded, volume
    // 750 and average 1000 give 18000000 / 120000 = 150, so 1.50.
    return HundredthsOfPercent(std::int64_t{quote.tradingMinutes} * quote.totalVolume * 100, denominator);
}

// Fields computed from several values.
double DerivedQuoteValue(const LiveQuoteRecord& quote, int field, const LiveQuoteScale& scale) {
    const double previous = quote.previousClose;
    switch (field) {
        case 10: case kFieldAmount: return quote.amount * 0.0001;
        case 11: case kFieldAveragePrice:
            return quote.totalVolume == 0 ? kMissingValue : quote.amount / quote.totalVolume;
        case 12: case kFieldChange: return scale.Price(quote.price - quote.previousClose);
        case 13: case kFieldAmplitude:
            return previous == 0 ? kMissingValue : (quote.high - quote.low) * 100.0 / previous;
        case 14: case kFieldChangePercent:
            // A price of zero would otherwise show as a fall of 100 per cent.
            if (previous == 0 || quote.price == 0) return kMissingValue;
            return (quote.price - previous) * 100.0 / previous;
        case 15: case kFieldBidAskRatio: return BuySellRatio(quote);
        case 16: case kFieldBidAskDifference:
            // The sides are netted before the cut to whole lots: buy 250 and sell 60 in lots of
            // 100 give 190 / 100 = 1, where cutting each side first would give 2.
            return static_cast<double>((SumOfVolumes(quote.buy) - SumOfVolumes(quote.sell)) /
                                       static_cast<std::int64_t>(scale.lot));
        case 17: case kFieldVolumeRatio: return VolumeRatio(quote);
        case 37: case kFieldTurnoverRate: return TurnoverRate(quote);
        case 39: case kFieldPriceEarnings: return PriceEarnings(quote, scale.divisor);
        default: return kMissingValue;
    }
}

}  // namespace

// The array must reach slot 39, as only the pointer is checked.
double GetQuoteFieldValue(const float* financeValues, int fieldId) {
    if (financeValues == nullptr) return kMissingValue;
    // The share data fill slots 3 to 11 of the record, the finance figures 12 to 39.
    if (fieldId >= kFieldTotalShares && fieldId <= kFieldA2Shares) return financeValues[fieldId - kFieldTotalShares + 3];
    if (fieldId >= kFieldTotalAssets && fieldId <= kFieldReturnOnEquity) {
        return financeValues[fieldId - kFieldTotalAssets + 12];
    }
    return kMissingValue;
}

double GetLiveQuoteValue(const LiveQuoteRecord* record, int field, int divisor) {
    if (record == nullptr) return kMissingValue;
    const LiveQuoteRecord& q = *record;
    // A divisor of zero or less leaves prices unscaled, and a lot size below 1 is taken as 100, so
    // neither can divide by zero.
    const LiveQuoteScale scale{divisor > 0 ? static_cast<double>(divisor) : 1.0,
                               q.lotSize < 1 ? 100u : static_cast<std::uint32_t>(q.lotSize)};
    switch (field) {
        case 3: case kFieldPreviousClose: return scale.Price(q.previousClose);
        case 4: case kFieldOpen: return scale.Price(q.open);
        case 5: case kFieldHigh: return scale.Price(q.high);
        case 6: case kFieldLow: return scale.Price(q.low);
        case 7: case kFieldPrice: return scale.Price(q.price);
        case 8: case kFieldTotalVolume: return scale.Volume(q.totalVolume);
        case 9: case kFieldCurrentVolume: return scale.Volume(q.lastVolume);
        case 18: case 25: case kFieldBidVolume: return scale.Volume(q.buy[0].volume);
        case 19: case 31: case kFieldAskVolume: return scale.Volume(q.sell[0].volume);
        case 20: case 28: case kFieldBidPrice: return scale.Price(q.buy[0].price);
        case 21: case 34: case kFieldAskPrice: return scale.Price(q.sell[0].price);
        case 22: case kFieldInnerVolume: return scale.Volume(q.innerVolume);
        case 23: case kFieldOuterVolume: return scale.Volume(q.outerVolume);
        // The short ids of levels two to five run on from level one's, so 26 - 25 picks buy[1],
        // the second level.
        case 26: case 27: return scale.Volume(q.buy[field - 25].volume);
        case 29: case 30: return scale.Price(q.buy[field - 28].price);
        case 32: case 33: return scale.Volume(q.sell[field - 31].volume);
        case 35: case 36: return scale.Price(q.sell[field - 34].price);
        case 38: case kFieldAverageVolume5: return scale.Volume(q.averageVolume5);
        default: return DerivedQuoteValue(q, field, scale);
    }
}

// Returns the position just after the values read, or null when a required pointer is null or the
// record is too short. Field mask 5 with extra mask 1 reads 8 header bytes and three values, so
// the result lies 20 bytes in.
const BYTE* UnpackMaskedFields(const void* record, std::size_t size, DWORD fieldMask, DWORD extraMask,
                               std::int32_t* values, std::int32_t* extras, DWORD* header) {
    if (record == nullptr || values == nullptr || extras == nullptr) return nullptr;
    plat::ByteReader reader(record, size);
    const DWORD first = reader.U32();
    const DWORD second = reader.U32();
    // Only the low 28 field bits and low 6 extra bits are counted, so these masks must cover the
    // same bits as the loops below.
    const int fieldCount = std::popcount(fieldMask & 0x0FFFFFFFu);
    const int extraCount = std::popcount(extraMask & 0x3Fu);
    // The full length is checked before anything is stored, so a short record leaves the caller's
    // arrays and header unchanged.
    if (!reader.Ok() || !reader.Has(4u * static_cast<std::size_t>(fieldCount + extraCount))) return nullptr;
    if (header != nullptr) {
        header[0] = first;
        header[1] = second;
    }
    for (int bit = 0; bit < kMaskedFieldCount; ++bit) {
        // Values are packed in the record but stored by bit number; slots whose bit is clear keep
        // what the caller had there.
        if (fieldMask & (1u << bit)) values[bit] = reader.I32();
    }
    for (int bit = 0; bit < kMaskedExtraCount; ++bit) {
        if (extraMask & (1u << bit)) extras[bit] = reader.I32();
    }
    return static_cast<const BYTE*>(record) + reader.Position();
}

int GetMaskedFieldsSize(DWORD mask) {
    // This bit alone decides the size, whatever else is set; other masks take four bytes a bit, so
    // 0x0B gives 12.
    if (mask & 0x40) return 256;
    return 4 * std::popcount(mask);
}

// Returns -1 for an id without a slot, so callers must test the result before indexing.
int GetMaskedFieldIndex(int fieldId) {
    // The ten levels fill slots 6 to 25 in the order of their ids.
    constexpr int kFirstLevelSlot = 6;
    switch (fieldId) {
        case kFieldOpen: return 0;
        case kFieldHigh: return 1;
        case kFieldLow: return 2;
        case kFieldPrice: return 3;
        case kFieldTotalVolume: return 4;
        case kFieldAmount: return 5;
        // Ids that name no level share the slots of level one.
        case kFieldBuy: case kFieldBidPrice: return kFirstLevelSlot;
        case kFieldBidVolume: return kFirstLevelSlot + 1;
        case kFieldSell: case kFieldAskPrice: return kFirstLevelSlot + kFieldAskPrice1 - kFieldBidPrice1;
        case kFieldAskVolume: return kFirstLevelSlot + kFieldAskVolume1 - kFieldBidPrice1;
        case kFieldExtraValue10000: case kFieldExtraValue100: return 27;
        default: break;
    }
    if (fieldId >= kFieldBidPrice1 && fieldId <= kFieldAskVolume5) return fieldId - kFieldBidPrice1 + kFirstLevelSlot;
    return -1;
}
