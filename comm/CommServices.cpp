/*
 * Hands out one shared set of hooks and names those still null.
 */
#include "comm/CommServices.h"

// A new entry needs its own test here to be reported.
std::vector<const char*> CommServices::EmptyEntries() const {
    std::vector<const char*> empty;
    if (blockEditFrame == nullptr) empty.push_back("blockEditFrame");
    if (fillCurrentStock == nullptr) empty.push_back("fillCurrentStock");
    if (offlineRequestTarget == nullptr) empty.push_back("offlineRequestTarget");
    return empty;
}

CommServices& GetCommServices() {
    static CommServices services;
    return services;
}
