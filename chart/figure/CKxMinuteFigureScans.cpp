// The scans derived figures fit their value axis with.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "chart/core/ChartValueApi.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "formula/FormulaSeries.h"

namespace {

// [start, end) within count elements.
struct ScanRange {
    int first;
    int end;
};

// Both bounds are forced into the data, and end is clamped against first, so a reversed or outside
// range becomes empty instead of failing. With 10 elements, -3 to 12 becomes 0 to 10, and 8 to 5
// becomes 8 to 8.
ScanRange ClampScan(int start, int end, std::size_t count) {
    // The count is capped at the largest int before the cast, since the indexes are ints and a
    // bigger size_t would not fit.
    const int size = static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
    const int first = std::clamp(start, 0, size);
    return {first, std::clamp(end, first, size)};
}

// The bar field a scan reads; none for an unknown field.
std::optional<std::int32_t> BarField(const KLineRecord& bar, int field) {
    switch (field) {
    case 1: return bar.open;
    case 2: return bar.high;
    case 3: return bar.low;
    case 4: return bar.close;
    case 5: return static_cast<std::int32_t>(bar.volume);
    case 6: return bar.amount;
    default: return std::nullopt;
    }
}

int ClampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

constexpr std::size_t kPriceRecordSize = 10;

}  // namespace

// The caller seeds both extremes: max comes in by value and goes back as the result, while min is
// updated in place. When the range is empty or holds only skipped values, both seeds come back
// unchanged.
int CKxMinuteFigure::GetMaxMin(std::span<const std::int32_t> values, int start, int end, int max, double* min) {
    const ScanRange range = ClampScan(start, end, values.size());
    for (int i = range.first; i < range.end; ++i) {
        const std::int32_t value = values[static_cast<std::size_t>(i)];
        if (value == kSkippedValue) continue;
        max = std::max(max, value);
        if (value < *min) *min = value;
    }
    return max;
}

int CKxMinuteFigure::GetMaxMinInt(std::span<const std::int32_t> values, int start, int end, int max, int* min) {
    // A double holds every 32-bit int exactly, so the trip through GetMaxMin and back loses
    // nothing.
    double lowest = *min;
    max = GetMaxMin(values, start, end, max, &lowest);
    *min = static_cast<int>(lowest);
    return max;
}

// Works like GetMaxMin on a formula series; a null series yields the seed max and leaves min
// alone.
FormulaValue CKxMinuteFigure::GetMaxMinValue(const FormulaSeries& series, int start, int end, double max,
                                             double* min) {
    if (!series.IsNull()) {
        const ScanRange range = ClampScan(start, end, static_cast<std::size_t>(series.Count()));
        for (int i = range.first; i < range.end; ++i) {
            const double value = series[i];
            if (value == static_cast<double>(kSkippedValue)) continue;
            max = std::max(max, value);
            if (value < *min) *min = value;
        }
    }
    return FormulaValue(max);
}

void CKxMinuteFigure::GetFieldMaxMin(int field, std::span<const KLineRecord> bars, int start, int end, int* maxIndex,
                                     int* minIndex, int* max, int* min) {
    // A scan for highs restarts the maximum and a scan for lows restarts the minimum. The opposite
    // extreme, and both extremes for the other fields, continue from what the caller passed in.
    if (field == 2) *max = kMaxSearchStart;
    if (field == 3) *min = kSkippedValue;
    const ScanRange range = ClampScan(start, end, bars.size());
    for (int i = range.first; i < range.end; ++i) {
        const KLineRecord& bar = bars[static_cast<std::size_t>(i)];
        if (bar.time == 0 || !AreValuesValid(&bar.time)) continue;
        const std::optional<std::int32_t> value = BarField(bar, field);
        if (!value || *value == kSkippedValue) continue;
        // The strict comparisons keep the first bar among equals: highs of 7, 9, 9 from bar 0 give
        // index 1. An index is written only when a bar beats the current extreme, so callers must
        // initialise both indexes.
        if (*value > *max) *max = *value, *maxIndex = i;
        if (*value < *min) *min = *value, *minIndex = i;
    }
}

// Unlike the other scans, last is inclusive, hence the + 1. If no bar in the range has a usable
// value, the result is kMaxSearchStart and not 0.
double CKxMinuteFigure::GetFieldSum(int field, std::span<const KLineRecord> bars, int first, int last) {
    double sum = static_cast<double>(kMaxSearchStart);
    bool started = false;
    const ScanRange range = ClampScan(first, last + 1, bars.size());
    for (int i = range.first; i < range.end; ++i) {
        const std::optional<std::int32_t> value = BarField(bars[static_cast<std::size_t>(i)], field);
        if (!value || *value == kSkippedValue) continue;
        if (!started) sum = 0.0, started = true;
        sum += *value;
    }
    return sum;
}

int CKxMinuteFigure::MaxAbsDeviation(std::span<const std::int32_t> values, int start, int end, int base,
                                     int startValue) {
    // An empty span gives 0 whatever startValue is; a span with values but an empty range gives
    // startValue.
    if (values.empty()) return 0;
    const ScanRange range = ClampScan(start, end, values.size());
    long long result = startValue;
    for (int i = range.first; i < range.end; ++i) {
        // The difference is taken in 64 bits because two ints can lie further apart than an int
        // can hold: 2000000000 against a base of -2000000000 is 4000000000, which ClampToInt
        // brings down to 2147483647.
        result = std::max(result, std::llabs(static_cast<long long>(values[static_cast<std::size_t>(i)]) - base));
    }
    return ClampToInt(result);
}

int CKxMinuteFigure::MaxAbsDeviationRec(std::span<const BYTE> records, int start, int end, int base,
                                        int startValue) {
    // The division drops an incomplete record at the end, so 25 bytes count as 2 records.
    const ScanRange range = ClampScan(start, end, records.size() / kPriceRecordSize);
    long long result = startValue;
    for (int i = range.first; i < range.end; ++i) {
        std::int32_t value = 0;
        // Records are 10 bytes apart, so record 1 starts at byte 10, which need not be aligned for
        // an int; copying the leading four bytes avoids a misaligned read.
        std::memcpy(&value, records.data() + static_cast<std::size_t>(i) * kPriceRecordSize, sizeof value);
        // Zero and negative values are left out, so they cannot widen the deviation.
        if (value > 0) result = std::max(result, std::llabs(static_cast<long long>(value) - base));
    }
    return ClampToInt(result);
}
