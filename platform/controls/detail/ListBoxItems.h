#pragma once
// The items of a list box in order: each with its text (none in an
// owner-drawn list without LBS_HASSTRINGS), its item data, whether it is
// selected (lists of several selections) and its height (owner-drawn
// lists of varying heights).

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class ListBoxItems {
public:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
        bool selected = false;
        int height = 0;
    };

    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    Item& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
    const Item& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }

    // At `index`, or at the end for -1; returns where it went.
    int Insert(int index, Item item);
    void Erase(int index);
    void Clear() { items_.clear(); }
    void Reserve(int more) { items_.reserve(items_.size() + static_cast<std::size_t>(std::max(more, 0))); }
    // Where a new item goes in a sorted list: before the first item that
    // does not sort before it. compare(item) is <0, 0 or >0 as the item
    // sorts before, with or after the new one.
    template <class Compare>
    int SortedPosition(Compare&& compare) const {
        int low = 0, high = Count();
        while (low < high) {
            const int middle = (low + high) / 2;
            const int order = compare((*this)[middle]);
            if (order == 0) return middle;
            if (order > 0) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    }
    // The first item after `start` (from the top for -1 or an index out of
    // range), going round to the top, whose text begins with `text`
    // (exact: is `text`), letters without case; -1 when none.
    int FindText(int start, std::string_view text, bool exact) const;
    // The same by item data, for lists without texts.
    int FindData(int start, ULONG_PTR data) const;
    int SelectedCount() const;

private:
    template <class Match>
    int FindFrom(int start, Match&& match) const;

    std::vector<Item> items_;
};

}  // namespace plat::detail
