#pragma once
// Our top-level windows from the top of the z-order down, as the window
// manager keeps them, for the display to stack its windows alike.

#include <vector>

#include "platform/base/Handle.h"

namespace plat::detail {

struct StackedWindow {
    HWND hwnd;
    bool topmost = false;
    friend bool operator==(const StackedWindow&, const StackedWindow&) = default;
};

// With `raised`: the order once that window is activated, which brings it
// and the windows it owns (above it) to the top of its band (topmost or
// not), as the display hears of the activation first.
std::vector<StackedWindow> StackingOrder(HWND raised = HWND());

}  // namespace plat::detail
