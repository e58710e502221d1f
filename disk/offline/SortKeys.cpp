/*
 * Turns quote rows into 32-bit ranking keys for one report column and sorts a row index by them.
 * ComputeSortKeys picks the column's rule once, joins it with the inputs shared by the rows and
 * applies it row by row, so keys[i] belongs to rows[i]. The sorts then move keys and index
 * together; afterwards the keys follow the sorted order and only the index leads back to the rows.
 */
#include "disk/offline/SortKeys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "comm/FieldIds.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/QuoteFields.h"
#include "comm/TurnoverShareBase.h"
#include "disk/files/StockSnapshot.h"

namespace sortkeys {

// Where a key comes from: kDirect copies a body value, kAuxiliary the row's auxiliary value, kZero
// makes all rows tie, and the rules from kChange on are worked out by DerivedKey. kNone makes
// ComputeSortKeys fail.
enum class Rule {
    kNone,
    kDirect,
    kAuxiliary,
    kZero,
    kChange,
    kChangePercent,
    kVolumeRatio,
    kAveragePrice,
    kAmplitude,
    kOrderRatio,
    kOrderDifference,
    kTurnover,
    kPriceEarnings,
};

// Body values: high, low, price, volume, amount (a float), the bid and ask volumes.
constexpr int kHigh = 1;
constexpr int kLow = 2;
constexpr int kPrice = 3;
constexpr int kVolume = 4;
constexpr int kAmount = 5;
constexpr int kBidVolumes[] = {7, 9, 11, 13, 15};
constexpr int kAskVolumes[] = {17, 19, 21, 23, 25};

Rule RuleOf(int column) {
    // A column with a body slot is settled here, so the switch sees only columns without one.
    if (GetMaskedFieldIndex(column) >= 0) return Rule::kDirect;
    switch (column) {
        // These columns share the row's single auxiliary value, so the rows must have been read
        // with the value that fits the column.
        case kFieldCurrentVolume:
        case kFieldFuturesCurrentVolume:
        case kFieldPreviousClose:
        case kFieldFuturesPreviousClose:
        case kFieldAverageVolume5: return Rule::kAuxiliary;
        case kFieldInnerVolume:
        case kFieldOuterVolume: return Rule::kZero;
        case kFieldChange: return Rule::kChange;
        case kFieldChangePercent: return Rule::kChangePercent;
        case kFieldVolumeRatio: return Rule::kVolumeRatio;
        case kFieldAveragePrice: return Rule::kAveragePrice;
        case kFieldAmplitude: return Rule::kAmplitude;
        case kFieldBidAskRatio: return Rule::kOrderRatio;
        case kFieldBidAskDifference: return Rule::kOrderDifference;
        case kFieldTurnoverRate: return Rule::kTurnover;
        case kFieldPriceEarnings: return Rule::kPriceEarnings;
        default: return Rule::kNone;
    }
}

// A whole result in 32 bits; values beyond the range stop at its ends.
std::int32_t Clamped(double whole) {
    // Clamping does not remove a NaN, and converting one to an integer is undefined.
    if (std::isnan(whole)) return 0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(whole, kLowest, kHighest));
}

std::int32_t Truncate(double value) { return Clamped(std::trunc(value)); }

// Percentages in hundredths are rounded as the report rounds the texts it
// shows, so rows showing different values never tie.
std::int32_t Hundredths(double value) { return Clamped(std::round(value)); }

long long SumOf(const QuoteRow& row, const int (&slots)[5]) {
    // Five 32-bit volumes can add up to more than 32 bits hold.
    long long sum = 0;
    for (int slot : slots) sum += row.body[slot];
    return sum;
}

// Inputs shared by every row.
struct KeyContext {
    int column;
    Rule rule;
    std::int32_t invalid;
    long long volumeUnit;
};

