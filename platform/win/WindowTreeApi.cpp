/*
 * Answers queries about the window tree and moves windows between parents, on top of WindowTable.
 * Queries read the table under its shared lock, and helpers that receive the table expect that
 * lock to be held already. Enumerations copy the handles first and call the callback with no lock
 * held, so it may query, create or destroy windows. SetParent likewise has two stages: Reparent
 * changes the links under the exclusive lock and returns a record, from which repainting and
 * backend notices follow once the lock is gone.
 */
#include "platform/win/WindowTreeApi.h"

#include "platform/win/Backend.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/UpdateRegions.h"

namespace plat {
namespace {

// Returns a copy, so the list being walked does not change under the caller; an unknown window
// gives an empty one.
std::vector<HWND> ChildListOf(HWND hwnd) {
    return WindowTable::Instance().Read(hwnd, std::vector<HWND>{},
                                        [](const WindowObject& w) { return w.children; });
}

// Calls proc for each window still alive; false once proc says stop.
bool EnumerateList(const std::vector<HWND>& windows, WNDENUMPROC proc, LPARAM lParam, bool descend) {
    for (HWND hwnd : windows) {
        // An earlier callback may have destroyed this window since the list was copied.
        if (!IsWindow(hwnd)) continue;
        if (!proc(hwnd, lParam)) return false;
        // The children are read after proc returns, so changes it made to them are seen. A stop
        // deep in the tree passes up through each level as false.
        if (descend && !EnumerateList(ChildListOf(hwnd), proc, lParam, true)) return false;
    }
    return true;
}

// For the siblings A, B, C in z-order, B has C as next and A as previous; A has no previous and C
// no next.
HWND SiblingAt(const WindowTable& table, const WindowObject& window, UINT command) {
    const WindowObject* parent = table.Find(window.parent);
    if (!parent || parent->children.empty()) return HWND();
    const auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), window.hwnd);
    switch (command) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it != list.end() && it + 1 != list.end() ? *(it + 1) : HWND();
    // Stands for GW_HWNDPREV, the one other command GetWindow passes here.
    default: return it != list.end() && it != list.begin() ? *(it - 1) : HWND();
    }
}

// Looks at direct ownership only, and returns the frontmost match because the desktop's list runs
// front to back.
HWND EnabledPopupOf(const WindowTable& table, HWND owner) {
    for (HWND hwnd : table.Find(table.Desktop())->children) {
        const WindowObject* window = table.Find(hwnd);
        if (window && window->owner == owner && (window->style & WS_VISIBLE) &&
            !(window->style & WS_DISABLED)) {
            return hwnd;
        }
    }
    return HWND();
}

// What SetParent needs after the lock is released. oldRect is in the old parent's client
// coordinates.
struct Reparenting {
    bool ok = false;
    HWND oldParent;
    RECT oldRect;
    bool wasTopLevel = false;
    bool isTopLevel = false;
};

// A null newParent means the desktop. On refusal nothing has been changed. On success rect keeps
// its numbers, so a window at (10,20) in the old parent is at (10,20) in the new one.
Reparenting Reparent(HWND hwnd, HWND newParent) {
    auto& table = WindowTable::Instance();
    std::unique_lock lock(table.Mutex());
    WindowObject* window = table.Find(hwnd);
    const HWND target = newParent ? newParent : table.Desktop();
    // A window cannot go under itself or its own descendant.
    if (!window || hwnd == table.Desktop() || !table.Find(target) || target == hwnd ||
        table.IsDescendant(hwnd, target) || window->messageOnly) {
        return {};
    }
    Reparenting result;
    result.ok = true;
    result.oldParent = window->parent;
    result.oldRect = window->rect;
    result.wasTopLevel = window->parent == table.Desktop();
    result.isTopLevel = target == table.Desktop();
    // Unlink finds the old list through window->parent, so it comes before the assignment, and
    // Link, which uses the new parent, after it.
    table.Unlink(*window);
    window->parent = target;
    // Turning from top-level to child or back ends the ownership; a move between two ordinary
    // parents keeps it.
    if (result.isTopLevel != result.wasTopLevel) window->owner = HWND();
    table.Link(*window, HWND_TOP);
    // Only top-level windows keep pixels of their own.
    if (!result.isTopLevel) window->surface.reset();
    return result;
}

}  // namespace
}  // namespace plat

// The style decides: a child gives its parent, a popup its owner, and other windows null even if
// they have an owner.
HWND GetParent(HWND hwnd) {
    return plat::WindowTable::Instance().Read(hwnd, HWND(), [](const plat::WindowObject& window) {
        if (window.style & WS_CHILD) return window.parent;
        return (window.style & WS_POPUP) ? window.owner : HWND();
    });
}

