/*
 * Provides the Win32 accelerator calls over one process-wide store of tables behind a mutex.
 * Tables come from CreateAcceleratorTable or, once per resource id, from LoadAccelerators;
 * TranslateAccelerator compares a message with a table's entries and sends the command. AddTable
 * needs the lock held by its caller, while EntriesOf takes it itself and so must not be called
 * under it.
 */
#include "platform/afx/AcceleratorApi.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/afx/MenuResources.h"
#include "platform/base/HandleCounter.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowStructs.h"

namespace plat {
namespace {

struct AcceleratorStore {
    std::mutex lock;
    std::unordered_map<HACCEL, std::vector<ACCEL>> tables;
    // Resource id to its table, made on first load.
    std::map<UINT, HACCEL> loaded;
};

AcceleratorStore& AcceleratorTables() {
    static AcceleratorStore store;
    return store;
}

HACCEL AddTable(AcceleratorStore& store, std::vector<ACCEL> entries) {
    const HACCEL table(HandleCounter::Next());
    // A null handle stores nothing and reaches the caller as the failure.
    if (table) store.tables.emplace(table, std::move(entries));
    return table;
}

std::optional<std::vector<ACCEL>> EntriesOf(HACCEL table) {
    auto& store = AcceleratorTables();
    std::lock_guard guard(store.lock);
    auto it = store.tables.find(table);
    if (it == store.tables.end()) return std::nullopt;
    // Returns a copy, so no lock is held while TranslateAccelerator sends its message; a command
    // handler may then create or destroy tables.
    return it->second;
}

bool IsKeyDown(int vk) { return GetKeyState(vk) < 0; }

bool Matches(const ACCEL& entry, const MSG& msg) {
    const bool alt = IsKeyDown(VK_MENU);
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        // Modifiers must agree both ways: an entry for Ctrl+S does not fire while Shift is also
        // down.
        return msg.wParam == entry.key && ((entry.fVirt & FSHIFT) != 0) == IsKeyDown(VK_SHIFT) &&
               ((entry.fVirt & FCONTROL) != 0) == IsKeyDown(VK_CONTROL) && ((entry.fVirt & FALT) != 0) == alt;
    }
    // Character entries ignore Shift and Ctrl, whose effect is already in the character.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    return msg.wParam == entry.key && ((entry.fVirt & FALT) != 0) == alt;
}

}  // namespace
}  // namespace plat

HACCEL CreateAcceleratorTable(LPACCEL entries, int count) {
    if (!entries || count <= 0) return HACCEL();
    auto& store = plat::AcceleratorTables();
    std::lock_guard guard(store.lock);
    return plat::AddTable(store, std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    auto& store = plat::AcceleratorTables();
    std::lock_guard guard(store.lock);
    // Loaded tables are shared by id; erasing one would leave its id mapped to a dead handle.
    for (const auto& [id, loaded] : store.loaded) {
        if (loaded == table) return FALSE;
    }
    return store.tables.erase(table) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count) {
    const auto found = plat::EntriesOf(table);
    if (!found) return 0;
    // Without a buffer the call reports the number of entries.
    if (!entries) return static_cast<int>(found->size());
    const int copied = std::min(count, static_cast<int>(found->size()));
    // A negative count is taken as 0.
    std::copy_n(found->begin(), std::max(copied, 0), entries);
    return std::max(copied, 0);
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
    // Accepts integer ids only, not resource names.
    if (!name || !IS_INTRESOURCE(name)) return HACCEL();
    const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    const auto* resource = plat::MenuResources::FindAccelerators(id);
    if (!resource) return HACCEL();
    auto& store = plat::AcceleratorTables();
    std::lock_guard guard(store.lock);
    auto it = store.loaded.find(id);
    // Repeated loads of an id return the same handle.
    if (it != store.loaded.end()) return it->second;
    const HACCEL table = plat::AddTable(store, std::vector<ACCEL>(resource->entries, resource->entries + resource->count));
    store.loaded.emplace(id, table);
    return table;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
    if (!msg || !IsWindow(hwnd)) return 0;
    const auto entries = plat::EntriesOf(table);
    if (!entries) return 0;
    for (const ACCEL& entry : *entries) {
        if (!plat::Matches(entry, *msg)) continue;
        // The 1 in the high word marks the command as coming from an accelerator. The first
        // matching entry wins, so order matters among duplicates.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
