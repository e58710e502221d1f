/*
 * Keeps the items of a list box with their selection, caret and scroll position, and answers the
 * LB_ messages about them. WindowProc hands each message to one method; mouse and keys mostly meet
 * in MoveTo, which selects, moves the caret and scrolls. Changes to the items end in ItemsChanged,
 * which lays out again or, while redraw is off, leaves that due. ScrollTo is where the scroll
 * position is clamped and stored. Redraws are collected in reselected_ and wholePending_, which
 * Paint reads and resets.
 */
#include "platform/controls/detail/ListBoxControl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/detail/ItemText.h"
#include "platform/gdi/ClipApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/TextApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowStructs.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

constexpr int kListBoxWheelLines = 3;
constexpr int kListTextIndent = 1;
// Item heights are kept below this, as the owner's measurements are.
constexpr int kMaxItemHeight = 255;
// Tab stops fall every this many dialog units unless set.
constexpr int kDefaultTabStop = 32;

// Messages that read or change only the items, never where they show: a
// layout left due while redraw is off stays due through them.
constexpr UINT kItemOnlyListMessages[] = {
    LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,    LB_GETCOUNT,
    LB_GETTEXT,     LB_GETTEXTLEN,   LB_FINDSTRING,   LB_FINDSTRINGEXACT, LB_GETITEMDATA,
    LB_SETITEMDATA, LB_INITSTORAGE,  LB_GETCURSEL,    LB_GETSEL,          LB_GETSELCOUNT,
    LB_GETSELITEMS, LB_GETITEMHEIGHT, WM_SETREDRAW,   WM_GETFONT,         WM_GETDLGCODE,
};

// A message not in the table is taken to depend on where items show, so a new message that touches
// only items should be added there to keep bulk filling cheap.
bool LeavesListLayoutDue(UINT message) {
    return std::find(std::begin(kItemOnlyListMessages), std::end(kItemOnlyListMessages), message) !=
           std::end(kItemOnlyListMessages);
}

}  // namespace

LRESULT ListBoxControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Brings the scroll position up to date before a message that may use it.
    if (layoutDue_ && !LeavesListLayoutDue(message)) LayOut();
    switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY: return OnDestroy();
    case WM_SIZE: return OnSize();
    case WM_SETFONT: return OnSetFont(wParam, lParam);
    case WM_GETFONT: return OnGetFont();
    // A click on a combo box's list must not take the activation from the window the combo box is
    // in.
    case WM_MOUSEACTIVATE: return InCombo() ? MA_NOACTIVATE : Default(message, wParam, lParam);
    case WM_LBUTTONDOWN: return OnButtonDown(wParam, lParam);
    case WM_LBUTTONDBLCLK: return OnDoubleClick();
    case WM_MOUSEMOVE: return OnMouseMove(wParam, lParam);
    case WM_LBUTTONUP: return OnButtonUp(lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged();
    case WM_KEYDOWN: return OnKeyDown(wParam);
    case WM_CHAR: return OnChar(wParam);
    case WM_SETFOCUS: return OnFocus(true);
    case WM_KILLFOCUS: return OnFocus(false);
    case WM_VSCROLL: return OnScroll(true, LOWORD(wParam));
    case WM_HSCROLL: return OnScroll(false, LOWORD(wParam));
    case WM_MOUSEWHEEL: return OnWheel(wParam);
    case WM_ENABLE: Redraw(); return 0;
    case WM_SETREDRAW: return OnSetRedraw(wParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_UPDATEUISTATE: return OnUpdateUiState(wParam, lParam);
    case LB_ADDSTRING: return AddString(lParam);
    case LB_INSERTSTRING: return InsertString(static_cast<int>(wParam), lParam);
    case LB_DELETESTRING: return DeleteString(static_cast<int>(wParam));
    case LB_RESETCONTENT: return ResetContent();
    case LB_GETCOUNT: return items_.Count();
    case LB_GETTEXT: return GetText(static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN: return GetTextLength(static_cast<int>(wParam));
    case LB_FINDSTRING: return Find(static_cast<int>(wParam), lParam, false);
    case LB_FINDSTRINGEXACT: return Find(static_cast<int>(wParam), lParam, true);
    case LB_SELECTSTRING: return SelectString(static_cast<int>(wParam), lParam);
    case LB_SETCURSEL: return SetCurSel(static_cast<int>(wParam));
    case LB_GETCURSEL: return GetCurSel();
    case LB_SETSEL: return SetSel(wParam != 0, static_cast<int>(lParam));
    case LB_GETSEL: return GetSel(static_cast<int>(wParam));
    case LB_GETSELCOUNT: return GetSelCount();
    case LB_GETSELITEMS: return GetSelItems(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
    case LB_SELITEMRANGE: return SelectRange(wParam != 0, LOWORD(lParam), HIWORD(lParam));
    case LB_SELITEMRANGEEX: {
        const int first = static_cast<int>(wParam), last = static_cast<int>(lParam);
        // The order of the two indexes chooses the action: 2 then 5 selects items 2 to 5, 5 then 2
        // deselects the same items.
        return first <= last ? SelectRange(true, first, last) : SelectRange(false, last, first);
    }
    case LB_SETCARETINDEX: return SetCaretIndex(static_cast<int>(wParam));
    case LB_GETCARETINDEX: return caret_;
    case LB_SETANCHORINDEX: return SetAnchorIndex(static_cast<int>(wParam));
    case LB_GETANCHORINDEX: return anchor_;
    case LB_SETTOPINDEX: return SetTopIndex(static_cast<int>(wParam));
    case LB_GETTOPINDEX: return top_;
    case LB_GETITEMRECT: return GetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LB_GETITEMDATA: return GetItemData(static_cast<int>(wParam));
    case LB_SETITEMDATA: return SetItemData(static_cast<int>(wParam), lParam);
    case LB_SETITEMHEIGHT: return SetItemHeight(static_cast<int>(wParam), LOWORD(lParam));
    case LB_GETITEMHEIGHT: return GetItemHeight(static_cast<int>(wParam));
    case LB_SETTABSTOPS: return SetTabStops(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case LB_SETHORIZONTALEXTENT: return SetHorizontalExtent(static_cast<int>(wParam));
    case LB_GETHORIZONTALEXTENT: return extent_;
    case LB_INITSTORAGE:
        items_.Reserve(static_cast<int>(wParam));
        return items_.Count() + static_cast<int>(wParam);
    case LB_ITEMFROMPOINT: return ItemFromPoint(lParam);
    // Paint fills the background itself, row by row and below the last one.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

bool ListBoxControl::OwnerDrawn() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

bool ListBoxControl::VariableHeights() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }

// A list the control draws itself holds texts whatever LBS_HASSTRINGS says; an owner-drawn one
// holds just item data unless that style is set.
bool ListBoxControl::HasStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }

bool ListBoxControl::Multiple() const { return (Style() & LBS_MULTIPLESEL) != 0; }

// With both styles set, LBS_MULTIPLESEL wins.
bool ListBoxControl::Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0 && !Multiple(); }

bool ListBoxControl::InCombo() const { return (Style() & LBS_COMBOBOX) != 0; }

// WS_POPUP tells the list that drops down from one that is a plain child of its combo box; the
// latter behaves like an ordinary list here.
bool ListBoxControl::DroppedDown() const { return InCombo() && (Style() & WS_POPUP) && IsWindowVisible(hwnd_); }

// The list of a combo box gets the combo box as lpCreateParams. An
// owner-drawn list of one height measures it once, here.
LRESULT ListBoxControl::OnCreate(const CREATESTRUCT* create) {
    if (InCombo() && create->lpCreateParams) {
        // Done before WM_MEASUREITEM is sent below, which goes to Owner().
        SetOwner(HWND(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(create->lpCreateParams))));
    }
    // Remembers the bars asked for at creation, as hiding a bar later can change the window's
    // style.
    bars_ = static_cast<DWORD>(create->style) & (WS_VSCROLL | WS_HSCROLL);
    itemHeight_ = DefaultItemHeight();
    if (OwnerDrawn() && !VariableHeights()) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_LISTBOX;
        measure.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
        measure.itemWidth = static_cast<UINT>(Client().Width());
        // Offers the default height, so an owner that leaves the field alone gets it.
        measure.itemHeight = static_cast<UINT>(itemHeight_);
        SendMessage(Owner(), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        // At least 1, because PageSizeFrom and KeepIntegralHeight divide by it.
        itemHeight_ = std::clamp(static_cast<int>(measure.itemHeight), 1, kMaxItemHeight);
    }
    return 0;
}

LRESULT ListBoxControl::OnDestroy() {
    // The owner hears of each item while its data is still there to be passed on.
    for (int index = 0; index < items_.Count(); ++index) SendDeleteItem(index);
    items_.Clear();
    return 0;
}

LRESULT ListBoxControl::OnSize() {
    // This may resize the window and so come back here through a nested WM_SIZE; sizing_ stops the
    // inner call from cutting again.
    KeepIntegralHeight();
    // A taller window lowers LastTop, so the old top may now be too far down.
    ScrollTo(top_, xOffset_);
    // Called on its own because ScrollTo returns early when the position has not moved, yet the
    // page size has changed.
    UpdateScrollBars();
    Redraw();
    return 0;
}

LRESULT ListBoxControl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    ControlWindow::OnSetFont(HFONT(static_cast<DWORD>(wParam)), FALSE);
    // Owner-drawn rows keep the heights their owner gave.
    if (!OwnerDrawn()) {
        itemHeight_ = DefaultItemHeight();
        KeepIntegralHeight();
        ItemsChanged();
    }
    if (LOWORD(lParam)) Redraw();
    return 0;
}

