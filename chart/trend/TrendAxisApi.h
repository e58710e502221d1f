#pragma once
// The price axis of an intraday region: mode 0 follows the prices, mode 1
// shares the percent range of the overlaid stocks, mode 2 is fixed at
// +-10 % around the previous close. The range is the value per row in
// mode 0, a fraction of the previous close otherwise.

#include "platform/base/WinTypes.h"

// The range request 2 leaves while it fixes the axis; the next request 2
// brings it back with mode 1.
inline constexpr double kFixedTrendAxisRange = 0.1;

// Switches the axis to the requested mode. Request 2 toggles: from mode 1
// the range is remembered (one slot for the process) and restored by the
// next request 2. Nothing when either pointer is null.
void SetTrendAxisMode(double* range, BYTE* mode, int request);
