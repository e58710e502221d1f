/*
 * Builds bars of a longer period out of shorter ones, in buffers that belong to the calling
 * thread. BuildPeriodKLines adjusts day bars for ex-rights first, then either hands them on
 * unrolled or lets CTradeSessionMinutes cut them into groups, each of which MergeBars folds into
 * one bar. The returned array is the chosen buffer itself, so the next build into that buffer on
 * the same thread overwrites it.
 */
#include "disk/PeriodBuilding.h"

#include <cmath>
#include <limits>

#include "comm/ServerFlags.h"
#include "disk/CTradeSessionMinutes.h"
#include "disk/ExRightsAdjust.h"

namespace periodbuild {

// Sums beyond 32 bits stay at the largest value instead of wrapping.
template <class Int>
Int SaturatedSum(std::int64_t sum) {
    return static_cast<Int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

// The merged bar keeps the event of the first bar that carries one.
void TakeEvent(KLineRecord& merged, const KLineRecord& bar) {
    // An eventId of 0 means that none is taken yet. A flagged bar whose own eventId is 0 passes on
    // its flags, but a later flagged bar can still replace them.
    if ((bar.flags & kBarHasEvent) != 0 && merged.eventId == 0) {
        merged.flags = bar.flags;
        merged.eventId = bar.eventId;
    }
}

void RollBars(const KLineRecord* bars, int count, const BarRequestSpec& barQuery, KLineArray& out) {
    CTradeSessionMinutes& sessions = CTradeSessionMinutes::Instance();
    sessions.Begin(bars, count, barQuery);
    while (sessions.HasMore()) {
        // The start is fetched before TakeGroup, which moves on to the next group.
        const KLineRecord* start = sessions.GroupStart();
        out.push_back(MergeBars(start, sessions.TakeGroup()));
    }
}

}  // namespace periodbuild

KLineArray* GetRollBuffer(int selector) {
    thread_local KLineArray bufferA;
    thread_local KLineArray bufferB;
    // Two selectors share buffer A, so their results overwrite each other; a caller that needs two
    // results at once takes the other from buffer B.
    if (selector == kRollBufferA || selector == kRollBufferAlsoA) return &bufferA;
    return selector == kRollBufferB ? &bufferB : nullptr;
}

bool KeepsBarsUnrolled(const BarRequestSpec& barQuery) {
    return barQuery.period == 1 || (StockServerFlags.load() & kServerBuildsPeriods) != 0;
}

void AdjustDayBarsForExRights(KLineRecord* bars, int count, const BarRequestSpec& barQuery, DWORD exRights) {
    if (exRights != 0 && barQuery.kind == kBarKindDay) ApplyExRightsToBars(bars, count, &barQuery.code, exRights);
}

const KLineArray* BuildPeriodKLines(const KLineRecord* bars, int count, const BarRequestSpec* barQuery, int selector,
                                    DWORD exRights) {
    KLineArray* buffer = GetRollBuffer(selector);
    if (buffer == nullptr || bars == nullptr || count <= 0 || barQuery == nullptr) return nullptr;
    KLineArray& out = *buffer;
    // A copy of the bars when they change or belong to the buffer being filled.
    const bool adjust = exRights != 0 && barQuery->kind == kBarKindDay;
    KLineArray own;
    // Without the copy, out.clear() would destroy the input when a result of buffer A is rolled
    // again into A.
    if (adjust || (bars >= out.data() && bars < out.data() + out.size())) {
        own.assign(bars, bars + count);
        AdjustDayBarsForExRights(own.data(), count, *barQuery, exRights);
        bars = own.data();
    }
    out.clear();
    if (KeepsBarsUnrolled(*barQuery)) {
        out.assign(bars, bars + count);
        return &out;
    }
    // Bars of seconds are not rolled. They come back only through the unrolled case above; here
    // the buffer stays empty.
    if (barQuery->kind == kBarKindSecond) return nullptr;
    // A group holds at least one bar, so count is the most that can come out.
    out.reserve(static_cast<std::size_t>(count));
    periodbuild::RollBars(bars, count, *barQuery, out);
    return &out;
}

// Needs at least one bar, in time order. Bars with open, high, low, close of 10, 12, 9, 11 and 11,
// 15, 10, 14 merge into 10, 15, 9, 14.
KLineRecord MergeBars(const KLineRecord* bars, int count) {
    if (count == 1) return bars[0];
    const KLineRecord& last = bars[count - 1];
    KLineRecord merged{};
    merged.time = last.time;
    merged.close = last.close;
    merged.extra = last.extra;
    merged.open = bars[0].open;
    merged.high = bars[0].high;
    merged.low = bars[0].low;
    // Summed in 64 bits so that saturation sees the true total: volumes of 3000000000 and
    // 2000000000 are stored as 4294967295, not as a wrapped remainder.
    std::int64_t amount = bars[0].amount;
    std::int64_t volume = bars[0].volume;
    periodbuild::TakeEvent(merged, bars[0]);
    for (int i = 1; i < count; ++i) {
        const KLineRecord& bar = bars[i];
        merged.high = std::max(merged.high, bar.high);
        merged.low = std::min(merged.low, bar.low);
        amount += bar.amount;
        volume += bar.volume;
        periodbuild::TakeEvent(merged, bar);
    }
    merged.amount = periodbuild::SaturatedSum<std::int32_t>(amount);
    merged.volume = periodbuild::SaturatedSum<std::uint32_t>(volume);
    return merged;
}

void ScaleBarVolumes(KLineRecord* bars, int count, double divisor) {
    if (bars == nullptr || divisor == 0 || std::isnan(divisor)) return;
    const double factor = 1 / divisor;
    for (int i = 0; i < count; ++i) {
        // Fractions are cut off: a volume of 12345 with divisor 100 becomes 123. A negative
        // divisor ends at 0 through the clamp.
        const double scaled = std::trunc(bars[i].volume * factor);
        // A divisor so small that its reciprocal is infinite makes 0 * infinity, which is not a
        // number and must not reach the integer cast; that bar keeps its volume.
        if (std::isnan(scaled)) continue;
        bars[i].volume =
            static_cast<std::uint32_t>(std::clamp<double>(scaled, 0, std::numeric_limits<std::uint32_t>::max()));
    }
}
