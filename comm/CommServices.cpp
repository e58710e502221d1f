#include "comm/CommServices.h"

std::vector<const char*> CommServices::EmptyEntries() const {
    std::vector<const char*> empty;
    if (blockEditFrame == nullptr) empty.push_back("blockEditFrame");
    return empty;
}

CommServices& GetCommServices() {
    static CommServices services;
    return services;
}
