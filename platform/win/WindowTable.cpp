/*
 * Keeps the tree of windows and answers questions of order, ownership, position and hit testing. A
 * window names its parent by handle and lists its children's handles from front to back, so
 * z-order changes edit the parent's list and geometry climbs the parent handles. Insert and Erase
 * touch the map, Link and Unlink the z-order lists, so a caller adding or removing a window needs
 * both pairs. TargetOf takes the lock itself; the other lookups and changes rely on the caller's
 * lock.
 */
#include "platform/win/WindowTable.h"

#include <algorithm>

#include "platform/base/CRect.h"
#include "platform/base/HandleAnswerCache.h"
#include "platform/base/HandleCounter.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/WinStyles.h"

namespace plat {
namespace {

// An unknown handle counts as not topmost, so Link's search for the first ordinary sibling stops
// at it.
bool IsTopmostWindow(const WindowTable& table, HWND hwnd) {
    const WindowObject* window = table.Find(hwnd);
    return window && (window->exStyle & WS_EX_TOPMOST);
}

}  // namespace

WindowTable& WindowTable::Instance() {
    // Never destroyed: threads ending during exit still tear windows down.
    static auto* table = new WindowTable;
    return *table;
}

// The desktop is stored like any other window, so top-level windows link into its children list as
// children do elsewhere. Erase refuses to remove it, which is why other methods use Find(desktop_)
// without a null check.
WindowTable::WindowTable() : desktop_(HandleCounter::Next()) {
    auto desktop = std::make_unique<WindowObject>();
    desktop->hwnd = desktop_;
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->state = WindowState::Alive;
    windows_.emplace(desktop_, std::move(desktop));
}

// Objects are held by unique_ptr, so the pointer survives a rehash of the map, but it must not be
// used after the lock is released, when another thread may erase the window.
WindowObject* WindowTable::Find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

const WindowObject* WindowTable::Find(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

WindowTarget WindowTable::TargetOf(HWND hwnd) const {
    thread_local plat::HandleAnswerCache<WindowTarget> kept;
    if (const WindowTarget* target = kept.Find(hwnd.value, targetsVersion_.load(std::memory_order_acquire))) return *target;
    std::shared_lock lock(mutex_);
    WindowTarget target;
    if (const WindowObject* window = Find(hwnd)) target = {window->threadId, window->proc, true};
    // The relaxed read is enough: the version moves only under the exclusive lock, which the
    // shared lock keeps out, so version and answer belong together. A "not found" answer is kept
    // too, until the next change of version.
    kept.Keep(hwnd.value, targetsVersion_.load(std::memory_order_relaxed), target);
    return target;
}

// The handle must be new to the table: emplace does not replace an existing entry.
void WindowTable::Insert(std::unique_ptr<WindowObject> window) {
    const HWND hwnd = window->hwnd;
    windows_.emplace(hwnd, std::move(window));
    TargetsChanged();
}

// Hands ownership to the caller, who can then destroy the window after releasing the lock. The
// handle stays in the parent's children until Unlink.
std::unique_ptr<WindowObject> WindowTable::Erase(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || hwnd == desktop_) return nullptr;
    auto window = std::move(it->second);
    windows_.erase(it);
    TargetsChanged();
    return window;
}

// With T topmost and the list T, A, B, linking an ordinary C at HWND_TOP gives T, C, A, B; after A
// it gives T, A, C, B; with HWND_TOPMOST it gives C, T, A, B.
void WindowTable::Link(WindowObject& child, HWND insertAfter) {
    WindowObject* parent = Find(child.parent);
    if (!parent) return;
    auto& list = parent->children;
    // Lets an already linked window be moved without appearing twice, and comes before any
    // iterator is taken because erasing would invalidate it.
    std::erase(list, child.hwnd);
    const bool topLevel = child.parent == desktop_;
    if (insertAfter == HWND_TOPMOST && topLevel) child.exStyle |= WS_EX_TOPMOST;
    // The style is settled before the place is chosen, since the place depends on it.
    if ((insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) && topLevel) {
        child.exStyle &= ~WS_EX_TOPMOST;
    }
    // The first place below every topmost sibling (all of them for a
    // topmost window, which goes above the rest).
    auto firstNonTopmost =
        std::find_if(list.begin(), list.end(), [&](HWND h) { return !IsTopmostWindow(*this, h); });
    auto at = list.end();
    if (insertAfter == HWND_BOTTOM) {
        at = list.end();
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        at = (child.exStyle & WS_EX_TOPMOST) ? list.begin() : firstNonTopmost;
    } else {
        auto sibling = std::find(list.begin(), list.end(), insertAfter);
        // A handle that is not a sibling, or is the child itself (just erased), is treated like
        // HWND_TOP for an ordinary window.
        at = sibling == list.end() ? firstNonTopmost : sibling + 1;
    }
    list.insert(at, child.hwnd);
}

// Finds the list through child.parent, so it must run before that field is changed.
void WindowTable::Unlink(const WindowObject& child) {
    if (WindowObject* parent = Find(child.parent)) std::erase(parent->children, child.hwnd);
}

// If O owns P and Q, the list A, O, P, B, Q becomes A, P, Q, O, B.
void WindowTable::RaiseOwned(HWND owner) {
    auto& list = Find(desktop_)->children;
    std::vector<HWND> owned;
    for (HWND h : list) {
        if (IsOwnedBy(h, owner)) owned.push_back(h);
    }
    if (owned.empty()) return;
    std::erase_if(list, [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); });
    list.insert(std::find(list.begin(), list.end(), owner), owned.begin(), owned.end());
}

