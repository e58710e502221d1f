/*
 * Turns bars into bars of longer periods and offers helpers that merge bars or scale their
 * volumes. BuildPeriodKLines adjusts day bars for ex-rights first, then copies or rolls them into
 * a per-thread buffer. When the server flag says that periods are built there, bars pass through
 * unrolled.
 */
#include "disk/files/PeriodBuilding.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "comm/ServerFlags.h"
#include "disk/files/BarMerge.h"
#include "disk/files/CTradeSessionMinutes.h"
#include "disk/files/ExRightsAdjust.h"

// Each thread has its own two buffers. A result stays valid only until the same thread builds
// again with a selector of the same buffer, or ends.
KLineArray* GetRollBuffer(int selector) {
    thread_local KLineArray bufferA;
    thread_local KLineArray bufferB;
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
    // The buffer is cleared before it is filled, so bars lying inside it would be lost. This copy
    // lives until the function returns, which keeps the redirected pointer valid.
    KLineArray own;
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
    // Second bars are never rolled; the buffer is already empty when null is returned.
    if (barQuery->kind == kBarKindSecond) return nullptr;
    out.reserve(static_cast<std::size_t>(count));
    CTradeSessionMinutes& sessions = CTradeSessionMinutes::Instance();
    sessions.Begin(bars, count, *barQuery);
    sessions.RollAll(out);
    return &out;
}

void BuildWeeksAndMonths(const KLineRecord* bars, int count, KLineArray& weeks, KLineArray& months) {
    // Cleared before the checks, so empty input gives two empty lists instead of old contents. The
    // bars must therefore not lie in either list.
    weeks.clear();
    months.clear();
    if (bars == nullptr || count <= 0) return;
    if ((StockServerFlags.load() & kServerBuildsPeriods) != 0) {
        weeks.assign(bars, bars + count);
        months.assign(bars, bars + count);
        return;
    }
    CTradeSessionMinutes::RollWeeksAndMonths(bars, count, weeks, months);
}

KLineRecord MergeBars(const KLineRecord* bars, int count) {
    // The first bar seeds the merge, so count must be at least 1.
    BarMerge merge(bars[0]);
    for (int i = 1; i < count; ++i) merge.Add(bars[i]);
    KLineRecord merged;
    merge.WriteTo(merged);
    return merged;
}

void ScaleBarVolumes(KLineRecord* bars, int count, double divisor) {
    if (bars == nullptr || divisor == 0 || std::isnan(divisor)) return;
    const double factor = 1 / divisor;
    for (int i = 0; i < count; ++i) {
        // A volume of 1050 with a divisor of 100 gives 10.5, cut to 10.
        const double scaled = std::trunc(bars[i].volume * factor);
        // A tiny divisor can make the factor infinite, and a zero volume times infinity is not a
        // number; that bar keeps its volume.
        if (std::isnan(scaled)) continue;
        // Clamped first, because converting a double outside the target's range is undefined. A
        // negative divisor thus gives 0.
        bars[i].volume =
            static_cast<std::uint32_t>(std::clamp<double>(scaled, 0, std::numeric_limits<std::uint32_t>::max()));
    }
}
