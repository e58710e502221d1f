/*
 * Owns the single InfoServices object, built at the first call and shared by reference.
 */
#include "info/InfoServices.h"

std::vector<const char*> InfoServices::EmptyEntries() const {
    std::vector<const char*> empty;
    if (pageLinkPicker == nullptr) empty.push_back("pageLinkPicker");
    return empty;
}

InfoServices& GetInfoServices() {
    static InfoServices services;
    return services;
}
