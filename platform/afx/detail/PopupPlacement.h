#pragma once
// Where a popup menu goes on the screen. At a point it is aligned by the
// TPM_ flags; where it would cross an edge of the area it flips to the
// other side of the point, and where it would cover the excluded
// rectangle it moves beside it (above or below it first with
// TPM_VERTICAL); what still sticks out is moved inside the area.

#include "platform/base/WinStructs.h"

namespace plat::detail {

class PopupPlacement {
public:
    // How far a submenu overlaps its parent menu.
    static constexpr int kSubmenuOverlap = 3;

    static RECT AtPoint(SIZE size, POINT at, UINT flags, const RECT* exclude, const RECT& area);
    // Beside the item that opens it (screen rectangles): right of the
    // parent menu, else left of it, level with the item and moved up
    // where it would cross the bottom.
    static RECT BesideItem(SIZE size, const RECT& parentMenu, const RECT& item, const RECT& area);
    // Below a menu-bar item, else above it.
    static RECT BelowItem(SIZE size, const RECT& item, const RECT& area);
};

}  // namespace plat::detail