// Returns the previous parent, which for a top-level window is the desktop's handle, so null means
// failure.
HWND SetParent(HWND hwnd, HWND newParent) {
    const plat::Reparenting result = plat::Reparent(hwnd, newParent);
    if (!result.ok) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HWND();
    }
    // Uses the saved parent and rectangle, since the window's own fields now refer to the new
    // parent.
    plat::detail::UpdateRegions::Uncover(result.oldParent, result.oldRect);
    plat::detail::UpdateRegions::InvalidateWhole(hwnd);
    auto backend = plat::Backend::Current();
    // The window itself lives on; only its time as a top-level window ends. A move that keeps the
    // kind sends the backend nothing.
    if (result.wasTopLevel && !result.isTopLevel) backend->TopLevelDestroyed(hwnd);
    if (!result.wasTopLevel && result.isTopLevel) {
        backend->TopLevelCreated(hwnd);
        RECT rect;
        if (GetWindowRect(hwnd, &rect)) backend->TopLevelMoved(hwnd, rect);
        backend->TopLevelShown(hwnd, IsWindowVisible(hwnd) != FALSE);
    }
    return result.oldParent;
}

// GA_PARENT gives the parent whatever the style, so a top-level window yields the desktop, unlike
// GetParent. For a button in a dialog owned by a main window, GA_ROOTOWNER gives the main window,
// and other flags give the dialog.
HWND GetAncestor(HWND hwnd, UINT flags) {
    auto& table = plat::WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    const plat::WindowObject* window = table.Find(hwnd);
    if (!window || hwnd == table.Desktop()) return HWND();
    if (flags == GA_PARENT) return window->parent;
    // The root is the window under the desktop; the root owner follows owners from there.
    while (window->parent && window->parent != table.Desktop()) window = table.Find(window->parent);
    if (flags == GA_ROOTOWNER) {
        // The step count ends the walk if owners form a cycle.
        for (std::size_t steps = 0; window->owner && table.Find(window->owner) && steps < table.Count();
             ++steps) {
            window = table.Find(window->owner);
        }
    }
    return window->hwnd;
}

HWND GetWindow(HWND hwnd, UINT command) {
    auto& table = plat::WindowTable::Instance();
    return table.Read(hwnd, HWND(), [&](const plat::WindowObject& window) {
        switch (command) {
        case GW_HWNDFIRST:
        case GW_HWNDLAST:
        case GW_HWNDNEXT:
        case GW_HWNDPREV: return plat::SiblingAt(table, window, command);
        case GW_OWNER: return window.owner;
        case GW_CHILD: return window.children.empty() ? HWND() : window.children.front();
        case GW_ENABLEDPOPUP: return plat::EnabledPopupOf(table, hwnd);
        default: return HWND();
        }
    });
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

HWND GetNextWindow(HWND hwnd, UINT command) { return GetWindow(hwnd, command); }

// A window is not its own child, and the climb ends at the first window without WS_CHILD, so a
// dialog owned by parent does not count.
BOOL IsChild(HWND parent, HWND hwnd) {
    auto& table = plat::WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    const plat::WindowObject* window = table.Find(hwnd);
    // Only the chain of child windows counts.
    while (window && (window->style & WS_CHILD)) {
        if (window->parent == parent) return TRUE;
        window = table.Find(window->parent);
    }
    return FALSE;
}

// Needs no lock, because the handle is set when the table is built and does not change.
HWND GetDesktopWindow() { return plat::WindowTable::Instance().Desktop(); }

// The zeros are ignored because of the two flags. SWP_NOACTIVATE is absent, so a top-level window
// is activated too.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    return plat::EnumerateList(plat::ChildListOf(GetDesktopWindow()), proc, lParam, false) ? TRUE : FALSE;
}

// Visits each child before its own children, down the whole tree, where EnumWindows stays on one
// level.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!parent) return EnumWindows(proc, lParam);
    if (!proc) return FALSE;
    return plat::EnumerateList(plat::ChildListOf(parent), proc, lParam, true) ? TRUE : FALSE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> windows;
    {
        auto& table = plat::WindowTable::Instance();
        // Held just while the handles are gathered; the block ends before proc runs. A thread
        // without top-level windows gives TRUE with no calls.
        std::shared_lock lock(table.Mutex());
        for (HWND hwnd : table.Find(table.Desktop())->children) {
            if (table.ThreadOf(hwnd) == threadId) windows.push_back(hwnd);
        }
    }
    return plat::EnumerateList(windows, proc, lParam, false) ? TRUE : FALSE;
}
