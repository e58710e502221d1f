/*
 * Computes one column value of a stock and tells which quote data a set of columns needs.
 * GetStockFieldValue sends finance ids to the stock's finance record; for the rest it bundles the
 * inputs, maps older first-level ids to the numbered ones, then reads a level by arithmetic on its
 * id or calls a function from kQuoteFields. GetFieldDataMask takes the same alias, level and table
 * steps, so a row's masks must name the values its function reads. Prices stay in undivided price
 * units until a formula applies the divisor.
 */
#include "comm/StockFieldValues.h"

#include <bit>
#include <cmath>

#include "comm/FieldIds.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/QuoteFields.h"

namespace {

// Compares the whole part alone, so the marker followed by a fraction still counts as missing.
bool IsMissingFinanceValue(double value) { return std::trunc(value) == kMissingValue; }

bool IsFinanceField(int id) {
    return (id >= kFieldTotalShares && id <= kLastShareGroupField) ||
           (id >= kFieldTotalAssets && id <= kLastFinanceGroupField);
}

double FinanceFieldValue(const CStockInfo& stock, int id) {
    const FinanceRecord* finance = FindFinanceRecord(&stock.code);
    if (finance == nullptr) return 0;
    double value = 0;
    if (id == kFieldBShares || id == kFieldCirculatingAShares) {
        value = GetCirculatingShares(finance->values, &stock.code);
        // Scaling a missing value could hide the marker from the check in the return, and it would
        // come out as a number instead of 0.
        if (!IsMissingFinanceValue(value)) value *= 0.01;
    } else {
        value = GetQuoteFieldValue(finance->values, id);
    }
    return IsMissingFinanceValue(value) ? 0 : value;
}

// What a quote field is computed from.
struct QuoteFieldInputs {
    const FieldQuoteRecord& quote;
    const FieldTradeRecord& trade;
    const CStockInfo& stock;
    double divisor;
    double lot;

