#pragma once
// The formula groups of a bottom-strip tab, kept in the application
// profile as "group,formula,formula;group,...": the first name of each
// ";"-separated group is its name, the others its formulas. A page view
// hands its main region the groups of a tab as an indicator set.

#include <vector>

#include "chart/core/IndicatorGroupEntry.h"
#include "platform/base/WinTypes.h"

// The section of the groups; the tab's text is the key.
inline constexpr char kTabFormulaGroupSection[] = "Tab公式分组";

// Appends the groups of the profile value to out; the number of records
// out holds. A missing or empty value appends nothing.
int ParseTabFormulaGroups(LPCTSTR section, LPCTSTR key, std::vector<IndicatorGroupEntry>& out);
