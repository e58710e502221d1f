/*
 * Gathers the packets of one send in groups by server kind and sends them later: GroupOf finds or
 * makes the group its caller fills, and SendGroups passes each one to PackAndSendRequests.
 */
#include "chart/core/PendingRequest.h"

#include <algorithm>
#include <utility>

#include "chart/core/RequestDispatchApi.h"

namespace {

constexpr std::size_t kMostKinds = 6;

}  // namespace

PendingRequest::PendingRequest(UINT flags, std::shared_ptr<const CodeListRequests> lists)
    : flags_(flags), lists_(std::move(lists)) {
    CreateRequestTimerWindow();
}

PendingRequest::Group& PendingRequest::GroupOf(int kind) {
    auto found =
        std::find_if(groups_.begin(), groups_.end(), [kind](const Group& group) { return group.kind == kind; });
    if (found != groups_.end()) return *found;
    // A send has a group for each server kind at the most.
    if (groups_.empty()) groups_.reserve(kMostKinds);
    // The returned reference holds only until SendGroups clears the groups or a later call grows
    // them past the reserved room.
    Group& group = groups_.emplace_back();
    group.kind = kind;
    return group;
}

bool PendingRequest::HoldsRequestIndex(int index) const {
    return std::any_of(groups_.begin(), groups_.end(),
                       [index](const Group& group) { return group.requestIndex == index; });
}

void PendingRequest::SendGroups() {
    const BOOL noSubscription = (flags_ & kRequestNoSubscription) != 0;
    // Without the flag all groups share the combined bits: operators 1 and 2 add 1 and -2, so each
    // group goes out with -1.
    const int operatorBits = (flags_ & kRequestOperatorBitsOne) != 0 ? 1 : operatorBits_;
    for (Group& group : groups_) {
        const bool subscribe = !noSubscription && group.subscribe;
        PackAndSendRequests(group.requestIndex, group.packets, subscribe ? lists_.get() : nullptr, group.flags,
                            group.kind, operatorBits, nullptr);
    }
    groups_.clear();
}