    std::int32_t Value(int n) const { return quote.values[n]; }
    std::uint32_t Volume(int n) const { return static_cast<std::uint32_t>(quote.values[n]); }
    double Price(int n) const { return quote.values[n] / divisor; }
    double QuoteLots(int n) const { return Volume(n) / lot; }
    double TradeLots(int n) const { return static_cast<std::uint32_t>(trade.values[n]) / lot; }
    // The slot holds the bits of a float, so they are reinterpreted, not converted: 1.0 is stored
    // as 0x3F800000, which read as an integer would be 1065353216.
    double Amount() const { return std::bit_cast<float>(quote.values[kQuoteAmount]); }
    double PreviousClose() const { return stock.referencePrice; }
    std::uint32_t AverageVolume() const { return static_cast<std::uint32_t>(stock.extraValue); }
    // The volumes of the five levels of a side.
    std::int64_t LevelVolumes(int firstVolume) const {
        // Five unsigned 32-bit volumes can exceed 32 bits, hence the wide sum. The step of 2
        // passes over the prices in between: bids read values 7, 9, 11, 13 and 15.
        std::int64_t sum = 0;
        for (int level = 0; level < 5; ++level) sum += Volume(firstVolume + 2 * level);
        return sum;
    }
};

double Change(const QuoteFieldInputs& in) {
    // A price of 0 gives no change; otherwise the result would be the whole previous close as a
    // loss.
    if (in.Value(kQuotePrice) == 0) return 0;
    return (in.Value(kQuotePrice) - in.PreviousClose()) / in.divisor;
}

double ChangePercent(const QuoteFieldInputs& in) {
    if (in.PreviousClose() == 0 || in.Value(kQuotePrice) == 0) return 0;
    // The divisor cancels out here: price 1050 against a close of 1000 gives 5.
    return (in.Value(kQuotePrice) - in.PreviousClose()) * 100 / in.PreviousClose();
}

double StockVolumeRatio(const QuoteFieldInputs& in) {
    const WORD market = in.stock.code.marketType;
    const std::int64_t denominator = (std::int64_t{GetVolumeUnitOfType(market)} + 1) * in.AverageVolume();
    if (denominator == 0) return 0;
    const std::int64_t numerator = std::int64_t{in.Volume(kQuoteVolume)} * GetTradingMinuteCount(market) * 100;
    // The integer division cuts the ratio to hundredths, which is why the numerator carries a
    // factor of 100: a quotient of 153 becomes 1.53.
    return static_cast<double>(numerator / denominator) * 0.01;
}

double AveragePrice(const QuoteFieldInputs& in) {
    const std::uint32_t volume = in.Volume(kQuoteVolume);
    // The amount is not in price units, so the price divisor plays no part.
    return volume == 0 ? 0 : in.Amount() / volume;
}

double Amplitude(const QuoteFieldInputs& in) {
    if (in.PreviousClose() == 0) return 0;
    // The result is a fraction: high 1100, low 1000 and close 1000 give 0.1. The cast to double
    // keeps the subtraction from overflowing an int.
    return (static_cast<double>(in.Value(kQuoteHigh)) - in.Value(kQuoteLow)) / in.PreviousClose();
}

double BidAskRatio(const QuoteFieldInputs& in) {
    const std::int64_t bids = in.LevelVolumes(kQuoteBidVolume1);
    const std::int64_t asks = in.LevelVolumes(kQuoteAskVolume1);
    if (bids + asks == 0 || bids == asks) return 0;
    // Runs from -100 to 100, cut to two decimals: bids 300 and asks 100 give 200 * 10000 / 400 =
    // 5000, so 50.
    return static_cast<double>((bids - asks) * 10000 / (bids + asks)) * 0.01;
}

double BidAskDifference(const QuoteFieldInputs& in) {
    return (in.LevelVolumes(kQuoteBidVolume1) - in.LevelVolumes(kQuoteAskVolume1)) / in.lot;
}

double StockTurnoverRate(const QuoteFieldInputs& in) {
    const FinanceRecord* finance = FindFinanceRecord(&in.stock.code);
    if (finance == nullptr) return 0;
    const double shares = GetCirculatingShares(finance->values, &in.stock.code);
    if (IsMissingFinanceValue(shares) || shares == 0) return 0;
    const double volume = in.Volume(kQuoteVolume);
    // A count up to 10000 is taken as units of ten thousand shares, a larger one as single shares.
    // Volume 500000 gives 0.025 both for 2000 and for 20000000.
    return (shares > 10000 ? volume / (shares * 0.0001) : volume / shares) * 0.0001;
}

double StockPriceEarnings(const QuoteFieldInputs& in) {
    const FinanceRecord* finance = FindFinanceRecord(&in.stock.code);
    if (finance == nullptr) return 0;
    double earnings = GetQuoteFieldValue(finance->values, kFieldEarningsPerShare);
    if (IsMissingFinanceValue(earnings)) earnings = 0;
    // Multiplying the earnings by the divisor puts them in price units: price 1050, divisor 100
    // and earnings 0.5 give 1050 / 50 = 21. Missing or zero earnings give 0, and negative ones a
    // negative ratio.
    const double scaled = in.divisor * earnings;
    return scaled == 0 ? 0 : in.Value(kQuotePrice) / scaled;
}

// The masks list what the function reads from the two records: 0x30 is volume and amount, and
// 0x2AAAA80 the odd bits 7 to 25, the ten level volumes. Both are 0 when the stock record alone is
// enough.
struct QuoteField {
    int id;
    DWORD quoteMask;
    DWORD tradeMask;
    double (*value)(const QuoteFieldInputs&);
};

// The fields other than the ten levels.
constexpr QuoteField kQuoteFields[] = {
    {kFieldOpen, 0x1, 0, [](const QuoteFieldInputs& in) { return in.Price(kQuoteOpen); }},
    {kFieldPrice, 0x8, 0, [](const QuoteFieldInputs& in) { return in.Price(kQuotePrice); }},
    {kFieldChange, 0x8, 0, Change},
    {kFieldTotalVolume, 0x4000010, 0, [](const QuoteFieldInputs& in) { return in.QuoteLots(kQuoteVolume); }},
    {kFieldCurrentVolume, 0x4000000, 0x2,
     [](const QuoteFieldInputs& in) { return in.TradeLots(kTradeCurrentVolume); }},
    {kFieldHigh, 0x2, 0, [](const QuoteFieldInputs& in) { return in.Price(kQuoteHigh); }},
    {kFieldLow, 0x4, 0, [](const QuoteFieldInputs& in) { return in.Price(kQuoteLow); }},
    {kFieldChangePercent, 0x8, 0, ChangePercent},
    {kFieldPreviousClose, 0, 0, [](const QuoteFieldInputs& in) { return in.PreviousClose() / in.divisor; }},
    {kFieldVolumeRatio, 0x10, 0, StockVolumeRatio},
    {kFieldInnerVolume, 0x4000000, 0x8, [](const QuoteFieldInputs& in) { return in.TradeLots(kTradeInnerVolume); }},
    {kFieldOuterVolume, 0x4000000, 0x4, [](const QuoteFieldInputs& in) { return in.TradeLots(kTradeOuterVolume); }},
    {kFieldAmount, 0x20, 0, [](const QuoteFieldInputs& in) { return in.Amount() * 0.0001; }},
    {kFieldAveragePrice, 0x30, 0, AveragePrice},
    {kFieldAmplitude, 0x6, 0, Amplitude},
    {kFieldBidAskRatio, 0x2AAAA80, 0, BidAskRatio},
    {kFieldBidAskDifference, 0x6AAAA80, 0, BidAskDifference},
    {kFieldTurnoverRate, 0x10, 0, StockTurnoverRate},
    {kFieldAverageVolume5, 0, 0, [](const QuoteFieldInputs& in) { return static_cast<double>(in.AverageVolume()); }},
    {kFieldPriceEarnings, 0x8, 0, StockPriceEarnings},
};

// The first level's older captions name the same values.
int LevelAlias(int id) {
    switch (id) {
        case kFieldBuy: case kFieldBidPrice: return kFieldBidPrice1;
        case kFieldBidVolume: return kFieldBidVolume1;
        case kFieldSell: case kFieldAskPrice: return kFieldAskPrice1;
        case kFieldAskVolume: return kFieldAskVolume1;
        default: return id;
    }
}

// Relies on twenty consecutive ids in the order of the quote values, as the level helpers work by
// offset: offset 3 is value 9, and being odd, a volume.
bool IsLevelField(int id) { return id >= kFieldBidPrice1 && id <= kFieldAskVolume5; }

// The level fields name quote values 6 to 25 in order.
int LevelValueNumber(int id) { return id - kFieldBidPrice1 + kQuoteBidPrice1; }

// Prices and volumes alternate, prices first.
bool IsLevelVolume(int id) { return (id - kFieldBidPrice1) % 2 == 1; }

const QuoteField* FindQuoteField(int id) {
    for (const QuoteField& field : kQuoteFields) {
        if (field.id == id) return &field;
    }
    return nullptr;
}

}  // namespace

