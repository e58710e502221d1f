#pragma once
// Searches of bars by date, for the jobs that work up to a given day.

#include "disk/KLineRecord.h"

// The index of the first bar whose date is not before the date: count
// when every bar is before it, -1 without bars.
int BarIndexAtOrAfter(int date, const KLineRecord* bars, int count);
