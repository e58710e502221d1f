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

DeviceContext* DcTable::Find(HDC hdc) const {
    std::lock_guard guard(lock_);
    auto it = dcs_.find(hdc.value);
    return it == dcs_.end() ? nullptr : it->second.get();
}

bool DcTable::Remove(HDC hdc) {
    std::unique_ptr<DeviceContext> removed;
    {
        std::lock_guard guard(lock_);
        auto it = dcs_.find(hdc.value);
        if (it == dcs_.end()) return false;
        removed = std::move(it->second);
        dcs_.erase(it);
    }
    return true;
}

}  // namespace plat::detail
