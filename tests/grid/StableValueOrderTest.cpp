/*
 * Compares StableValueOrder, which returns the places of the values in sorted order, with a plain
 * stable sort of value and place. The test gathers inputs that strain an ordering of doubles, such
 * as signed zeros, infinities, the smallest and largest numbers and long runs of ties. It adds
 * each input again in both sorted orders, then asks for both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "grid/StableValueOrder.h"

namespace stablevalueorder_test {

// The straightforward way: a stable sort of value and place.
std::vector<int> Compared(const std::vector<double>& values, bool ascending) {
    std::vector<std::pair<double, int>> keys;
    for (std::size_t i = 0; i < values.size(); ++i) keys.emplace_back(values[i], static_cast<int>(i));
    // Only the values are compared. Equal values keep their input order in both directions, so
    // descending is not ascending reversed: 2, 1, 2 gives the places 1, 0, 2 ascending and 0, 2, 1
    // descending.
    std::stable_sort(keys.begin(), keys.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    std::vector<int> order;
    for (const auto& key : keys) order.push_back(key.second);
    return order;
}

TEST(StableValueOrderTest, OrdersAsAStableComparingSortInBothDirections) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    constexpr double kMax = std::numeric_limits<double>::max();
    std::vector<double> mixed;
    // 2003 is prime, so the remainders repeat only after 2003 steps: the values are well scattered
    // between -140 and 146, and the last 997 of them repeat the first 997 as distant ties.
    for (int i = 0; i < 3000; ++i) mixed.push_back(((i * 7919) % 2003) / 7.0 - 140.0);
    std::vector<double> ties;
    // Two of every three values are zeros of alternating sign, which must stay interleaved as they
    // came.
    for (int i = 0; i < 1000; ++i) ties.push_back(i % 3 == 0 ? 0.0 : i % 3 == 1 ? -0.0 : 1.5);
    const std::vector<std::vector<double>> cases = {
        {},
        {4.0},
        {2.0, 1.0, 2.0, 1.0, 2.0},
        // Zeros of both signs are equal and keep their order.
        {0.0, -0.0, 0.0, -0.0, -1.0, 1.0},
        {kInf, -kInf, kMax, -kMax, kTiny, -kTiny, 0.0, -0.0, 1.0, kInf, -kInf},
        {1.0, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), 1.0, std::nextafter(1.0, 2.0)},
        {-3.5, -3.25, -1e300, -1e-300, 1e-300, 1e300, -3.5},
        {7.0, kNaN, 3.0, -1.0, kNaN, 7.0, 0.0},
        mixed,
        ties,
    };
    // Each case as given and sorted either way first, as a click on a
    // sorted column finds it.
    std::vector<std::vector<double>> inputs;
    // Each case adds three inputs: as given, sorted ascending, sorted descending. In a failure
    // trace, input 7 is therefore case 2, counted from 0, sorted ascending.
    for (const std::vector<double>& values : cases) {
        inputs.push_back(values);
        for (const bool ascending : {true, false}) {
            std::vector<double> sorted;
            for (const int place : Compared(values, ascending)) sorted.push_back(values[static_cast<std::size_t>(place)]);
            inputs.push_back(sorted);
        }
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE("input " + std::to_string(i) + (ascending ? " ascending" : " descending"));
            EXPECT_EQ(StableValueOrder(inputs[i], ascending), Compared(inputs[i], ascending));
        }
    }
}

}  // namespace stablevalueorder_test
