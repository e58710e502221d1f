#pragma once
// The wrapper object (CWnd, CMenu) of a handle. A handle attached to an
// object finds that object from any thread until it is detached. Any
// other handle gets a temporary wrapper of the asking thread, which lives
// as long as its handle does: temporaries of handles that died are
// deleted only by DeleteDeadTemporaries, which the thread's idle time
// calls, so a pointer a handler holds stays valid for the whole message.

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/WinTypes.h"

namespace plat::detail {

template <class Wrapper>
class HandleWrapperMap {
public:
    static void Attach(DWORD handle, Wrapper* wrapper) {
        std::lock_guard guard(Lock());
        Permanent()[handle] = wrapper;
    }

    // Only the wrapper attached to the handle is taken out.
    static void Detach(DWORD handle, const Wrapper* wrapper) {
        std::lock_guard guard(Lock());
        auto it = Permanent().find(handle);
        if (it != Permanent().end() && it->second == wrapper) Permanent().erase(it);
    }

    static Wrapper* FindPermanent(DWORD handle) {
        std::lock_guard guard(Lock());
        auto it = Permanent().find(handle);
        return it == Permanent().end() ? nullptr : it->second;
    }

    // The attached wrapper, else this thread's temporary made by make().
    template <class Make>
    static Wrapper* Find(DWORD handle, Make&& make) {
        if (handle == 0) return nullptr;
        if (Wrapper* permanent = FindPermanent(handle)) return permanent;
        auto& temporaries = Temporaries();
        auto it = temporaries.find(handle);
        if (it != temporaries.end()) return it->second.get();
        Wrapper* wrapper = make();
        temporaries.emplace(handle, Owned(wrapper));
        return wrapper;
    }

    template <class Alive>
    static void DeleteDeadTemporaries(Alive&& alive) {
        std::erase_if(Temporaries(), [&](const auto& entry) { return !alive(entry.first); });
    }

private:
    // A temporary lets go of its handle before it is deleted, so deleting
    // it never destroys what it names.
    struct Release {
        void operator()(Wrapper* wrapper) const {
            wrapper->Detach();
            delete wrapper;
        }
    };
    using Owned = std::unique_ptr<Wrapper, Release>;

    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::unordered_map<DWORD, Wrapper*>& Permanent() {
        static std::unordered_map<DWORD, Wrapper*> permanent;
        return permanent;
    }
    static std::unordered_map<DWORD, Owned>& Temporaries() {
        thread_local std::unordered_map<DWORD, Owned> temporaries;
        return temporaries;
    }
};

}  // namespace plat::detail
