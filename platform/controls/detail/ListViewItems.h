#pragma once
// The items of a list view: per item its cells (the item's own text and
// image in cell 0, subitems after), state, item data and indent; kept in
// order, sorted, searched.

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/ListViewStructs.h"

namespace plat::detail {

struct ListViewCell {
    std::string text;
    int image = -1;
};

struct ListViewItem {
    std::vector<ListViewCell> cells = std::vector<ListViewCell>(1);
    UINT state = 0;
    LPARAM data = 0;
    int indent = 0;

    std::string_view Text(int subItem) const;
    int Image(int subItem) const;
    ListViewCell& Cell(int subItem);
    UINT StateImage() const { return (state & 0xF000) >> 12; }
};

class ListViewItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    ListViewItem& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
    const ListViewItem& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }

    // At index, clamped to the end; returns where it went.
    int Insert(int index, ListViewItem item);
    void Erase(int index);
    void Clear() { items_.clear(); }
    // Where a text goes in a list kept sorted by text.
    int SortedPosition(std::string_view text, bool descending) const;
    // A stable sort by the caller's comparison of item data.
    void Sort(PFNLVCOMPARE compare, LPARAM parameter);
    // The first item after `start` (-1: from the first) that matches;
    // with LVFI_WRAP the search goes round to `start`. -1 when none.
    int Find(int start, const LVFINDINFO& find) const;
    // The first item after `start` whose state has all the bits (any item
    // for none); -1 when none.
    int NextWithState(int start, UINT state) const;

private:
    std::vector<ListViewItem> items_;
};

}  // namespace plat::detail
