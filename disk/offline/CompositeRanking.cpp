#include "disk/offline/CompositeRanking.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/FieldIds.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/StockLookup.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/MinuteItems.h"
#include "disk/files/QuoteRows.h"
#include "disk/offline/SortKeys.h"

namespace compositeranking {

constexpr RowSelection kCompositeSelection{rankinglayout::kRequestAt + offsetof(RankingRequest, market), 0, 0, 0};
constexpr std::int16_t kQuickMinutes = 5;
constexpr std::int32_t kUnranked = INT32_MIN;
// Body values: the last price, the day's volume and amount (a float, in
// yuan); the head's first value: the minutes traded.
constexpr int kCompositePrice = 3;
constexpr int kCompositeVolume = 4;
constexpr int kCompositeAmount = 5;
constexpr int kCompositeMinute = 0;
// Amounts are ranked in ten thousands, as hundredths.
constexpr double kAmountDivisor = 100;

// What the kinds rank by.
enum Measure { kChange, kQuickChange, kOrderRatio, kAmplitude, kVolumeRatio, kAmount, kMeasures };

struct RankingKind {
    WORD bit;
    Measure measure;
    bool highestFirst;
};

constexpr std::array<RankingKind, 9> kRankingKinds{{
    {0x001, kChange, true},
    {0x002, kChange, false},
    {0x004, kQuickChange, true},
    {0x008, kQuickChange, false},
    {0x010, kOrderRatio, true},
    {0x020, kOrderRatio, false},
    {0x040, kAmplitude, true},
    {0x080, kVolumeRatio, true},
    {0x100, kAmount, true},
}};

// A ranking value in 32 bits, rounded as the report rounds what it shows.
std::int32_t Hundredths(double value) {
    return static_cast<std::int32_t>(std::clamp(std::round(value), static_cast<double>(INT32_MIN + 1),
                                                static_cast<double>(INT32_MAX)));
}

// The keys of the report column, with its extra input, for every row;
// stocks without a value are unranked.
std::vector<std::int32_t> ColumnKeys(int column, std::vector<QuoteRow>& rows) {
    for (QuoteRow& row : rows) row.auxiliary = SortAuxiliaryValue(column, row);
    std::vector<std::int32_t> keys;
    ComputeSortKeys(column, rows, keys, kUnranked);
    return keys;
}

// The last minute's price against the price five minutes before it (the
// first minute's at the start of the day), skipping minutes without a
// trade.
std::int32_t QuickChange(const QuoteRow& row) {
    StockDataArea area;
    if (!ReadStockDataArea(row.code, area)) return kUnranked;
    std::vector<std::int32_t> prices;
    for (int item = 0; item < area.ItemCount(); ++item) {
        std::int32_t price = 0;
        std::memcpy(&price, area.Items() + static_cast<std::size_t>(item) * kMinuteItemSize, sizeof price);
        prices.push_back(price);
    }
    std::erase_if(prices, [](std::int32_t price) { return price <= 0; });
    if (prices.size() < 2) return kUnranked;
    const std::int32_t before = prices[prices.size() - 1 - std::min<std::size_t>(kQuickMinutes, prices.size() - 1)];
    return Hundredths((static_cast<double>(prices.back()) - before) * 10000.0 / before);
}

// The day's volume (in shares) against the five-day average (in hands)
// of as many minutes: the report's volume ratio, in hundredths.
std::vector<std::int32_t> VolumeRatioKeys(const std::vector<QuoteRow>& rows) {
    std::vector<std::int32_t> keys;
    for (const QuoteRow& row : rows) {
        const CStockInfo* stock = FindStockByCode(&row.code, FALSE);
        const double average = stock != nullptr ? static_cast<std::uint32_t>(stock->extraValue) : 0;
        const int minutes = GetTradingMinuteCount(row.code.marketType);
        const int minute = row.head[kCompositeMinute] & 0xFFFF;
        const auto volume = static_cast<std::uint32_t>(row.body[kCompositeVolume]);
        keys.push_back(row.body[kCompositePrice] > 0 && average > 0
                           ? Hundredths(static_cast<double>(volume) * minutes / (average * (minute + 1)))
                           : kUnranked);
    }
    return keys;
}

std::vector<std::int32_t> AmountKeys(const std::vector<QuoteRow>& rows) {
    std::vector<std::int32_t> keys;
    for (const QuoteRow& row : rows) {
        const float amount = std::bit_cast<float>(row.body[kCompositeAmount]);
        keys.push_back(row.body[kCompositePrice] > 0 && amount > 0 ? Hundredths(amount / kAmountDivisor) : kUnranked);
    }
    return keys;
}

// Every measure's value of every row, kUnranked where a row has none.
std::array<std::vector<std::int32_t>, kMeasures> MeasureRows(std::vector<QuoteRow>& rows, WORD kinds) {
    std::array<std::vector<std::int32_t>, kMeasures> values;
    values[kChange] = ColumnKeys(kFieldChangePercent, rows);
    values[kOrderRatio] = ColumnKeys(kFieldBidAskRatio, rows);
    values[kAmplitude] = ColumnKeys(kFieldAmplitude, rows);
    values[kVolumeRatio] = VolumeRatioKeys(rows);
    values[kAmount] = AmountKeys(rows);
    // The minute items are read only when a quick ranking is asked for.
    values[kQuickChange].assign(rows.size(), kUnranked);
    if ((kinds & 0x00C) != 0) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].body[kCompositePrice] > 0) values[kQuickChange][row] = QuickChange(rows[row]);
        }
    }
    return values;
}

