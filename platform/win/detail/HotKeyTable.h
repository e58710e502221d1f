#pragma once
// The program's hot keys: who registered which combination, so that a key
// the desktop reports reaches the right window or thread, and the desktop
// is asked to grab a combination once and to release it when its last
// registration goes.

#include <mutex>
#include <vector>

#include "platform/base/Handle.h"

namespace plat::detail {

class HotKeyTable {
public:
    static HotKeyTable& Instance();

    // ERROR_SUCCESS or the last error to report.
    DWORD Register(HWND hwnd, DWORD threadId, int id, UINT modifiers, UINT vk);
    DWORD Unregister(HWND hwnd, DWORD threadId, int id);
    bool Deliver(UINT modifiers, UINT vk);
    void WindowDestroyed(HWND hwnd);

private:
    struct Registration {
        HWND hwnd;
        // The registering thread, for hot keys without a window.
        DWORD threadId;
        int id;
        UINT modifiers;
        UINT vk;
        // Still waiting for the desktop's grab.
        bool pending;
    };

    // Takes the registrations that `match` selects out of the table and
    // releases their combinations. A pending one stays: only its own
    // thread, busy registering it, could remove it.
    template <class Match>
    bool RemoveWhere(Match match);

    std::mutex lock_;
    std::vector<Registration> registrations_;
};

}  // namespace plat::detail
