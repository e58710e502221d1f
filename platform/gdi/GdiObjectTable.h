#pragma once
// The process-wide table behind GDI object handles, which also holds
// icons and image lists (objects of type 0). Handles come from the shared
// handle counter and are never reused; lookups and deletions are safe
// from any thread (worker threads draw on memory DCs).

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/GdiObjectBase.h"

namespace plat {

class GdiObjectTable {
public:
    static GdiObjectTable& Instance();

    // Issues a handle for the object; 0 when handles are spent.
    DWORD Add(std::shared_ptr<GdiObjectBase> object);
    std::shared_ptr<GdiObjectBase> Find(DWORD handle) const;
    template <class T>
    std::shared_ptr<T> FindAs(DWORD handle) const {
        return std::dynamic_pointer_cast<T>(Find(handle));
    }
    // False for an unknown handle or an object still selected into a DC;
    // stock objects stay and report success.
    bool Delete(DWORD handle);
    // The handle of a stock object (created on first use), 0 when unknown.
    DWORD Stock(int index);
    // Adds an object that lives for the whole run (system colour brushes).
    DWORD AddStock(std::shared_ptr<GdiObjectBase> object);

private:
    std::shared_ptr<GdiObjectBase> MakeStock(int index) const;

    mutable std::mutex lock_;
    std::unordered_map<DWORD, std::shared_ptr<GdiObjectBase>> objects_;
    std::mutex stockLock_;
    std::map<int, DWORD> stock_;
};

}  // namespace plat
