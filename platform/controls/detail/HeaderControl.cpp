/*
 * Runs a header of resizable, clickable and movable column titles as a window procedure. Items
 * keep their index in items_, while order_ lists those indexes from left to right; positions on
 * screen come from adding up widths in that order, so each insertion or deletion must renumber
 * order_. A mouse press chooses a mode (tracking a divider, pressing or dragging an item), moves
 * act on that mode, and release or lost capture ends it. The owner is told of the steps through
 * notifications, and a nonzero answer to several of them refuses the step.
 */
#include "platform/controls/detail/HeaderControl.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/detail/ItemText.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

// How far from an item's right edge a press still takes its divider.
constexpr int kDividerReach = 4;
// How far a pressed item must move before it is dragged.
constexpr int kHeaderDragDistance = 4;
// The room left and right of an item's content.
constexpr int kHeaderMargin = 6;
constexpr int kHeaderImageGap = 3;
}  // namespace

LRESULT HeaderControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case HDM_GETITEMCOUNT: return Count();
    case HDM_INSERTITEM: return InsertItem(static_cast<int>(wParam), reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
    case HDM_GETITEM: return GetItem(static_cast<int>(wParam), reinterpret_cast<HDITEM*>(lParam));
    case HDM_SETITEM:
        // The pointer and the index are checked here because Change uses both unchecked.
        return lParam && Valid(static_cast<int>(wParam)) &&
               Change(static_cast<int>(wParam), *reinterpret_cast<const HDITEM*>(lParam));
    case HDM_LAYOUT: return Layout(reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info) return -1;
        *info = {info->pt, HitTest(info->pt).flags, HitTest(info->pt).iItem};
        return info->iItem;
    }
    case HDM_GETITEMRECT: return GetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case HDM_SETIMAGELIST: {
        // The caller gets the former list back; it is not destroyed here.
        const HIMAGELIST old = images_;
        images_ = HIMAGELIST(static_cast<DWORD>(lParam));
        Redraw();
        return static_cast<LRESULT>(old.value);
    }
    case HDM_GETIMAGELIST: return static_cast<LRESULT>(images_.value);
    case HDM_ORDERTOINDEX: return OrderToIndex(static_cast<int>(wParam));
    case HDM_GETORDERARRAY: return GetOrderArray(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
    case HDM_SETORDERARRAY: return SetOrderArray(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case WM_LBUTTONDOWN: return OnButtonDown(MousePoint(lParam));
    case WM_LBUTTONDBLCLK: return OnDoubleClick(MousePoint(lParam));
    case WM_MOUSEMOVE: return OnMouseMove(MousePoint(lParam));
    case WM_LBUTTONUP: return OnButtonUp(MousePoint(lParam));
    case WM_RBUTTONUP: SendNotify(NM_RCLICK); return 0;
    case WM_CAPTURECHANGED: return OnCancel();
    case WM_SETCURSOR: return OnSetCursor(wParam, lParam);
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    // Erasing is reported as done because Paint covers the items and the strip to the right of
    // them.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

int HeaderControl::Height() const { return FontMetrics().tmHeight + 8; }

// Adds up the widths shown before the item. With widths 50 and 80 and order {1, 0}, item 0 runs
// from 80 to 130. An index not in order_ gives an empty rectangle.
CRect HeaderControl::ItemRect(int index) const {
    int left = 0;
    for (int shown : order_) {
        if (shown == index) return {left, 0, left + items_[index].width, Client().bottom};
        left += items_[shown].width;
    }
    return {};
}

// Outside the client area above, below or to the left, the flags can combine and no item is looked
// for. Elsewhere the items are walked in shown order.
HDHITTESTINFO HeaderControl::HitTest(POINT point) const {
    HDHITTESTINFO info;
    info.pt = point;
    const CRect client = Client();
    if (point.y < 0) info.flags |= HHT_ABOVE;
    if (point.y >= client.bottom) info.flags |= HHT_BELOW;
    if (point.x < 0) info.flags |= HHT_TOLEFT;
    if (info.flags) return info;
    // A divider wins over the item under it; the later of two dividers
    // wins, so an item dragged to no width can be widened again.
    int left = 0;
    for (int shown : order_) {
        const int right = left + items_[shown].width;
        // For a right edge at 100 this takes x from 96 to 103, so the first pixels of the next
        // item still belong to this divider.
        if (point.x >= right - kDividerReach && point.x < right + kDividerReach) {
            info.flags = HHT_ONDIVIDER;
            info.iItem = shown;
        } else if (point.x >= left && point.x < right && info.flags != HHT_ONDIVIDER) {
            info.flags = HHT_ONHEADER;
            info.iItem = shown;
        }
        left = right;
    }
    // Empty room after the last item is HHT_NOWHERE while inside the client area and HHT_TORIGHT
    // beyond it.
    if (!info.flags) info.flags = point.x >= client.right ? HHT_TORIGHT : HHT_NOWHERE;
    return info;
}

// The gap where a dragged item would go, from 0 to Count(). An item's left half means before it:
// with widths 100 and 60, x 40 gives 0, 120 gives 1 and 140 gives 2. The dragged item itself is
// still counted.
int HeaderControl::DropPosition(int x) const {
    int left = 0;
    for (int position = 0; position < Count(); ++position) {
        const int width = items_[order_[position]].width;
        if (x < left + width / 2) return position;
        left += width;
    }
    return Count();
}

// Gives back the owner's answer. The item pointer is passed on as it is, so what the owner writes
// there is seen by the caller.
LRESULT HeaderControl::Notify(UINT code, int index, HDITEM* item) const {
    NMHEADER header;
    header.iItem = index;
    header.pitem = item;
    return SendNotify(header, code);
}

// Asks the owner, applies, then reports. The index must be valid.
bool HeaderControl::Change(int index, const HDITEM& change) {
    // The owner gets a copy, so its writes don't alter what is applied; the copy is renewed before
    // the second notification.
    HDITEM copy = change;
    if (Notify(HDN_ITEMCHANGING, index, &copy)) return false;
    Apply(items_[index], change);
    if (change.mask & HDI_ORDER) {
        std::erase(order_, index);
        // After the erase, Count() - 1 is the end of order_. Moving item 0 of {0, 1, 2} to order 2
        // gives {1, 2} and then {1, 2, 0}.
        order_.insert(order_.begin() + std::clamp(change.iOrder, 0, Count() - 1), index);
    }
    Redraw();
    copy = change;
    Notify(HDN_ITEMCHANGED, index, &copy);
    return true;
}

// Takes over only the fields named in the mask. HDI_ORDER is left to the callers, since the order
// is not kept in the item.
void HeaderControl::Apply(Item& item, const HDITEM& change) {
    if (change.mask & HDI_WIDTH) item.width = std::max(0, change.cxy);
    if (change.mask & HDI_TEXT) item.text = ItemTextFrom(change.pszText);
    if (change.mask & HDI_FORMAT) item.format = change.fmt;
    if (change.mask & HDI_LPARAM) item.data = change.lParam;
    if (change.mask & HDI_IMAGE) item.image = change.iImage;
    if (change.mask & HDI_BITMAP) item.bitmap = change.hbm;
}

LRESULT HeaderControl::InsertItem(int index, const HDITEM* item) {
    if (!item || index < 0) return -1;
    // An index past the end appends; a negative one has been refused with -1.
    index = std::min(index, Count());
    Item added;
    Apply(added, *item);
    items_.insert(items_.begin() + index, added);
    // Later items move up by one, so their entries must follow before the new index goes in.
    // Inserting at 1 turns {2, 0, 1} into {3, 0, 2} and then, without an order given, {3, 1, 0,
    // 2}.
    for (int& shown : order_) shown += shown >= index ? 1 : 0;
    const int position = (item->mask & HDI_ORDER) ? item->iOrder : index;
    order_.insert(order_.begin() + std::clamp(position, 0, static_cast<int>(order_.size())), index);
    Redraw();
    return index;
}

LRESULT HeaderControl::DeleteItem(int index) {
    if (!Valid(index)) return FALSE;
    items_.erase(items_.begin() + index);
    std::erase(order_, index);
    // Closes the gap in the numbering: deleting item 0 from {2, 0, 1} leaves {2, 1}, which becomes
    // {1, 0}.
    for (int& shown : order_) shown -= shown > index ? 1 : 0;
    Redraw();
    return TRUE;
}

// Fills only what the mask asks for and leaves the other fields as the caller had them.
LRESULT HeaderControl::GetItem(int index, HDITEM* item) const {
    if (!item || !Valid(index)) return FALSE;
    const Item& held = items_[index];
    if (item->mask & HDI_WIDTH) item->cxy = held.width;
    if (item->mask & HDI_TEXT) CopyItemText(held.text, item->pszText, item->cchTextMax);
    if (item->mask & HDI_FORMAT) item->fmt = held.format;
    if (item->mask & HDI_LPARAM) item->lParam = held.data;
    if (item->mask & HDI_IMAGE) item->iImage = held.image;
    if (item->mask & HDI_BITMAP) item->hbm = held.bitmap;
    if (item->mask & HDI_ORDER) {
        // The order is not stored with the item, so it is the place where its index is found in
        // order_.
        item->iOrder = static_cast<int>(std::find(order_.begin(), order_.end(), index) - order_.begin());
    }
    return TRUE;
}

// Works out where the header should go and does not move it. The header takes the top of the area
// and the area shrinks by its height: with top 0 and height 24 the header lies at y 0 and the area
// then starts at 24. A hidden header takes nothing.
LRESULT HeaderControl::Layout(HDLAYOUT* layout) const {
    if (!layout || !layout->prc || !layout->pwpos) return FALSE;
    RECT& area = *layout->prc;
    const int height = (Style() & HDS_HIDDEN) ? 0 : Height();
    *layout->pwpos = WINDOWPOS{};
    layout->pwpos->hwnd = hwnd_;
    layout->pwpos->x = area.left;
    layout->pwpos->y = area.top;
    layout->pwpos->cx = area.right - area.left;
    layout->pwpos->cy = height;
    layout->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // Must follow the lines that read area.top for the header's own place.
    area.top += height;
    return TRUE;
}

LRESULT HeaderControl::GetItemRect(int index, RECT* rect) const {
    if (!rect || !Valid(index)) return FALSE;
    *rect = ItemRect(index);
    return TRUE;
}

LRESULT HeaderControl::OrderToIndex(int order) const {
    // An order out of range comes back unchanged.
    return order >= 0 && order < Count() ? order_[order] : order;
}

LRESULT HeaderControl::GetOrderArray(int count, int* order) const {
    // The count must match exactly, since the whole order is copied to the caller's array.
    if (!order || count != Count()) return FALSE;
    std::copy(order_.begin(), order_.end(), order);
    return TRUE;
}

// Only a permutation of the items is taken.
LRESULT HeaderControl::SetOrderArray(int count, const int* order) {
    if (!order || count != Count()) return FALSE;
    std::vector<int> wanted(order, order + count);
    std::vector<int> sorted = wanted;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < count; ++i) {
        // Sorted, a permutation reads 0, 1, 2 and so on. {2, 0, 2} sorts to {0, 2, 2} and fails at
        // i = 1, before order_ is touched.
        if (sorted[i] != i) return FALSE;
    }
    order_ = std::move(wanted);
    Redraw();
    return TRUE;
}

// Chooses the mode from what was hit. Presses elsewhere, or on an item with neither buttons nor
// dragging in the style, change nothing.
LRESULT HeaderControl::OnButtonDown(POINT point) {
    const HDHITTESTINFO hit = HitTest(point);
    if (hit.flags == HHT_ONDIVIDER) {
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = items_[hit.iItem].width;
        // A refusal returns before the mode or the capture is set, so later moves are ignored.
        if (Notify(HDN_BEGINTRACK, hit.iItem, &item)) return 0;
        mode_ = Mode::Track;
    } else if (hit.flags == HHT_ONHEADER && (Style() & (HDS_BUTTONS | HDS_DRAGDROP))) {
        mode_ = Mode::Press;
        pushed_ = (Style() & HDS_BUTTONS) != 0;
    } else {
        return 0;
    }
    // Set before pressAt_ is worked out, which needs this item's rectangle.
    active_ = hit.iItem;
    // A divider is held where it was grabbed.
    pressAt_ = {point.x - ItemRect(active_).right, point.y};
    // A press keeps the point itself, from which the drag distance is measured.
    if (mode_ == Mode::Press) pressAt_ = point;
    // With the capture, moves and the release arrive even when the mouse leaves the header.
    SetCapture(hwnd_);
    Redraw();
    return 0;
}

LRESULT HeaderControl::OnDoubleClick(POINT point) {
    const HDHITTESTINFO hit = HitTest(point);
    if (hit.flags == HHT_ONDIVIDER) Notify(HDN_DIVIDERDBLCLICK, hit.iItem);
    if (hit.flags == HHT_ONHEADER) Notify(HDN_ITEMDBLCLICK, hit.iItem);
    return 0;
}

// Subtracting the grab offset keeps the edge from jumping to the mouse. With left 0 and right 100,
// a grab at 98 stores -2, and the mouse at 118 gives 120: the item grows by the 20 the mouse
// moved. Left of the item the width stays 0.
int HeaderControl::TrackedWidth(int x) const { return std::max(0, x - pressAt_.x - ItemRect(active_).left); }

LRESULT HeaderControl::OnMouseMove(POINT point) {
    switch (mode_) {
    case Mode::Track: {
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = TrackedWidth(point.x);
        Notify(HDN_TRACK, active_, &item);
        // With full dragging the width is applied during each move, including a width the owner
        // wrote into the item; otherwise it waits for the release.
        if (Style() & HDS_FULLDRAG) Change(active_, item);
        break;
    }
    case Mode::Press:
        // Only sideways movement counts, and it takes 5 pixels. If the owner refuses, the press
        // goes on as a press, and it is asked again at the next move that far away.
        if ((Style() & HDS_DRAGDROP) && std::abs(point.x - pressAt_.x) > kHeaderDragDistance &&
            !Notify(HDN_BEGINDRAG, active_)) {
            mode_ = Mode::Drag;
            pushed_ = false;
            dropPosition_ = DropPosition(point.x);
            Redraw();
        } else if ((Style() & HDS_BUTTONS) && pushed_ != static_cast<bool>(ItemRect(active_).PtInRect(point))) {
            pushed_ = !pushed_;
            Redraw();
        }
        break;
    case Mode::Drag:
        // Redrawn only when the mark moves to another gap.
        if (DropPosition(point.x) != dropPosition_) {
            dropPosition_ = DropPosition(point.x);
            Redraw();
        }
        break;
    case Mode::None: break;
    }
    return 0;
}

LRESULT HeaderControl::OnButtonUp(POINT point) {
    // The mode, item and click are read first because EndMode clears the mode and the pushed
    // state. It runs before the notifications, so the owner finds the capture already released.
    const Mode mode = mode_;
    const int index = active_;
    const bool clicked = pushed_ && ItemRect(index).PtInRect(point);
    EndMode();
    if (mode == Mode::Track) {
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = TrackedWidth(point.x);
        Notify(HDN_ENDTRACK, index, &item);
        // The final width goes through Change, so HDN_ITEMCHANGING can still refuse it.
        Change(index, item);
    } else if (mode == Mode::Press && clicked) {
        Notify(HDN_ITEMCLICK, index);
    } else if (mode == Mode::Drag) {
        const int from = static_cast<int>(std::find(order_.begin(), order_.end(), index) - order_.begin());
        HDITEM item;
        item.mask = HDI_ORDER;
        // The drop position counts the dragged item, which is taken out first, so a move to the
        // right loses one. Dragging A of A, B, C to before C gives position 2 and order 1: B, A,
        // C.
        item.iOrder = dropPosition_ > from ? dropPosition_ - 1 : dropPosition_;
        // A nonzero answer leaves the order as it was.
        if (!Notify(HDN_ENDDRAG, index, &item)) {
            order_.erase(order_.begin() + from);
            order_.insert(order_.begin() + item.iOrder, index);
        }
    }
    return 0;
}

// Losing the capture (to another window, or a cancelled drag) drops
// whatever the press was doing.
LRESULT HeaderControl::OnCancel() {
    if (mode_ == Mode::None) return 0;
    mode_ = Mode::None;
    Redraw();
    return 0;
}

void HeaderControl::EndMode() {
    // Cleared before the capture is released, so the WM_CAPTURECHANGED that this brings finds no
    // mode to cancel.
    mode_ = Mode::None;
    pushed_ = false;
    // Another window may have the capture by now, and it is left alone.
    if (GetCapture() == hwnd_) ReleaseCapture();
    Redraw();
}

LRESULT HeaderControl::OnSetCursor(WPARAM wParam, LPARAM lParam) const {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(hwnd_, &point);
    // While a divider is tracked the sizing cursor stays even when the mouse has run ahead of it.
    // Outside the client area the default handling decides.
    if (LOWORD(lParam) != HTCLIENT || (mode_ != Mode::Track && HitTest(point).flags != HHT_ONDIVIDER)) {
        return Default(WM_SETCURSOR, wParam, lParam);
    }
    SetCursor(LoadCursor(HINSTANCE(), IDC_SIZEWE));
    return TRUE;
}

void HeaderControl::Paint(HDC hdc) const {
    const CRect client = Client();
    int left = 0;
    for (int shown : order_) {
        const CRect rect(left, 0, left + items_[shown].width, client.bottom);
        PaintItem(hdc, shown, rect);
        left = rect.right;
    }
    // The strip after the last item is drawn as an empty header item, since nothing else erases
    // it.
    if (left < client.right) LookPainter::HeaderItem(hdc, CRect(left, 0, client.right, client.bottom), LookPainter::kNormal);
    if (mode_ != Mode::Drag) return;
    int markX = 0;
    // The mark stands at the left edge of the drop gap. With widths 100 and 60 and position 1 it
    // covers x 99 to 101. It is drawn last, over the items.
    for (int position = 0; position < dropPosition_; ++position) markX += items_[order_[position]].width;
    LookPainter::InsertMark(hdc, CRect(markX - 1, 0, markX + 1, client.bottom));
}

void HeaderControl::PaintItem(HDC hdc, int index, const CRect& rect) const {
    const Item& item = items_[index];
    // A drag or a divider being tracked never shows an item as pushed.
    const bool pushed = mode_ == Mode::Press && active_ == index && pushed_;
    LookPainter::HeaderItem(hdc, rect, pushed ? LookPainter::kPushed : LookPainter::kNormal);
    // The owner draws over the item's background, which is already painted; the image and text
    // below are skipped.
    if (item.format & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_HEADER;
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = pushed ? ODS_SELECTED : 0;
        draw.hDC = hdc;
        draw.rcItem = rect;
        draw.itemData = static_cast<ULONG_PTR>(item.data);
        SendDrawItem(draw);
        return;
    }
    CRect content = rect;
    content.DeflateRect(kHeaderMargin, 0);
    // Image and text move together by one pixel, so the item looks pressed in.
    if (pushed) content.OffsetRect(1, 1);
    int imageWidth = 0, imageHeight = 0;
    // Without a usable image the text starts at the margin; with one, it starts after the image
    // and the gap.
    if ((item.format & HDF_IMAGE) && item.image >= 0 && ImageList_GetIconSize(images_, &imageWidth, &imageHeight)) {
        ImageList_Draw(images_, item.image, hdc, content.left, content.top + (content.Height() - imageHeight) / 2,
                       ILD_TRANSPARENT);
        content.left += imageWidth + kHeaderImageGap;
    }
    // A narrow item may have no room left after the margins and the image.
    if (content.IsRectEmpty()) return;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    // Neither right nor centre leaves the text at the left, as DrawText does by default.
    if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT) format |= DT_RIGHT;
    if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER) format |= DT_CENTER;
    const COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    LookPainter::Text(hdc, item.text, content, format, Enabled() ? LookPainter::kNormal : LookPainter::kDisabled);
    // The former colour is put back so that drawing one item does not affect what is drawn next on
    // the same device context.
    SetTextColor(hdc, old);
}

}  // namespace plat::detail
