#pragma once
// The working copy of one condition group during a job: its day windows,
// its mode, a state per condition and the group's hits for the current
// stock.

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/ConditionCalcState.h"
#include "formula/SelectionHit.h"

class ConditionGroupState {
public:
    // Mode 0: any condition; otherwise all of them.
    static constexpr int kAnyCondition = 0;

    // The hit itself when hits hold one of its date or a wildcard, else
    // null.
    static const SelectionHit* FindHitByDate(const SelectionHit& hit, const SelectionHitList& hits);
    // A stock's matches over groups [first, end): one group's hits, or
    // every first-group hit that a later group's hit lies in that group's
    // day window of, once per such pair (added to kept when given). The
    // groups' hits are emptied.
    static int CountMatches(const std::vector<std::unique_ptr<ConditionGroupState>>& groups, std::size_t first,
                            std::size_t end, SelectionHitList* kept);

    // A single state's hits become the group's; with several states,
    // CombineGroupHits. With a start date, hits of line conditions dated
    // outside [startDate, endDate] are dropped. The states' hits are
    // emptied.
    void CollectHits(int startDate, int endDate);
    void CombineGroupHits(int startDate, int endDate);
    // Whether a later hit lies in this (later) group's window of a first
    // hit: from window B to window A days before it, both included.
    bool HitInDayWindow(const SelectionHit& first, const SelectionHit& later) const;

    std::int32_t windowA = 0;
    std::int32_t windowB = 0;
    std::int32_t mode = kAnyCondition;
    std::vector<std::unique_ptr<ConditionCalcState>> states;
    SelectionHitList hits;

private:
    void CombineAny(int startDate, int endDate);
    void CombineAll(int startDate, int endDate);
};
