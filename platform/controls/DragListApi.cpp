/*
 * Turns list boxes into drag lists and gives the parent what it needs during a drag: the item
 * under the pointer and an arrow marking where the item would go. The subclassing itself is left
 * to DragListBox. The last arrow and the last scroll time are kept per thread, while the
 * registered message is shared by the whole process.
 */
#include "platform/controls/DragListApi.h"

#include <atomic>
#include <cstring>

#include "platform/base/CRect.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/detail/DragListBox.h"
#include "platform/gdi/LookPainter.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

// The arrow DrawInsert draws, and how often LBItemFromPt may scroll.
constexpr int kInsertArrowWidth = 16;
constexpr int kInsertArrowHeight = 16;
constexpr DWORD kDragScrollPeriodMs = 200;

// Zero until DragListMessage has run, so IsDragListMessage can answer without registering
// anything.
std::atomic<UINT> registeredDragListMessage{0};

// Where DrawInsert last drew its arrow (on the thread doing the drag).
struct InsertArrow {
    HWND parent;
    CRect rect;
};

InsertArrow& LastInsertArrow() {
    thread_local InsertArrow last;
    return last;
}

// The arrow for an item shown in the list, in the parent's client
// coordinates; empty when the item is not shown.
CRect InsertArrowRect(HWND parent, HWND list, int item) {
    RECT itemRect{};
    if (item < 0 || SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&itemRect)) == LB_ERR) {
        return {};
    }
    RECT client{};
    GetClientRect(list, &client);
    // Only the item's top edge must be in view; an item cut off at the bottom still gets its
    // arrow.
    if (itemRect.top < client.top || itemRect.top >= client.bottom) return {};
    POINT top{0, itemRect.top};
    MapWindowPoints(list, parent, &top, 1);
    RECT window{};
    GetWindowRect(list, &window);
    // A null window stands for the screen; the rectangle is mapped as its two corner points.
    MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&window), 2);
    // With the list's left edge at 100 and the item's top at 50, the arrow spans x 83 to 99 and y
    // 42 to 58, centred on the item's top edge.
    return {window.left - kInsertArrowWidth - 1, top.y - kInsertArrowHeight / 2, window.left - 1,
            top.y + kInsertArrowHeight / 2};
}

}  // namespace

BOOL MakeDragList(HWND list) {
    char name[16] = {};
    GetClassName(list, name, sizeof name);
    if (!IsWindow(list) || std::strcmp(name, WC_LISTBOX) != 0) return FALSE;
    // Registered before the list is converted, so IsDragListMessage knows the message from the
    // first notification on.
    plat::DragListMessage();
    return plat::detail::DragListBox::Make(list) ? TRUE : FALSE;
}

void DrawInsert(HWND parent, HWND list, int item) {
    const CRect arrow = InsertArrowRect(parent, list, item);
    InsertArrow& last = LastInsertArrow();
    // Repeated calls during a drag mostly name the same place; returning here avoids flicker.
    if (last.parent == parent && last.rect == arrow) return;
    if (IsWindow(last.parent) && !last.rect.IsRectEmpty()) {
        InvalidateRect(last.parent, &last.rect, TRUE);
        // Repaints at once: a paint left pending could wipe out the new arrow where the two
        // overlap.
        UpdateWindow(last.parent);
    }
    last = {parent, arrow};
    if (arrow.IsRectEmpty()) return;
    const HDC hdc = GetDC(parent);
    plat::LookPainter::Arrow(hdc, arrow, plat::LookPainter::Direction::Right, 0);
    ReleaseDC(parent, hdc);
}

int LBItemFromPt(HWND list, POINT screen, BOOL autoScroll) {
    POINT pt = screen;
    ScreenToClient(list, &pt);
    RECT client{};
    GetClientRect(list, &client);
    if (pt.x < client.left || pt.x >= client.right) return -1;
    if (pt.y < client.top || pt.y >= client.bottom) {
        thread_local DWORD lastScroll = 0;
        const DWORD now = GetTickCount();
        // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x000000C0
        // it is 208, so a scroll is due.
        if (autoScroll && now - lastScroll >= kDragScrollPeriodMs) {
            lastScroll = now;
            const auto top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
            SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(pt.y < client.top ? top - 1 : top + 1), 0);
        }
        // Even after a scroll the answer is -1, since the pointer is still outside the list.
        return -1;
    }
    const auto found = static_cast<DWORD>(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    return HIWORD(found) ? -1 : LOWORD(found);
}

namespace plat {

UINT DragListMessage() {
    static const UINT message = [] {
        const UINT registered = RegisterWindowMessage(DRAGLISTMSGSTRING);
        registeredDragListMessage.store(registered);
        return registered;
    }();
    return message;
}

bool IsDragListMessage(UINT message) {
    const UINT registered = registeredDragListMessage.load();
    // The zero check keeps message 0 from matching while nothing is registered.
    return registered != 0 && message == registered;
}

}  // namespace plat
