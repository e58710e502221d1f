#pragma once
// A bar at which a condition held: its date and index. A finance
// condition's hit {-1, -1} is a wildcard that matches any date.

#include <cstdint>
#include <vector>

struct SelectionHit {
    std::int32_t date = -1;
    std::int32_t index = -1;

    bool IsWildcard() const { return date == -1 && index == -1; }
    bool operator==(const SelectionHit&) const = default;
};

using SelectionHitList = std::vector<SelectionHit>;
