#pragma once
// A named group of selection conditions with a window of days in which the
// hits of later groups must lie.

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/CSelectCondition.h"
#include "platform/base/CString.h"

class CArchive;

class ConditionGroup {
public:
    ConditionGroup() = default;
    ConditionGroup(const ConditionGroup&) = delete;
    ConditionGroup& operator=(const ConditionGroup&) = delete;

    void ClearConditions() { conditions.clear(); }
    // Copies name, windows, mode and every condition; the two unnamed words
    // stay as they are.
    void CopyFrom(const ConditionGroup& other);
    // Loading appends the stored conditions to those held.
    void Serialize(CArchive& ar);
    // Whether a later hit on laterDate lies in the window of a first hit
    // on firstDate (dates yyyymmdd).
    bool InWindow(int firstDate, int laterDate) const;
    // Days since 1970-01-01 of a yyyymmdd date (proleptic Gregorian).
    static long long DayNumber(int date);

    CString name;
    std::int16_t windowA = 0;
    std::int16_t windowB = 0;
    std::uint16_t word16 = 0;
    std::uint32_t word32 = 0;
    // 0: any condition may hold; otherwise all must.
    std::uint8_t mode = 0;
    std::vector<std::unique_ptr<CSelectCondition>> conditions;
};