// Items added while redraw was off are laid out and painted whole once
// it is on again.
LRESULT ListBoxControl::OnSetRedraw(WPARAM on) {
    SetRedraw(on);
    if (on) ItemsChanged();
    return 0;
}

LRESULT ListBoxControl::OnButtonDown(WPARAM keys, LPARAM lParam) {
    const POINT pt = MousePoint(lParam);
    if (DroppedDown()) return OnDroppedPress(pt);
    if (InCombo()) {
        // The focus belongs to the combo box or one of its children, not to the list itself.
        if (!IsChild(Owner(), GetFocus()) && GetFocus() != Owner()) SetFocus(Owner());
    } else if (GetFocus() != hwnd_) {
        SetFocus(hwnd_);
    }
    const int index = ItemAt(pt, false);
    // A press on no item leaves tracking_ off, so its release reports nothing.
    if (index < 0) return 0;
    const bool shift = (keys & MK_SHIFT) != 0, control = (keys & MK_CONTROL) != 0;
    // These presses toggle the item and leave the others alone; the rest go through MoveTo, which
    // replaces the selection or extends it with Shift.
    if (Multiple() || (Extended() && control && !shift)) {
        Select(index, !IsSelected(index));
        anchor_ = index;
        SetCaret(index);
    } else {
        MoveTo(index, shift, false);
    }
    // LBN_SELCHANGE waits for the release, so a drag over several items is reported once by
    // OnButtonUp.
    tracking_ = true;
    SetCapture(hwnd_);
    return 0;
}

// A press outside the dropped list cancels it; one on its scroll bar
// scrolls it, after which it takes the capture back.
LRESULT ListBoxControl::OnDroppedPress(POINT pt) {
    if (Client().PtInRect(pt)) {
        HoverSelect(pt);
        return 0;
    }
    POINT screen = pt;
    // GetWindowRect answers in screen coordinates, so the point must be converted before the two
    // are compared.
    ClientToScreen(hwnd_, &screen);
    RECT window;
    GetWindowRect(hwnd_, &window);
    if (!CRect(window).PtInRect(screen)) {
        Notify(LBN_SELCANCEL);
        return 0;
    }
    const LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    // With the capture held, a press on the scroll bar arrives as a client message; it is passed
    // on as a non-client press with the part found by WM_NCHITTEST.
    DefWindowProc(hwnd_, WM_NCLBUTTONDOWN, static_cast<WPARAM>(SendMessage(hwnd_, WM_NCHITTEST, 0, at)), at);
    // Checked again, as the list may have been closed while the scroll bar was worked.
    if (DroppedDown()) SetCapture(hwnd_);
    return 0;
}

