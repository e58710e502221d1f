#pragma once
// The installed hooks, and the calls that run a chain of them.

#include <mutex>
#include <vector>

#include "platform/win/WindowStructs.h"

namespace plat::detail {

class HookTable {
public:
    static HookTable& Instance();

    HHOOK Add(int kind, HOOKPROC proc, DWORD threadId);
    bool Remove(HHOOK hook);
    void RemoveThreadHooks(DWORD threadId);

    bool HasHooks(int kind, DWORD threadId) const;
    // Runs the chain for the calling thread; 0 when no hook is installed.
    LRESULT CallFirst(int kind, int code, WPARAM wParam, LPARAM lParam);
    // Runs the hook after hook in its chain; 0 at the end.
    LRESULT CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
    // Runs the calling thread's CBT hooks; false when one refuses.
    bool CbtAllows(int code, WPARAM wParam, LPARAM lParam);

private:
    struct Hook {
        HHOOK handle;
        int kind;
        HOOKPROC proc;
        DWORD threadId;
    };

    // The first hook of the kind for the thread after the hook "after"
    // (from the newest when null); its procedure, or null.
    HOOKPROC FindFrom(int kind, DWORD threadId, HHOOK after, HHOOK& found) const;

    mutable std::mutex lock_;
    // Newest first.
    std::vector<Hook> hooks_;
};

}  // namespace plat::detail
