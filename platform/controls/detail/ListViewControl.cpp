/*
 * Turns list-view messages into changes of items, columns, selection and scroll position, and
 * draws the result. WindowProc passes each message to a handler, which changes the state and then
 * calls Layout when sizes or counts may differ, or Redraw when just the look does. Painting and
 * hit testing both take their rectangles from Parts, so what is drawn and what is clicked agree.
 * The header child holds the widths and order of the columns, while columns_ holds alignment and
 * subitem under the same indexes. Selection and focus changes from mouse and keys go through
 * SetState, which asks the owner before a change and tells it afterwards.
 */
#include "platform/controls/detail/ListViewControl.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/controls/HeaderConstants.h"
#include "platform/controls/HeaderStructs.h"
#include "platform/controls/detail/ItemImage.h"
#include "platform/controls/detail/ItemText.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

// Room left and right of a label's text, and of a report cell's text.
constexpr int kLabelPad = 2;
constexpr int kCellMargin = 6;
// The cells of the list and small-icon views unless a width is set.
constexpr int kDefaultListColumn = 120;
// The narrowest cell of the icon view.
constexpr int kIconCell = 75;
// How far a press must move to start a drag; how far the report scrolls
// sideways per line.
constexpr int kListDragDistance = 4;
constexpr int kListScrollStep = 10;
constexpr int kListWheelLines = 3;
// The side of the check-box state images.
constexpr int kCheckImageSide = 16;