// The first rows of the kind, best first; ties in the market's order.
std::vector<std::size_t> Leaders(const std::vector<std::int32_t>& values, bool highestFirst, std::size_t count) {
    std::vector<std::size_t> ranked;
    for (std::size_t row = 0; row < values.size(); ++row) {
        if (values[row] != kUnranked) ranked.push_back(row);
    }
    const auto before = [&](std::size_t a, std::size_t b) {
        if (values[a] != values[b]) return highestFirst ? values[a] > values[b] : values[a] < values[b];
        return a < b;
    };
    const std::size_t kept = std::min(count, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(), before);
    ranked.resize(kept);
    return ranked;
}

}  // namespace compositeranking

bool BuildCompositeRanking(const PacketReader& request, PacketWriter& answer) {
    using namespace compositeranking;
    const auto asked = request.Get<RankingRequest>(rankinglayout::kRequestAt);
    const std::int16_t count = asked.rows;
    const auto kinds = static_cast<WORD>(asked.kinds & 0x01FF);
    if (count < 1 || kinds == 0) return false;
    std::vector<QuoteRow> rows;
    if (!CollectQuoteRows(request, kCompositeSelection, 0, rows) || rows.empty()) return false;
    const std::array<std::vector<std::int32_t>, kMeasures> values = MeasureRows(rows, kinds);
    const auto perKind = static_cast<std::size_t>(count);
    answer = AnswerTo(request);
    answer.Put(rankinglayout::kKindsAt, kinds);
    answer.Put(rankinglayout::kCountAt, count);
    answer.Put(rankinglayout::kMinutesAt, kQuickMinutes);
    // A kind with fewer leaders leaves the rest of its block zero.
    std::size_t blockAt = rankinglayout::kRecordsAt;
    for (const RankingKind& kind : kRankingKinds) {
        if ((kinds & kind.bit) == 0) continue;
        const std::vector<std::int32_t>& kindValues = values[kind.measure];
        answer.PadTo(blockAt);
        for (std::size_t row : Leaders(kindValues, kind.highestFirst, perKind)) {
            answer.Put(RankingRecord{rows[row].code, rows[row].body[kCompositePrice], kindValues[row]});
        }
        blockAt += perKind * sizeof(RankingRecord);
    }
    answer.PadTo(blockAt);
    return true;
}
