#pragma once
// A test's stand-in for the offline answer provider: while the object
// lives, the comm services find the stand-in as the target of requests
// that no server channel takes, where the program finds the provider's
// registered session; what was found before comes back after.

#include "comm/CommServices.h"
#include "comm/OfflineRequestTarget.h"
#include "tests/support/TestWiring.h"

namespace testsupport {

class WiredOfflineTarget {
public:
    explicit WiredOfflineTarget(OfflineRequestTarget* target) : former_(StandIn()) { StandIn() = target; }
    ~WiredOfflineTarget() { StandIn() = former_; }
    WiredOfflineTarget(const WiredOfflineTarget&) = delete;
    WiredOfflineTarget& operator=(const WiredOfflineTarget&) = delete;

private:
    static OfflineRequestTarget*& StandIn() {
        static OfflineRequestTarget* target = nullptr;
        return target;
    }
    static OfflineRequestTarget* FindStandIn() { return StandIn(); }

    OfflineRequestTarget* former_;
    WiredEntry<OfflineRequestTarget* (*)()> entry_{GetCommServices().offlineRequestTarget, &FindStandIn};
};

}  // namespace testsupport
