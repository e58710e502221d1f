/*
 * Keeps one process-wide map from resource id to dialog template under a mutex, where a lookup by
 * name first becomes an id and then takes the lookup by id.
 */
#include "platform/controls/DialogResources.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace plat {
namespace {

struct DialogStore {
    std::mutex lock;
    std::map<UINT, DialogTemplate> dialogs;
};

// Built at its first use, so static initialisers elsewhere may register in any order.
DialogStore& Dialogs() {
    static DialogStore store;
    return store;
}

// "#123" names resource 123; other names name nothing here.
bool IdOfName(LPCSTR name, UINT& id) {
    if (IS_INTRESOURCE(name)) {
        id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
        return true;
    }
    if (!name || name[0] != '#' || !name[1]) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(name + 1, &end, 10);
    // Trailing characters or a value beyond 16 bits refuse the name: "#123" gives 123, "#12a" and
    // "#70000" fail.
    if (*end || value > 0xFFFF) return false;
    id = static_cast<UINT>(value);
    return true;
}

}  // namespace

void DialogResources::Register(UINT id, DialogTemplate dialog) {
    auto& store = Dialogs();
    std::lock_guard guard(store.lock);
    store.dialogs.emplace(id, std::move(dialog));
}

const DialogTemplate* DialogResources::Find(UINT id) {
    auto& store = Dialogs();
    std::lock_guard guard(store.lock);
    const auto it = store.dialogs.find(id);
    // Map nodes stay put when others are added, so the address outlives the lock.
    return it == store.dialogs.end() ? nullptr : &it->second;
}

const DialogTemplate* DialogResources::Find(LPCSTR name) {
    UINT id = 0;
    return IdOfName(name, id) ? Find(id) : nullptr;
}

}  // namespace plat
