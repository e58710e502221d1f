#pragma once
// Where the items of a menu bar go: in one row across the bar, each as
// wide as its text plus a margin on either
// side, an owner-drawn item as wide as its owner measures it, a bitmap
// item (the system menu and buttons of a maximised MDI child) square.
// An item with MF_RIGHTJUSTIFY and those after it sit at the right end.
// Items that do not fit are not shown (their rectangles are empty).

#include <string>
#include <vector>

#include "platform/afx/detail/MenuTable.h"
#include "platform/base/WinStructs.h"

namespace plat::detail {

class MenuBarLayout {
public:
    struct Entry {
        MenuTable::Item item;
        // The text before the first tab.
        std::string label;
        // In the coordinates of the bar's rectangle.
        RECT rect{};

        bool IsOwnerDrawn() const { return (item.type & MFT_OWNERDRAW) != 0; }
        bool IsBitmap() const { return (item.type & MFT_BITMAP) != 0; }
        bool IsDisabled() const { return (item.state & MFS_GRAYED) != 0; }
        bool Shown() const { return rect.right > rect.left; }
    };

    // Lays out the menu's items inside `bar`, measuring text with hdc.
    void Measure(HMENU menu, HWND owner, HDC hdc, const RECT& bar);

    const std::vector<Entry>& Entries() const { return entries_; }
    // The item under a point, -1 for none.
    int ItemAt(POINT pt) const;
    // The part of the bar between the items at its left and those at its
    // right.
    RECT FreeArea() const { return free_; }

private:
    int Width(const Entry& entry, HWND owner, HDC hdc, int height) const;

    std::vector<Entry> entries_;
    RECT free_{};
};

}  // namespace plat::detail