double GetStockFieldValue(const FieldQuoteRecord* quote, const FieldTradeRecord* trade, const CStockInfo* stock,
                          int priceDivisor, int fieldId) {
    if (stock == nullptr) return 0;
    // Comes before the record checks because finance fields need neither quote data nor a divisor.
    if (IsFinanceField(fieldId)) return FinanceFieldValue(*stock, fieldId);
    if (quote == nullptr || trade == nullptr || priceDivisor == 0) return 0;
    const QuoteFieldInputs in{*quote, *trade, *stock, static_cast<double>(priceDivisor),
                              static_cast<double>(GetLotSize(&stock->code, quote->lotSize))};
    const int id = LevelAlias(fieldId);
    if (IsLevelField(id)) {
        const int n = LevelValueNumber(id);
        return IsLevelVolume(id) ? in.QuoteLots(n) : in.Price(n);
    }
    const QuoteField* field = FindQuoteField(id);
    return field ? field->value(in) : 0;
}

int GetFieldDataMask(DWORD& quoteMask, DWORD& tradeMask, std::span<const int> fieldIds) {
    quoteMask = 0;
    tradeMask = 0;
    for (const int fieldId : fieldIds) {
        // A 0 ends the list, so a partly filled array can be passed; ids after it are ignored.
        if (fieldId == 0) break;
        const int id = LevelAlias(fieldId);
        if (IsLevelField(id)) {
            // The first bid volume gives bit 7 and the lots bit, 0x4000080; its price gives just
            // bit 6, 0x40.
            quoteMask |= (1u << LevelValueNumber(id)) | (IsLevelVolume(id) ? kFieldMaskInLots : 0);
        } else if (const QuoteField* field = FindQuoteField(id)) {
            quoteMask |= field->quoteMask;
            tradeMask |= field->tradeMask;
        }
    }
    // Returns 0 for a list that needs no quote data, such as the previous close alone; unknown ids
    // add nothing.
    return quoteMask != 0 || tradeMask != 0 ? 1 : 0;
}
