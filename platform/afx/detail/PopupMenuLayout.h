#pragma once
// Where the items of a popup menu go: top to bottom in columns (an item
// with MF_MENUBREAK or MF_MENUBARBREAK starts the next one, the latter
// with a line before it), each column as wide as its widest item. A text
// item has a check-mark column, its label, its accelerator text (after
// the tab, lined up per column) and room for the submenu arrow; an
// owner-drawn item is as large as its owner measures it (WM_MEASUREITEM)
// plus two average characters in width, as on the classic desktop.

#include <string>
#include <vector>

#include "platform/afx/detail/MenuTable.h"
#include "platform/base/WinStructs.h"

namespace plat::detail {

class PopupMenuLayout {
public:
    struct Entry {
        MenuTable::Item item;
        // The text before and after the first tab.
        std::string label;
        std::string accelerator;
        // In the menu window's client coordinates.
        RECT rect{};
        int column = 0;

        bool IsSeparator() const { return (item.type & MFT_SEPARATOR) != 0; }
        bool IsOwnerDrawn() const { return (item.type & MFT_OWNERDRAW) != 0; }
        bool IsDisabled() const { return (item.state & MFS_GRAYED) != 0; }
        bool IsDefault() const { return (item.state & MFS_DEFAULT) != 0; }
        bool IsChecked() const { return (item.state & MFS_CHECKED) != 0; }
        bool Opens() const { return static_cast<bool>(item.popup); }
    };

    // A text's width in the DC's font, and the owner's measure of an
    // owner-drawn item (WM_MEASUREITEM).
    static int TextWidth(HDC hdc, const std::string& text);
    static SIZE MeasureOwnerDrawn(const MenuTable::Item& item, HWND owner);

    // Lays out the menu's items, measuring text with hdc.
    void Measure(HMENU menu, HWND owner, HDC hdc);

    const std::vector<Entry>& Entries() const { return entries_; }
    // The whole window, frame included.
    SIZE Size() const { return size_; }
    // The item under a client point, separators included; -1 for none.
    int ItemAt(POINT client) const;
    // The next item that is no separator going down (+1) or up (-1) from
    // `from` (-1: from outside the menu), going round; -1 when none.
    int Step(int from, int direction) const;
    // The item of the neighbouring column (+1 right, -1 left) level with
    // `from`; -1 when there is none.
    int Across(int from, int direction) const;
    // The width of the check-mark column (and of the arrow's at the right).
    int MarkWidth() const { return markWidth_; }
    // Where the accelerator texts of the column start, and the lines
    // between columns.
    int AcceleratorLeft(int column) const { return acceleratorLeft_[static_cast<std::size_t>(column)]; }
    const std::vector<RECT>& ColumnLines() const { return columnLines_; }

private:
    struct Column {
        int labelWidth = 0;
        int acceleratorWidth = 0;
        int ownerDrawnWidth = 0;
        int height = 0;
    };

    int MeasureEntry(const Entry& entry, HWND owner, HDC hdc, Column& column) const;
    void Place(const std::vector<Column>& columns);

    std::vector<Entry> entries_;
    std::vector<int> acceleratorLeft_;
    std::vector<RECT> columnLines_;
    SIZE size_{};
    // The check-mark and arrow columns, a text item's height and the
    // font's average character (twice that before accelerators).
    int markWidth_ = 0;
    int textHeight_ = 0;
    int averageChar_ = 0;
};

}  // namespace plat::detail
