#pragma once
// The moving cost distribution of the active page: recomputed after the
// settings or the display mode changed.

#include "platform/base/WinTypes.h"

class CKxView;

// The active page's technical-analysis region recomputes its cost
// distribution at its cursor bar.
void RecalcActiveCostDistribution();
// The same for the page of the view; nothing without one.
void RecalcCostDistributionOf(CKxView* view);
// The colours reloaded and the distribution recomputed (recompute), then
// the active page's chart repainted.
void RefreshCostDistribution(BOOL recompute);
