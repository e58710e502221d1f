#pragma once
// The small sample market of the quote server's tests: its last trading
// day, 2024-03-15, is left open for a session to play.

#include "sample/SampleOptions.h"

namespace testsupport {

inline constexpr int kOpenSampleDate = 20240315;

inline SampleOptions SmallOpenSample() {
    SampleOptions options;
    options.size = SampleSize::kSmall;
    options.seed = 7;
    options.lastDate = kOpenSampleDate;
    options.openDays = 1;
    options.jobs = 2;
    return options;
}

}  // namespace testsupport
