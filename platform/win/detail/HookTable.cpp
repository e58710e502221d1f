/*
 * Keeps the hooks of all kinds and threads in one list, newest first, and runs them as chains.
 * CallFirst starts the newest hook that matches the kind and thread, and a hook passes the call on
 * through CallNext, which searches from its own place in the list. Procedures are called with the
 * lock released, so they may add, remove or call hooks themselves.
 */
#include "platform/win/detail/HookTable.h"

#include <algorithm>

#include "platform/base/HandleCounter.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HookApi.h"

namespace plat::detail {

HookTable& HookTable::Instance() {
    // Never destroyed: threads still end during exit.
    static auto* table = new HookTable;
    return *table;
}

HHOOK HookTable::Add(int kind, HOOKPROC proc, DWORD threadId) {
    HHOOK handle(HandleCounter::Next());
    if (!handle) return handle;
    std::lock_guard guard(lock_);
    // Inserting at the front is what makes the latest hook run first.
    hooks_.insert(hooks_.begin(), Hook{handle, kind, proc, threadId});
    return handle;
}

bool HookTable::Remove(HHOOK hook) {
    std::lock_guard guard(lock_);
    return std::erase_if(hooks_, [&](const Hook& h) { return h.handle == hook; }) != 0;
}

void HookTable::RemoveThreadHooks(DWORD threadId) {
    std::lock_guard guard(lock_);
    std::erase_if(hooks_, [&](const Hook& h) { return h.threadId == threadId; });
}

bool HookTable::HasHooks(int kind, DWORD threadId) const {
    HHOOK found;
    return FindFrom(kind, threadId, HHOOK(), found) != nullptr;
}

HOOKPROC HookTable::FindFrom(int kind, DWORD threadId, HHOOK after, HHOOK& found) const {
    std::lock_guard guard(lock_);
    auto it = hooks_.begin();
    if (after) {
        it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == after; });
        // A hook removed in the meantime has no place in the list, so its chain ends here.
        if (it == hooks_.end()) return nullptr;
        ++it;
    }
    it = std::find_if(it, hooks_.end(), [&](const Hook& h) {
        // A hook with thread id 0 applies to every thread.
        return h.kind == kind && (h.threadId == 0 || h.threadId == threadId);
    });
    if (it == hooks_.end()) return nullptr;
    found = it->handle;
    return it->proc;
}

LRESULT HookTable::CallFirst(int kind, int code, WPARAM wParam, LPARAM lParam) {
    HHOOK found;
    HOOKPROC proc = FindFrom(kind, GetCurrentThreadId(), HHOOK(), found);
    return proc ? proc(code, wParam, lParam) : 0;
}

bool HookTable::CbtAllows(int code, WPARAM wParam, LPARAM lParam) {
    // Without a hook the action is allowed; otherwise only a result of 0 allows it.
    return !HasHooks(WH_CBT, GetCurrentThreadId()) || CallFirst(WH_CBT, code, wParam, lParam) == 0;
}

LRESULT HookTable::CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    int kind = 0;
    {
        // The lock covers just the lookup of the kind, because FindFrom takes it again.
        std::lock_guard guard(lock_);
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == hook; });
        if (it == hooks_.end()) return 0;
        kind = it->kind;
    }
    HHOOK found;
    HOOKPROC proc = FindFrom(kind, GetCurrentThreadId(), hook, found);
    return proc ? proc(code, wParam, lParam) : 0;
}

}  // namespace plat::detail
