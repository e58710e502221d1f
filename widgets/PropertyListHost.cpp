/*
 * Stores one borrowed host pointer, null until set; nothing here deletes it, and setting another
 * replaces it.
 */
#include "widgets/PropertyListHost.h"

namespace {

PropertyListHost*& InstalledPropertyListHost() {
    static PropertyListHost* host = nullptr;
    return host;
}

}  // namespace

void SetPropertyListHost(PropertyListHost* host) { InstalledPropertyListHost() = host; }

PropertyListHost* GetPropertyListHost() { return InstalledPropertyListHost(); }
