#include "comm/QuoteFields.h"

#include <bit>
#include <cstdint>

#include "platform/base/ByteReader.h"

namespace {

// Per cent with two decimals kept, as the grids show ratios.
double HundredthsOfPercent(std::int64_t numerator, std::int64_t denominator) {
    return static_cast<double>(numerator / denominator) * 0.01;
}

std::int64_t SumOfVolumes(const QuoteLevel (&levels)[5]) {
    std::int64_t sum = 0;
    for (const QuoteLevel& level : levels) sum += level.volume;
    return sum;
}

struct LiveQuoteScale {
    double divisor;
    std::uint32_t lot;

    double Price(std::int32_t value) const { return value / divisor; }
    double Volume(std::uint32_t value) const { return static_cast<double>(value / lot); }
};

double TurnoverRate(const LiveQuoteRecord& quote) {
    const double shares = quote.shares ? quote.shares->circulatingShares : 0;
    if (shares == 0) return 0;
    if (shares > 10000) return quote.totalVolume / (shares * 0.0001) * 0.0001;
    return quote.totalVolume / shares * 0.0001;
}

double PriceEarnings(const LiveQuoteRecord& quote, double divisor) {
    const double earnings = divisor * (quote.shares ? quote.shares->earningsPerShare : 0);
    if (earnings == 0 || quote.price == 0) return kMissingValue;
    return divisor * (quote.price / earnings / divisor);
}

double BuySellRatio(const LiveQuoteRecord& quote) {
    const std::int64_t buy = SumOfVolumes(quote.buy);
    const std::int64_t sell = SumOfVolumes(quote.sell);
    if (buy + sell == 0 || buy == sell) return kMissingValue;
    return HundredthsOfPercent((buy - sell) * 10000, buy + sell);
}

double VolumeRatio(const LiveQuoteRecord& quote) {
    // A minutes count of -1 from the record would divide by zero as well.
    const std::int64_t denominator = (std::int64_t{quote.minutesTraded} + 1) * quote.averageVolume5;
    if (denominator == 0) return kMissingValue;
    return HundredthsOfPercent(std::int64_t{quote.tradingMinutes} * quote.totalVolume * 100, denominator);
}

// Fields computed from several values.
double DerivedQuoteValue(const LiveQuoteRecord& quote, int field, const LiveQuoteScale& scale) {
    const double previous = quote.previousClose;
    switch (field) {
        case 10: case 10067: return quote.amount * 0.0001;
        case 11: case 10069: return quote.totalVolume == 0 ? kMissingValue : quote.amount / quote.totalVolume;
        case 12: case 10050: return scale.Price(quote.price - quote.previousClose);
        case 13: case 10070: return previous == 0 ? kMissingValue : (quote.high - quote.low) * 100.0 / previous;
        case 14: case 10057:
            if (previous == 0 || quote.price == 0) return kMissingValue;
            return (quote.price - previous) * 100.0 / previous;
        case 15: case 10071: return BuySellRatio(quote);
        case 16: case 10072:
            return static_cast<double>((SumOfVolumes(quote.buy) - SumOfVolumes(quote.sell)) /
                                       static_cast<std::int64_t>(scale.lot));
        case 17: case 10060: return VolumeRatio(quote);
        case 37: case 10122: return TurnoverRate(quote);
        case 39: case 10124: return PriceEarnings(quote, scale.divisor);
        default: return kMissingValue;
    }
}

}  // namespace

double GetQuoteFieldValue(const float* financeValues, int fieldId) {
    if (financeValues == nullptr) return kMissingValue;
    if (fieldId >= 11151 && fieldId <= 11159) return financeValues[fieldId - 11148];
    if (fieldId >= 11172 && fieldId <= 11199) return financeValues[fieldId - 11160];
    return kMissingValue;
}

double GetLiveQuoteValue(const LiveQuoteRecord* record, int field, int divisor) {
    if (record == nullptr) return kMissingValue;
    const LiveQuoteRecord& q = *record;
    const LiveQuoteScale scale{divisor > 0 ? static_cast<double>(divisor) : 1.0,
                               q.lotSize < 1 ? 100u : static_cast<std::uint32_t>(q.lotSize)};
    switch (field) {
        case 3: case 10059: return scale.Price(q.previousClose);
        case 4: case 10048: return scale.Price(q.open);
        case 5: case 10053: return scale.Price(q.high);
        case 6: case 10054: return scale.Price(q.low);
        case 7: case 10049: return scale.Price(q.price);
        case 8: case 10051: return scale.Volume(q.totalVolume);
        case 9: case 10052: return scale.Volume(q.lastVolume);
        case 18: case 25: case 10062: return scale.Volume(q.buy[0].volume);
        case 19: case 31: case 10064: return scale.Volume(q.sell[0].volume);
        case 20: case 28: case 10061: return scale.Price(q.buy[0].price);
        case 21: case 34: case 10063: return scale.Price(q.sell[0].price);
        case 22: case 10065: return scale.Volume(q.innerVolume);
        case 23: case 10066: return scale.Volume(q.outerVolume);
        case 26: case 27: return scale.Volume(q.buy[field - 25].volume);
        case 29: case 30: return scale.Price(q.buy[field - 28].price);
        case 32: case 33: return scale.Volume(q.sell[field - 31].volume);
        case 35: case 36: return scale.Price(q.sell[field - 34].price);
        case 38: case 10123: return scale.Volume(q.averageVolume5);
        default: return DerivedQuoteValue(q, field, scale);
    }
}

const BYTE* UnpackMaskedFields(const void* record, std::size_t size, DWORD fieldMask, DWORD extraMask,
                               std::int32_t* values, std::int32_t* extras, DWORD* header) {
    if (record == nullptr || values == nullptr || extras == nullptr) return nullptr;
    plat::ByteReader reader(record, size);
    const DWORD first = reader.U32();
    const DWORD second = reader.U32();
    const int fieldCount = std::popcount(fieldMask & 0x0FFFFFFFu);
    const int extraCount = std::popcount(extraMask & 0x3Fu);
    if (!reader.Ok() || !reader.Has(4u * static_cast<std::size_t>(fieldCount + extraCount))) return nullptr;
    if (header != nullptr) {
        header[0] = first;
        header[1] = second;
    }
    for (int bit = 0; bit < kMaskedFieldCount; ++bit) {
        if (fieldMask & (1u << bit)) values[bit] = reader.I32();
    }
    for (int bit = 0; bit < kMaskedExtraCount; ++bit) {
        if (extraMask & (1u << bit)) extras[bit] = reader.I32();
    }
    return static_cast<const BYTE*>(record) + reader.Position();
}

int GetMaskedFieldsSize(DWORD mask) {
    if (mask & 0x40) return 256;
    return 4 * std::popcount(mask);
}

int GetMaskedFieldIndex(int fieldId) {
    switch (fieldId) {
        case 10048: return 0;
        case 10053: return 1;
        case 10054: return 2;
        case 10049: return 3;
        case 10051: return 4;
        case 10067: return 5;
        case 10055: case 10061: case 10102: return 6;
        case 10062: case 10103: return 7;
        case 10056: case 10063: case 10112: return 16;
        case 10064: case 10113: return 17;
        case 10126: case 10127: return 27;
        default: break;
    }
    if (fieldId >= 10104 && fieldId <= 10111) return fieldId - 10096;
    if (fieldId >= 10114 && fieldId <= 10121) return fieldId - 10096;
    return -1;
}
