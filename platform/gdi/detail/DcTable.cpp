#include "platform/gdi/detail/DcTable.h"

#include "platform/base/HandleCounter.h"

namespace plat::detail {

DcTable& DcTable::Instance() {
    static DcTable table;
    return table;
}

HDC DcTable::Add(std::unique_ptr<DeviceContext> dc) {
    if (!dc) return nullptr;
    DWORD handle = HandleCounter::Next();
    if (handle == 0) return nullptr;
    dc->SetHandle(handle);
    std::lock_guard guard(lock_);
    dcs_.emplace(handle, std::move(dc));
    return HDC(handle);
}

// Painting calls the table for every call on a DC, mostly for the same
// DC many times in a row.
DeviceContext* DcTable::Find(HDC hdc) const {
    struct Last {
        const DcTable* table = nullptr;
        DWORD handle = 0;
        std::uint64_t removals = 0;
        DeviceContext* dc = nullptr;
    };
    thread_local Last last;
    const std::uint64_t removals = removals_.load(std::memory_order_acquire);
    if (last.table == this && last.handle == hdc.value && last.removals == removals && hdc.value != 0) return last.dc;
    DeviceContext* found = nullptr;
    {
        std::lock_guard guard(lock_);
        auto it = dcs_.find(hdc.value);
        found = it == dcs_.end() ? nullptr : it->second.get();
    }
    if (found != nullptr) last = {this, hdc.value, removals, found};
    return found;
}

bool DcTable::Remove(HDC hdc) {
    std::unique_ptr<DeviceContext> removed;
    {
        std::lock_guard guard(lock_);
        auto it = dcs_.find(hdc.value);
        if (it == dcs_.end()) return false;
        removed = std::move(it->second);
        dcs_.erase(it);
        removals_.fetch_add(1, std::memory_order_release);
    }
    return true;
}

}  // namespace plat::detail
