#pragma once
// The finance items of the finance graphics page: the 160-byte report
// record (its date, then one float per item), the names and display units
// of items 1 to 39, the 19 items the page shows in order, and the palette
// of its bars.

#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

inline constexpr int kFinanceItemCount = 39;
inline constexpr int kFinanceShownItems = 19;

#pragma pack(push, 1)
struct FinanceReportRecord {
    // YYYYMMDD.
    std::int32_t date;
    // Item number l at index l - 1.
    float values[kFinanceItemCount];
};
#pragma pack(pop)
static_assert(sizeof(FinanceReportRecord) == 160);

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
