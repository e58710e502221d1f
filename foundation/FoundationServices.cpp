/*
 * Keeps one shared table of hooks and reports which are still null. A new entry needs its own line
 * in EmptyEntries, or it goes unreported.
 */
#include "foundation/FoundationServices.h"

std::vector<const char*> FoundationServices::EmptyEntries() const {
    std::vector<const char*> empty;
    if (dataTipHost == nullptr) empty.push_back("dataTipHost");
    if (valueAllocHook == nullptr) empty.push_back("valueAllocHook");
    if (valueFreeHook == nullptr) empty.push_back("valueFreeHook");
    if (valueTypes == nullptr) empty.push_back("valueTypes");
    return empty;
}

FoundationServices& GetFoundationServices() {
    // Built on the first call, so static initialisers elsewhere can use it too.
    static FoundationServices services;
    return services;
}
