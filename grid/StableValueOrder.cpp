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
    // Counted over the neighbours: the values are in order already, or in
    // the opposite order, when none goes the other way. A NaN is in no
    // order with the values: the comparing sort orders them.
    std::size_t rises = 0;
    std::size_t falls = 0;
    std::size_t nans = !values.empty() && std::isnan(values[0]) ? 1 : 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        rises += values[i - 1] < values[i] ? 1 : 0;
        falls += values[i] < values[i - 1] ? 1 : 0;
        nans += values[i] != values[i] ? 1 : 0;
    }
    if (nans > 0) return ComparedOrder(values, ascending);
    const bool inOrder = (ascending ? falls : rises) == 0;
    const bool opposite = (ascending ? rises : falls) == 0;
    if (!inOrder && !opposite) return ComparedOrder(values, ascending);
    const int count = static_cast<int>(values.size());
    std::vector<int> order(values.size());
    if (inOrder) {
        for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
        return order;
    }
    // In the opposite order (a second click on a sorted column): the
    // values turned round, then each run of equal values back in its own
    // order.
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = count - 1 - i;
    const std::size_t last = values.size() - 1;
    for (std::size_t end = 1; end < values.size(); ++end) {
        if (values[end] != values[end - 1]) continue;
        const std::size_t first = end - 1;
        while (end + 1 < values.size() && values[end + 1] == values[first]) ++end;
        // The run first..end stands turned round at last - end..last - first.
        std::reverse(order.begin() + static_cast<std::ptrdiff_t>(last - end),
                     order.begin() + static_cast<std::ptrdiff_t>(last - first + 1));
    }
    return order;
}
