/*
 * Connects a window's frame to menu code installed from above and remembers which windows have
 * their menu bar shown elsewhere. The painter and tracker sit in atomics, and a call with none
 * installed does nothing. The set of windows has its own mutex, separate from the window table's
 * lock, and a change to it is followed by a frame recalculation.
 */
#include "platform/win/MenuHooks.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

#include "platform/win/HitTestCodes.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/NonClientArea.h"

namespace plat {
namespace {

std::atomic<MenuHooks::BarPainter> g_menuBarPainter{nullptr};
std::atomic<MenuHooks::Tracker> g_menuTracker{nullptr};

// Windows whose menu bar shows elsewhere; asked with the window table
// locked, so its lock is taken last and nothing is called under it.
struct ElsewhereBars {
    std::mutex lock;
    std::unordered_set<DWORD> windows;
};

ElsewhereBars& Elsewhere() {
    static ElsewhereBars bars;
    return bars;
}

}  // namespace

void MenuHooks::Install(BarPainter painter, Tracker tracker) {
    g_menuBarPainter = painter;
    g_menuTracker = tracker;
}

RECT MenuHooks::FramePart(HWND hwnd, int hitTest) {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    const WindowObject* window = table.Find(hwnd);
    if (!window) return {};
    const detail::NonClientLayout layout = detail::NonClientArea::LayoutOf(*window);
    // A hit code other than these two gives an empty rectangle, as an unknown window does.
    return hitTest == HTSYSMENU ? layout.systemMenu : hitTest == HTMENU ? layout.menuBar : RECT{};
}

void MenuHooks::ShowBarElsewhere(HWND hwnd, bool elsewhere) {
    {
        ElsewhereBars& bars = Elsewhere();
        std::lock_guard guard(bars.lock);
        if (elsewhere) {
            bars.windows.insert(hwnd.value);
        } else {
            bars.windows.erase(hwnd.value);
        }
    }
    // The set's lock is released by now. BarShownElsewhere takes it with the window table locked,
    // so holding it across this call could deadlock. The flags keep place, size, order and
    // activation and ask just for a new frame.
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MenuHooks::BarShownElsewhere(HWND hwnd) {
    ElsewhereBars& bars = Elsewhere();
    std::lock_guard guard(bars.lock);
    return bars.windows.count(hwnd.value) != 0;
}

void MenuHooks::PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar) {
    // Loaded once into a local, so an Install on another thread cannot null the pointer between
    // test and call.
    if (auto painter = g_menuBarPainter.load()) painter(hwnd, windowDc, bar);
}

void MenuHooks::Track(HWND hwnd, UINT command, LPARAM lParam) {
    if (auto tracker = g_menuTracker.load()) tracker(hwnd, command, lParam);
}

}  // namespace plat
