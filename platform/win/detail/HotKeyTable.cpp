/*
 * Keeps the registrations in one list under one lock and turns a combination the desktop reports
 * into a WM_HOTKEY message. Registering reserves the combination first, asks the desktop for the
 * grab, then confirms or withdraws the reservation. Both ways of removing go through RemoveWhere.
 * Calls to the desktop and message posts happen with the lock free, so each method settles under
 * the lock what it needs afterwards.
 */
#include "platform/win/detail/HotKeyTable.h"

#include <algorithm>

#include "platform/win/Desktop.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinErrors.h"

namespace plat::detail {

HotKeyTable& HotKeyTable::Instance() {
    // Never destroyed: windows of ending threads still leave it.
    static auto* table = new HotKeyTable;
    return *table;
}

DWORD HotKeyTable::Register(HWND hwnd, DWORD threadId, int id, UINT modifiers, UINT vk) {
    {
        std::lock_guard guard(lock_);
        const bool taken = std::any_of(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
            return r.modifiers == modifiers && r.vk == vk;
        });
        if (taken) return ERROR_HOTKEY_ALREADY_REGISTERED;
        // Pending, so a second registration of the combination fails while
        // the desktop is asked.
        registrations_.push_back({hwnd, threadId, id, modifiers, vk, true});
    }
    const bool grabbed = Desktop::Current()->GrabHotKey(modifiers, vk);
    std::lock_guard guard(lock_);
    // The list may have changed while the lock was free, so the entry is searched for again. It is
    // still there, because RemoveWhere skips pending entries, and it is the only match, because
    // the check above admits a combination once.
    auto it = std::find_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
        return r.pending && r.modifiers == modifiers && r.vk == vk;
    });
    if (!grabbed) {
        registrations_.erase(it);
        return ERROR_HOTKEY_ALREADY_REGISTERED;
    }
    it->pending = false;
    return ERROR_SUCCESS;
}

template <class Match>
bool HotKeyTable::RemoveWhere(Match match) {
    std::vector<Registration> removed;
    {
        std::lock_guard guard(lock_);
        auto keep = std::stable_partition(registrations_.begin(), registrations_.end(),
                                          [&](const Registration& r) { return r.pending || !match(r); });
        removed.assign(keep, registrations_.end());
        registrations_.erase(keep, registrations_.end());
    }
    for (const Registration& r : removed) Desktop::Current()->ReleaseHotKey(r.modifiers, r.vk);
    return !removed.empty();
}

DWORD HotKeyTable::Unregister(HWND hwnd, DWORD threadId, int id) {
    const bool found = RemoveWhere([&](const Registration& r) {
        // A window and id are enough by themselves. Without a window the thread counts too: two
        // threads may each hold id 1 with a null window, and each removes only its own.
        return r.hwnd == hwnd && r.id == id && (hwnd || r.threadId == threadId);
    });
    return found ? ERROR_SUCCESS : ERROR_HOTKEY_NOT_REGISTERED;
}

bool HotKeyTable::Deliver(UINT modifiers, UINT vk) {
    Registration target{};
    {
        std::lock_guard guard(lock_);
        auto it = std::find_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
            return !r.pending && r.modifiers == modifiers && r.vk == vk;
        });
        if (it == registrations_.end()) return false;
        // Copied, because the entry may be removed as soon as the lock is released.
        target = *it;
    }
    const auto wParam = static_cast<WPARAM>(target.id);
    const LPARAM lParam = MAKELPARAM(static_cast<WORD>(modifiers), static_cast<WORD>(vk));
    if (target.hwnd) return PostMessage(target.hwnd, WM_HOTKEY, wParam, lParam) != FALSE;
    return PostThreadMessage(target.threadId, WM_HOTKEY, wParam, lParam) != FALSE;
}

void HotKeyTable::WindowDestroyed(HWND hwnd) {
    // A null handle would match every hot key registered for a thread instead of a window.
    if (hwnd) RemoveWhere([&](const Registration& r) { return r.hwnd == hwnd; });
}

}  // namespace plat::detail
