#pragma once
// The wrapper object (CWnd, CMenu) of a handle. A handle attached to an
// object finds that object from any thread until it is detached. Any
// other handle gets a temporary wrapper of the asking thread, which lives
// as long as its handle does: temporaries of handles that died are
// deleted only by DeleteDeadTemporaries, which the thread's idle time
// calls, so a pointer a handler holds stays valid for the whole message.
//
// Every message a framework window gets asks for its attached object, so
// each thread keeps the answers it had from the shared map in a small
// cache of its own, valid until the next attach or detach anywhere.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/HandleAnswerCache.h"
#include "platform/base/WinTypes.h"

namespace plat::detail {

template <class Wrapper>
class HandleWrapperMap {
public:
    static void Attach(DWORD handle, Wrapper* wrapper) {
        std::lock_guard guard(Lock());
        Permanent()[handle] = wrapper;
        Changed();
    }

    // Only the wrapper attached to the handle is taken out.
    static void Detach(DWORD handle, const Wrapper* wrapper) {
        std::lock_guard guard(Lock());
        auto it = Permanent().find(handle);
        if (it == Permanent().end() || it->second != wrapper) return;
        Permanent().erase(it);
        Changed();
    }

    static Wrapper* FindPermanent(DWORD handle) {
        thread_local HandleAnswerCache<Wrapper*> cache;
        if (Wrapper* const* kept = cache.Find(handle, Version().load(std::memory_order_acquire))) return *kept;
        std::lock_guard guard(Lock());
        auto it = Permanent().find(handle);
        Wrapper* wrapper = it == Permanent().end() ? nullptr : it->second;
        // The version only moves under the lock, so this answer is the map's at that version.
        cache.Keep(handle, Version().load(std::memory_order_relaxed), wrapper);
        return wrapper;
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

    // Called under the lock after the map changed: every cached answer is old.
    static void Changed() { Version().fetch_add(1, std::memory_order_release); }

    // Starts above the empty slots' version, so they never answer.
    static std::atomic<std::uint64_t>& Version() {
        static std::atomic<std::uint64_t> version{1};
        return version;
    }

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
