/*
 * Keeps one GTK window per HWND and raises them to match the program's stacking order. Showing or
 * activating a window can change the desktop's order, so both set raised_, which makes the next
 * Restack work even when its order equals the last one.
 */
#include "platform/gtk/TopLevelWindows.h"

namespace plat {

void TopLevelWindows::Create(HWND hwnd, const TopLevelTraits& traits) {
    // The owner has to be created first; an unknown one is passed as null.
    auto window = std::make_unique<TopLevelWindow>(hwnd, traits, Find(traits.owner));
    window->SetCursor(cursor_);
    windows_[hwnd] = std::move(window);
}

void TopLevelWindows::Destroy(HWND hwnd) { windows_.erase(hwnd); }

TopLevelWindow* TopLevelWindows::Find(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

void TopLevelWindows::Show(HWND hwnd, bool visible) {
    TopLevelWindow* window = Find(hwnd);
    if (!window || window->IsShown() == visible) return;
    window->Show(visible);
    raised_ = raised_ || visible;
}

void TopLevelWindows::Activate(HWND hwnd, const std::vector<StackedWindow>& order) {
    if (TopLevelWindow* window = Find(hwnd)) {
        window->Activate();
        raised_ = true;
    }
    Restack(order);
}

void TopLevelWindows::Restack(const std::vector<StackedWindow>& order) {
    if (order == stacked_ && !raised_) return;
    stacked_ = order;
    raised_ = false;
    // Goes from back to front, since each raise puts a window above the earlier ones: for A, B, C
    // the raises run C, B, A.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (TopLevelWindow* window = Find(it->hwnd)) window->Raise(it->topmost);
    }
}

void TopLevelWindows::SetCursor(GdkCursor* cursor) {
    cursor_ = cursor;
    for (auto& [hwnd, window] : windows_) window->SetCursor(cursor);
}

}  // namespace plat
