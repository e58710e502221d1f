/*
 * Lists the desktop's child windows in table order with their topmost flag and, on request,
 * reorders the copy as if one of them had just been raised. The window table itself is not
 * changed.
 */
#include "platform/gtk/detail/StackingOrder.h"

#include <algorithm>

#include "platform/win/WinStyles.h"
#include "platform/win/WindowTable.h"

namespace plat::detail {
namespace {

// Expects the table lock.
void RaiseInOrder(const WindowTable& table, std::vector<StackedWindow>& order, HWND raised) {
    auto self = std::find_if(order.begin(), order.end(), [&](const StackedWindow& w) { return w.hwnd == raised; });
    if (self == order.end()) return;
    const bool band = self->topmost;
    const auto inBand = [&](const StackedWindow& w) { return w.topmost == band; };
    const auto first = std::find_if(order.begin(), order.end(), inBand);
    // Takes the band to be one unbroken run; windows outside it keep their places.
    const auto last = std::find_if_not(first, order.end(), inBand);
    // Owned windows first, then the window, then the rest of the band.
    const auto rank = [&](const StackedWindow& w) {
        return w.hwnd == raised ? 1 : table.IsOwnedBy(w.hwnd, raised) ? 0 : 2;
    };
    // The stable sort keeps the order within each rank: raising C, which owns D, turns A, B, C, D
    // into D, C, A, B.
    std::stable_sort(first, last, [&](const StackedWindow& a, const StackedWindow& b) { return rank(a) < rank(b); });
}

}  // namespace

std::vector<StackedWindow> StackingOrder(HWND raised) {
    auto& table = WindowTable::Instance();
    // Held to the end, as the window pointers and the ownership checks both read the table.
    std::shared_lock lock(table.Mutex());
    std::vector<StackedWindow> order;
    for (HWND hwnd : table.Find(table.Desktop())->children) {
        if (const WindowObject* window = table.Find(hwnd)) {
            order.push_back({hwnd, (window->exStyle & WS_EX_TOPMOST) != 0});
        }
    }
    if (raised) RaiseInOrder(table, order, raised);
    return order;
}

}  // namespace plat::detail
