/*
 * Keeps the one process-wide table of entries and reports those still null. The reported names are
 * string literals, so the pointers stay valid after the vector is gone.
 */
#include "widgets/WidgetServices.h"

std::vector<const char*> WidgetServices::EmptyEntries() const {
    std::vector<const char*> empty;
    if (makeToolBarCustomizer == nullptr) empty.push_back("makeToolBarCustomizer");
    if (propertyListHost == nullptr) empty.push_back("propertyListHost");
    if (makePrompt == nullptr) empty.push_back("makePrompt");
    if (makeMemoBrowser == nullptr) empty.push_back("makeMemoBrowser");
    return empty;
}

WidgetServices& GetWidgetServices() {
    static WidgetServices services;
    return services;
}
