#pragma once
// Finds the wrapper object (CDC, CPen...) of a handle, as FromHandle does:
// the object a handle was attached to, or else a temporary wrapper that
// this thread keeps while the handle lives. Temporaries of dead handles
// are dropped as the map grows, so the map stays near the number of live
// handles.

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/WinTypes.h"

namespace plat::detail {

template <class Wrapper>
class WrapperMap {
public:
    static void Attach(DWORD handle, Wrapper* wrapper) {
        if (handle == 0) return;
        std::lock_guard guard(Lock());
        Attached()[handle] = wrapper;
    }

    static void Detach(DWORD handle, Wrapper* wrapper) {
        std::lock_guard guard(Lock());
        auto it = Attached().find(handle);
        if (it != Attached().end() && it->second == wrapper) Attached().erase(it);
    }

    // `make()` creates a wrapper for the handle; `alive(handle)` tells
    // whether a handle still names an object.
    template <class Make, class Alive>
    static Wrapper* Find(DWORD handle, Make&& make, Alive&& alive) {
        if (handle == 0) return nullptr;
        {
            std::lock_guard guard(Lock());
            auto it = Attached().find(handle);
            if (it != Attached().end()) return it->second;
        }
        auto& temps = Temporaries();
        auto it = temps.map.find(handle);
        if (it != temps.map.end()) return it->second.get();
        if (temps.map.size() >= temps.pruneAt) Prune(temps, alive);
        Wrapper* wrapper = make();
        temps.map.emplace(handle, Owned(wrapper));
        return wrapper;
    }

private:
    // A temporary wrapper lets go of its handle before it is destroyed.
    struct Release {
        void operator()(Wrapper* w) const {
            w->Detach();
            delete w;
        }
    };
    using Owned = std::unique_ptr<Wrapper, Release>;
    struct TempMap {
        std::unordered_map<DWORD, Owned> map;
        std::size_t pruneAt = 64;
    };

    template <class Alive>
    static void Prune(TempMap& temps, Alive&& alive) {
        std::erase_if(temps.map, [&](const auto& entry) { return !alive(entry.first); });
        temps.pruneAt = std::max<std::size_t>(64, temps.map.size() * 2);
    }

    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::unordered_map<DWORD, Wrapper*>& Attached() {
        static std::unordered_map<DWORD, Wrapper*> attached;
        return attached;
    }
    static TempMap& Temporaries() {
        thread_local TempMap temps;
        return temps;
    }
};

}  // namespace plat::detail
