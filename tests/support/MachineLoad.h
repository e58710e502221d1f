#pragma once
// The machine's load over the last minute, which a benchmark prints beside
// its ratios: on a shared machine a ratio means little without it.

#include <cstdlib>

namespace testsupport {

// 0 when the system does not tell.
inline double MachineLoad() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

}  // namespace testsupport
