/*
 * Places a menu's items in one row from both ends of the bar towards the middle. Measure first
 * takes every item's width, with the menu font selected, then places the right-justified group and
 * fits the others into what is left, which also yields the free area. ItemAt reads the rectangles
 * of the last Measure, so a changed menu or bar must be measured again before hit tests.
 */
#include "platform/afx/detail/MenuBarLayout.h"

#include <algorithm>

#include "platform/afx/detail/MenuFont.h"
#include "platform/afx/detail/PopupMenuLayout.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/TextApi.h"

namespace plat::detail {
namespace {

// The margin on either side of an item's text.
constexpr int kItemMargin = 7;

}  // namespace

void MenuBarLayout::Measure(HMENU menu, HWND owner, HDC hdc, const RECT& bar) {
    entries_.clear();
    const HGDIOBJ oldFont = SelectObject(hdc, MenuFont::Normal());
    const int height = bar.bottom - bar.top;
    std::vector<int> widths;
    std::size_t firstRight = std::string::npos;
    for (const MenuTable::Item& item : MenuTable::Instance().Items(menu)) {
        Entry entry;
        entry.item = item;
        entry.label = item.text.substr(0, item.text.find('\t'));
        widths.push_back(Width(entry, owner, hdc, height));
        if ((item.type & MFT_RIGHTJUSTIFY) && firstRight == std::string::npos) firstRight = entries_.size();
        entries_.push_back(std::move(entry));
    }
    SelectObject(hdc, oldFont);
    // Without a right-justified item the index is still npos. Cutting it to the item count makes
    // the right-hand group empty.
    firstRight = std::min(firstRight, entries_.size());
    // The right-justified items first, from the right end; then the rest.
    int right = bar.right;
    // Going backwards keeps the menu order: in a bar from 0 to 300, three items 20 wide get
    // 280-300, 260-280 and 240-260.
    for (std::size_t i = entries_.size(); i-- > firstRight;) {
        if (right - widths[i] < bar.left) break;
        right -= widths[i];
        entries_[i].rect = {right, bar.top, right + widths[i], bar.bottom};
    }
    int left = bar.left;
    for (std::size_t i = 0; i < firstRight; ++i) {
        // The first item that does not fit ends the row. Narrower ones after it keep their empty
        // rectangles too, so no item is skipped in the middle.
        if (left + widths[i] > right) break;
        entries_[i].rect = {left, bar.top, left + widths[i], bar.bottom};
        left += widths[i];
    }
    free_ = {left, bar.top, right, bar.bottom};
}

int MenuBarLayout::Width(const Entry& entry, HWND owner, HDC hdc, int height) const {
    if (entry.IsBitmap()) return height;
    if (entry.IsOwnerDrawn()) return PopupMenuLayout::MeasureOwnerDrawn(entry.item, owner).cx;
    if (entry.item.type & MFT_SEPARATOR) return kItemMargin;
    return PopupMenuLayout::TextWidth(hdc, entry.label) + 2 * kItemMargin;
}

int MenuBarLayout::ItemAt(POINT pt) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const RECT& r = entries_[i].rect;
        // Right and bottom edges are excluded, so neighbours share no point and an item that is
        // not shown is never hit.
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace plat::detail
