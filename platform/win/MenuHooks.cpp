#include "platform/win/MenuHooks.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<MenuHooks::BarPainter> g_menuBarPainter{nullptr};
std::atomic<MenuHooks::Tracker> g_menuTracker{nullptr};

}  // namespace

void MenuHooks::Install(BarPainter painter, Tracker tracker) {
    g_menuBarPainter = painter;
    g_menuTracker = tracker;
}

void MenuHooks::PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar) {
    if (auto painter = g_menuBarPainter.load()) painter(hwnd, windowDc, bar);
}

void MenuHooks::Track(HWND hwnd, UINT command, LPARAM lParam) {
    if (auto tracker = g_menuTracker.load()) tracker(hwnd, command, lParam);
}

}  // namespace plat
