/*
 * Maps ids drawn from HandleCounter to object pointers tagged with their type, with one mutex
 * guarding the map. The table does not own the objects: an entry keeps its pointer until Remove,
 * which must come before the object dies.
 */
#include "platform/base/ObjectIdTable.h"

#include "platform/base/HandleCounter.h"

namespace plat {

ObjectIdTable& ObjectIdTable::Instance() {
    static ObjectIdTable table;
    return table;
}

DWORD ObjectIdTable::AddEntry(void* object, std::type_index type) {
    if (object == nullptr) return 0;
    DWORD id = HandleCounter::Next();
    if (id == 0) return 0;
    std::lock_guard guard(lock_);
    entries_.emplace(id, Entry{object, type});
    return id;
}

void* ObjectIdTable::FindEntry(DWORD id, std::type_index type) const {
    std::lock_guard guard(lock_);
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.type != type) return nullptr;
    return it->second.object;
}

void ObjectIdTable::Remove(DWORD id) {
    std::lock_guard guard(lock_);
    entries_.erase(id);
}

}  // namespace plat
