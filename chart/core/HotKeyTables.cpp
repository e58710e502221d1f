/*
 * Holds the one set of hot-key tables, which the first call of GetHotKeyTables constructs.
 */
#include "chart/core/HotKeyTables.h"

#include "messages/StartupCatalogue.h"

HotKeyTables& GetHotKeyTables() {
    static HotKeyTables tables;
    return tables;
}

namespace {

constexpr int kHotKeyTablesItem = 54;

// The registered step discards the reference; it calls the getter only to have the tables
// constructed.
const bool g_hotKeyTablesInCatalogue = StartupCatalogue::Program().Add(kHotKeyTablesItem, [] { GetHotKeyTables(); });

}  // namespace