void ListBoxControl::HoverSelect(POINT pt) {
    const int index = ItemAt(pt, false);
    // Nothing happens while the pointer stays on the same item. The selection changes silently
    // here; OnButtonUp reports it.
    if (index < 0 || index == selected_) return;
    SelectOnly(index);
    SetCaret(index);
}

LRESULT ListBoxControl::OnDoubleClick() {
    if (DroppedDown()) return 0;
    if (Style() & LBS_NOTIFY) Notify(LBN_DBLCLK);
    return 0;
}

LRESULT ListBoxControl::OnMouseMove(WPARAM keys, LPARAM lParam) {
    const POINT pt = MousePoint(lParam);
    if (DroppedDown()) {
        if (Client().PtInRect(pt)) {
            HoverSelect(pt);
        } else if (keys & MK_LBUTTON) {
            const int index = ItemAt(pt, true);
            if (index >= 0) HoverSelect(ItemRect(index).CenterPoint());
        }
        return 0;
    }
    if (!tracking_ || GetCapture() != hwnd_) return 0;
    const int index = ItemAt(pt, true);
    if (index < 0) return 0;
    if (Multiple()) {
        // Dragging in a LBS_MULTIPLESEL list moves the caret and leaves the toggled items as they
        // are.
        SetCaret(index);
        EnsureVisible(index);
    } else {
        // In an extended list the drag counts as Shift held, so the run grows or shrinks from the
        // item pressed first.
        MoveTo(index, Extended(), false);
    }
    return 0;
}

LRESULT ListBoxControl::OnButtonUp(LPARAM lParam) {
    if (DroppedDown()) {
        const POINT pt = MousePoint(lParam);
        // A release off the items, for instance on the blank part below them, chooses nothing and
        // the list stays open.
        if (Client().PtInRect(pt) && ItemAt(pt, false) >= 0) Notify(LBN_SELCHANGE);
        return 0;
    }
    if (!tracking_) return 0;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this window.
    tracking_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
    if (items_.Count() > 0) NotifySelChange();
    return 0;
}

LRESULT ListBoxControl::OnCaptureChanged() {
    tracking_ = false;
    return 0;
}

// The owner of a list that wants the keys (LBS_WANTKEYBOARDINPUT) sees
// each first: -2 it handled the key, -1 the list goes on, an index moves
// the caret there.
LRESULT ListBoxControl::OnKeyDown(WPARAM key) {
    if ((Style() & LBS_WANTKEYBOARDINPUT) && !InCombo()) {
        // The key goes in the low word and the caret's index in the high word.
        const auto answer = static_cast<int>(SendMessage(Owner(), WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(key), static_cast<WORD>(caret_)),
                                                         static_cast<LPARAM>(hwnd_.value)));
        if (answer == -2) return 0;
        if (answer >= 0) return KeyTo(answer);
    }
    const int count = items_.Count();
    if (count == 0) return 0;
    const int page = PageSize();
    const bool sideways = extent_ > Client().Width() && (bars_ & WS_HSCROLL);
    // With nothing selected yet, the first arrow selects the caret's item.
    const int step = SeveralSelections() || selected_ >= 0 ? 1 : 0;
    switch (key) {
    case VK_UP: return KeyTo(caret_ - step);
    case VK_DOWN: return KeyTo(caret_ + step);
    case VK_LEFT: return sideways ? OnScroll(false, SB_LINELEFT) : KeyTo(caret_ - 1);
    case VK_RIGHT: return sideways ? OnScroll(false, SB_LINERIGHT) : KeyTo(caret_ + 1);
    // The first press goes to the top row, further ones back a page less one row: with top 10,
    // page 5 and caret 12, the caret goes to 10 and then to 10 - 5 + 1 = 6.
    case VK_PRIOR: return KeyTo(caret_ != top_ ? top_ : caret_ - page + 1);
    case VK_NEXT: {
        const int bottom = top_ + page - 1;
        // With top 0, page 5 and caret 2, the caret goes to 4 and then to 8, where MoveTo scrolls
        // so that row 4 is on top. KeyTo clamps a target past the end.
        return KeyTo(caret_ != bottom ? bottom : caret_ + page - 1);
    }
    case VK_HOME: return KeyTo(0);
    case VK_END: return KeyTo(count - 1);
    case VK_SPACE:
        if (Multiple() || (Extended() && KeyHeld(VK_CONTROL))) {
            Select(caret_, !IsSelected(caret_));
            // The toggled item becomes the start of a later Shift run.
            anchor_ = caret_;
            NotifySelChange();
        }
        return 0;
    default: return 0;
    }
}

LRESULT ListBoxControl::KeyTo(int index) {
    if (items_.Count() == 0) return 0;
    // Callers may pass any index, such as caret_ - 1 at the first item, which becomes 0.
    index = std::clamp(index, 0, items_.Count() - 1);
    const bool extended = Extended();
    MoveTo(index, extended && KeyHeld(VK_SHIFT), extended && KeyHeld(VK_CONTROL));
    // Sent even if clamping left the caret where it was.
    NotifySelChange();
    return 0;
}

// A typed character extends the prefix while typing goes on, else starts
// one; the search starts after the caret for a new prefix and at it for a
// longer one. A list without texts asks its owner (WM_CHARTOITEM) when it
// wants the keys.
LRESULT ListBoxControl::OnChar(WPARAM code) {
    const auto ch = static_cast<unsigned char>(code);
    if (!HasStrings()) {
        if (!(Style() & LBS_WANTKEYBOARDINPUT)) return 0;
        const auto answer = static_cast<int>(SendMessage(Owner(), WM_CHARTOITEM, MAKEWPARAM(ch, static_cast<WORD>(caret_)),
                                                         static_cast<LPARAM>(hwnd_.value)));
        return answer >= 0 ? KeyTo(answer) : 0;
    }
    // Control characters such as Backspace or Enter do not join the prefix.
    if (ch < ' ') return 0;
    const std::string& sought = typeAhead_.Add(static_cast<char>(ch));
    const int found = items_.FindText(typeAhead_.Continues() ? caret_ - 1 : caret_, sought, false);
    return found >= 0 ? KeyTo(found) : 0;
}

