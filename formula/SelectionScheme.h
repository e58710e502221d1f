#pragma once
// A stock-screening job's description: named groups of conditions.

#include <memory>
#include <vector>

#include "formula/ConditionGroup.h"
#include "platform/base/CString.h"

class CArchive;

class SelectionScheme {
public:
    SelectionScheme() = default;
    SelectionScheme(const SelectionScheme&) = delete;
    SelectionScheme& operator=(const SelectionScheme&) = delete;

    void ClearGroups() { groups.clear(); }
    void CopyFrom(const SelectionScheme& other);
    // Loading appends the stored groups to those held.
    void Serialize(CArchive& ar);

    CString name;
    std::vector<std::unique_ptr<ConditionGroup>> groups;
};
