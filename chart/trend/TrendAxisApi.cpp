/*
 * Switches a price axis between its modes, with one remembered range shared by all callers, so the
 * order of calls across regions matters.
 */
#include "chart/trend/TrendAxisApi.h"

#include <optional>

namespace {

// The overlay range put aside while the axis is fixed.
std::optional<double>& RememberedTrendRange() {
    static std::optional<double> range;
    return range;
}

}  // namespace

void SetTrendAxisMode(double* range, BYTE* mode, int request) {
    if (range == nullptr || mode == nullptr)
        return;
    std::optional<double>& remembered = RememberedTrendRange();
    // From mode 1 with range 0.05, one request 2 gives mode 2 and 0.1, the next gives mode 1 and
    // 0.05.
    if (request == 2 && *mode == 1) {
        *mode = 2;
        remembered = *range;
        *range = kFixedTrendAxisRange;
    } else if (request == 2 && remembered) {
        *mode = 1;
        *range = *remembered;
        remembered.reset();
    } else if (*mode == 2) {
        *mode = 0;
        *range = 0.0;
    } else {
        *mode = static_cast<BYTE>(request);
        *range = request == 2 ? kFixedTrendAxisRange : 0.0;
    }
}
