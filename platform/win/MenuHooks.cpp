#include "platform/win/MenuHooks.h"

#include <atomic>
#include <shared_mutex>

#include "platform/win/HitTestCodes.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/NonClientArea.h"

namespace plat {
namespace {

std::atomic<MenuHooks::BarPainter> g_menuBarPainter{nullptr};
std::atomic<MenuHooks::Tracker> g_menuTracker{nullptr};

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
    return hitTest == HTSYSMENU ? layout.systemMenu : hitTest == HTMENU ? layout.menuBar : RECT{};
}

void MenuHooks::PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar) {
    if (auto painter = g_menuBarPainter.load()) painter(hwnd, windowDc, bar);
}

void MenuHooks::Track(HWND hwnd, UINT command, LPARAM lParam) {
    if (auto tracker = g_menuTracker.load()) tracker(hwnd, command, lParam);
}

}  // namespace plat
