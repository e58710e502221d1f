#pragma once
// The process-wide table behind HDC handles. Lookups are safe from any
// thread; the DC found is used by one thread at a time.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/Handle.h"
#include "platform/gdi/detail/DeviceContext.h"

namespace plat::detail {

class DcTable {
public:
    static DcTable& Instance();

    // Null when handles are spent.
    HDC Add(std::unique_ptr<DeviceContext> dc);
    // Null for an unknown or deleted handle.
    DeviceContext* Find(HDC hdc) const;
    bool Remove(HDC hdc);

private:
    mutable std::mutex lock_;
    std::unordered_map<DWORD, std::unique_ptr<DeviceContext>> dcs_;
    // Counts removals: a thread's last lookup stands while it is unchanged
    // (handles are never reused, so an addition cannot make it wrong).
    std::atomic<std::uint64_t> removals_{0};
};

// The DC behind a handle, null for an unknown or deleted one.
inline DeviceContext* FindDc(HDC hdc) { return DcTable::Instance().Find(hdc); }

}  // namespace plat::detail
