/*
 * Each getter returns by reference one static object, built on its first call and shared by its
 * callers.
 */
#include "chart/core/CostDistribution.h"

CostBandRows& GetCostBandRows() {
    static CostBandRows rows{};
    return rows;
}

CostDistState& GetCostDistState() {
    static CostDistState state;
    return state;
}

CostSummary& GetCostSummary() {
    static CostSummary summary;
    return summary;
}
