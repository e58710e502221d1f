/*
 * Owns the native windows and passes cursor, visibility, focus and stacking changes on to them.
 * Showing or activating a window may put it on top, so both set raised_, and the next Restack
 * raises the windows again even when the order is unchanged. Hiding or destroying a shown window
 * makes the rest repaint the area it leaves.
 */
#include "platform/gtk/detail/TopLevelWindowTable.h"

#include <gtk/gtk.h>

namespace plat::detail {

void TopLevelWindowTable::Create(HWND hwnd, const TopLevelTraits& traits, std::shared_ptr<PresentedPixels> pixels) {
    // The owner must be in the table already, or the window gets none. The callback sets raised_
    // first, since Restack would otherwise return at once for the order it already has.
    auto window = std::make_unique<TopLevelWindow>(hwnd, traits, Find(traits.owner), std::move(pixels), [this] {
        raised_ = true;
        Restack(stacked_);
    });
    window->SetCursor(cursor_);
    windows_[hwnd] = std::move(window);
}

void TopLevelWindowTable::Destroy(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    // Read before the erase, which destroys the window; the repaint comes after it, so only the
    // remaining windows draw.
    const RECT gone = it->second->ScreenRect();
    const bool shown = it->second->IsShown();
    windows_.erase(it);
    if (shown) Uncover(gone);
}

TopLevelWindow* TopLevelWindowTable::Find(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

void TopLevelWindowTable::Show(HWND hwnd, bool visible) {
    TopLevelWindow* window = Find(hwnd);
    if (!window || window->IsShown() == visible) return;
    window->Show(visible);
    raised_ = raised_ || visible;
    if (!visible) Uncover(window->ScreenRect());
}

void TopLevelWindowTable::Uncover(const RECT& area) {
    for (const auto& [hwnd, window] : windows_) window->RepaintNow(area);
    gdk_display_flush(gdk_display_get_default());
}

void TopLevelWindowTable::Activate(HWND hwnd, const std::vector<StackedWindow>& order) {
    for (const auto& [other, window] : windows_) {
        if (other != hwnd) window->Deactivated();
    }
    if (TopLevelWindow* window = Find(hwnd)) {
        window->Activate();
        raised_ = true;
    }
    Restack(order);
}

void TopLevelWindowTable::Restack(const std::vector<StackedWindow>& order) {
    if (order == stacked_ && !raised_) return;
    stacked_ = order;
    raised_ = false;
    // The order runs from top to bottom, so it is walked backwards: each raise goes above the one
    // before.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (TopLevelWindow* window = Find(it->hwnd)) window->Raise(it->topmost);
    }
}

void TopLevelWindowTable::SetCursor(GdkCursor* cursor) {
    cursor_ = cursor;
    for (auto& [hwnd, window] : windows_) window->SetCursor(cursor);
}

}  // namespace plat::detail
