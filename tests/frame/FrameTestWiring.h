#pragma once

#include "comm/CommServices.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "formula/CZelMainLink.h"
#include "tests/support/TestWiring.h"

namespace frametest {

// What the program's wiring sets for its page frames (the current stock
// that their main data object shows, the offline provider that the first
// frame's set-up registers), for a test program's whole run; called while
// the program loads.
inline bool WirePageFramesForTheRun() {
    testsupport::WireForTheRun<void (*)(CStockInfo*, int)>(GetCommServices().fillCurrentStock,
                                                           &CZelMainLink::CopyCurrentStock);
    testsupport::WireForTheRun<OfflineRequestTarget* (*)()>(GetCommServices().offlineRequestTarget,
                                                            &OfflineProviderTarget::Registered);
    return true;
}

}  // namespace frametest
