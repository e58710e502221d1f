#pragma once
// Every live window by handle, the desktop window at the root of the
// top-level windows, and the one lock that guards window state. The lock
// is never held while a window procedure or another thread runs, so any
// thread may query the table at any time; a handle that is not in the
// table (never issued, or destroyed) is simply not found.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "platform/win/WindowObject.h"

namespace plat {

// Where a message to a window goes.
struct WindowTarget {
    DWORD threadId = 0;
    WNDPROC proc = nullptr;
    bool found = false;
};

class WindowTable {
public:
    static WindowTable& Instance();

    std::shared_mutex& Mutex() const { return mutex_; }

    // Runs f on the window under a shared (Read) or exclusive (Write) lock;
    // f's result, or fallback when the window is not in the table.
    template <class R, class F>
    R Read(HWND hwnd, R fallback, F f) const {
        std::shared_lock lock(mutex_);
        const WindowObject* window = Find(hwnd);
        return window ? f(*window) : fallback;
    }
    template <class R, class F>
    R Write(HWND hwnd, R fallback, F f) {
        std::unique_lock lock(mutex_);
        WindowObject* window = Find(hwnd);
        return window ? f(*window) : fallback;
    }

    // The window's thread and procedure. Every message sent asks, so each
    // thread keeps the answers it read until a window is added, removed
    // or given another procedure anywhere; only then is the table read.
    WindowTarget TargetOf(HWND hwnd) const;

    // The calls below expect the lock to be held by the caller.
    WindowObject* Find(HWND hwnd);
    const WindowObject* Find(HWND hwnd) const;
    HWND Desktop() const { return desktop_; }
    // Adds a window (exclusive lock); removes one and returns it.
    void Insert(std::unique_ptr<WindowObject> window);
    std::unique_ptr<WindowObject> Erase(HWND hwnd);
    // After a window's procedure was set (exclusive lock).
    void ProcedureChanged() { TargetsChanged(); }

    // Puts child into parent's z-order after insertAfter (a sibling, or
    // HWND_TOP / HWND_BOTTOM / HWND_TOPMOST / HWND_NOTOPMOST), keeping
    // topmost top-level windows above the others; Unlink takes it out.
    void Link(WindowObject& child, HWND insertAfter);
    void Unlink(const WindowObject& child);
    // Raises the top-level windows owned by owner, at any depth, to just
    // above it, keeping their order.
    void RaiseOwned(HWND owner);
    // Whether owner is on hwnd's chain of owners.
    bool IsOwnedBy(HWND hwnd, HWND owner) const;

    // The origin of the window's client area in screen coordinates.
    POINT ClientOrigin(const WindowObject& window) const;
    // The window rectangle in screen coordinates.
    RECT ScreenRect(const WindowObject& window) const;
    // The parent's client rectangle in its own coordinates (the screen for
    // top-level windows).
    RECT ParentClientRect(const WindowObject& window) const;
    // The window itself when it is not a child, else its first non-child
    // ancestor; null when unknown.
    HWND TopLevelOf(HWND hwnd) const;
    bool IsDescendant(HWND ancestor, HWND hwnd) const;
    // Visible itself and through every ancestor.
    bool IsShown(const WindowObject& window) const;
    // The topmost shown top-level window containing the screen point.
    // The windows `passed` (transparent to hits) are looked through, with
    // their children: the search goes on beneath them.
    HWND TopLevelAt(POINT pt, const std::vector<HWND>& passed = {}) const;
    // The deepest shown, enabled descendant of hwnd containing the screen
    // point, or hwnd itself.
    HWND DeepestAt(HWND hwnd, POINT pt, const std::vector<HWND>& passed = {}) const;
    // Every window of the thread.
    std::vector<HWND> WindowsOfThread(DWORD threadId) const;
    // The window's thread, 0 when unknown.
    DWORD ThreadOf(HWND hwnd) const;
    std::size_t Count() const { return windows_.size(); }

private:
    // Shown, enabled and holding the screen point.
    bool TakesPointer(const WindowObject& window, POINT pt) const;
    // Every thread's kept targets are old from now on.
    void TargetsChanged() { targetsVersion_.fetch_add(1, std::memory_order_release); }
    WindowTable();

    mutable std::shared_mutex mutex_;
    std::unordered_map<HWND, std::unique_ptr<WindowObject>> windows_;
    HWND desktop_;
    // Moves only under the exclusive lock; starts above the version of
    // the threads' empty slots.
    std::atomic<std::uint64_t> targetsVersion_{1};
};

}  // namespace plat
