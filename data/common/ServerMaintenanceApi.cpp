/*
 * Holds one process-wide switch, atomic so that threads may read it while another sets it.
 */
#include "data/common/ServerMaintenanceApi.h"

#include <atomic>

namespace {

std::atomic<bool>& MaintenanceSwitch() {
    static std::atomic<bool> on{false};
    return on;
}

}  // namespace

bool IsServerMaintenanceBuild() { return MaintenanceSwitch().load(); }

void SetServerMaintenanceBuild(bool on) { MaintenanceSwitch().store(on); }
