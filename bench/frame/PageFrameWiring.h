#pragma once
// What the program's wiring sets for its page frames: the current stock
// that their main data object shows and the offline provider that the
// first frame's set-up registers.

#include "comm/CommServices.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "formula/CZelMainLink.h"

namespace benchsupport {

// Called while a benchmark program loads.
inline bool WirePageFrames() {
    CommServices& comm = GetCommServices();
    comm.fillCurrentStock = &CZelMainLink::CopyCurrentStock;
    comm.offlineRequestTarget = &OfflineProviderTarget::Registered;
    return true;
}

}  // namespace benchsupport
