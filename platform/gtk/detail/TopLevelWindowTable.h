#pragma once
// Every native window of ours by handle (display thread only), stacked as
// the window manager stacks our windows, all showing the current cursor.

#include <map>
#include <memory>
#include <vector>

#include "platform/gtk/detail/StackingOrder.h"
#include "platform/gtk/detail/TopLevelWindow.h"

namespace plat::detail {

class TopLevelWindowTable {
public:
    void Create(HWND hwnd, const TopLevelTraits& traits, std::shared_ptr<PresentedPixels> pixels);
    void Destroy(HWND hwnd);
    // Null for a window the display does not have.
    TopLevelWindow* Find(HWND hwnd) const;

    void Show(HWND hwnd, bool visible);
    // Gives the window the desktop's focus, which may raise it, then
    // stacks the windows into `order`.
    void Activate(HWND hwnd, const std::vector<StackedWindow>& order);
    // Raises the shown windows from the bottom up into `order`.
    void Restack(const std::vector<StackedWindow>& order);
    void SetCursor(GdkCursor* cursor);

private:
    // A window left the area: the others draw what it covered at once, so
    // a menu closed before its command runs is gone from the screen.
    void Uncover(const RECT& area);

    std::map<HWND, std::unique_ptr<TopLevelWindow>> windows_;
    std::vector<StackedWindow> stacked_;
    // A window came to the top (shown or focused) since the last
    // restacking.
    bool raised_ = false;
    GdkCursor* cursor_ = nullptr;
};

}  // namespace plat::detail
