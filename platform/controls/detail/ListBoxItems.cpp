/*
 * Circular searches and edits on the item vector: both finders pass a test to one shared scan that
 * returns the first match or -1.
 */
#include "platform/controls/detail/ListBoxItems.h"

#include <algorithm>

#include "platform/controls/detail/ItemText.h"

namespace plat::detail {

int ListBoxItems::Insert(int index, Item item) {
    // An index outside the items, such as Count() itself, appends.
    if (!Valid(index)) index = Count();
    items_.insert(items_.begin() + index, std::move(item));
    return index;
}

void ListBoxItems::Erase(int index) {
    if (Valid(index)) items_.erase(items_.begin() + index);
}

template <class Match>
int ListBoxItems::FindFrom(int start, Match&& match) const {
    const int count = Count();
    // With 5 items and start 2 the scan visits 3, 4, 0, 1, 2, so the start item is tested last. An
    // empty list skips the loop and its modulo.
    const int first = Valid(start) ? start + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (match((*this)[index])) return index;
    }
    return -1;
}

int ListBoxItems::FindText(int start, std::string_view text, bool exact) const {
    return FindFrom(start, [&](const Item& item) {
        return exact ? CompareItemText(item.text, text) == 0 : StartsWithItemText(item.text, text);
    });
}

int ListBoxItems::FindData(int start, ULONG_PTR data) const {
    return FindFrom(start, [&](const Item& item) { return item.data == data; });
}

int ListBoxItems::SelectedCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& item) { return item.selected; }));
}

}  // namespace plat::detail