LRESULT ListBoxControl::OnFocus(bool focused) {
    focused_ = focused;
    // Losing the capture leads to OnCaptureChanged, which ends the tracking, so the later button
    // release sends no LBN_SELCHANGE.
    if (!focused && tracking_ && GetCapture() == hwnd_) ReleaseCapture();
    // Drawn whole: the owner of a row that changed meanwhile (a colour
    // picked in a popup that had the focus) must show it, not only the
    // focus moving.
    InvalidateItem(caret_);
    if (!InCombo()) Notify(focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return 0;
}

LRESULT ListBoxControl::OnScroll(bool vertical, WORD code) {
    // Vertical positions count items, horizontal ones count pixels; both are given as line step,
    // page step and total.
    const ScrollSteps steps = vertical ? ScrollSteps{1, PageSize(), items_.Count()}
                                       : ScrollSteps{std::max(1, itemHeight_ / 2), Client().Width(), extent_};
    const std::optional<int> position =
        ScrolledPosition(hwnd_, vertical ? SB_VERT : SB_HORZ, code, vertical ? top_ : xOffset_, steps);
    // No position means this scroll code asks for no move.
    if (!position) return 0;
    if (vertical) ScrollTo(*position, xOffset_);
    else ScrollTo(top_, *position);
    return 0;
}

LRESULT ListBoxControl::OnWheel(WPARAM wParam) {
    // Whole notches count: a delta of -240 is -2 notches and moves the top down 6 rows, while 60
    // gives 0.
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    ScrollTo(top_ - notches * kListBoxWheelLines, xOffset_);
    return 0;
}

LRESULT ListBoxControl::AddString(LPARAM lParam) {
    ListBoxItems::Item item = MakeItem(lParam);
    // -1 asks for the end of the list.
    const int index = (Style() & LBS_SORT) ? SortedPosition(item) : -1;
    return InsertItem(index, std::move(item));
}

LRESULT ListBoxControl::InsertString(int index, LPARAM lParam) {
    // -1 and Count() both pass, as either can stand for the end; anything outside is refused
    // before an item is made.
    if (index < -1 || index > items_.Count()) return LB_ERR;
    return InsertItem(index, MakeItem(lParam));
}

LRESULT ListBoxControl::DeleteString(int index) {
    if (!items_.Valid(index)) return LB_ERR;
    // Sent before the erase, since the message carries the item's data.
    SendDeleteItem(index);
    items_.Erase(index);
    const auto shift = [index](int& at) {
        if (at > index) --at;
    };
    // The index is cleared before the shift, so -1 is left alone by it. With item 1 deleted, a
    // selection of 3 becomes 2.
    if (selected_ == index) selected_ = -1;
    shift(selected_);
    if (anchor_ == index) anchor_ = -1;
    shift(anchor_);
    shift(caret_);
    // The caret keeps its number and so lands on the item that followed. If the last of three
    // items goes, caret 2 becomes 1; an empty list has caret 0.
    caret_ = std::clamp(caret_, 0, std::max(items_.Count() - 1, 0));
    // top_ needs no shift of its own, as this clamps it to the shorter list.
    ItemsChanged();
    return items_.Count();
}

LRESULT ListBoxControl::ResetContent() {
    for (int index = 0; index < items_.Count(); ++index) SendDeleteItem(index);
    items_.Clear();
    selected_ = -1;
    caret_ = 0;
    anchor_ = -1;
    top_ = 0;
    ItemsChanged();
    return TRUE;
}

LRESULT ListBoxControl::GetText(int index, LPSTR buffer) const {
    if (!items_.Valid(index) || !buffer) return LB_ERR;
    // Without texts the buffer receives the raw bytes of the item data and no closing zero.
    if (!HasStrings()) {
        std::memcpy(buffer, &items_[index].data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
    }
    const std::string& text = items_[index].text;
    // The message carries no buffer size; the caller needs room for LB_GETTEXTLEN bytes plus the
    // zero.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT ListBoxControl::GetTextLength(int index) const {
    if (!items_.Valid(index)) return LB_ERR;
    return HasStrings() ? static_cast<LRESULT>(items_[index].text.size()) : sizeof(ULONG_PTR);
}

// A list without texts looks for the item data.
LRESULT ListBoxControl::Find(int start, LPARAM lParam, bool exact) const {
    if (!HasStrings()) return items_.FindData(start, static_cast<ULONG_PTR>(lParam));
    const auto* text = reinterpret_cast<LPCSTR>(lParam);
    // A null text finds nothing.
    return text ? items_.FindText(start, text, exact) : LB_ERR;
}

LRESULT ListBoxControl::SelectString(int start, LPARAM lParam) {
    const auto index = static_cast<int>(Find(start, lParam, false));
    if (index < 0) return LB_ERR;
    // Here the match joins the items already selected; in a list of one selection it replaces the
    // old one.
    if (SeveralSelections()) {
        Select(index, true);
        SetCaret(index);
        EnsureVisible(index);
    } else {
        SetCurSel(index);
    }
    return index;
}

// -1 takes the selection away, and answers LB_ERR as Windows does.
LRESULT ListBoxControl::SetCurSel(int index) {
    if (SeveralSelections() || index < -1 || index >= items_.Count()) return LB_ERR;
    // Runs for -1 too: it clears selected_, and the redraw of row -1 is dropped by RedrawItem. No
    // LBN_SELCHANGE follows a selection set by message.
    SelectOnly(index);
    if (index < 0) return LB_ERR;
    SetCaret(index);
    EnsureVisible(index);
    return index;
}

// A list of several selections answers the caret's item.
LRESULT ListBoxControl::GetCurSel() const {
    if (SeveralSelections()) return items_.Count() > 0 ? caret_ : LB_ERR;
    // With nothing selected this is -1, the same value as LB_ERR.
    return selected_;
}

LRESULT ListBoxControl::SetSel(bool select, int index) {
    if (!SeveralSelections() || index < -1 || index >= items_.Count()) return LB_ERR;
    if (index == -1) {
        // On an empty list the span 0 to -1 is swapped to -1 to 0, and Select drops both as
        // invalid.
        SelectSpan(0, items_.Count() - 1, select);
        return LB_OKAY;
    }
    Select(index, select);
    // Deselecting leaves the anchor where it was.
    if (select) anchor_ = index;
    return LB_OKAY;
}

LRESULT ListBoxControl::GetSel(int index) const {
    if (!items_.Valid(index)) return LB_ERR;
    return IsSelected(index) ? 1 : 0;
}

LRESULT ListBoxControl::GetSelCount() const { return SeveralSelections() ? items_.SelectedCount() : LB_ERR; }

LRESULT ListBoxControl::GetSelItems(int most, int* indexes) const {
    if (!SeveralSelections() || !indexes) return LB_ERR;
    int found = 0;
    // Stops at the caller's limit, so no more than most indexes are written, in rising order.
    for (int index = 0; index < items_.Count() && found < most; ++index) {
        if (items_[index].selected) indexes[found++] = index;
    }
    return found;
}

LRESULT ListBoxControl::SelectRange(bool select, int first, int last) {
    if (!SeveralSelections()) return LB_ERR;
    // A range with nothing in it still answers LB_OKAY.
    if (items_.Count() == 0 || first > last || first >= items_.Count()) return LB_OKAY;
    // With 5 items a range of 3 to 9 becomes 3 to 4.
    SelectSpan(std::max(first, 0), std::min(last, items_.Count() - 1), select);
    return LB_OKAY;
}

LRESULT ListBoxControl::SetCaretIndex(int index) {
    if (!items_.Valid(index)) return LB_ERR;
    SetCaret(index);
    EnsureVisible(index);
    return LB_OKAY;
}

LRESULT ListBoxControl::SetAnchorIndex(int index) {
    if (index != -1 && !items_.Valid(index)) return LB_ERR;
    anchor_ = index;
    return LB_OKAY;
}

LRESULT ListBoxControl::SetTopIndex(int index) {
    if (!items_.Valid(index)) return LB_ERR;
    // ScrollTo clamps the request: with 10 items and 4 rows showing, asking for 8 puts 6 on top
    // and still answers LB_OKAY.
    ScrollTo(index, xOffset_);
    return LB_OKAY;
}

LRESULT ListBoxControl::GetItemRect(int index, RECT* rect) const {
    if (!items_.Valid(index) || !rect) return LB_ERR;
    *rect = ItemRect(index);
    return LB_OKAY;
}

LRESULT ListBoxControl::GetItemData(int index) const {
    return items_.Valid(index) ? static_cast<LRESULT>(items_[index].data) : LB_ERR;
}

LRESULT ListBoxControl::SetItemData(int index, LPARAM data) {
    if (!items_.Valid(index)) return LB_ERR;
    items_[index].data = static_cast<ULONG_PTR>(data);
    return LB_OKAY;
}

// One height for all items, or in a list of varying heights the item's.
LRESULT ListBoxControl::SetItemHeight(int index, int height) {
    if (height <= 0 || height > kMaxItemHeight) return LB_ERR;
    if (VariableHeights()) {
        if (!items_.Valid(index)) return LB_ERR;
        items_[index].height = height;
    } else {
        itemHeight_ = height;
        // A new common height changes how many rows fit, so the window is cut again before the
        // layout.
        KeepIntegralHeight();
    }
    ItemsChanged();
    return LB_OKAY;
}

LRESULT ListBoxControl::GetItemHeight(int index) const {
    if (!VariableHeights()) return itemHeight_;
    return items_.Valid(index) ? items_[index].height : LB_ERR;
}

// No stops: every 32 dialog units; one: every that many; more: at each.
LRESULT ListBoxControl::SetTabStops(int count, const int* stops) {
    if (!(Style() & LBS_USETABSTOPS)) return FALSE;
    tabStops_.clear();
    // The stops are copied, so the caller's array may go after the call.
    if (count > 0 && stops) tabStops_.assign(stops, stops + count);
    Redraw();
    return TRUE;
}

LRESULT ListBoxControl::SetHorizontalExtent(int extent) {
    extent_ = std::max(extent, 0);
    // A smaller extent may leave the view scrolled too far right; this pulls it back.
    ScrollTo(top_, xOffset_);
    UpdateScrollBars();
    return 0;
}

// The nearest item in the low word; the high word is 1 when the point is
// on no item.
LRESULT ListBoxControl::ItemFromPoint(LPARAM lParam) const {
    const POINT pt = MousePoint(lParam);
    const int nearest = ItemAt(pt, true);
    // Asks ItemAt twice: the nearest item gives the index, the strict answer tells whether the
    // point is really on it.
    const bool outside = !Client().PtInRect(pt) || ItemAt(pt, false) < 0;
    // An empty list has no nearest item; it answers index 0 with the high word 1.
    return MAKELONG(static_cast<WORD>(std::max(nearest, 0)), outside ? 1 : 0);
}

ListBoxItems::Item ListBoxControl::MakeItem(LPARAM lParam) const {
    ListBoxItems::Item item;
    if (HasStrings()) {
        if (const auto* text = reinterpret_cast<LPCSTR>(lParam)) item.text = text;
    } else {
        item.data = static_cast<ULONG_PTR>(lParam);
    }
    return item;
}

int ListBoxControl::InsertItem(int index, ListBoxItems::Item item) {
    // A first value for the height; a list of varying heights replaces it once the item has been
    // measured.
    item.height = itemHeight_;
    // The index really taken comes back, which matters when -1 was passed.
    const int at = items_.Insert(index, std::move(item));
    const auto shift = [at](int& i) {
        if (i >= at) ++i;
    };
    // The caret stays where it is, as the focus rectangle does.
    if (selected_ >= 0) shift(selected_);
    if (anchor_ >= 0) shift(anchor_);
    // Must follow the insertion, as MeasureItem reads the item's data and stores the height in
    // place.
    if (VariableHeights()) MeasureItem(at);
    ItemsChanged();
    return at;
}

// Texts sort without case; items without texts as the owner compares
// them (WM_COMPAREITEM: item 1 is in the list, item 2 the new one).
int ListBoxControl::SortedPosition(const ListBoxItems::Item& item) const {
    if (HasStrings()) {
        // The result is negative when the listed item sorts before the new one and positive when
        // after, the same sense WM_COMPAREITEM answers in.
        return items_.SortedPosition([&](const ListBoxItems::Item& other) { return CompareItemText(other.text, item.text); });
    }
    const auto id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    return items_.SortedPosition([&](const ListBoxItems::Item& other) {
        COMPAREITEMSTRUCT compare;
        compare.CtlType = ODT_LISTBOX;
        compare.CtlID = id;
        compare.hwndItem = hwnd_;
        // Gets the index from the item's address, so the items must lie in one block and be passed
        // by reference.
        compare.itemID1 = static_cast<UINT>(&other - &items_[0]);
        compare.itemData1 = other.data;
        // The new item is not in the list yet and has no index.
        compare.itemID2 = static_cast<UINT>(-1);
        compare.itemData2 = item.data;
        return static_cast<int>(SendMessage(Owner(), WM_COMPAREITEM, id, reinterpret_cast<LPARAM>(&compare)));
    });
}

void ListBoxControl::MeasureItem(int index) {
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    measure.itemID = static_cast<UINT>(index);
    measure.itemWidth = static_cast<UINT>(Client().Width());
    measure.itemHeight = static_cast<UINT>(itemHeight_);
    measure.itemData = items_[index].data;
    SendMessage(Owner(), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // A height of 0 would make rows that cannot be hit and take no space, so at least 1 is kept.
    items_[index].height = std::clamp(static_cast<int>(measure.itemHeight), 1, kMaxItemHeight);
}

void ListBoxControl::SendDeleteItem(int index) const {
    // A list drawn by the control itself reports an item just when data was attached to it, as the
    // owner may then have something to free.
    if (!OwnerDrawn() && items_[index].data == 0) return;
    DELETEITEMSTRUCT item;
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    item.itemID = static_cast<UINT>(index);
    item.hwndItem = hwnd_;
    item.itemData = items_[index].data;
    SendMessage(Owner(), WM_DELETEITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// While redraw is off only the need is kept: the view is laid out once
// redraw is on again, or first when something asks where items show.
void ListBoxControl::ItemsChanged() {
    RedrawWhole();
    layoutDue_ = RedrawOff();
    if (layoutDue_) return;
    ScrollTo(top_, xOffset_);
    // Needed even if the position stays, because the range follows the item count.
    UpdateScrollBars();
}

void ListBoxControl::LayOut() {
    layoutDue_ = false;
    // Just clamps the position; the scroll bars wait for redraw to come on, when OnSetRedraw calls
    // ItemsChanged.
    ScrollTo(top_, xOffset_);
}

// Until the next paint every item is drawn whole, even one whose
// selection changes meanwhile: an owner would draw only its selection
// over a row that was never drawn.
void ListBoxControl::RedrawWhole() {
    reselected_.clear();
    wholePending_ = true;
    Redraw();
}

bool ListBoxControl::IsSelected(int index) const {
    // Lists of several selections keep a flag in each item, the others the single index selected_;
    // ask here rather than reading either directly.
    return SeveralSelections() ? items_.Valid(index) && items_[index].selected : index == selected_;
}

void ListBoxControl::Select(int index, bool selected) {
    // An item that already has the wanted state is not redrawn, so callers may run over the whole
    // list cheaply.
    if (!items_.Valid(index) || items_[index].selected == selected) return;
    items_[index].selected = selected;
    RedrawItem(index);
}

void ListBoxControl::SelectOnly(int index) {
    if (SeveralSelections()) {
        for (int i = 0; i < items_.Count(); ++i) Select(i, i == index);
        return;
    }
    if (index == selected_) return;
    // The new index is stored before the old row is queued, so both rows paint with the new state.
    RedrawItem(std::exchange(selected_, index));
    RedrawItem(index);
}

void ListBoxControl::SelectSpan(int from, int to, bool selected) {
    if (from > to) std::swap(from, to);
    for (int index = from; index <= to; ++index) Select(index, selected);
}

// A list of one selection selects the item; LBS_MULTIPLESEL only moves
// the caret; LBS_EXTENDEDSEL selects the item alone, or with Shift the
// run from the anchor, or with Ctrl only moves the caret.
void ListBoxControl::MoveTo(int index, bool shift, bool control) {
    if (!items_.Valid(index)) return;
    if (!(Style() & LBS_NOSEL)) {
        if (Extended() && shift) {
            // Without an anchor the run starts at the caret, so this has to happen before SetCaret
            // moves it.
            if (!items_.Valid(anchor_)) anchor_ = caret_;
            for (int i = 0; i < items_.Count(); ++i) {
                // With anchor 3, Shift to 6 selects 3 to 6; Shift to 1 next selects 1 to 3 and
                // clears 4 to 6, the anchor staying at 3.
                Select(i, i >= std::min(anchor_, index) && i <= std::max(anchor_, index));
            }
        } else if (!Multiple() && !control) {
            SelectOnly(index);
            anchor_ = index;
        }
    }
    SetCaret(index);
    EnsureVisible(index);
}

void ListBoxControl::SetCaret(int index) {
    if (index == caret_) return;
    const int old = std::exchange(caret_, index);
    // The caret shows as a focus rectangle, so without the focus there is nothing to redraw.
    if (focused_) {
        RedrawItem(old);
        RedrawItem(index);
    }
}

void ListBoxControl::NotifySelChange() const {
    if (Style() & LBS_NOTIFY) Notify(LBN_SELCHANGE);
}

// A pixel above and below the text, as in the rows of combo boxes, trees
// and list views: the 宋体 face's ideographs fill their whole cell, and
// rows of bare cells run into each other.
int ListBoxControl::DefaultItemHeight() const {
    return WithFontDC([](HDC hdc) {
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);
        return std::max(1, static_cast<int>(metrics.tmHeight) + 2);
    });
}

int ListBoxControl::HeightOf(int index) const { return VariableHeights() ? items_[index].height : itemHeight_; }

int ListBoxControl::PageSize() const { return PageSizeFrom(top_); }

int ListBoxControl::PageSizeFrom(int top) const {
    const int height = Client().Height();
    // Whole rows count: a client height of 100 with rows of 16 gives 6. At least 1 is answered, so
    // that paging has a row to work with even in a very low window.
    if (!VariableHeights()) return std::max(1, height / itemHeight_);
    int count = 0;
    for (int index = top, y = 0; index < items_.Count(); ++index) {
        y += HeightOf(index);
        // Rows of 30, 40 and 50 in a height of 100 end at 30, 70 and 120, so 2 fit.
        if (y > height) break;
        ++count;
    }
    return std::max(1, count);
}

int ListBoxControl::TopToShowAtBottom(int index) const {
    if (!VariableHeights()) return std::max(0, index - PageSize() + 1);
    const int height = Client().Height();
    int top = index;
    // Walks upwards while another whole row fits: for item 2 of heights 30, 40 and 50 in 100, y is
    // 50, then 90, and 120 is too much, so the top is 1.
    for (int y = HeightOf(index); top > 0 && y + HeightOf(top - 1) <= height; --top) y += HeightOf(top - 1);
    return top;
}

// The furthest the list scrolls: from here the last item is just wholly visible.
int ListBoxControl::LastTop() const { return items_.Count() == 0 ? 0 : TopToShowAtBottom(items_.Count() - 1); }

CRect ListBoxControl::ItemRect(int index) const {
    int y = 0;
    if (VariableHeights()) {
        // Adds the rows between the top and the item; for an item above the top the next loop
        // subtracts instead, giving a negative y.
        for (int i = top_; i < index; ++i) y += HeightOf(i);
        for (int i = index; i < top_; ++i) y -= HeightOf(i);
    } else {
        // With top 3 and rows of 16, item 5 starts at 2 * 16 = 32.
        y = (index - top_) * itemHeight_;
    }
    // At least the client width, so selection bars reach the right edge even when the extent is
    // smaller.
    const int right = std::max(Client().right, extent_) - xOffset_;
    return {-xOffset_, y, right, y + HeightOf(index)};
}

int ListBoxControl::ItemAt(POINT pt, bool nearest) const {
    const int count = items_.Count();
    if (count == 0) return -1;
    const CRect client = Client();
    // Above the list the row just before the top is the nearest, so dragging there scrolls up a
    // row at a time.
    if (pt.y < 0) return nearest ? std::max(top_ - 1, 0) : -1;
    if (!nearest && !client.PtInRect(pt)) return -1;
    int index = top_;
    for (int y = 0; index < count; ++index) {
        y += HeightOf(index);
        if (pt.y < y) break;
    }
    // For the nearest item, a point below the client area is handled further down, even if a
    // hidden row lies under it.
    if (index < count && (pt.y < client.bottom || !nearest)) return index;
    if (!nearest) return -1;
    const int lastShown = std::min(top_ + PageSize(), count) - 1;
    // Below the window the answer is one row past the last shown, so a drag scrolls down: with top
    // 2, page 4 and many items, that is 6. In the blank space after the last item it is the last
    // item.
    return pt.y >= client.bottom ? std::min(lastShown + 1, count - 1) : count - 1;
}

void ListBoxControl::ScrollTo(int top, int xOffset) {
    // Keeps top_ between 0 and LastTop, so callers need not check the position they ask for.
    top = std::clamp(top, 0, LastTop());
    xOffset = std::clamp(xOffset, 0, std::max(0, extent_ - Client().Width()));
    // Unchanged positions cost no repaint; callers that changed a range or page must update the
    // scroll bars themselves.
    if (top == top_ && xOffset == xOffset_) return;
    top_ = top;
    xOffset_ = xOffset;
    UpdateScrollBars();
    RedrawWhole();
}

void ListBoxControl::EnsureVisible(int index) {
    if (!items_.Valid(index)) return;
    if (index < top_) {
        ScrollTo(index, xOffset_);
    } else if (index >= top_ + PageSize()) {
        // Scrolls just far enough to show the item as the lowest whole row, where an item above
        // the view becomes the top row.
        ScrollTo(TopToShowAtBottom(index), xOffset_);
    }
}

// Without LBS_DISABLENOSCROLL a bar with nothing to scroll hides.
void ListBoxControl::UpdateScrollBars() const {
    // ItemsChanged comes back here when redraw is turned on.
    if (RedrawOff()) return;
    const UINT keep = (Style() & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if (bars_ & WS_VSCROLL) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | keep;
        // Windows lets the position go up to nMax - nPage + 1: with 10 items and a page of 4 that
        // is 9 - 4 + 1 = 6, the same as LastTop for rows of one height.
        info.nMax = std::max(items_.Count() - 1, 0);
        info.nPage = static_cast<UINT>(items_.Count() > 0 ? PageSize() : 0);
        info.nPos = top_;
        SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    }
    if (bars_ & WS_HSCROLL) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | keep;
        // In pixels the same sum holds: an extent of 300 in a width of 200 scrolls to 299 - 200 +
        // 1 = 100, the limit ScrollTo uses.
        info.nMax = std::max(extent_ - 1, 0);
        info.nPage = static_cast<UINT>(Client().Width());
        info.nPos = xOffset_;
        SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    }
}

// Unless LBS_NOINTEGRALHEIGHT, the list is cut to show no part of an item.
void ListBoxControl::KeepIntegralHeight() {
    if ((Style() & LBS_NOINTEGRALHEIGHT) || VariableHeights() || sizing_) return;
    const int height = Client().Height();
    const int spare = height % itemHeight_;
    // A window lower than one row is left alone, as cutting it would leave no height at all.
    if (spare == 0 || height < itemHeight_) return;
    RECT window;
    GetWindowRect(hwnd_, &window);
    sizing_ = true;
    // The spare pixels come off the outer height, which keeps borders and scroll bar: a client
    // height of 100 with rows of 16 loses 4.
    SetWindowPos(hwnd_, HWND(), 0, 0, window.right - window.left, window.bottom - window.top - spare,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    sizing_ = false;
}

void ListBoxControl::RedrawItem(int index) {
    if (!items_.Valid(index) || RedrawOff()) return;
    // With a whole repaint pending the row is drawn entirely anyway, so it must not be listed as
    // merely reselected.
    if (!wholePending_) reselected_.push_back(index);
    InvalidateItem(index);
}

void ListBoxControl::InvalidateItem(int index) {
    if (!items_.Valid(index) || RedrawOff()) return;
    // Cut to the client area, as rows scrolled out of view have rectangles outside it.
    const RECT rect = ItemRect(index) & Client();
    InvalidateRect(hwnd_, &rect, FALSE);
}

// An owner-drawn item whose selection alone changed is drawn with
// ODA_SELECT over what it shows; every other item on the background.
void ListBoxControl::Paint(HDC hdc) {
    // The owner may set colours on the device context here, so the disabled text colour has to
    // come after it.
    const HBRUSH background = ParentColors(hdc, WM_CTLCOLORLISTBOX);
    if (!Enabled()) SetTextColor(hdc, LookPainter::DisabledTextColor());
    SetBkMode(hdc, TRANSPARENT);
    CRect dirty;
    GetClipBox(hdc, &dirty);
    const CRect client = Client();
    int bottom = 0;
    // Starts at the top row and ends with the one that reaches the bottom edge, which may show in
    // part.
    for (int index = top_; index < items_.Count() && bottom < client.bottom; ++index) {
        const CRect rect = ItemRect(index);
        bottom = rect.bottom;
        if (!(rect & dirty).IsRectEmpty() || rect.IsRectEmpty()) {
            const bool reselected =
                painted_ && std::find(reselected_.begin(), reselected_.end(), index) != reselected_.end();
            const UINT action = reselected && OwnerDrawn() ? ODA_SELECT : ODA_DRAWENTIRE;
            // Skipped for ODA_SELECT, where the owner builds on what the row already shows.
            if (action == ODA_DRAWENTIRE) FillRect(hdc, &rect, background);
            PaintItem(hdc, index, action);
        }
    }
    const RECT below{client.left, bottom, client.right, client.bottom};
    FillRect(hdc, &below, background);
    // Reset after drawing, so changes from now on are collected for the next paint.
    reselected_.clear();
    wholePending_ = false;
    painted_ = true;
}

void ListBoxControl::PaintItem(HDC hdc, int index, UINT action) const {
    const CRect rect = ItemRect(index);
    if (OwnerDrawn()) {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.itemID = static_cast<UINT>(index);
        item.itemAction = action;
        item.itemState = ItemState(index);
        item.hDC = hdc;
        item.rcItem = rect;
        item.itemData = items_[index].data;
        // The owner may select fonts, colours or clipping; restoring the context keeps them out of
        // the next row.
        const int saved = SaveDC(hdc);
        SendDrawItem(item);
        RestoreDC(hdc, saved);
        return;
    }
    const bool selected = IsSelected(index);
    if (selected) LookPainter::Selection(hdc, rect);
    // The old colour is kept to be put back after the text, since the rows share one device
    // context.
    const COLORREF oldColor = selected ? SetTextColor(hdc, LookPainter::SelectionTextColor()) : COLORREF();
    PaintText(hdc, index, rect);
    if (selected) SetTextColor(hdc, oldColor);
    if (focused_ && index == caret_ && ShowsFocusRect()) LookPainter::FocusRect(hdc, rect);
}

// With LBS_USETABSTOPS a tab moves the text on to the next stop (dialog
// units of the font: a quarter of its average character width).
void ListBoxControl::PaintText(HDC hdc, int index, const CRect& rect) const {
    const std::string_view text = items_[index].text;
    const int left = rect.left + kListTextIndent;
    if (!(Style() & LBS_USETABSTOPS)) {
        TextOut(hdc, left, rect.top, text.data(), static_cast<int>(text.size()));
        return;
    }
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    // With an average width of 8, the default 32 units come to 32 * 8 / 4 = 64 pixels.
    const auto pixels = [&](int units) { return units * static_cast<int>(metrics.tmAveCharWidth) / 4; };
    const auto nextStop = [&](int x) {
        const int offset = x - left;
        for (int stop : tabStops_) {
            // Takes the first listed stop beyond the current offset, so the stops are expected in
            // rising order. Past the last one, the even default spacing below takes over.
            if (tabStops_.size() > 1 && pixels(stop) > offset) return left + pixels(stop);
        }
        // At least 1, as the next line divides by it.
        const int every = std::max(1, pixels(tabStops_.size() == 1 ? tabStops_[0] : kDefaultTabStop));
        // Moves strictly forward: with stops every 64, an offset of 50 goes to 64 and one of 64
        // goes to 128.
        return left + (offset / every + 1) * every;
    };
    int x = left;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without another tab, find gives npos and the run reaches to the end. "a\tb" gives "a",
        // then "b" from 2 to 3; start becomes 4, past the size of 3, and the loop ends.
        const std::size_t tab = std::min(text.find('\t', start), text.size());
        const std::string_view run = text.substr(start, tab - start);
        TextOut(hdc, x, rect.top, run.data(), static_cast<int>(run.size()));
        SIZE size{};
        GetTextExtentPoint32(hdc, run.data(), static_cast<int>(run.size()), &size);
        x = nextStop(x + size.cx);
        start = tab + 1;
    }
}

UINT ListBoxControl::ItemState(int index) const {
    return (IsSelected(index) ? ODS_SELECTED : 0) | (focused_ && index == caret_ ? ODS_FOCUS : 0);
}

}  // namespace plat::detail
