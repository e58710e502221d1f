/*
 * Runs the window of an open popup menu. Creation measures the menu into the layout, which
 * painting and the rectangle queries then read. A change of selection only records and invalidates
 * the entries concerned; the next paint uses that record to tell owner-drawn items whether just
 * their selection changed. Timer messages are passed on to the current MenuTracker, and the static
 * drawing helpers build the state and message an owner gets.
 */
#include "platform/afx/detail/PopupMenuWindow.h"

#include <algorithm>
#include <utility>

#include "platform/afx/PopupMenuConstants.h"
#include "platform/afx/detail/MenuFont.h"
#include "platform/afx/detail/MenuTracker.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/ClipApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

// Strict comparisons: rectangles that only share an edge don't overlap, so the neighbours of a
// dirty item aren't repainted.
bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// Reads the object pointer kept in the window's extra data. The cast is unchecked, so hwnd must be
// a window of this class.
PopupMenuWindow* PopupMenuWindow::From(HWND hwnd) {
    return reinterpret_cast<PopupMenuWindow*>(GetWindowLongPtr(hwnd, kControlStateOffset));
}

LRESULT PopupMenuWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_TIMER: return OnTimer(wParam);
    case MN_GETHMENU: return static_cast<LRESULT>(menu_.value);
    // Reports the background as erased, because Paint draws it itself through
    // LookPainter::MenuPopup.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

LRESULT PopupMenuWindow::OnCreate(const CREATESTRUCT* create) {
    const auto* params = static_cast<const CreateParams*>(create->lpCreateParams);
    // Returning -1 from WM_CREATE makes the window creation fail; without the parameters there is
    // no menu to measure.
    if (!params) return -1;
    menu_ = params->menu;
    SetOwner(params->owner);
    OnSetFont(MenuFont::Normal(), FALSE);
    WithFontDC([&](HDC hdc) {
        layout_.Measure(menu_, params->owner, hdc);
        return 0;
    });
    return 0;
}

LRESULT PopupMenuWindow::OnTimer(WPARAM id) {
    if (id != kHoverTimer) return Default(WM_TIMER, id, 0);
    // Window timers repeat until killed, so this makes the hover timer fire once per start. It is
    // killed before the tracker is called.
    KillTimer(hwnd_, kHoverTimer);
    if (MenuTracker* tracker = MenuTracker::Current()) tracker->OnHoverTimer(hwnd_);
    return 0;
}

void PopupMenuWindow::Select(int index) {
    if (index == selected_) return;
    // The old entry and the new one are both queued. Going from 2 to 5 redraws 2 and 5; going from
    // -1 to 0 redraws only 0, as RedrawEntry skips negative indexes.
    RedrawEntry(std::exchange(selected_, index));
    RedrawEntry(index);
}

void PopupMenuWindow::ShowAccelerators(bool show) {
    if (std::exchange(accelerators_, show) != show) Redraw();
}

