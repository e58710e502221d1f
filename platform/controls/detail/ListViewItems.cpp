/*
 * Stores list rows in a vector whose position is the item's index, so an insert, erase or sort
 * renumbers the items behind it. Reads of a subitem that has no cell give empty text or image -1,
 * while asking for a writable cell grows the row. Searches and sorted placement compare the text
 * of cell 0 and scan from a given start.
 */
#include "platform/controls/detail/ListViewItems.h"

#include <algorithm>

#include "platform/controls/ListViewConstants.h"
#include "platform/controls/detail/ItemText.h"

namespace plat::detail {

std::string_view ListViewItem::Text(int subItem) const {
    return subItem >= 0 && subItem < static_cast<int>(cells.size()) ? std::string_view(cells[subItem].text)
                                                                       : std::string_view();
}

int ListViewItem::Image(int subItem) const {
    return subItem >= 0 && subItem < static_cast<int>(cells.size()) ? cells[subItem].image : -1;
}

// Needs a subItem of 0 or more. Growth may move the cells, so a reference or text view taken
// earlier from this item must not be kept across the call.
ListViewCell& ListViewItem::Cell(int subItem) {
    if (subItem >= static_cast<int>(cells.size())) cells.resize(static_cast<std::size_t>(subItem) + 1);
    return cells[static_cast<std::size_t>(subItem)];
}

int ListViewItems::Insert(int index, ListViewItem item) {
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, std::move(item));
    return index;
}

void ListViewItems::Erase(int index) { items_.erase(items_.begin() + index); }

// Needs items already in the requested order. Equal texts count as before the new one, so "b" into
// a, b, b, c gives 3.
int ListViewItems::SortedPosition(std::string_view text, bool descending) const {
    const auto after = [&](const ListViewItem& item) {
        const int order = CompareItemText(item.Text(0), text);
        return descending ? order >= 0 : order <= 0;
    };
    return static_cast<int>(std::partition_point(items_.begin(), items_.end(), after) - items_.begin());
}

void ListViewItems::Sort(PFNLVCOMPARE compare, LPARAM parameter) {
    if (!compare) return;
    std::stable_sort(items_.begin(), items_.end(), [&](const ListViewItem& a, const ListViewItem& b) {
        return compare(a.data, b.data, parameter) < 0;
    });
}

int ListViewItems::Find(int start, const LVFINDINFO& find) const {
    const auto matches = [&](const ListViewItem& item) {
        if (find.flags & LVFI_PARAM) return item.data == find.lParam;
        const std::string_view wanted = find.psz ? find.psz : "";
        if (find.flags & LVFI_PARTIAL) return StartsWithItemText(item.Text(0), wanted);
        return CompareItemText(item.Text(0), wanted) == 0;
    };
    // With start 2 and five items this tries 3 and 4, then on wrapping 0, 1 and 2, so the start
    // item itself comes last.
    const int first = std::max(start + 1, 0);
    for (int index = first; index < Count(); ++index) {
        if (matches(items_[index])) return index;
    }
    if (!(find.flags & LVFI_WRAP)) return -1;
    for (int index = 0; index < std::min(first, Count()); ++index) {
        if (matches(items_[index])) return index;
    }
    return -1;
}

int ListViewItems::NextWithState(int start, UINT state) const {
    for (int index = std::max(start + 1, 0); index < Count(); ++index) {
        if ((items_[index].state & state) == state) return index;
    }
    return -1;
}

}  // namespace plat::detail
