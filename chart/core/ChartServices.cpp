/*
 * Holds one program-wide table of entries and finds the unset ones by comparing it with a
 * default-built table.
 */
#include "chart/core/ChartServices.h"

namespace chartservices {

CKxView* NoStockHolder(CZelMainBase*) { return nullptr; }

}  // namespace chartservices

std::vector<const char*> ChartServices::EmptyEntries() const {
    const ChartServices defaults;
    std::vector<const char*> empty;
    if (findStockHolder == defaults.findStockHolder) empty.push_back("findStockHolder");
    if (regionParts == defaults.regionParts) empty.push_back("regionParts");
    if (openInfoBrowser == defaults.openInfoBrowser) empty.push_back("openInfoBrowser");
    return empty;
}

// Returns the shared table itself, so assigning to an entry changes it for all callers.
ChartServices& GetChartServices() {
    static ChartServices services;
    return services;
}
