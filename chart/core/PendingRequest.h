#pragma once
// One send of the request dispatcher, possibly waiting for its 150 ms
// timer: the packets grouped by server kind, each group to leave as one
// batch packet, with the codes to subscribe to.

#include <memory>
#include <string>
#include <vector>

#include "frame/CodeListRequests.h"
#include "platform/base/WinTypes.h"

class PendingRequest {
public:
    // The packets of one server kind, moved out of the caller's list.
    struct Group {
        int requestIndex = 0;
        std::vector<std::string> packets;
        BOOL subscribe = TRUE;
        UINT flags = 0;
        int kind = 1;
    };

    // Makes the dispatcher's hidden timer window when it does not exist.
    PendingRequest(UINT flags, std::shared_ptr<const CodeListRequests> lists);

    // The group of the kind, made empty when there is none; groups keep
    // the order in which they were made.
    Group& GroupOf(int kind);
    bool HasGroups() const { return !groups_.empty(); }
    bool HoldsRequestIndex(int index) const;
    // Sends every group in batch packets (several when its entries pass
    // what one batch counts) and empties the groups.
    void SendGroups();

    UINT Flags() const { return flags_; }
    int OperatorBits() const { return operatorBits_; }
    void AddOperatorBits(int bits) { operatorBits_ |= bits; }

private:
    UINT flags_;
    int operatorBits_ = 0;
    // Made of copies of the codes, so the send does not depend on records
    // that a reloaded market table may free before the timer fires.
    std::shared_ptr<const CodeListRequests> lists_;
    std::vector<Group> groups_;
};
