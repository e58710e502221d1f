#pragma once
// The finance items of the finance graphics page: the report record
// (FinanceReportRecord), the names and display units
// of items 1 to 39, the 19 items the page shows in order, and the palette
// of its bars.

#include <cstdint>
#include <vector>

#include "comm/PacketLayouts.h"
#include "platform/base/WinTypes.h"

inline constexpr int kFinanceShownItems = 19;

// How an item's values are shown: divided by the scale, in the unit.
struct FinanceItemDescriptor {
    std::int32_t scale = 10000;
    char unit[32] = {};
};
static_assert(sizeof(FinanceItemDescriptor) == 36);

struct FinanceItem {
    const char* name;
    FinanceItemDescriptor descriptor;
};

// Item number 1..39; null for another number.
const FinanceItem* FindFinanceItem(int number);
// The item number shown at position 0..18 of the page; 0 beyond.
int FinanceItemAtPosition(int position);
// Colour number n of the bar palette (taken mod 11).
COLORREF FinanceBarColour(int n);
// Consecutive reports of one year reduced to the one of the greatest
// month and day, so each year keeps one report.
void KeepYearlyReports(std::vector<FinanceReportRecord>& records);
