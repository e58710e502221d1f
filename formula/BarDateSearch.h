#pragma once
// Searches of bars by date, for the jobs that work up to a given day.

#include "disk/files/KLineRecord.h"

// The index of the first bar whose date is not before the date: count
// when every bar is before it, -1 without bars.
int BarIndexAtOrAfter(int date, const KLineRecord* bars, int count);
// The bar of the date, else with after 0 the last bar before it and with
// after 1 the first bar after it; -1 when the date lies after every bar.
// A date before every bar gives bar 0 with after 0 and, as the jobs have
// always counted it, bar 1 with after 1 when there are two bars or more.
int FindBarIndex(int date, const KLineRecord* bars, int count, int after);
// The last maxBars bars before the first bar at or after the date (every
// bar before it when maxBars is 0 or more than that many precede it):
// false when no bar precedes it.
bool FindBarWindowBefore(int date, int maxBars, const KLineRecord* bars, int count, int& first, int& windowCount);