std::int32_t DerivedKey(const KeyContext& context, const QuoteRow& row) {
    const long long price = row.body[kPrice];
    // The previous close in the change and amplitude rules; the volume ratio builds its divisor
    // from it. Both values are widened to 64 bits so that their difference cannot overflow.
    const long long previous = row.auxiliary;
    const std::int32_t invalid = context.invalid;
    switch (context.rule) {
        case Rule::kChange: return previous != 0 && price != 0 ? Truncate((price - previous) * 10000.0) : invalid;
        case Rule::kChangePercent:
            // A price of 1050 against 1000 gives 50 * 10000 / 1000 = 500, that is 5.00%.
            return previous != 0 && price != 0 ? Hundredths((price - previous) * 10000.0 / previous) : invalid;
        case Rule::kVolumeRatio: {
            // Both divisions drop the fraction: unit 100 and auxiliary 2400 give the divisor 10,
            // and a volume of 255 then gives 25. A product from 0 to 23999 makes the divisor 0,
            // which counts as a missing input.
            const long long divisor = context.volumeUnit * previous / 24000;
            return divisor != 0 && price > 0 ? Truncate(static_cast<double>(row.body[kVolume] / divisor)) : invalid;
        }
        case Rule::kAveragePrice:
            // The amount's slot holds the bits of a float, so they are reinterpreted, not
            // converted. The factor 10000 keeps four decimals through the truncation.
            return row.body[kVolume] != 0
                       ? Truncate(std::bit_cast<float>(row.body[kAmount]) * 10000.0 / row.body[kVolume])
                       : invalid;
        case Rule::kAmplitude:
            // High 1100, low 1000 and previous close 1000 give 1000, that is 10.00%.
            return previous > 0 && price > 0
                       ? Hundredths((static_cast<double>(row.body[kHigh]) - row.body[kLow]) * 10000.0 / previous)
                       : invalid;
        case Rule::kOrderRatio: {
            const long long bids = SumOf(row, kBidVolumes);
            const long long asks = SumOf(row, kAskVolumes);
            // Bids of 300 and asks of 100 give 200 * 10000 / 400 = 5000, that is 50.00%. Without
            // orders on either side there is nothing to divide by.
            return bids + asks > 0 && price > 0
                       ? Hundredths(static_cast<double>(bids - asks) * 10000 / static_cast<double>(bids + asks))
                       : invalid;
        }
        case Rule::kOrderDifference:
            // Needs no divisor, so a row with a price but no orders gets 0, not invalid.
            return price > 0 ? Truncate(static_cast<double>(SumOf(row, kBidVolumes) - SumOf(row, kAskVolumes)))
                             : invalid;
        case Rule::kTurnover: {
            const double shares = GetCirculatingShareCount(row.code);
            // Tested before the division, so a share base is never asked for with 0 shares.
            if (price <= 0 || shares == 0) return invalid;
            return Truncate(row.body[kVolume] / TurnoverShareBase(shares));
        }
        case Rule::kPriceEarnings: {
            const double earnings = GetEarningsPerShare(row.code);
            // Negative earnings are accepted and give a negative key, which ranks below that of
            // any stock with positive earnings.
            return price > 0 && earnings != 0 ? Truncate(price / earnings) : invalid;
        }
        default: return 0;
    }
}

std::int32_t KeyOf(const KeyContext& context, const QuoteRow& row) {
    switch (context.rule) {
        // RuleOf gives kDirect only when this index is not negative.
        case Rule::kDirect: return row.body[GetMaskedFieldIndex(context.column)];
        case Rule::kAuxiliary: return row.auxiliary;
        case Rule::kZero: return 0;
        default: return DerivedKey(context, row);
    }
}

// Three-way quicksort on the last key of each range: keys that come before
// the pivot go left, equal keys stay in the middle. The smaller side is
// sorted by recursion, the larger one by the loop.
template <class Before>
void SortRange(int first, int last, std::int16_t* index, std::int32_t* keys, Before before) {
    // Each key must travel with its row number, or the index would no longer match the keys. Equal
    // keys may change their order.
    const auto swapAt = [&](int a, int b) {
        std::swap(keys[a], keys[b]);
        std::swap(index[a], index[b]);
    };
    while (first < last) {
        if (last - first == 1) {
            if (before(keys[last], keys[first])) swapAt(first, last);
            return;
        }
        const std::int32_t pivot = keys[last];
        int lower = first;
        int upper = last;
        // Keys before lower precede the pivot, those from lower up to i equal it, those after
        // upper follow it, and those from i to upper are still unread. Ascending, 5 2 9 5 with
        // pivot 5 becomes 2 5 5 9, with lower 1 and upper 2.
        for (int i = first; i <= upper;) {
            if (before(keys[i], pivot)) {
                swapAt(i++, lower++);
            } else if (before(pivot, keys[i])) {
                // i stays where it is, because the key swapped in from upper has not been compared
                // yet.
                swapAt(i, upper--);
            } else {
                ++i;
            }
        }
        // Recursing only into the smaller side keeps the depth near log2 of the range even for
        // badly split input. The middle keys are already in place and belong to neither side, so a
        // range of equal keys is done after one pass.
        if (lower - first < last - upper) {
            SortRange(first, lower - 1, index, keys, before);
            first = upper + 1;
        } else {
            SortRange(upper + 1, last, index, keys, before);
            last = lower - 1;
        }
    }
}

}  // namespace sortkeys

bool ComputeSortKeys(int column, const std::vector<QuoteRow>& rows, std::vector<std::int32_t>& keys,
                     std::int32_t invalid) {
    const sortkeys::Rule rule = sortkeys::RuleOf(column);
    if (rule == sortkeys::Rule::kNone) return false;
    const int unit = GetVolumeUnitOfType(kMarketShanghai);
    // One unit serves all rows; an unknown unit of 0 becomes 1, as 0 would make every volume ratio
    // invalid.
    const sortkeys::KeyContext context{column, rule, invalid, unit != 0 ? unit : 1};
    keys.resize(rows.size());
    std::transform(rows.begin(), rows.end(), keys.begin(),
                   [&](const QuoteRow& row) { return sortkeys::KeyOf(context, row); });
    return true;
}

void SortIndexAscending(int first, int last, std::int16_t* index, std::int32_t* keys) {
    sortkeys::SortRange(first, last, index, keys, std::less<std::int32_t>());
}

void SortIndexDescending(int first, int last, std::int16_t* index, std::int32_t* keys) {
    // Only the comparison is reversed; rows with the invalid key are ranked by its value, so the
    // caller's choice of it decides at which end they gather.
    sortkeys::SortRange(first, last, index, keys, std::greater<std::int32_t>());
}
