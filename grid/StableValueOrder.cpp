#include "grid/StableValueOrder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::vector<int> ComparedOrder(std::span<const double> values, bool ascending) {
    std::vector<std::pair<double, int>> keys;
    keys.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) keys.emplace_back(values[i], static_cast<int>(i));
    std::stable_sort(keys.begin(), keys.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    std::vector<int> order;
    order.reserve(keys.size());
    for (const auto& key : keys) order.push_back(key.second);
    return order;
}

}  // namespace

std::vector<int> StableValueOrder(std::span<const double> values, bool ascending) {
    // Without a NaN the values are ordered whole, and neighbours tell
    // whether they are in order already, or in the opposite order.
    if (std::any_of(values.begin(), values.end(), [](double value) { return std::isnan(value); })) {
        return ComparedOrder(values, ascending);
    }
    const auto before = [ascending](double a, double b) { return ascending ? a < b : a > b; };
    bool inOrder = true;
    bool opposite = true;
    for (std::size_t i = 1; i < values.size() && (inOrder || opposite); ++i) {
        if (before(values[i], values[i - 1])) inOrder = false;
        if (before(values[i - 1], values[i])) opposite = false;
    }
    std::vector<int> order;
    order.reserve(values.size());
    if (inOrder) {
        for (std::size_t i = 0; i < values.size(); ++i) order.push_back(static_cast<int>(i));
        return order;
    }
    if (!opposite) return ComparedOrder(values, ascending);
    // In the opposite order (a second click on a sorted column): the runs
    // of equal values in turn from the last, each in its own order.
    for (std::size_t end = values.size(); end > 0;) {
        std::size_t start = end - 1;
        while (start > 0 && values[start - 1] == values[end - 1]) --start;
        for (std::size_t i = start; i < end; ++i) order.push_back(static_cast<int>(i));
        end = start;
    }
    return order;
}
