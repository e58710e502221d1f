#pragma once
// The moving cost distribution of the active page: recomputed after the
// settings or the display mode changed.

#include "platform/base/WinTypes.h"

// The active page's technical-analysis region recomputes its cost
// distribution at its cursor bar.
void RecalcActiveCostDistribution();
// The colours reloaded and the distribution recomputed (recompute), then
// the active page's chart repainted.
void RefreshCostDistribution(BOOL recompute);
