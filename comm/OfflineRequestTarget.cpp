#include "comm/OfflineRequestTarget.h"

namespace {

OfflineRequestTarget*& RegisteredOfflineTarget() {
    static OfflineRequestTarget* target = nullptr;
    return target;
}

}  // namespace

OfflineRequestTarget* GetOfflineRequestTarget() { return RegisteredOfflineTarget(); }

void SetOfflineRequestTarget(OfflineRequestTarget* target) { RegisteredOfflineTarget() = target; }
