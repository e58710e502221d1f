#pragma once
// The order of a column of values: the places of the values sorted
// ascending or descending, equal values keeping their order, exactly as a
// stable sort comparing with < or > gives it. Values in order already, or
// in the opposite order, as a second click on a sorted report column finds
// them, are ordered in one pass.

#include <span>
#include <vector>

// The places 0..n-1 of values in sorted order; -0 and 0 are equal.
std::vector<int> StableValueOrder(std::span<const double> values, bool ascending);
