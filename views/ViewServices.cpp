/*
 * Hands out one process-wide record, made on first use, and names its null entries.
 */
#include "views/ViewServices.h"

std::vector<const char*> ViewServices::EmptyEntries() const {
    std::vector<const char*> empty;
    if (coolTabItemActions == nullptr) empty.push_back("coolTabItemActions");
    return empty;
}

ViewServices& GetViewServices() {
    static ViewServices services;
    return services;
}
