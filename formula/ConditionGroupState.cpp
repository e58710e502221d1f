/*
 * Turns the hits of single conditions into a group's hits, then counts matches across groups for
 * one stock. CollectHits merges the states' hits by mode and date filter and empties them; the
 * static CountMatches then compares the groups' hits and empties those too. Merging appends to
 * hits, so CountMatches has to run before the next stock is collected, or old hits would count
 * again.
 */
#include "formula/ConditionGroupState.h"

#include <algorithm>

#include "formula/CSelectCondition.h"
#include "formula/ConditionGroup.h"

namespace {

// Whether a hit of the state passes the date filter of a job.
bool InDateFilter(const ConditionCalcState& state, const SelectionHit& hit, int startDate, int endDate) {
    // A start date of 0 switches the filter off, whatever endDate holds; kLineCondition hits pass
    // regardless of their date.
    if (startDate == 0 || state.condition == nullptr) return true;
    if (state.condition->formulaKind == CSelectCondition::kLineCondition) return true;
    return hit.date >= startDate && hit.date <= endDate;
}

// Whether the first hit of the list carries a real date.
bool FirstHitDated(const SelectionHitList& hits) { return !hits.empty() && hits.front().date != -1; }

}  // namespace

const SelectionHit* ConditionGroupState::FindHitByDate(const SelectionHit& hit, const SelectionHitList& hits) {
    const bool found = std::any_of(hits.begin(), hits.end(), [&](const SelectionHit& entry) {
        return entry.date == hit.date || entry.IsWildcard();
    });
    // The result points at the argument, not at the list's entry, so it is valid only as long as
    // the caller's hit.
    return found ? &hit : nullptr;
}

int ConditionGroupState::CountMatches(const std::vector<std::unique_ptr<ConditionGroupState>>& groups,
                                      std::size_t first, std::size_t end, SelectionHitList* kept) {
    if (first >= end) return 0;
    const SelectionHitList& firstHits = groups[first]->hits;
    int count = 0;
    if (end - first == 1) {
        count = static_cast<int>(firstHits.size());
        // This replaces what kept held and reverses the order, while the pairs below are appended.
        if (kept != nullptr) kept->assign(firstHits.rbegin(), firstHits.rend());
    } else {
        // Every first-group hit is compared with every later group before
        // any hits are dropped.
        for (const SelectionHit& hit : firstHits) {
            for (std::size_t g = first + 1; g < end; ++g) {
                const ConditionGroupState& later = *groups[g];
                for (const SelectionHit& other : later.hits) {
                    if (!later.HitInDayWindow(hit, other)) continue;
                    // A first hit that pairs with two hits of one later group and one of another
                    // counts 3 and enters kept three times.
                    ++count;
                    if (kept != nullptr) kept->push_back(hit);
                }
            }
        }
    }
    for (std::size_t g = first; g < end; ++g) groups[g]->hits.clear();
    return count;
}

void ConditionGroupState::CollectHits(int startDate, int endDate) {
    if (states.size() != 1) {
        CombineGroupHits(startDate, endDate);
        return;
    }
    ConditionCalcState& state = *states.front();
    for (const SelectionHit& hit : state.hits) {
        if (InDateFilter(state, hit, startDate, endDate)) hits.push_back(hit);
    }
    state.hits.clear();
}

void ConditionGroupState::CombineGroupHits(int startDate, int endDate) {
    if (mode == kAnyCondition) {
        CombineAny(startDate, endDate);
    } else {
        CombineAll(startDate, endDate);
    }
    for (auto& state : states) state->hits.clear();
}

void ConditionGroupState::CombineAny(int startDate, int endDate) {
    // Going from last to first reverses the order; equal dates from two states stay two hits.
    for (auto state = states.rbegin(); state != states.rend(); ++state) {
        const SelectionHitList& own = (*state)->hits;
        for (auto hit = own.rbegin(); hit != own.rend(); ++hit) {
            if (InDateFilter(**state, *hit, startDate, endDate)) hits.push_back(*hit);
        }
    }
}

void ConditionGroupState::CombineAll(int startDate, int endDate) {
    const bool everyStateHit = std::all_of(states.begin(), states.end(), [](const auto& s) { return !s->hits.empty(); });
    if (states.empty() || !everyStateHit) return;
    // The base supplies the dates of the result, so a list whose first hit is dated is preferred
    // to one starting with -1; if there is none, the first state serves.
    auto base = std::find_if(states.begin(), states.end(), [](const auto& s) { return FirstHitDated(s->hits); });
    const ConditionCalcState& kept = base != states.end() ? **base : *states.front();
    for (auto hit = kept.hits.rbegin(); hit != kept.hits.rend(); ++hit) {
        const bool shared = std::all_of(states.begin(), states.end(), [&](const auto& s) {
            return FindHitByDate(*hit, s->hits) != nullptr;
        });
        if (shared && InDateFilter(kept, *hit, startDate, endDate)) hits.push_back(*hit);
    }
}

bool ConditionGroupState::HitInDayWindow(const SelectionHit& first, const SelectionHit& later) const {
    // Day numbers make month ends count right: with windowA 0 and windowB 3, a first hit on
    // 20240301 accepts later hits from 20240227 to 20240301.
    const long long firstDay = ConditionGroup::DayNumber(first.date);
    const long long laterDay = ConditionGroup::DayNumber(later.date);
    return firstDay - windowB <= laterDay && laterDay <= firstDay - windowA;
}
