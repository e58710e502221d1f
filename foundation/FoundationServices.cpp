#include "foundation/FoundationServices.h"

std::vector<const char*> FoundationServices::EmptyEntries() const {
    std::vector<const char*> empty;
    if (dataTipHost == nullptr) empty.push_back("dataTipHost");
    return empty;
}

FoundationServices& GetFoundationServices() {
    static FoundationServices services;
    return services;
}
