#include "chart/core/PendingRequest.h"

#include <algorithm>
#include <utility>

#include "chart/core/RequestDispatchApi.h"

PendingRequest::PendingRequest(UINT flags, StockCodeList codes) : flags_(flags), codes_(std::move(codes)) {
    CreateRequestTimerWindow();
}

PendingRequest::Group& PendingRequest::GroupOf(int kind) {
    auto found =
        std::find_if(groups_.begin(), groups_.end(), [kind](const Group& group) { return group.kind == kind; });
    if (found != groups_.end()) return *found;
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
    const int operatorBits = (flags_ & kRequestOperatorBitsOne) != 0 ? 1 : operatorBits_;
    for (Group& group : groups_) {
        PackAndSendRequests(group.requestIndex, group.packets, codes_, noSubscription ? FALSE : group.subscribe,
                            group.flags, group.kind, operatorBits, nullptr);
    }
    groups_.clear();
}
