#pragma once
// The month code of a domestic futures contract: its product letters and
// month digits without the year, the name its local bar files go by
// (CU0909 -> CU09, SR809 -> SR09A, IF1209 -> IF09).

#include "comm/StockCode.h"

// 1 with the month code in out; 0 for a code that has none (out is then
// untouched).
int FuturesMonthCode(const StockCode* in, StockCode* out);
