#pragma once
// Paints the items of a laid-out menu bar: text items in the standard
// look (raised while hot, sunken while their menu is open), the buttons
// of a maximised MDI child as caption buttons, owner-drawn items through
// WM_DRAWITEM to the owner (ODS_HOTLIGHT while hot, ODS_SELECTED while
// open). The bar's background is the caller's.

#include "platform/afx/detail/MenuBarLayout.h"

namespace plat::detail {

class MenuBarPainter {
public:
    struct State {
        int selected = -1;
        bool open = false;
        // Mnemonics underlined.
        bool cues = false;
    };

    static void PaintItems(HDC hdc, const MenuBarLayout& layout, HWND owner, HMENU menu, const State& state);
};

}  // namespace plat::detail
