#pragma once
// Rolling bars of a base period into longer periods. The results lie in
// two shared buffers of the calling thread, overwritten by the next call
// that uses the same buffer: callers copy or use them at once.

#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"

// Buffer selectors of BuildPeriodKLines.
inline constexpr int kRollBufferA = 0;
inline constexpr int kRollBufferB = 1;
inline constexpr int kRollBufferAlsoA = 2;

// The bars rolled to the barQuery's kind and period, in buffer A (selector 0
// or 2) or B (selector 1); copied unchanged for period 1 and when the
// servers deliver periods ready-made. Day bars are first adjusted for
// ex-rights when exRights holds the adjustment flags (ApplyExRightsToBars);
// the bars given stay unchanged. Null for other selectors, for second
// bars, or without bars or barQuery.
const KLineArray* BuildPeriodKLines(const KLineRecord* bars, int count, const BarRequestSpec* barQuery, int selector,
                                    DWORD exRights = 0);
// Day bars rolled into calendar weeks and months at once: weeks and months
// become what BuildPeriodKLines gives for periods 7 and 30 without
// ex-rights (the bars unchanged when the servers deliver periods
// ready-made); both empty without bars.
void BuildWeeksAndMonths(const KLineRecord* bars, int count, KLineArray& weeks, KLineArray& months);
// Adjusts day bars of the barQuery's stock for ex-rights in place (nothing for
// other kinds or without flags).
void AdjustDayBarsForExRights(KLineRecord* bars, int count, const BarRequestSpec& barQuery, DWORD exRights);

// The shared buffer of a selector; null for other selectors.
KLineArray* GetRollBuffer(int selector);
// Whether BuildPeriodKLines hands bars of the barQuery back unchanged.
bool KeepsBarsUnrolled(const BarRequestSpec& barQuery);

// One bar of a group (see BarMerge).
KLineRecord MergeBars(const KLineRecord* bars, int count);

// Multiplies each volume by 1 / divisor, truncated; a zero divisor
// changes nothing.
void ScaleBarVolumes(KLineRecord* bars, int count, double divisor);