// An empty rectangle counts as nothing. Plain minimums and maximums would stretch the result to
// the corner where the empty one happens to lie.
CRect Union(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

// Just the check-box images made by SetExtendedStyle are destroyed here; lists that came in
// through LVM_SETIMAGELIST are left to whoever set them.
ListViewControl::~ListViewControl() {
    if (checkImages_) ImageList_Destroy(checkImages_);
}

LRESULT ListViewControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: CreateHeader(); MeasureRows(); return 0;
    case WM_DESTROY:
        labels_.Drop();
        // Deleting the items while the window still exists lets the owner hear of them and free
        // what their item data refers to.
        DeleteAllItems();
        return 0;
    case WM_SIZE:
    case WM_STYLECHANGED: Layout(); return 0;
    case WM_SETREDRAW:
        // The flag changes before the layout: switching redraw off makes Layout return at once,
        // switching it on makes it catch up with all that changed meanwhile.
        SetRedraw(wParam);
        Layout();
        return 0;
    case WM_SETFONT:
        // The header takes the font first, before Layout asks it for its place.
        if (header_) SendMessage(header_, WM_SETFONT, wParam, lParam);
        OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
        MeasureRows();
        Layout();
        return 0;
    case WM_GETFONT: return OnGetFont();
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Notifications from child windows other than the header get the default handling.
        return header && header->hwndFrom == header_ ? OnHeaderNotify(wParam, header)
                                                      : Default(message, wParam, lParam);
    }
    case WM_VSCROLL: return OnScroll(SB_VERT, wParam);
    case WM_HSCROLL: return OnScroll(SB_HORZ, wParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(wParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return OnButtonDown(message, wParam, MousePoint(lParam));
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: return OnDoubleClick(message, wParam, MousePoint(lParam));
    case WM_MOUSEMOVE: return OnMouseMove(wParam, MousePoint(lParam));
    // Without LVS_EX_TRACKSELECT the hot item does not follow the pointer, so it is set to itself
    // and stays when the pointer leaves.
    case WM_MOUSELEAVE: return SetHotItem(Extended(LVS_EX_TRACKSELECT) ? -1 : hot_);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return OnButtonUp(message, MousePoint(lParam));
    case WM_CAPTURECHANGED: return OnCaptureChanged();
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_CHAR: return OnChar(wParam);
    case WM_TIMER: return OnTimer(wParam);
    case WM_COMMAND: return labels_.OnCommand(wParam, lParam) ? 0 : Default(message, wParam, lParam);
    case WM_SETFOCUS: return OnFocus(true);
    case WM_KILLFOCUS: return OnFocus(false);
    // In a dialog the arrow keys would otherwise move between controls instead of reaching
    // OnKeyDown.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Paint fills the background itself, unless its colour is CLR_NONE, so erasing here would draw
    // it twice and flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintWith([this](HDC hdc) { Paint(hdc); });

    case LVM_GETITEMCOUNT: return Count();
    case LVM_INSERTITEM: return InsertItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS: return DeleteAllItems();
    case LVM_GETITEM: return GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEM: return SetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXT: return GetItemText(static_cast<int>(wParam), reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: {
        const auto* text = reinterpret_cast<const LVITEM*>(lParam);
        if (!text) return FALSE;
        // The item index comes from wParam, so the work is done on a copy that leaves the caller's
        // structure alone. The mask is forced to the text, which keeps SetItem from reading fields
        // the caller may not have filled in.
        LVITEM item = *text;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(wParam);
        return SetItem(&item);
    }
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item) return FALSE;
        const int index = static_cast<int>(wParam);
        // Index -1 addresses every item.
        if (index == -1) return SetStateAll(item->state, item->stateMask);
        return items_.Valid(index) && SetState(index, item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE: {
        const int index = static_cast<int>(wParam);
        return items_.Valid(index) ? items_[index].state & static_cast<UINT>(lParam) : 0;
    }
    case LVM_GETNEXTITEM: return GetNextItem(static_cast<int>(wParam), LOWORD(lParam));
    case LVM_FINDITEM: {
        const auto* find = reinterpret_cast<const LVFINDINFO*>(lParam);
        return find ? items_.Find(static_cast<int>(wParam), *find) : -1;
    }
    case LVM_GETITEMRECT: return GetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT: return GetSubItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        // Just the point is read from the caller's record; the rest is overwritten with the
        // result.
        if (!info) return -1;
        *info = HitTest(info->pt);
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(static_cast<int>(wParam));
    case LVM_SCROLL: {
        // Vertical pixels become whole lines, cut toward zero: with cells 18 pixels high, 40 gives
        // 2 lines and 17 gives none.
        const int lines = Cell().cy > 0 ? static_cast<int>(lParam) / Cell().cy : 0;
        ScrollTo(top_ + lines, scrollX_ + static_cast<int>(wParam));
        return TRUE;
    }
    case LVM_REDRAWITEMS:
    // The range or item named in the message is not looked at; the whole view is drawn again.
    case LVM_UPDATE: Redraw(); return TRUE;
    case LVM_SORTITEMS: return Sort(static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_GETSELECTEDCOUNT: {
        int count = 0;
        for (int index = 0; index < Count(); ++index) count += (items_[index].state & LVIS_SELECTED) ? 1 : 0;
        return count;
    }
    case LVM_GETTOPINDEX: return FirstVisible();
    case LVM_GETCOUNTPERPAGE: return VisibleLines() * PerLine();
    case LVM_GETSTRINGWIDTH: return StringWidth(reinterpret_cast<LPCSTR>(lParam));
    case LVM_SETIMAGELIST: return SetImageList(static_cast<int>(wParam), HIMAGELIST(static_cast<DWORD>(lParam)));
    case LVM_GETIMAGELIST: return GetImageList(static_cast<int>(wParam));
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return SetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return extended_;
    case LVM_SETHOTITEM: return SetHotItem(static_cast<int>(wParam));
    case LVM_GETHOTITEM: return hot_;
    case LVM_GETSELECTIONMARK: return selectionMark_;
    case LVM_SETSELECTIONMARK: return std::exchange(selectionMark_, static_cast<int>(lParam));
    case LVM_SETBKCOLOR: background_ = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
    // The system colour is looked up at each call while no colour is set, so a changed colour
    // scheme shows without a new message.
    case LVM_GETBKCOLOR: return background_.value_or(GetSysColor(COLOR_WINDOW));
    case LVM_SETTEXTCOLOR: textColor_ = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
    case LVM_GETTEXTCOLOR: return textColor_.value_or(GetSysColor(COLOR_WINDOWTEXT));
    case LVM_SETTEXTBKCOLOR: textBackground_ = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
    case LVM_GETTEXTBKCOLOR: return textBackground_.value_or(CLR_DEFAULT);
    case LVM_GETHEADER: return static_cast<LRESULT>(header_.value);
    case LVM_EDITLABEL: return static_cast<LRESULT>(EditLabel(static_cast<int>(wParam)).value);
    case LVM_GETEDITCONTROL: return static_cast<LRESULT>(labels_.Edit().value);
    case LVM_INSERTCOLUMN: return InsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(static_cast<int>(wParam));
    case LVM_GETCOLUMN: return GetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN: return SetColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMNWIDTH: return GetColumnWidth(static_cast<int>(wParam));
    // The low word is read as a signed number so that the negative codes LVSCW_AUTOSIZE and
    // LVSCW_AUTOSIZE_USEHEADER arrive as such.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
    case LVM_SETCOLUMNORDERARRAY: {
        // The display order lives in the header alone. columns_ stays in index order, and
        // ColumnRect finds where a column stands by asking the header.
        const LRESULT done = SendMessage(header_, HDM_SETORDERARRAY, wParam, lParam);
        Redraw();
        return done;
    }
    case LVM_GETCOLUMNORDERARRAY: return SendMessage(header_, HDM_GETORDERARRAY, wParam, lParam);
    default: return Default(message, wParam, lParam);
    }
}

// Geometry.

HIMAGELIST ListViewControl::ItemImages() const { return View() == LVS_ICON ? normalImages_ : smallImages_; }

// The owner's height wins once MeasureRows has one. Otherwise the tallest of text, small icon and
// state image counts: a 13-pixel font with 16-pixel images gives max(15, 16) = 16.
int ListViewControl::RowHeight() const {
    if (IsOwnerDrawn() && ownerRowHeight_ > 0) return ownerRowHeight_;
    const int text = FontMetrics().tmHeight + 2;
    return std::max(
        {text, static_cast<int>(ItemImageSize(smallImages_).cy), static_cast<int>(ItemImageSize(stateImages_).cy)});
}

SIZE ListViewControl::Cell() const {
    switch (View()) {
    case LVS_REPORT: return {ColumnsWidth(), RowHeight()};
    case LVS_ICON: {
        const SIZE icon = ItemImageSize(normalImages_);
        // With 32-pixel icons and a 13-pixel font a cell is max(75, 40) = 75 wide and 32 + 13 + 10
        // = 55 high. Parts spends the 10 pixels as 2 above the icon, 2 below it, 2 under the label
        // and 4 of extra label height.
        return {std::max(kIconCell, static_cast<int>(icon.cx) + 8), icon.cy + FontMetrics().tmHeight + 10};
    }
    default: return {listColumnWidth_ > 0 ? listColumnWidth_ : kDefaultListColumn, RowHeight()};
    }
}

// Items per line, where a line is a row, or a column if LinesAreColumns. An area 200 high with
// cells of 18 holds 11 items in each column. The result is at least 1, because LineCount and
// CellRect divide by it.
int ListViewControl::PerLine() const {
    if (IsReport()) return 1;
    const CRect area = ViewArea();
    const SIZE cell = Cell();
    return LinesAreColumns() ? std::max(1, area.Height() / std::max(1, static_cast<int>(cell.cy)))
                             : std::max(1, area.Width() / std::max(1, static_cast<int>(cell.cx)));
}

// Rounded up so that a part-filled last line counts: 10 items at 4 per line give (10 + 3) / 4 = 3.
// No items give 0.
int ListViewControl::LineCount() const { return (Count() + PerLine() - 1) / PerLine(); }

// Counts just the lines that fit whole; LastVisible adds the cut-off one. The minimum of 1 keeps
// paging and EnsureVisible working in a tiny window.
int ListViewControl::VisibleLines() const {
    const CRect area = ViewArea();
    const SIZE cell = Cell();
    return LinesAreColumns() ? std::max(1, area.Width() / std::max(1, static_cast<int>(cell.cx)))
                             : std::max(1, area.Height() / std::max(1, static_cast<int>(cell.cy)));
}

CRect ListViewControl::ViewArea() const {
    CRect area = Client();
    if (header_ && IsWindowVisible(header_)) {
        CRect header;
        // The rectangle is in screen coordinates, so nothing but its height is used.
        GetWindowRect(header_, &header);
        area.top += header.Height();
    }
    return area;
}

CRect ListViewControl::CellRect(int index) const {
    const CRect area = ViewArea();
    const SIZE cell = Cell();
    const int line = index / PerLine() - top_;
    const int position = index % PerLine();
    if (LinesAreColumns()) {
        const int left = area.left + line * cell.cx, top = area.top + position * cell.cy;
        return {left, top, left + cell.cx, top + cell.cy};
    }
    // Only the report scrolls sideways by pixels; in the other views the horizontal position comes
    // from whole cells.
    const int left = area.left + position * cell.cx - (IsReport() ? scrollX_ : 0);
    const int top = area.top + line * cell.cy;
    return {left, top, left + cell.cx, top + cell.cy};
}

int ListViewControl::ColumnCount() const { return static_cast<int>(columns_.size()); }

// The header answers in its own coordinates, and Layout shifts the header left by scrollX_, so the
// same shift brings the rectangle into the list's client area. A column the header does not know
// gives an empty rectangle and thus width 0.
CRect ListViewControl::ColumnRect(int column) const {
    CRect rect;
    if (!header_ || !SendMessage(header_, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect))) {
        return {};
    }
    rect.OffsetRect(-scrollX_, 0);
    return rect;
}

int ListViewControl::ColumnsWidth() const {
    int width = 0;
    for (int column = 0; column < ColumnCount(); ++column) width += ColumnRect(column).Width();
    return width;
}

// The one source of an item's geometry: drawing, hits, label editing and LVM_GETITEMRECT all go
// through it. The icon view puts the label under the icon; the other views run state image, icon
// and label from left to right. The index must be valid, since the item is read without a check.
ListViewControl::ItemParts ListViewControl::Parts(int index) const {
    const CRect cell = CellRect(index);
    const ListViewItem& item = items_[index];
    const SIZE state = ItemImageSize(stateImages_);
    const SIZE icon = ItemImageSize(ItemImages());
    const int labelWidth = static_cast<int>(TextExtent(item.Text(0)).cx) + 2 * kLabelPad;
    ItemParts parts;
    if (View() == LVS_ICON) {
        // Centred in the cell: a 32-pixel icon in a cell of 75 starts (75 - 32) / 2 = 21 pixels
        // in. The state image sits to its left, aligned with its bottom.
        const int iconLeft = cell.left + (cell.Width() - icon.cx) / 2;
        parts.icon = {iconLeft, cell.top + 2, iconLeft + icon.cx, cell.top + 2 + icon.cy};
        parts.state = {iconLeft - state.cx, parts.icon.bottom - state.cy, iconLeft, parts.icon.bottom};
        // A label never outgrows its cell; longer text ends in an ellipsis when painted.
        const int width = std::min(labelWidth, cell.Width());
        const int labelLeft = cell.left + (cell.Width() - width) / 2;
        parts.label = {labelLeft, parts.icon.bottom + 2, labelLeft + width, cell.bottom - 2};
        parts.bounds = cell;
        return parts;
    }
    int x = cell.left;
    // Column 0 can be dragged away from the left edge, so the item starts where the header shows
    // that column.
    if (IsReport() && ColumnCount() > 0) x = ColumnRect(0).left;
    // Indent is counted in icon widths: indent 2 with 16-pixel icons moves the item 32 pixels to
    // the right.
    x += item.indent * icon.cx;
    parts.state = {x, cell.top, x + state.cx, cell.bottom};
    parts.icon = {parts.state.right, cell.top, parts.state.right + icon.cx, cell.bottom};
    // In the report the label fills the column whatever its text, so a click right of a short text
    // still hits it. Elsewhere it ends with the text or the cell.
    const int labelRight = IsReport() ? ColumnRect(0).right : std::min(parts.icon.right + labelWidth, cell.right);
    // A column narrower than its indent and images would put the right edge before the left one;
    // the maximum makes the label empty instead.
    parts.label = {parts.icon.right, cell.top, std::max(labelRight, static_cast<int>(parts.icon.right)), cell.bottom};
    parts.bounds = IsReport() ? CRect(cell.left, cell.top, cell.left + ColumnsWidth(), cell.bottom)
                              : CRect(cell.left, cell.top, parts.label.right, cell.bottom);
    return parts;
}

CRect ListViewControl::PartRect(int index, int part) const {
    const ItemParts parts = Parts(index);
    switch (part) {
    case LVIR_ICON: return parts.icon;
    case LVIR_LABEL: return parts.label;
    // The icon is added because SelectionRect covers no more than the label, or the whole row with
    // full-row selection.
    case LVIR_SELECTBOUNDS: return Union(SelectionRect(index), parts.icon);
    default: return parts.bounds;
    }
}

// Highlight and focus rectangle both use this area, so they cover the same pixels.
CRect ListViewControl::SelectionRect(int index) const {
    const ItemParts parts = Parts(index);
    return IsReport() && Extended(LVS_EX_FULLROWSELECT) ? parts.bounds : parts.label;
}

CRect ListViewControl::SubItemRect(int index, int column) const {
    const CRect row = Parts(index).bounds;
    // Column 0 stands for the whole row here; GetSubItemRect takes the parts of column 0 from
    // PartRect instead.
    if (column == 0) return row;
    const CRect rect = ColumnRect(column);
    return {rect.left, row.top, rect.right, row.bottom};
}

// After deletions top_ can point past the end until UpdateScrollBars pulls it back; the clamp
// keeps the loops over visible items inside the list.
int ListViewControl::FirstVisible() const { return std::min(top_ * PerLine(), Count()); }

// One past the last item to draw, with one more line than fits whole so that a cut-off line is
// painted too. With top_ 2, 5 whole lines and one item per line the result is 8: items 2 to 7.
int ListViewControl::LastVisible() const { return std::min((top_ + VisibleLines() + 1) * PerLine(), Count()); }

LVHITTESTINFO ListViewControl::HitTest(POINT point) const {
    LVHITTESTINFO hit;
    hit.pt = point;
    const CRect area = ViewArea();
    // The area begins below the header, so a point on the header counts as above. Two of these
    // flags can be set together, as for a point beyond a corner.
    if (point.y < area.top) hit.flags |= LVHT_ABOVE;
    if (point.y >= area.bottom) hit.flags |= LVHT_BELOW;
    if (point.x < area.left) hit.flags |= LVHT_TOLEFT;
    if (point.x >= area.right) hit.flags |= LVHT_TORIGHT;
    if (hit.flags) return hit;
    hit.flags = LVHT_NOWHERE;
    for (int index = FirstVisible(); index < LastVisible(); ++index) {
        const ItemParts parts = Parts(index);
        UINT flags = 0;
        // State image, icon and label lie side by side, and the first that holds the point wins.
        // With full-row selection the rest of the row counts as label, so a click on any subitem
        // selects the item.
        if (parts.state.PtInRect(point) && stateImages_) flags = LVHT_ONITEMSTATEICON;
        else if (parts.icon.PtInRect(point)) flags = LVHT_ONITEMICON;
        else if (parts.label.PtInRect(point)) flags = LVHT_ONITEMLABEL;
        else if (parts.bounds.PtInRect(point) && IsReport() && Extended(LVS_EX_FULLROWSELECT)) flags = LVHT_ONITEMLABEL;
        if (!flags) continue;
        hit.flags = flags;
        hit.iItem = index;
        break;
    }
    // The column is looked up even when no item was hit, so a click below the last row still tells
    // its column.
    for (int column = 0; IsReport() && column < ColumnCount(); ++column) {
        const CRect rect = ColumnRect(column);
        if (point.x >= rect.left && point.x < rect.right) hit.iSubItem = column;
    }
    return hit;
}

// Layout and scrolling.

// Put off while redraw is off; redraw on lays out once.
void ListViewControl::Layout() {
    if (RedrawOff()) return;
    if (header_) {
        const bool shown = IsReport() && !(Style() & LVS_NOCOLUMNHEADER);
        const CRect client = Client();
        // The left edge moves out by scrollX_ while the right one stays, so the header scrolls
        // sideways with the cells and still reaches the edge of the window.
        RECT area{client.left - scrollX_, client.top, client.right, client.bottom};
        WINDOWPOS place;
        HDLAYOUT layout{&area, &place};
        // The header writes its place into the WINDOWPOS the layout record points to.
        SendMessage(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        SetWindowPos(header_, HWND(), place.x, place.y, place.cx, place.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    // Comes after the header is placed, since ViewArea and so the page size depend on its height.
    UpdateScrollBars();
    Redraw();
}

// Showing or hiding a bar resizes the client area, which lays the view out
// again; the bars settle after a round or two.
void ListViewControl::UpdateScrollBars() {
    if (Style() & LVS_NOSCROLL) return;
    const int lineBar = LinesAreColumns() ? SB_HORZ : SB_VERT;
    SCROLLINFO lines;
    lines.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive: 30 lines with a page of 10 give nMax 29 and a last position of 29 -
    // 10 + 1 = 20, the limit ScrollTo uses as well.
    lines.nMax = std::max(0, LineCount() - 1);
    lines.nPage = static_cast<UINT>(VisibleLines());
    lines.nPos = top_;
    // SetScrollInfo returns the position it clamped to the new range, so a view whose last lines
    // were deleted moves back to lines that exist.
    top_ = SetScrollInfo(hwnd_, lineBar, &lines, TRUE);
    SCROLLINFO across;
    across.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (IsReport()) {
        // Counted in pixels: columns 500 wide in a client area of 300 give nMax 499 and a last
        // position of 200.
        across.nMax = std::max(0, ColumnsWidth() - 1);
        across.nPage = static_cast<UINT>(std::max(0, Client().Width()));
        across.nPos = scrollX_;
    }
    const int acrossBar = lineBar == SB_VERT ? SB_HORZ : SB_VERT;
    const int position = SetScrollInfo(hwnd_, acrossBar, &across, TRUE);
    // Zero outside the report, so a sideways offset does not survive a change of view.
    scrollX_ = IsReport() ? position : 0;
}

// Scroll requests from bars, wheel, keys and messages meet here, so callers may pass positions out
// of range: with 30 lines of which 10 fit, any top above 20 becomes 20. An unchanged position
// returns early and spares the layout, which otherwise moves header and bars along.
void ListViewControl::ScrollTo(int top, int scrollX) {
    top = std::clamp(top, 0, std::max(0, LineCount() - VisibleLines()));
    scrollX = IsReport() ? std::clamp(scrollX, 0, std::max(0, ColumnsWidth() - Client().Width())) : 0;
    if (top == top_ && scrollX == scrollX_) return;
    top_ = top;
    scrollX_ = scrollX;
    Layout();
}

LRESULT ListViewControl::OnScroll(int bar, WPARAM wParam) {
    // Just the report's horizontal bar counts pixels. The other bars count lines, which are
    // columns when LinesAreColumns.
    const bool pixels = bar == SB_HORZ && IsReport();
    const ScrollSteps steps = pixels ? ScrollSteps{kListScrollStep, Client().Width(), ColumnsWidth()}
                                     : ScrollSteps{1, VisibleLines(), LineCount()};
    const std::optional<int> position = ScrolledPosition(hwnd_, bar, LOWORD(wParam), pixels ? scrollX_ : top_, steps);
    // No position means that the scroll code asks for no move.
    if (!position) return 0;
    if (pixels) ScrollTo(top_, *position);
    else ScrollTo(*position, scrollX_);
    return 0;
}

LRESULT ListViewControl::OnMouseWheel(WPARAM wParam) {
    // The high word is signed and 120 makes one notch. A delta of -240 gives -2 notches, and
    // subtracting -2 * 3 moves the view 6 rows down.
    const int notches = static_cast<short>(HIWORD(wParam)) / 120;
    ScrollTo(top_ - notches * (LinesAreColumns() ? 1 : kListWheelLines), scrollX_);
    return 0;
}

bool ListViewControl::EnsureVisible(int index) {
    if (!items_.Valid(index)) return false;
    const int line = index / PerLine();
    int top = top_;
    if (line < top) top = line;
    if (line >= top + VisibleLines()) top = line - VisibleLines() + 1;
    ScrollTo(top, scrollX_);
    return true;
}

// Items.

LRESULT ListViewControl::InsertItem(const LVITEM* item) {
    // Only whole items are inserted; texts of subitems come afterwards through SetItem.
    if (!item || item->iSubItem != 0 || item->iItem < 0) return -1;
    ListViewItem added;
    if (item->mask & LVIF_TEXT) added.cells[0].text = ItemTextFrom(item->pszText);
    if (item->mask & LVIF_IMAGE) added.cells[0].image = item->iImage;
    if (item->mask & LVIF_PARAM) added.data = item->lParam;
    if (item->mask & LVIF_STATE) added.state = item->state & item->stateMask;
    if (item->mask & LVIF_INDENT) added.indent = item->iIndent;
    // State image 1 is the empty box and 0 means no box, so an item without a state image gets one
    // that can be checked.
    if (Extended(LVS_EX_CHECKBOXES) && added.StateImage() == 0) added.state |= INDEXTOSTATEIMAGEMASK(1);
    int index = item->iItem;
    // In a sorted list the text decides the place and the index asked for is ignored.
    if (Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        index = items_.SortedPosition(added.cells[0].text, (Style() & LVS_SORTDESCENDING) != 0);
    }
    index = items_.Insert(index, std::move(added));
    // Marks at or behind the new item move on by one and keep naming the same items: an insertion
    // at 2 turns 5 into 6 and leaves 1. A mark of -1 stays, since the index is never negative.
    for (int* mark : {&selectionMark_, &hot_, &editing_, &editPending_}) *mark += (*mark >= index) ? 1 : 0;
    NMLISTVIEW inserted = ChangeRecord(index, 0, 0, 0);
    SendNotify(inserted, LVN_INSERTITEM);
    Layout();
    return index;
}

LRESULT ListViewControl::DeleteItem(int index) {
    if (!items_.Valid(index)) return FALSE;
    // The owner is told while the item still exists, so it can read the item and free its data. It
    // may delete items in the meantime, hence the second check of the index.
    NMLISTVIEW deleted = ChangeRecord(index, 0, 0, 0);
    SendNotify(deleted, LVN_DELETEITEM);
    if (!items_.Valid(index)) return FALSE;
    // Editing ends while the index still names the edited item; after the erase it would name the
    // one that follows.
    if (index == editing_) labels_.End(false);
    items_.Erase(index);
    // Deleting item 3 turns a mark of 3 into -1 and a mark of 5 into 4, and leaves 2 alone.
    for (int* mark : {&selectionMark_, &hot_, &pressed_, &editing_, &editPending_}) {
        if (*mark == index) *mark = -1;
        else if (*mark > index) --*mark;
    }
    Layout();
    return TRUE;
}

// The parent hears LVN_DELETEALLITEMS and, unless it answers TRUE,
// LVN_DELETEITEM for each item.
LRESULT ListViewControl::DeleteAllItems() {
    if (Count() == 0) return TRUE;
    labels_.End(false);
    NMLISTVIEW all = ChangeRecord(-1, 0, 0, 0);
    if (!SendNotify(all, LVN_DELETEALLITEMS)) {
        // The items all stay in place until the last has been told, so each index in these
        // notifications can still be queried.
        for (int index = 0; index < Count(); ++index) {
            NMLISTVIEW deleted = ChangeRecord(index, 0, 0, 0);
            SendNotify(deleted, LVN_DELETEITEM);
        }
    }
    items_.Clear();
    selectionMark_ = hot_ = pressed_ = editPending_ = -1;
    top_ = 0;
    Layout();
    return TRUE;
}

LRESULT ListViewControl::GetItem(LVITEM* item) const {
    if (!item || !items_.Valid(item->iItem)) return FALSE;
    const ListViewItem& held = items_[item->iItem];
    // Fields outside the mask are left untouched. Text and image belong to the subitem asked for;
    // data, state and indent are the item's own whatever the subitem.
    if (item->mask & LVIF_TEXT) CopyItemText(held.Text(item->iSubItem), item->pszText, item->cchTextMax);
    if (item->mask & LVIF_IMAGE) item->iImage = held.Image(item->iSubItem);
    if (item->mask & LVIF_PARAM) item->lParam = held.data;
    if (item->mask & LVIF_STATE) item->state = held.state & item->stateMask;
    if (item->mask & LVIF_INDENT) item->iIndent = held.indent;
    return TRUE;
}

// A change of an item's own text, image, data or indent is asked for and
// told like a change of state.
LRESULT ListViewControl::SetItem(const LVITEM* item) {
    if (!item || !items_.Valid(item->iItem) || item->iSubItem < 0) return FALSE;
    const int index = item->iItem;
    // Text and image of a subitem are stored without asking or telling the owner.
    if (item->iSubItem > 0) {
        ListViewCell& cell = items_[index].Cell(item->iSubItem);
        if (item->mask & LVIF_TEXT) cell.text = ItemTextFrom(item->pszText);
        if (item->mask & LVIF_IMAGE) cell.image = item->iImage;
        Redraw();
        return TRUE;
    }
    const UINT fields = item->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
    if (fields) {
        const UINT state = items_[index].state;
        // Old and new state are given as equal, so the owner sees from uChanged alone that
        // something other than the state changes.
        NMLISTVIEW change = ChangeRecord(index, state, state, fields);
        // A nonzero answer refuses the whole call, any state bits in it included. The index is
        // checked again because the owner may have deleted the item.
        if (SendNotify(change, LVN_ITEMCHANGING) || !items_.Valid(index)) return FALSE;
        ListViewItem& held = items_[index];
        if (fields & LVIF_TEXT) held.cells[0].text = ItemTextFrom(item->pszText);
        if (fields & LVIF_IMAGE) held.cells[0].image = item->iImage;
        if (fields & LVIF_PARAM) held.data = item->lParam;
        if (fields & LVIF_INDENT) held.indent = item->iIndent;
        Redraw();
        change = ChangeRecord(index, state, state, fields);
        SendNotify(change, LVN_ITEMCHANGED);
    }
    // State goes last and by way of SetState, which does its own asking and telling and keeps
    // focus and single selection unique.
    if ((item->mask & LVIF_STATE) && items_.Valid(index)) return SetState(index, item->state, item->stateMask);
    return TRUE;
}

LRESULT ListViewControl::GetItemText(int index, LVITEM* item) const {
    if (!item || !items_.Valid(index)) return 0;
    return CopyItemText(items_[index].Text(item->iSubItem), item->pszText, item->cchTextMax);
}

LRESULT ListViewControl::GetNextItem(int start, UINT flags) const {
    const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    // A direction asks for the neighbour on the screen and needs a valid start. Without one the
    // search goes by state, and a start of -1 begins at the top.
    if (direction) return items_.Valid(start) ? Neighbour(start, direction) : -1;
    UINT state = 0;
    if (flags & LVNI_FOCUSED) state |= LVIS_FOCUSED;
    if (flags & LVNI_SELECTED) state |= LVIS_SELECTED;
    return items_.NextWithState(start, state);
}

// On entry rect->left holds the part wanted, an LVIR_ code; it is read before the rectangle is
// written over it.
LRESULT ListViewControl::GetItemRect(int index, RECT* rect) const {
    if (!rect || !items_.Valid(index)) return FALSE;
    *rect = PartRect(index, rect->left);
    return TRUE;
}

// The subitem is rect->top, the part rect->left.
LRESULT ListViewControl::GetSubItemRect(int index, RECT* rect) const {
    // The maximum lets subitem 0 be asked for even while there are no columns.
    if (!rect || !items_.Valid(index) || rect->top < 0 || rect->top >= std::max(1, ColumnCount())) return FALSE;
    *rect = rect->top == 0 ? PartRect(index, rect->left) : SubItemRect(index, rect->top);
    return TRUE;
}

LRESULT ListViewControl::Sort(LPARAM parameter, PFNLVCOMPARE compare) {
    if (!compare) return FALSE;
    // Editing and a pending edit go by index, which may name another item after the sort, so both
    // end first.
    labels_.End(false);
    editPending_ = -1;
    items_.Sort(compare, parameter);
    Redraw();
    return TRUE;
}

LRESULT ListViewControl::SetImageList(int kind, HIMAGELIST images) {
    // An unknown kind falls through to the state slot here, but the next line returns before the
    // slot is used.
    HIMAGELIST* slot = kind == LVSIL_NORMAL ? &normalImages_ : kind == LVSIL_SMALL ? &smallImages_ : &stateImages_;
    if (kind != LVSIL_NORMAL && kind != LVSIL_SMALL && kind != LVSIL_STATE) return 0;
    // The old list is handed back, not destroyed. The new one may have another image size, so rows
    // are measured and laid out again.
    const HIMAGELIST old = std::exchange(*slot, images);
    MeasureRows();
    Layout();
    return static_cast<LRESULT>(old.value);
}

LRESULT ListViewControl::GetImageList(int kind) const {
    switch (kind) {
    case LVSIL_NORMAL: return static_cast<LRESULT>(normalImages_.value);
    case LVSIL_SMALL: return static_cast<LRESULT>(smallImages_.value);
    case LVSIL_STATE: return static_cast<LRESULT>(stateImages_.value);
    default: return 0;
    }
}

// Check boxes come as state images of the control's own: every item
// shows an empty box until checked.
LRESULT ListViewControl::SetExtendedStyle(DWORD mask, DWORD style) {
    // A zero mask means that the style replaces all bits; otherwise just the bits in the mask
    // change.
    if (!mask) mask = ~DWORD(0);
    const DWORD old = extended_;
    extended_ = (old & ~mask) | (style & mask);
    // Work is done for bits that really flipped, so switching check boxes on twice does not make a
    // second image list.
    const DWORD changed = old ^ extended_;
    if ((changed & LVS_EX_CHECKBOXES) && Extended(LVS_EX_CHECKBOXES)) {
        checkImages_ = LookPainter::CheckStateImages(kCheckImageSide);
        stateImages_ = checkImages_;
        for (int index = 0; index < Count(); ++index) {
            // Written straight into the item, so the owner gets no LVN_ITEMCHANGING for the box
            // appearing.
            if (items_[index].StateImage() == 0) items_[index].state |= INDEXTOSTATEIMAGEMASK(1);
        }
    } else if (changed & LVS_EX_CHECKBOXES) {
        // The owner may have set a state list of its own since, which stays. The slot is cleared
        // before the check images are destroyed, so it never refers to a dead list.
        if (stateImages_ == checkImages_) stateImages_ = HIMAGELIST();
        ImageList_Destroy(std::exchange(checkImages_, HIMAGELIST()));
        for (int index = 0; index < Count(); ++index) items_[index].state &= ~LVIS_STATEIMAGEMASK;
    }
    // Dragging columns is the header's business, so the bit is carried over into the header's own
    // style.
    if ((changed & LVS_EX_HEADERDRAGDROP) && header_) {
        const auto headerStyle = static_cast<DWORD>(GetWindowLong(header_, GWL_STYLE));
        const DWORD dragging = Extended(LVS_EX_HEADERDRAGDROP) ? headerStyle | HDS_DRAGDROP : headerStyle & ~HDS_DRAGDROP;
        SetWindowLong(header_, GWL_STYLE, static_cast<LONG>(dragging));
    }
    // Gaining or losing the state images can change the row height.
    MeasureRows();
    Layout();
    return old;
}

LRESULT ListViewControl::SetHotItem(int index) {
    // An index out of range clears the hot item. The redraw waits for a real change, because
    // tracking calls this at each mouse move.
    const int old = std::exchange(hot_, items_.Valid(index) ? index : -1);
    if (old != hot_) Redraw();
    return old;
}

// Padded like the label in Parts, so the result is the width at which a label shows uncut.
LRESULT ListViewControl::StringWidth(LPCSTR text) const {
    return text ? TextExtent(text).cx + 2 * kLabelPad : 0;
}

// States.

NMLISTVIEW ListViewControl::ChangeRecord(int index, UINT newState, UINT oldState, UINT changed) const {
    NMLISTVIEW record;
    record.iItem = index;
    record.uNewState = newState;
    record.uOldState = oldState;
    record.uChanged = changed;
    // Index -1 stands for the list as a whole, as in LVN_DELETEALLITEMS and LVN_COLUMNCLICK, and
    // carries no item data.
    record.lParam = items_.Valid(index) ? items_[index].data : 0;
    return record;
}

// One item at a time has the focus; with LVS_SINGLESEL one is selected.
bool ListViewControl::SetState(int index, UINT state, UINT mask) {
    const UINT old = items_[index].state;
    const UINT next = (old & ~mask) | (state & mask);
    if (next == old) return true;
    NMLISTVIEW change = ChangeRecord(index, next, old, LVIF_STATE);
    if (SendNotify(change, LVN_ITEMCHANGING)) return false;
    // Just bits newly gained are taken from other items, so a change that only removes bits leaves
    // the others alone.
    const UINT gained = next & ~old;
    for (int other = 0; other < Count(); ++other) {
        if (other == index) continue;
        UINT drop = (gained & LVIS_FOCUSED) ? LVIS_FOCUSED : 0;
        if ((gained & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) drop |= LVIS_SELECTED;
        // The inner call has state 0 and gains nothing, so the recursion ends one level down. The
        // others lose focus or selection, and the owner hears of it, before this item gains it.
        if (items_[other].state & drop) SetState(other, 0, drop);
    }
    // The notifications for the other items may have led the owner to delete this one.
    if (!items_.Valid(index)) return false;
    // Computed from the current state rather than taken from next, so bits outside the mask that a
    // notification handler changed in between are kept.
    items_[index].state = (items_[index].state & ~mask) | (state & mask);
    Redraw();
    change = ChangeRecord(index, next, old, LVIF_STATE);
    SendNotify(change, LVN_ITEMCHANGED);
    return true;
}

bool ListViewControl::SetStateAll(UINT state, UINT mask) {
    bool all = true;
    // SetState stands before the && so that it runs for the remaining items even after one was
    // refused.
    for (int index = 0; index < Count(); ++index) all = SetState(index, state, mask) && all;
    return all;
}

// The other items lose their selection before this one gains it. The item becomes the mark from
// which a later Shift selection extends.
void ListViewControl::SelectOnly(int index) {
    for (int other = 0; other < Count(); ++other) {
        if (other != index && (items_[other].state & LVIS_SELECTED)) SetState(other, 0, LVIS_SELECTED);
    }
    if (items_.Valid(index)) SetState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    selectionMark_ = index;
}

// The ends may come in either order: from 7 to 3 selects items 3 to 7 and deselects the rest.
// selectionMark_ stays, so the next Shift click extends from the same end.
void ListViewControl::SelectRange(int from, int to) {
    const int low = std::min(from, to), high = std::max(from, to);
    for (int index = 0; index < Count(); ++index) {
        SetState(index, index >= low && index <= high ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    // The focus goes to the far end, where the next arrow key continues. Both callers check this
    // index first.
    SetState(to, LVIS_FOCUSED, LVIS_FOCUSED);
}

// State image 1 is empty and 2 is checked; 2 becomes 1 and any other box becomes 2. An item
// without a box is left alone. The owner can refuse, since the change goes through SetState.
void ListViewControl::ToggleCheck(int index) {
    const UINT image = items_[index].StateImage();
    if (image == 0) return;
    SetState(index, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

int ListViewControl::Focused() const { return items_.NextWithState(-1, LVIS_FOCUSED); }

void ListViewControl::MoveFocus(int index, bool shift, bool control) {
    if (!items_.Valid(index)) return;
    const bool single = (Style() & LVS_SINGLESEL) != 0;
    // Ctrl moves the focus and leaves the selection, so Ctrl with Space can then toggle single
    // items; it takes precedence over Shift. A single-selection list ignores both keys and always
    // selects.
    if (control && !single) {
        SetState(index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (shift && !single && items_.Valid(selectionMark_)) {
        SelectRange(selectionMark_, index);
    } else {
        SelectOnly(index);
    }
    EnsureVisible(index);
}

// With rows of 4, the neighbours of item 5 are 1 above, 9 below, 4 to the left and 6 to the right.
// With columns of 11, the one to the right is 16. A step that leaves the list gives -1, and so
// does any sideways step in the report.
int ListViewControl::Neighbour(int index, UINT direction) const {
    const int down = LinesAreColumns() ? 1 : PerLine();
    const int across = LinesAreColumns() ? PerLine() : (IsReport() ? 0 : 1);
    int step = 0;
    if (direction & LVNI_ABOVE) step = -down;
    if (direction & LVNI_BELOW) step = down;
    if (direction & LVNI_TOLEFT) step = -across;
    if (direction & LVNI_TORIGHT) step = across;
    const int next = index + step;
    return step && items_.Valid(next) ? next : -1;
}

// Columns.

void ListViewControl::CreateHeader() {
    const DWORD buttons = (Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS;
    header_ = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | HDS_HORZ | buttons, 0, 0, 0, 0, hwnd_, HMENU(), HINSTANCE(),
                             nullptr);
    Layout();
}

LRESULT ListViewControl::InsertColumn(int index, const LVCOLUMN* column) {
    if (!column || !header_ || index < 0) return -1;
    HDITEM item;
    item.mask = HDI_FORMAT;
    // A column without a format is left-aligned.
    item.fmt = HDF_STRING | ((column->mask & LVCF_FMT) ? column->fmt & LVCFMT_JUSTIFYMASK : LVCFMT_LEFT);
    if (column->mask & LVCF_WIDTH) item.mask |= HDI_WIDTH, item.cxy = column->cx;
    if (column->mask & LVCF_TEXT) item.mask |= HDI_TEXT, item.pszText = column->pszText;
    if (column->mask & LVCF_IMAGE) item.mask |= HDI_IMAGE, item.iImage = column->iImage, item.fmt |= HDF_IMAGE;
    if (column->mask & LVCF_ORDER) item.mask |= HDI_ORDER, item.iOrder = column->iOrder;
    const int at = static_cast<int>(SendMessage(header_, HDM_INSERTITEM, static_cast<WPARAM>(index),
                                                reinterpret_cast<LPARAM>(&item)));
    // The header inserts first and names the index. When it refuses, columns_ stays as it was, and
    // the two never get out of step.
    if (at < 0) return -1;
    Column added;
    added.format = item.fmt & LVCFMT_JUSTIFYMASK;
    // Without an explicit subitem a column shows the one of its own index, and keeps showing it
    // when other columns are inserted before it.
    added.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : at;
    columns_.insert(columns_.begin() + at, added);
    Layout();
    return at;
}

LRESULT ListViewControl::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount() || !SendMessage(header_, HDM_DELETEITEM, static_cast<WPARAM>(index), 0)) {
        return FALSE;
    }
    // Erased only after the header agreed. The items keep their texts for the column, since
    // columns refer to them by subitem.
    columns_.erase(columns_.begin() + index);
    Layout();
    return TRUE;
}

LRESULT ListViewControl::GetColumn(int index, LVCOLUMN* column) const {
    if (!column || index < 0 || index >= ColumnCount()) return FALSE;
    HDITEM item;
    // Text is asked for only when the caller wants it, because the header writes straight into the
    // caller's buffer. Alignment and subitem come from columns_, the rest from the header.
    item.mask = HDI_WIDTH | HDI_ORDER | HDI_IMAGE | ((column->mask & LVCF_TEXT) ? HDI_TEXT : 0);
    item.pszText = column->pszText;
    item.cchTextMax = column->cchTextMax;
    SendMessage(header_, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (column->mask & LVCF_FMT) column->fmt = columns_[index].format;
    if (column->mask & LVCF_WIDTH) column->cx = item.cxy;
    if (column->mask & LVCF_SUBITEM) column->iSubItem = columns_[index].subItem;
    if (column->mask & LVCF_IMAGE) column->iImage = item.iImage;
    if (column->mask & LVCF_ORDER) column->iOrder = item.iOrder;
    return TRUE;
}

LRESULT ListViewControl::SetColumn(int index, const LVCOLUMN* column) {
    if (!column || index < 0 || index >= ColumnCount()) return FALSE;
    HDITEM item;
    if (column->mask & LVCF_FMT) {
        columns_[index].format = column->fmt & LVCFMT_JUSTIFYMASK;
        item.mask |= HDI_FORMAT;
        // Stored twice on purpose: columns_ aligns the cells and the header aligns its title.
        // HDF_STRING goes along because setting the format replaces all of it, and the title would
        // no longer show.
        item.fmt = HDF_STRING | columns_[index].format;
    }
    if (column->mask & LVCF_WIDTH) item.mask |= HDI_WIDTH, item.cxy = column->cx;
    if (column->mask & LVCF_TEXT) item.mask |= HDI_TEXT, item.pszText = column->pszText;
    if (column->mask & LVCF_IMAGE) item.mask |= HDI_IMAGE, item.iImage = column->iImage;
    if (column->mask & LVCF_ORDER) item.mask |= HDI_ORDER, item.iOrder = column->iOrder;
    if (column->mask & LVCF_SUBITEM) columns_[index].subItem = column->iSubItem;
    SendMessage(header_, HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    Layout();
    return TRUE;
}

LRESULT ListViewControl::GetColumnWidth(int index) const {
    // The list view has one width for all its columns, so the index plays no part.
    if (View() == LVS_LIST) return Cell().cx;
    if (!IsReport() || index < 0 || index >= ColumnCount()) return 0;
    return ColumnRect(index).Width();
}

LRESULT ListViewControl::SetColumnWidth(int index, int width) {
    if (View() == LVS_LIST) {
        listColumnWidth_ = std::max(1, width);
        Layout();
        return TRUE;
    }
    if (!IsReport() || index < 0 || index >= ColumnCount()) return FALSE;
    // The two negative codes ask for a measured width instead of giving one.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        width = FittingWidth(index, width == LVSCW_AUTOSIZE_USEHEADER);
    }
    HDITEM item;
    item.mask = HDI_WIDTH;
    item.cxy = width;
    SendMessage(header_, HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    Layout();
    return TRUE;
}

int ListViewControl::FittingWidth(int column, bool withTitle) const {
    const int subItem = columns_[column].subItem;
    int widest = 0;
    for (int index = 0; index < Count(); ++index) {
        // The margin counts on both sides, as PaintSubItems takes it off both: a text of 80 pixels
        // needs 92.
        int width = static_cast<int>(TextExtent(items_[index].Text(subItem)).cx) + 2 * kCellMargin;
        // The first subitem starts behind indent, state image and icon. Two images of 16 pixels
        // put its label 32 pixels into the column, and that distance is added.
        if (subItem == 0) width += Parts(index).label.left - ColumnRect(column).left;
        widest = std::max(widest, width);
    }
    if (withTitle) {
        char title[260] = {};
        HDITEM item;
        item.mask = HDI_TEXT;
        item.pszText = title;
        item.cchTextMax = sizeof(title);
        SendMessage(header_, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        // A title gets twice the margin of a cell, 24 pixels in all. An empty list measured
        // without its title gives 0.
        widest = std::max(widest, static_cast<int>(TextExtent(title).cx) + 4 * kCellMargin);
    }
    return widest;
}

// The header's notifications go on to the parent; a click on a column
// also reports LVN_COLUMNCLICK.
LRESULT ListViewControl::OnHeaderNotify(WPARAM wParam, NMHDR* header) {
    // Passed on with the header's own record, and the answer goes back to the header, so the
    // parent can refuse what the header asks.
    const LRESULT answer = SendMessage(Owner(), WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(header));
    if (header->code == HDN_ITEMCLICK) {
        NMLISTVIEW click = ChangeRecord(-1, 0, 0, 0);
        click.iSubItem = reinterpret_cast<NMHEADER*>(header)->iItem;
        SendNotify(click, LVN_COLUMNCLICK);
    }
    // Widths or order may have changed, and cells, scroll range and grid all follow from them.
    if (header->code == HDN_ITEMCHANGED || header->code == HDN_ENDDRAG) Layout();
    return answer;
}

// Label editing.

// Only with LVS_EDITLABELS; item -1 cancels the editing under way.
HWND ListViewControl::EditLabel(int index) {
    if (index == -1) labels_.End(false);
    if (!(Style() & LVS_EDITLABELS) || !items_.Valid(index)) return HWND();
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    // An edit still open on another label is finished and not cancelled. This comes before the
    // text is read, since it may be the same item.
    labels_.End(true);
    std::string text(items_[index].Text(0));
    NMLVDISPINFO begin = LabelRecord(index, text.data(), static_cast<int>(text.size()) + 1);
    // The owner may destroy the window while it answers. The handle is kept in a local so that the
    // test below can run before any member is read.
    const HWND self = hwnd_;
    if (SendNotify(begin, LVN_BEGINLABELEDIT) || !IsWindow(self) || !items_.Valid(index)) return HWND();
    // Scrolling comes before EditRect, which would otherwise place the editor where the label used
    // to be.
    EnsureVisible(index);
    // Set before the editor starts, because FinishLabel learns from it which item was edited.
    editing_ = index;
    return labels_.Start(hwnd_, EditRect(index), std::string(items_[index].Text(0)), Font(), [this](const char* edited) { FinishLabel(edited); });
}

// A nonzero answer takes the new text.
void ListViewControl::FinishLabel(const char* text) {
    // Cleared first, so a second call caused by the notification below finds -1 and returns.
    const int index = std::exchange(editing_, -1);
    if (!items_.Valid(index)) return;
    std::string edited = text ? text : "";
    // A null text means that the editing was cancelled; the owner still hears of the end, with a
    // null pszText.
    NMLVDISPINFO end = LabelRecord(index, text ? edited.data() : nullptr, static_cast<int>(edited.size()) + 1);
    const HWND self = hwnd_;
    const LRESULT taken = SendNotify(end, LVN_ENDLABELEDIT);
    if (!taken || !end.item.pszText || !IsWindow(self) || !items_.Valid(index)) return;
    // Read back from the record, so the owner may have pointed it at a corrected text.
    items_[index].cells[0].text = end.item.pszText;
    Redraw();
}

NMLVDISPINFO ListViewControl::LabelRecord(int index, LPSTR text, int size) const {
    NMLVDISPINFO record;
    record.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    record.item.iItem = index;
    record.item.pszText = text;
    record.item.cchTextMax = size;
    record.item.lParam = items_[index].data;
    record.item.state = items_[index].state;
    record.item.stateMask = ~0u;
    return record;
}

// The label, wide enough for its text and a few more characters, kept in
// the client area.
CRect ListViewControl::EditRect(int index) const {
    CRect rect = PartRect(index, LVIR_LABEL);
    const int wanted = static_cast<int>(TextExtent(items_[index].Text(0)).cx + FontMetrics().tmAveCharWidth * 4);
    rect.right = std::min(std::max(static_cast<int>(rect.right), rect.left + wanted), static_cast<int>(Client().right));
    return rect;
}

LRESULT ListViewControl::OnTimer(WPARAM id) {
    if (id != LabelEditor::kStartTimer) return Default(WM_TIMER, id, 0);
    // A window timer repeats until it is stopped, so it is cancelled before the editing starts.
    LabelEditor::CancelStart(hwnd_);
    // If a drag, a sort or a deletion dropped the pending edit, the index is -1 and no editor
    // opens.
    EditLabel(std::exchange(editPending_, -1));
    return 0;
}

// Input.

void ListViewControl::SelectFromClick(const LVHITTESTINFO& hit, WPARAM keys) {
    const int index = hit.iItem;
    const bool single = (Style() & LVS_SINGLESEL) != 0;
    if (!items_.Valid(index)) {
        // A click on empty space clears the selection, but not with Ctrl, so a missed Ctrl click
        // does not lose what was gathered.
        if (!(keys & MK_CONTROL)) SetStateAll(0, LVIS_SELECTED);
        return;
    }
    if ((keys & MK_CONTROL) && !single) {
        // Flips the selected bit and always adds the focus: a selected item ends up focused only,
        // an unselected one both. Unlike Ctrl with an arrow key, the click also moves the mark.
        SetState(index, ((items_[index].state & LVIS_SELECTED) ^ LVIS_SELECTED) | LVIS_FOCUSED,
                 LVIS_SELECTED | LVIS_FOCUSED);
        selectionMark_ = index;
    } else if ((keys & MK_SHIFT) && !single && items_.Valid(selectionMark_)) {
        SelectRange(selectionMark_, index);
    } else {
        SelectOnly(index);
    }
}

// A left press on a check box toggles it; otherwise a press selects (a
// right press keeps a selection that holds the item). The press holds the
// capture until its release, which reports the click, or until it moves
// far enough to start a drag.
LRESULT ListViewControl::OnButtonDown(UINT message, WPARAM keys, POINT point) {
    // Read before SetFocus, so that a click which just brings the focus does not begin a rename.
    const bool hadFocus = GetFocus() == hwnd_;
    if (!hadFocus) SetFocus(hwnd_);
    const LVHITTESTINFO hit = HitTest(point);
    constexpr UINT kChosen = LVIS_SELECTED | LVIS_FOCUSED;
    // A rename needs a plain left press on the label of an item that was already selected and
    // focused. This must be decided before the selection below changes, or the first click on any
    // item would qualify.
    const bool renames = message == WM_LBUTTONDOWN && hadFocus && (Style() & LVS_EDITLABELS) && hit.flags == LVHT_ONITEMLABEL &&
                         !(keys & (MK_SHIFT | MK_CONTROL)) && (items_[hit.iItem].state & kChosen) == kChosen;
    LabelEditor::CancelStart(hwnd_);
    editPending_ = renames ? hit.iItem : -1;
    if (message == WM_LBUTTONDOWN && hit.flags == LVHT_ONITEMSTATEICON && Extended(LVS_EX_CHECKBOXES)) {
        ToggleCheck(hit.iItem);
    } else if (message == WM_LBUTTONDOWN || !items_.Valid(hit.iItem) ||
               !(items_[hit.iItem].state & LVIS_SELECTED)) {
        // A right press passes no keys and so selects just the item under it, whatever Shift and
        // Ctrl say.
        SelectFromClick(hit, message == WM_LBUTTONDOWN ? keys : 0);
    } else {
        // A right press inside the selection moves the focus alone, so a context menu can act on
        // all the selected items.
        SetState(hit.iItem, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    pressButton_ = message;
    pressed_ = hit.iItem;
    pressAt_ = point;
    // With the capture the release arrives even when the pointer has left the window.
    SetCapture(hwnd_);
    return 0;
}

LRESULT ListViewControl::OnDoubleClick(UINT message, WPARAM keys, POINT point) {
    // The release of the first click may have started the timer for a rename, which the second
    // click calls off.
    LabelEditor::CancelStart(hwnd_);
    editPending_ = -1;
    const LVHITTESTINFO hit = HitTest(point);
    // A right double click is only reported; the selection stays.
    if (message == WM_RBUTTONDBLCLK) return NotifyActivate(NM_RDBLCLK, hit);
    SelectFromClick(hit, keys);
    NotifyActivate(NM_DBLCLK, hit);
    if (items_.Valid(hit.iItem)) NotifyActivate(LVN_ITEMACTIVATE, hit);
    // pressButton_ stays 0 after a double click, so the release that follows reports no further
    // click.
    return 0;
}

LRESULT ListViewControl::OnMouseMove(WPARAM keys, POINT point) {
    if (Extended(LVS_EX_TRACKSELECT)) {
        SetHotItem(HitTest(point).iItem);
        // Leaving the window has to be asked for again, or the last hot item would stay lit.
        TrackLeave();
    }
    const bool held = (keys & (MK_LBUTTON | MK_RBUTTON)) != 0;
    if (!pressButton_ || !held || !items_.Valid(pressed_) || GetCapture() != hwnd_) return 0;
    // A move of 4 pixels either way is still a click; the fifth starts a drag.
    if (std::abs(point.x - pressAt_.x) <= kListDragDistance && std::abs(point.y - pressAt_.y) <= kListDragDistance) {
        return 0;
    }
    const UINT code = pressButton_ == WM_LBUTTONDOWN ? LVN_BEGINDRAG : LVN_BEGINRDRAG;
    // Ends the press: the release reports no click and further moves start no second drag. The
    // code above is picked first because it depends on this field.
    pressButton_ = 0;
    editPending_ = -1;
    // Released before the owner is told, since its drag usually takes the capture for itself.
    ReleaseCapture();
    NMLISTVIEW drag = ChangeRecord(pressed_, 0, 0, 0);
    // The drag is reported from where the button went down, not from where the pointer is by now.
    drag.ptAction = pressAt_;
    SendNotify(drag, code);
    return 0;
}

LRESULT ListViewControl::OnButtonUp(UINT message, POINT point) {
    const bool left = message == WM_LBUTTONUP;
    // The release counts only if the press of the same button is still open; a drag or a lost
    // capture has closed it.
    if (pressButton_ != (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN)) return 0;
    pressButton_ = 0;
    if (GetCapture() == hwnd_) ReleaseCapture();
    // Tested at the press point, so a pointer that slipped a few pixels to the next row still
    // clicks the item it pressed.
    const LVHITTESTINFO hit = HitTest(pressAt_);
    if (left) {
        const LRESULT answer = NotifyActivate(NM_CLICK, hit);
        // The rename waits on a timer to leave time for a double click. The owner may have
        // destroyed the window while handling NM_CLICK.
        if (editPending_ >= 0 && IsWindow(hwnd_)) LabelEditor::StartLater(hwnd_);
        return answer;
    }
    // A nonzero answer means that the owner dealt with the click. Otherwise the default handling
    // of the release follows, which on Windows leads to WM_CONTEXTMENU.
    if (!NotifyActivate(NM_RCLICK, hit)) Default(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    return 0;
}

LRESULT ListViewControl::OnCaptureChanged() {
    // Whoever took the capture ended the press, so neither click nor drag may come of it.
    pressButton_ = 0;
    return 0;
}

LRESULT ListViewControl::NotifyActivate(UINT code, const LVHITTESTINFO& hit) const {
    NMITEMACTIVATE record;
    record.iItem = hit.iItem;
    record.iSubItem = hit.iSubItem;
    record.ptAction = hit.pt;
    record.lParam = items_.Valid(hit.iItem) ? items_[hit.iItem].data : 0;
    record.uKeyFlags = (KeyHeld(VK_MENU) ? LVKF_ALT : 0) | (KeyHeld(VK_CONTROL) ? LVKF_CONTROL : 0) |
                       (KeyHeld(VK_SHIFT) ? LVKF_SHIFT : 0);
    return SendNotify(record, code);
}

LRESULT ListViewControl::OnKeyDown(WPARAM key, LPARAM lParam) {
    NMLVKEYDOWN down;
    down.wVKey = static_cast<WORD>(key);
    down.flags = static_cast<UINT>(HIWORD(lParam));
    // The owner hears the key first and its answer is not used. The focus is read afterwards, as
    // the owner may have moved it.
    SendNotify(down, LVN_KEYDOWN);
    const int focus = Focused();
    // One line less than fits, so that a line stays in sight as a landmark: ten report rows give a
    // page of 9.
    const int page = std::max(1, VisibleLines() - 1) * (LinesAreColumns() ? 1 : PerLine());
    int target = -1;
    switch (key) {
    // Without a focused item the arrows go to the first one. At the edge Neighbour gives -1 and
    // nothing moves.
    case VK_UP: target = focus < 0 ? 0 : Neighbour(focus, LVNI_ABOVE); break;
    case VK_DOWN: target = focus < 0 ? 0 : Neighbour(focus, LVNI_BELOW); break;
    case VK_LEFT:
        // The report has no items side by side, so left and right scroll it and target stays -1.
        if (IsReport()) ScrollTo(top_, scrollX_ - kListScrollStep);
        else target = focus < 0 ? 0 : Neighbour(focus, LVNI_TOLEFT);
        break;
    case VK_RIGHT:
        if (IsReport()) ScrollTo(top_, scrollX_ + kListScrollStep);
        else target = focus < 0 ? 0 : Neighbour(focus, LVNI_TORIGHT);
        break;
    case VK_HOME: target = 0; break;
    // In an empty list this gives -1, which the check at the end turns away; paging down does the
    // same.
    case VK_END: target = Count() - 1; break;
    case VK_PRIOR: target = std::max(0, focus - page); break;
    case VK_NEXT: target = std::min(Count() - 1, focus + page); break;
    case VK_SPACE:
        if (!items_.Valid(focus)) break;
        // With check boxes Space belongs to the box. Otherwise it selects the focused item, or
        // with Ctrl toggles it and leaves the rest.
        if (Extended(LVS_EX_CHECKBOXES)) ToggleCheck(focus);
        else if (KeyHeld(VK_CONTROL)) SetState(focus, items_[focus].state ^ LVIS_SELECTED, LVIS_SELECTED);
        else SelectOnly(focus);
        break;
    case VK_RETURN: {
        SendNotify(NM_RETURN);
        LVHITTESTINFO hit;
        hit.iItem = focus;
        if (items_.Valid(focus)) NotifyActivate(LVN_ITEMACTIVATE, hit);
        break;
    }
    default: break;
    }
    if (items_.Valid(target)) MoveFocus(target, KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL));
    return 0;
}

LRESULT ListViewControl::OnChar(WPARAM character) {
    const auto typed = static_cast<unsigned char>(character);
    // Control characters and DEL are dropped. The unsigned type keeps characters above 0x7F from
    // looking negative and being dropped too.
    if (typed < 0x20 || typed == 0x7F || Count() == 0) return 0;
    const std::string& sought = typeAhead_.Add(static_cast<char>(typed));
    const int focus = std::max(Focused(), 0);
    // A longer prefix may still fit the focused item, so a continued search starts there. A new
    // one starts behind it and reaches it last, after going round.
    const int first = typeAhead_.Continues() ? focus : focus + 1;
    for (int step = 0; step < Count(); ++step) {
        const int index = (first + step) % Count();
        if (StartsWithItemText(items_[index].Text(0), sought)) {
            MoveFocus(index, false, false);
            break;
        }
    }
    return 0;
}

LRESULT ListViewControl::OnFocus(bool focused) {
    focused_ = focused;
    // Selection colour, focus rectangle and, without LVS_SHOWSELALWAYS, the selection itself
    // depend on the focus.
    Redraw();
    SendNotify(focused ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

// Painting.

bool ListViewControl::ShowsSelection(int index) const {
    return (items_[index].state & LVIS_SELECTED) && (focused_ || (Style() & LVS_SHOWSELALWAYS));
}

// The record goes out by reference, so colours the owner changes in it come back to the caller.
LRESULT ListViewControl::CustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage, HDC hdc) const {
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = hdc;
    return SendNotify(draw, NM_CUSTOMDRAW);
}

void ListViewControl::Paint(HDC hdc) {
    NMLVCUSTOMDRAW draw;
    draw.nmcd.rc = Client();
    const LRESULT prepaint = CustomDraw(draw, CDDS_PREPAINT, hdc);
    // The owner has drawn everything, so not even the background is filled.
    if (prepaint & CDRF_SKIPDEFAULT) return;
    const COLORREF background = background_.value_or(GetSysColor(COLOR_WINDOW));
    const CRect client = Client();
    // With CLR_NONE the view leaves what lies beneath as it is.
    if (background != CLR_NONE) FillSolidRect(hdc, &client, background);
    for (int index = FirstVisible(); index < LastVisible(); ++index) {
        if (IsOwnerDrawn()) PaintOwnerDrawn(hdc, index);
        else PaintItem(hdc, index, prepaint);
    }
    // Drawn after the items, whose backgrounds would otherwise cover the lines.
    if (IsReport() && Extended(LVS_EX_GRIDLINES)) PaintGridLines(hdc);
    if (prepaint & CDRF_NOTIFYPOSTPAINT) CustomDraw(draw, CDDS_POSTPAINT, hdc);
}

void ListViewControl::PaintItem(HDC hdc, int index, LRESULT prepaint) {
    const ItemParts parts = Parts(index);
    const ListViewItem& item = items_[index];
    const bool selected = ShowsSelection(index);
    NMLVCUSTOMDRAW draw;
    draw.nmcd.rc = parts.bounds;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index);
    // The owner is told the true selection even when ShowsSelection hides it for want of focus;
    // the focus bit is given only while the control has the focus.
    draw.nmcd.uItemState = ((item.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                           ((item.state & LVIS_FOCUSED) && focused_ ? CDIS_FOCUS : 0) | (hot_ == index ? CDIS_HOT : 0);
    draw.nmcd.lItemlParam = item.data;
    // These colours are offered to the owner, which may replace them at the item stage before
    // anything uses them.
    draw.clrText = textColor_.value_or(GetSysColor(COLOR_WINDOWTEXT));
    draw.clrTextBk = textBackground_.value_or(CLR_NONE);
    LRESULT answer = CDRF_DODEFAULT;
    if (prepaint & CDRF_NOTIFYITEMDRAW) {
        // Sent only if the owner asked for it in its answer to the first stage. Skipping leaves
        // out subitems and the post-paint call as well.
        answer = CustomDraw(draw, CDDS_ITEMPREPAINT, hdc);
        if (answer & CDRF_SKIPDEFAULT) return;
    }
    // Filled before the highlight, which would otherwise vanish under the owner's background.
    if (draw.clrTextBk != CLR_NONE && draw.clrTextBk != CLR_DEFAULT) {
        const CRect back = IsReport() ? parts.bounds : parts.label;
        FillSolidRect(hdc, &back, draw.clrTextBk);
    }
    COLORREF text = draw.clrText;
    // On a highlighted item the colour that goes with the highlight replaces the one the owner
    // chose.
    if (selected) text = LookPainter::SelectedItem(hdc, SelectionRect(index), focused_);
    else if (hot_ == index && Extended(LVS_EX_TRACKSELECT)) text = LookPainter::HotItemTextColor();
    const SIZE stateSize = ItemImageSize(stateImages_), iconSize = ItemImageSize(ItemImages());
    if (stateImages_ && item.StateImage() > 0) {
        // State images count from 1 with 0 for none, so state 1 draws image 0. A 16-pixel image in
        // a row of 20 sits 2 pixels down.
        ImageList_Draw(stateImages_, static_cast<int>(item.StateImage()) - 1, hdc, parts.state.left,
                       parts.state.top + (parts.state.Height() - stateSize.cy) / 2, ILD_TRANSPARENT);
    }
    if (ItemImages() && item.Image(0) >= 0) {
        ImageList_Draw(ItemImages(), item.Image(0), hdc, parts.icon.left,
                       parts.icon.top + (parts.icon.Height() - iconSize.cy) / 2,
                       ILD_TRANSPARENT | (selected && focused_ ? ILD_SELECTED : 0));
    }
    CRect label = parts.label;
    label.DeflateRect(kLabelPad, 0);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX |
                        (View() == LVS_ICON ? DT_CENTER : DT_LEFT);
    // The device context also serves the next items and the owner, so the old colour is put back
    // afterwards.
    const COLORREF oldColor = SetTextColor(hdc, text);
    LookPainter::Text(hdc, item.Text(0), label, format, LookPainter::kNormal);
    SetTextColor(hdc, oldColor);
    if (IsReport()) {
        // The highlight reaches the subitems only with full-row selection; otherwise they keep the
        // plain or owner's colour.
        draw.clrText = selected && Extended(LVS_EX_FULLROWSELECT) ? text : draw.clrText;
        PaintSubItems(hdc, index, draw, answer);
    }
    // Drawn after the subitems, whose fills could cover it.
    if ((item.state & LVIS_FOCUSED) && focused_ && ShowsFocusRect()) LookPainter::FocusRect(hdc, SelectionRect(index));
    if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(draw, CDDS_ITEMPOSTPAINT, hdc);
}

// Subitems in their columns' alignment; the parent may colour each one
// when it asked to hear of them.
void ListViewControl::PaintSubItems(HDC hdc, int index, const NMLVCUSTOMDRAW& draw, LRESULT itemAnswer) {
    const ListViewItem& item = items_[index];
    const SIZE iconSize = ItemImageSize(smallImages_);
    // Column 0 is the item's own label, which PaintItem has drawn.
    for (int column = 1; column < ColumnCount(); ++column) {
        const int subItem = columns_[column].subItem;
        // A fresh copy for each column, so a colour set for one subitem does not carry over to the
        // next.
        NMLVCUSTOMDRAW sub = draw;
        sub.iSubItem = subItem;
        if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW) {
            const LRESULT answer = CustomDraw(sub, CDDS_ITEMPREPAINT | CDDS_SUBITEM, hdc);
            if (answer & CDRF_SKIPDEFAULT) continue;
        }
        CRect cell = SubItemRect(index, column);
        // Filled only if the owner changed the colour for this subitem. The row already has its
        // own background, and a second fill would wipe out the highlight.
        if (sub.clrTextBk != draw.clrTextBk && sub.clrTextBk != CLR_NONE && sub.clrTextBk != CLR_DEFAULT) {
            FillSolidRect(hdc, &cell, sub.clrTextBk);
        }
        cell.DeflateRect(kCellMargin, 0);
        if (Extended(LVS_EX_SUBITEMIMAGES) && smallImages_ && item.Image(subItem) >= 0) {
            ImageList_Draw(smallImages_, item.Image(subItem), hdc, cell.left,
                           cell.top + (cell.Height() - iconSize.cy) / 2, ILD_TRANSPARENT);
            // The text begins behind the image and has that much less room.
            cell.left += iconSize.cx;
        }
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        // Left needs no flag, because DT_LEFT is zero.
        if (columns_[column].format == LVCFMT_RIGHT) format |= DT_RIGHT;
        if (columns_[column].format == LVCFMT_CENTER) format |= DT_CENTER;
        const COLORREF oldColor = SetTextColor(hdc, sub.clrText);
        LookPainter::Text(hdc, item.Text(subItem), cell, format, LookPainter::kNormal);
        SetTextColor(hdc, oldColor);
    }
}

void ListViewControl::PaintOwnerDrawn(HDC hdc, int index) const {
    const ListViewItem& item = items_[index];
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTVIEW;
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = ((item.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                     ((item.state & LVIS_FOCUSED) && focused_ ? ODS_FOCUS : 0);
    draw.hDC = hdc;
    // The whole row is handed over; subitems are left to the owner, since PaintItem does not run
    // for owner-drawn lists.
    draw.rcItem = Parts(index).bounds;
    draw.itemData = static_cast<ULONG_PTR>(item.data);
    SendDrawItem(draw);
}

// Lines under every row of the view and at the right of every column.
void ListViewControl::PaintGridLines(HDC hdc) const {
    const CRect area = ViewArea();
    const int row = RowHeight();
    // The lines stop at the last column's edge, which moves left as the report scrolls.
    const int right = std::min(static_cast<int>(area.right), ColumnsWidth() - scrollX_);
    // Each line takes the last pixel row of its item: from top 20 with rows of 18 they fall at 37,
    // 55 and so on, past the last item to the bottom. A row height of 0 would never end the loop,
    // hence the test.
    for (int y = area.top + row - 1; y < area.bottom && row > 0; y += row) {
        LookPainter::GridLine(hdc, CRect(area.left, y, right, y + 1));
    }
    for (int column = 0; column < ColumnCount(); ++column) {
        const int x = ColumnRect(column).right - 1;
        LookPainter::GridLine(hdc, CRect(x, area.top, x + 1, area.bottom));
    }
}

// The parent sets the row height of owner-drawn reports (WM_MEASUREITEM).
void ListViewControl::MeasureRows() {
    // Cleared first so that RowHeight below works out the default height and not the owner's last
    // answer. The owner gets that as a proposal and may leave it. Callers lay out afterwards,
    // because the rows may have changed height.
    ownerRowHeight_ = 0;
    if (!IsOwnerDrawn()) return;
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    measure.itemHeight = static_cast<UINT>(RowHeight());
    SendMessage(Owner(), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    ownerRowHeight_ = static_cast<int>(measure.itemHeight);
}

}  // namespace plat::detail