RECT PopupMenuWindow::ScreenRect(int index) const {
    RECT rect = Entry(index).rect;
    // A RECT is converted as its two corner points, and the null window stands for the screen.
    MapWindowPoints(hwnd_, HWND(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void PopupMenuWindow::RedrawEntry(int index) {
    if (index < 0) return;
    // Remembered until the next paint, which sends these entries ODA_SELECT instead of
    // ODA_DRAWENTIRE.
    reselected_.push_back(index);
    InvalidateRect(hwnd_, &Entry(index).rect, FALSE);
}

void PopupMenuWindow::Paint(HDC hdc) {
    RECT dirty;
    // The clip box is one bounding rectangle. If entries 2 and 5 of a column are invalid, 3 and 4
    // fall inside it and are painted too, with ODA_DRAWENTIRE.
    GetClipBox(hdc, &dirty);
    LookPainter::MenuPopup(hdc, Client());
    for (const RECT& line : layout_.ColumnLines()) LookPainter::MenuColumnLine(hdc, line);
    for (int i = 0; i < static_cast<int>(layout_.Entries().size()); ++i) {
        if (!Overlaps(Entry(i).rect, dirty)) continue;
        // Before the first paint nothing is on the screen yet, so selections made until then still
        // count as entire drawing.
        const bool reselected = painted_ && std::find(reselected_.begin(), reselected_.end(), i) != reselected_.end();
        PaintEntry(hdc, i, reselected ? ODA_SELECT : ODA_DRAWENTIRE);
    }
    reselected_.clear();
    painted_ = true;
}

void PopupMenuWindow::PaintEntry(HDC hdc, int index, UINT action) const {
    const PopupMenuLayout::Entry& entry = Entry(index);
    const RECT& r = entry.rect;
    // Tested before owner drawing, in the same order as PopupMenuLayout::MeasureEntry, so a
    // separator that is also owner-drawn is measured and painted as a plain separator.
    if (entry.IsSeparator()) {
        LookPainter::MenuSeparator(hdc, {r.left + 1, r.top, r.right - 1, r.bottom});
        return;
    }
    // These are LookPainter's state bits; the owner gets ODS_ bits instead, built in
    // OwnerDrawState.
    const UINT state = (index == selected_ ? UINT{LookPainter::kSelected} : 0u) | (entry.IsDisabled() ? UINT{LookPainter::kDisabled} : 0u);
    const int mark = layout_.MarkWidth();
    const RECT arrow{r.right - mark, r.top, r.right, r.bottom};
    if (entry.IsOwnerDrawn()) {
        DrawOwnerDrawn(hdc, index, action);
        // A submenu's arrow goes over what the owner drew, as in the
        // system's menus.
        if (entry.Opens()) LookPainter::MenuGlyph(hdc, arrow, LookPainter::MarkKind::Arrow, state);
        return;
    }
    LookPainter::MenuItemBand(hdc, r, state);
    if (entry.IsChecked()) {
        const auto kind = (entry.item.type & MFT_RADIOCHECK) ? LookPainter::MarkKind::Bullet : LookPainter::MarkKind::Check;
        LookPainter::MenuGlyph(hdc, {r.left, r.top, r.left + mark, r.bottom}, kind, state);
    }
    if (entry.Opens()) LookPainter::MenuGlyph(hdc, arrow, LookPainter::MarkKind::Arrow, state);
    PaintText(hdc, entry, state);
}

void PopupMenuWindow::PaintText(HDC hdc, const PopupMenuLayout::Entry& entry, UINT state) const {
    const RECT& r = entry.rect;
    const int mark = layout_.MarkWidth();
    // DT_HIDEPREFIX drops the underline but still consumes the ampersand, so the label keeps its
    // width when accelerators are switched on.
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | (accelerators_ ? 0 : DT_HIDEPREFIX);
    if (entry.IsDefault()) SelectObject(hdc, MenuFont::Bold());
    LookPainter::MenuText(hdc, entry.label, {r.left + mark, r.top, r.right - mark, r.bottom}, format, state);
    // The accelerator was measured in the normal font, and the DC must not stay bold for the
    // entries painted after this one.
    SelectObject(hdc, MenuFont::Normal());
    const RECT accelerator{layout_.AcceleratorLeft(entry.column), r.top, r.right - mark, r.bottom};
    LookPainter::MenuText(hdc, entry.accelerator, accelerator, DT_SINGLELINE | DT_VCENTER | DT_LEFT, state);
}

void PopupMenuWindow::DrawOwnerDrawn(HDC hdc, int index, UINT action) const {
    const PopupMenuLayout::Entry& entry = Entry(index);
    const UINT state = OwnerDrawState(entry.item, index == selected_ ? ODS_SELECTED : 0, accelerators_);
    SendDrawItem(Owner(), menu_, entry.item, {hdc, entry.rect, action, state});
}

UINT PopupMenuWindow::OwnerDrawState(const MenuTable::Item& item, UINT shown, bool accelerators) {
    UINT state = shown;
    // MFS_GRAYED contains both MF_GRAYED and MF_DISABLED, so an item greyed with it reports both
    // states, while one with just MF_DISABLED reports ODS_DISABLED alone.
    if (item.state & MF_GRAYED) state |= ODS_GRAYED;
    if (item.state & MF_DISABLED) state |= ODS_DISABLED;
    if (item.state & MFS_CHECKED) state |= ODS_CHECKED;
    if (item.state & MFS_DEFAULT) state |= ODS_DEFAULT;
    if (!accelerators) state |= ODS_NOACCEL;
    return state;
}

void PopupMenuWindow::SendDrawItem(HWND owner, HMENU menu, const MenuTable::Item& item, const OwnerDrawing& drawing) {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_MENU;
    draw.itemID = item.id;
    draw.itemAction = drawing.action;
    draw.itemState = drawing.state;
    // For a menu item, hwndItem carries the menu handle rather than a window.
    draw.hwndItem = HWND(menu.value);
    draw.hDC = drawing.hdc;
    draw.rcItem = drawing.rect;
    draw.itemData = item.data;
    // Whatever the owner selects or sets in the DC is undone after the message, so fonts, colours
    // and clipping don't leak into the next items.
    const int saved = SaveDC(drawing.hdc);
    SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(drawing.hdc, saved);
}

}  // namespace plat::detail