bool WindowTable::IsOwnedBy(HWND hwnd, HWND owner) const {
    const WindowObject* window = Find(hwnd);
    // Bounded: SetWindowLong may have made an owner cycle.
    for (std::size_t steps = 0; window && window->owner && steps < windows_.size(); ++steps) {
        if (window->owner == owner) return true;
        window = Find(window->owner);
    }
    return false;
}

// rect is relative to the parent's client area and client to the window's own corner. A client
// origin of (108,80), a child rect at (10,20) and a client offset of (2,2) give (120,102).
POINT WindowTable::ClientOrigin(const WindowObject& window) const {
    if (window.hwnd == desktop_ || window.messageOnly) {
        return {window.rect.left + window.client.left, window.rect.top + window.client.top};
    }
    const WindowObject* parent = Find(window.parent);
    POINT origin = parent ? ClientOrigin(*parent) : POINT{};
    return {origin.x + window.rect.left + window.client.left, origin.y + window.rect.top + window.client.top};
}

RECT WindowTable::ScreenRect(const WindowObject& window) const {
    if (window.hwnd == desktop_) {
        const SIZE screen = ScreenSize();
        return {0, 0, screen.cx, screen.cy};
    }
    const WindowObject* parent = Find(window.parent);
    const POINT origin = parent ? ClientOrigin(*parent) : POINT{};
    return {origin.x + window.rect.left, origin.y + window.rect.top, origin.x + window.rect.right,
            origin.y + window.rect.bottom};
}

RECT WindowTable::ParentClientRect(const WindowObject& window) const {
    const WindowObject* parent = Find(window.parent);
    if (!parent || parent->hwnd == desktop_) return ScreenRect(*Find(desktop_));
    return {0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top};
}

// Climbs by the WS_CHILD style; a child-styled window directly under the desktop is returned
// itself.
HWND WindowTable::TopLevelOf(HWND hwnd) const {
    const WindowObject* window = Find(hwnd);
    while (window && (window->style & WS_CHILD)) {
        const WindowObject* parent = Find(window->parent);
        if (!parent || parent->hwnd == desktop_) break;
        window = parent;
    }
    return window ? window->hwnd : HWND();
}

// Follows parent handles whatever the style. It is false for the window itself and for the desktop
// as ancestor, because the walk stops before reaching it.
bool WindowTable::IsDescendant(HWND ancestor, HWND hwnd) const {
    const WindowObject* window = Find(hwnd);
    while (window && window->parent && window->parent != desktop_) {
        if (window->parent == ancestor) return true;
        window = Find(window->parent);
    }
    return false;
}

bool WindowTable::IsShown(const WindowObject& window) const {
    const WindowObject* current = &window;
    while (current && current->hwnd != desktop_) {
        if (!(current->style & WS_VISIBLE) || current->messageOnly) return false;
        current = Find(current->parent);
    }
    return current != nullptr;
}

// The list runs front to back, so the first match is the topmost. Disabled windows match as well
// and hide what lies beneath them.
HWND WindowTable::TopLevelAt(POINT pt, const std::vector<HWND>& passed) const {
    for (HWND hwnd : Find(desktop_)->children) {
        const WindowObject* window = Find(hwnd);
        if (window && (window->style & WS_VISIBLE) && CRect(ScreenRect(*window)).PtInRect(pt) &&
            std::find(passed.begin(), passed.end(), hwnd) == passed.end()) {
            return hwnd;
        }
    }
    return HWND();
}

bool WindowTable::TakesPointer(const WindowObject& window, POINT pt) const {
    return (window.style & WS_VISIBLE) && !(window.style & WS_DISABLED) && CRect(ScreenRect(window)).PtInRect(pt);
}

// Goes down one level per pass, taking the frontmost child that accepts the point. The starting
// window is not tested itself, and a disabled child lets the point fall to a sibling below or to
// the parent.
HWND WindowTable::DeepestAt(HWND hwnd, POINT pt, const std::vector<HWND>& passed) const {
    const WindowObject* window = Find(hwnd);
    while (window) {
        // An icon shows none of its children: the pointer over it is its own.
        if (window->style & WS_MINIMIZE) return window->hwnd;
        const WindowObject* next = nullptr;
        for (HWND child : window->children) {
            const WindowObject* candidate = Find(child);
            if (candidate && TakesPointer(*candidate, pt) &&
                std::find(passed.begin(), passed.end(), child) == passed.end()) {
                next = candidate;
                break;
            }
        }
        if (!next) return window->hwnd;
        window = next;
    }
    return HWND();
}

std::vector<HWND> WindowTable::WindowsOfThread(DWORD threadId) const {
    std::vector<HWND> windows;
    for (const auto& [hwnd, window] : windows_) {
        if (window->threadId == threadId) windows.push_back(hwnd);
    }
    return windows;
}

DWORD WindowTable::ThreadOf(HWND hwnd) const {
    const WindowObject* window = Find(hwnd);
    return window ? window->threadId : 0;
}

}  // namespace plat
