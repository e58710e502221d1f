// Registers the string table compiled from strings/*.txt (README.md) with
// the platform's string table at static initialisation.

#include <cstddef>

#include "platform/core/StringTable.h"

namespace js_resources {

extern const plat::StringTable::Entry kStringTableEntries[];
extern const std::size_t kStringTableEntryCount;

namespace {

const plat::StringTable::Registrar kStringTableRegistrar(kStringTableEntries, kStringTableEntryCount);

}  // namespace
}  // namespace js_resources
