#pragma once
// The "显示/隐藏" submenu of the toolkit's bar menus (a resizable bar's
// options button, a tool bar's chevron): one item per titled bar of the
// frame, checked while it shows; choosing one shows or hides that bar.
// Its items have commands of their own, apart from the program's.

#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CControlBar;
class CFrameWnd;

namespace plat::detail {

class BarsMenu {
public:
    explicit BarsMenu(CFrameWnd& frame);

    // Appends the submenu to a menu.
    void AppendTo(HMENU menu) const;
    // Shows or hides the bar of an item; false for a command of another
    // item.
    bool Choose(UINT command) const;

private:
    static constexpr UINT kFirstCommand = 0xFD00;

    CFrameWnd& frame_;
    std::vector<CControlBar*> bars_;
};

}  // namespace plat::detail
