#pragma once
// A formula group of a bottom strip's group tab: its name and the names
// of its formulas, in order. A page view hands its main region the groups
// of a tab as a std::vector<TabFormulaGroup> ("Compile Drag Data" of a
// formula group).

#include <vector>

#include "platform/base/CString.h"

struct TabFormulaGroup {
    CString name;
    std::vector<CString> formulas;
};
