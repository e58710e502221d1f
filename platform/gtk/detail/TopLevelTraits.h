#pragma once
// What the display needs to know of one of our top-level windows when it
// makes its native window, read on the thread that created it.

#include <string>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat::detail {

struct TopLevelTraits {
    // Menus, tips and drop-downs: never managed, never focused.
    bool popup = false;
    // Shown without taking the focus (WS_EX_NOACTIVATE).
    bool noActivate = false;
    HWND owner;
    RECT screenRect{};
    // UTF-8.
    std::string title;

    // Null traits for a window that is gone.
    static TopLevelTraits Of(HWND hwnd);
};

}  // namespace plat::detail
