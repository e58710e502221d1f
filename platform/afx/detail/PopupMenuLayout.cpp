/*
 * Turns a menu's item list into rectangles that a popup window can paint and hit-test. Measure
 * reads the items from MenuTable, stacks them into columns and collects the widths each column
 * needs; Place then shifts those column-relative rectangles into client coordinates and sets the
 * window size. ItemAt, Step and Across work on the stored entries and return indexes into them, so
 * they find nothing until Measure has run.
 */
#include "platform/afx/detail/PopupMenuLayout.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/detail/MenuFont.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/MessageApi.h"

namespace plat::detail {
namespace {

// Room above and below an item's text, and beside a mark.
constexpr int kTextPad = 3;
constexpr int kMarkPad = 3;
// The strip that holds the line before a column (MF_MENUBARBREAK).
constexpr int kColumnLineWidth = 6;
constexpr int kFrame = LookPainter::kMenuPopupFrame;

}  // namespace

// DT_CALCRECT makes DrawText compute the rectangle without drawing. An ampersand that marks a
// mnemonic adds no width.
int PopupMenuLayout::TextWidth(HDC hdc, const std::string& text) {
    RECT r{0, 0, 0, 0};
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
}

SIZE PopupMenuLayout::MeasureOwnerDrawn(const MenuTable::Item& item, HWND owner) {
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    measure.itemID = item.id;
    measure.itemData = item.data;
    SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    return {static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
}

void PopupMenuLayout::Measure(HMENU menu, HWND owner, HDC hdc) {
    entries_.clear();
    // The normal font has to be selected before the metrics are read, since the text height and
    // the average character come from it.
    const HGDIOBJ oldFont = SelectObject(hdc, MenuFont::Normal());
    TEXTMETRIC metrics;
    GetTextMetrics(hdc, &metrics);
    averageChar_ = metrics.tmAveCharWidth;
    markWidth_ = GetSystemMetrics(SM_CXMENUCHECK) + 2 * kMarkPad;
    textHeight_ = std::max<int>(metrics.tmHeight + 2 * kTextPad, GetSystemMetrics(SM_CYMENUCHECK) + 2 * kMarkPad);
    // One column exists from the start, so columns.back() is valid for the first item and an empty
    // menu still gets a size.
    std::vector<Column> columns(1);
    for (const MenuTable::Item& item : MenuTable::Instance().Items(menu)) {
        // A break flag on the very first item is ignored; otherwise it would leave an empty column
        // at the left.
        if (!entries_.empty() && (item.type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) columns.emplace_back();
        Entry entry;
        entry.item = item;
        const std::size_t tab = item.text.find('\t');
        entry.label = item.text.substr(0, tab);
        if (tab != std::string::npos) entry.accelerator = item.text.substr(tab + 1);
        entry.column = static_cast<int>(columns.size()) - 1;
        Column& column = columns.back();
        const int height = MeasureEntry(entry, owner, hdc, column);
        // Top and bottom count from the column's top and the width is still 0; Place fills in the
        // rest. Heights 20, 10 and 20 give tops 0, 20 and 30.
        entry.rect = {0, column.height, 0, column.height + height};
        column.height += height;
        entries_.push_back(std::move(entry));
    }
    SelectObject(hdc, oldFont);
    Place(columns);
}

// Widens the column for the entry; its height.
int PopupMenuLayout::MeasureEntry(const Entry& entry, HWND owner, HDC hdc, Column& column) const {
    if (entry.IsSeparator()) return GetSystemMetrics(SM_CYMENU) / 2;
    if (entry.IsOwnerDrawn()) {
        const SIZE size = MeasureOwnerDrawn(entry.item, owner);
        column.ownerDrawnWidth = std::max<int>(column.ownerDrawnWidth, size.cx + 2 * averageChar_);
        return size.cy;
    }
    // A default item's label is painted bold, so it is measured bold. The normal font must be back
    // before the accelerator and the next entry are measured.
    if (entry.IsDefault()) SelectObject(hdc, MenuFont::Bold());
    column.labelWidth = std::max(column.labelWidth, TextWidth(hdc, entry.label));
    SelectObject(hdc, MenuFont::Normal());
    column.acceleratorWidth = std::max(column.acceleratorWidth, TextWidth(hdc, entry.accelerator));
    return textHeight_;
}

void PopupMenuLayout::Place(const std::vector<Column>& columns) {
    int height = 0;
    for (const Column& column : columns) height = std::max(height, column.height);
    acceleratorLeft_.assign(columns.size(), 0);
    columnLines_.clear();
    int x = kFrame;
    // Runs through the entries once across all columns, which works because entries are stored in
    // column order.
    std::size_t next = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column& column = columns[c];
        const bool line = next < entries_.size() && next > 0 && (entries_[next].item.type & MFT_MENUBARBREAK);
        if (line) {
            columnLines_.push_back({x, kFrame, x + kColumnLineWidth, kFrame + height});
            x += kColumnLineWidth;
        }
        const int accelerators = column.acceleratorWidth ? 2 * averageChar_ + column.acceleratorWidth : 0;
        // With marks of 19, a label of 60, an accelerator of 30 and an average character of 6, the
        // width is 38 + 60 + 42 = 140. The accelerator starts at x + 91 and ends at x + 121, just
        // where the arrow column begins.
        const int width = std::max(column.ownerDrawnWidth, 2 * markWidth_ + column.labelWidth + accelerators);
        acceleratorLeft_[c] = x + markWidth_ + column.labelWidth + 2 * averageChar_;
        for (; next < entries_.size() && entries_[next].column == static_cast<int>(c); ++next) {
            RECT& r = entries_[next].rect;
            r = {x, kFrame + r.top, x + width, kFrame + r.bottom};
        }
        x += width;
    }
    size_ = {x + kFrame, height + 2 * kFrame};
}

int PopupMenuLayout::ItemAt(POINT client) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const RECT& r = entries_[i].rect;
        // Right and bottom edges are exclusive, so a point on the border of two items belongs to
        // one only.
        if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PopupMenuLayout::Step(int from, int direction) const {
    const int count = static_cast<int>(entries_.size());
    // From outside the menu the start lies one step before the first item or one past the last:
    // with 4 items, going up starts at 4 and tries 3 first.
    const int start = from >= 0 ? from : (direction > 0 ? -1 : count);
    for (int k = 1; k <= count; ++k) {
        // Adding count before the second % keeps the index from going negative: from 0 going up in
        // 4 items, -1 becomes 3. The last round comes back to `from`, so a lone selectable item
        // returns itself.
        const int at = ((start + direction * k) % count + count) % count;
        if (!entries_[static_cast<std::size_t>(at)].IsSeparator()) return at;
    }
    return -1;
}

int PopupMenuLayout::Across(int from, int direction) const {
    if (from < 0) return -1;
    const Entry& origin = entries_[static_cast<std::size_t>(from)];
    const int middle = (origin.rect.top + origin.rect.bottom) / 2;
    int best = -1;
    int bestDistance = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.column != origin.column + direction || entry.IsSeparator()) continue;
        const int distance = std::abs((entry.rect.top + entry.rect.bottom) / 2 - middle);
        // The strict comparison lets the earlier item win when two are equally near.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace plat::detail
