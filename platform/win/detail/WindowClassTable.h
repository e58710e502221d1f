#pragma once
// The registered window classes, found by name (ASCII case folded) or atom.
// Thread safe; a class keeps its data while windows of it exist.

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win/detail/AtomTable.h"
#include "platform/win/detail/WindowClass.h"

namespace plat::detail {

class WindowClassTable {
public:
    static WindowClassTable& Instance();

    // The new class's atom, or 0 (last error set) when the name is taken,
    // missing, or the record is invalid.
    ATOM Register(const WNDCLASSEX& record);
    // False while windows of the class exist or when it is unknown.
    bool Unregister(LPCSTR nameOrAtom);
    // The class named by text or atom (MAKEINTATOM), or null.
    std::shared_ptr<WindowClass> Find(LPCSTR nameOrAtom) const;

    // Runs f on the class under the lock; its result, or fallback for null.
    template <class R, class F>
    R Read(const std::shared_ptr<WindowClass>& cls, R fallback, F f) const {
        if (!cls) return fallback;
        std::lock_guard guard(lock_);
        return f(*cls);
    }
    template <class R, class F>
    R Write(const std::shared_ptr<WindowClass>& cls, R fallback, F f) {
        if (!cls) return fallback;
        std::lock_guard guard(lock_);
        return f(*cls);
    }

private:
    std::shared_ptr<WindowClass> FindLocked(LPCSTR nameOrAtom) const;

    mutable std::mutex lock_;
    AtomTable atoms_;
    std::unordered_map<ATOM, std::shared_ptr<WindowClass>> classes_;
};

}  // namespace plat::detail
