#include "comm/StockFieldValues.h"

#include <bit>
#include <cmath>

#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/QuoteFields.h"

namespace {

constexpr int kFieldEarningsPerShare = 11195;  // "每股收益(元)"
// "买一价" 10102 to "卖五量" 10121 name quote values 6-25 in order.
constexpr int kFirstLevelField = 10102;
constexpr int kLastLevelField = 10121;

bool IsMissingFinanceValue(double value) { return std::trunc(value) == kMissingValue; }

bool IsFinanceField(int id) { return (id >= 11151 && id <= 11170) || (id >= 11172 && id <= 11221); }

double FinanceFieldValue(const CStockInfo& stock, int id) {
    const FinanceRecord* finance = FindFinanceRecord(&stock.code);
    if (finance == nullptr) return 0;
    double value = 0;
    if (id == kFieldBShares || id == kFieldCirculatingAShares) {
        value = GetCirculatingShares(finance->values, &stock.code);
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
    double Amount() const { return std::bit_cast<float>(quote.values[kQuoteAmount]); }
    double PreviousClose() const { return stock.referencePrice; }
    std::uint32_t AverageVolume() const { return static_cast<std::uint32_t>(stock.extraValue); }
    // The volumes of the five levels of a side.
    std::int64_t LevelVolumes(int firstVolume) const {
        std::int64_t sum = 0;
        for (int level = 0; level < 5; ++level) sum += Volume(firstVolume + 2 * level);
        return sum;
    }
};

double Change(const QuoteFieldInputs& in) {
    if (in.Value(kQuotePrice) == 0) return 0;
    return (in.Value(kQuotePrice) - in.PreviousClose()) / in.divisor;
}

double ChangePercent(const QuoteFieldInputs& in) {
    if (in.PreviousClose() == 0 || in.Value(kQuotePrice) == 0) return 0;
    return (in.Value(kQuotePrice) - in.PreviousClose()) * 100 / in.PreviousClose();
}

double StockVolumeRatio(const QuoteFieldInputs& in) {
    const WORD market = in.stock.code.marketType;
    const std::int64_t denominator = (std::int64_t{GetVolumeUnitOfType(market)} + 1) * in.AverageVolume();
    if (denominator == 0) return 0;
    const std::int64_t numerator = std::int64_t{in.Volume(kQuoteVolume)} * GetTradingMinuteCount(market) * 100;
    return static_cast<double>(numerator / denominator) * 0.01;
}

double AveragePrice(const QuoteFieldInputs& in) {
    const std::uint32_t volume = in.Volume(kQuoteVolume);
    return volume == 0 ? 0 : in.Amount() / volume;
}

double Amplitude(const QuoteFieldInputs& in) {
    if (in.PreviousClose() == 0) return 0;
    return (static_cast<double>(in.Value(kQuoteHigh)) - in.Value(kQuoteLow)) / in.PreviousClose();
}

double BidAskRatio(const QuoteFieldInputs& in) {
    const std::int64_t bids = in.LevelVolumes(kQuoteBidVolume1);
    const std::int64_t asks = in.LevelVolumes(kQuoteAskVolume1);
    if (bids + asks == 0 || bids == asks) return 0;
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
    return (shares > 10000 ? volume / (shares * 0.0001) : volume / shares) * 0.0001;
}

double StockPriceEarnings(const QuoteFieldInputs& in) {
    const FinanceRecord* finance = FindFinanceRecord(&in.stock.code);
    if (finance == nullptr) return 0;
    double earnings = GetQuoteFieldValue(finance->values, kFieldEarningsPerShare);
    if (IsMissingFinanceValue(earnings)) earnings = 0;
    const double scaled = in.divisor * earnings;
    return scaled == 0 ? 0 : in.Value(kQuotePrice) / scaled;
}

struct QuoteField {
    int id;
    DWORD quoteMask;
    DWORD tradeMask;
    double (*value)(const QuoteFieldInputs&);
};

// The fields other than the ten levels.
constexpr QuoteField kQuoteFields[] = {
    {10048, 0x1, 0, [](const QuoteFieldInputs& in) { return in.Price(kQuoteOpen); }},
    {10049, 0x8, 0, [](const QuoteFieldInputs& in) { return in.Price(kQuotePrice); }},
    {10050, 0x8, 0, Change},
    {10051, 0x4000010, 0, [](const QuoteFieldInputs& in) { return in.QuoteLots(kQuoteVolume); }},
    {10052, 0x4000000, 0x2, [](const QuoteFieldInputs& in) { return in.TradeLots(kTradeCurrentVolume); }},
    {10053, 0x2, 0, [](const QuoteFieldInputs& in) { return in.Price(kQuoteHigh); }},
    {10054, 0x4, 0, [](const QuoteFieldInputs& in) { return in.Price(kQuoteLow); }},
    {10057, 0x8, 0, ChangePercent},
    {10059, 0, 0, [](const QuoteFieldInputs& in) { return in.PreviousClose() / in.divisor; }},
    {10060, 0x10, 0, StockVolumeRatio},
    {10065, 0x4000000, 0x8, [](const QuoteFieldInputs& in) { return in.TradeLots(kTradeInnerVolume); }},
    {10066, 0x4000000, 0x4, [](const QuoteFieldInputs& in) { return in.TradeLots(kTradeOuterVolume); }},
    {10067, 0x20, 0, [](const QuoteFieldInputs& in) { return in.Amount() * 0.0001; }},
    {10069, 0x30, 0, AveragePrice},
    {10070, 0x6, 0, Amplitude},
    {10071, 0x2AAAA80, 0, BidAskRatio},
    {10072, 0x6AAAA80, 0, BidAskDifference},
    {10122, 0x10, 0, StockTurnoverRate},
    {10123, 0, 0, [](const QuoteFieldInputs& in) { return static_cast<double>(in.AverageVolume()); }},
    {10124, 0x8, 0, StockPriceEarnings},
};

// The first level's older captions name the same values.
int LevelAlias(int id) {
    switch (id) {
        case 10055: case 10061: return kFirstLevelField;       // 买入, 委买价
        case 10062: return kFirstLevelField + 1;               // 委买量
        case 10056: case 10063: return kFirstLevelField + 10;  // 卖出, 委卖价
        case 10064: return kFirstLevelField + 11;              // 委卖量
        default: return id;
    }
}

bool IsLevelField(int id) { return id >= kFirstLevelField && id <= kLastLevelField; }

int LevelValueNumber(int id) { return id - kFirstLevelField + kQuoteBidPrice1; }

// Prices and volumes alternate, prices first.
bool IsLevelVolume(int id) { return (id - kFirstLevelField) % 2 == 1; }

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
        if (fieldId == 0) break;
        const int id = LevelAlias(fieldId);
        if (IsLevelField(id)) {
            quoteMask |= (1u << LevelValueNumber(id)) | (IsLevelVolume(id) ? kFieldMaskInLots : 0);
        } else if (const QuoteField* field = FindQuoteField(id)) {
            quoteMask |= field->quoteMask;
            tradeMask |= field->tradeMask;
        }
    }
    return quoteMask != 0 || tradeMask != 0 ? 1 : 0;
}
