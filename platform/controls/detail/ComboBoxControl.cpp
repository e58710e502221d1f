/*
 * Joins a field, a list box and, except for CBS_DROPDOWNLIST, an edit into one control. The list
 * holds the items and the selection, and most CB_ messages are passed to it; the combo box adds
 * reported_, the selection its parent last knew of, to tell a new choice from an old one. Keys
 * arrive directly or through EditProc, go from OnKey to the list, and come back as WM_COMMAND
 * notifications that close the list or report the change. Two flags held during synchronous calls,
 * keyboard_ and settingEdit_, tell the notification handlers what caused the message they are
 * handling. OnCreate has to make the parts before the other handlers can use them.
 */
#include "platform/controls/detail/ComboBoxControl.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/detail/EditControl.h"
#include "platform/controls/detail/ItemText.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowStructs.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// The sunken edge round the field, and the ids of the parts.
constexpr int kComboEdge = 2;
constexpr int kComboListId = 1000;
constexpr int kComboEditId = 1001;
// OnCreate brings an owner's height down to this limit, while SetItemHeight refuses a larger one.
constexpr int kMaxFieldHeight = 255;
// How many items a dropped list shows at least (when it holds them).
constexpr int kMinVisibleItems = 30;

// CB_ messages the list answers as its LB_ twin.
struct ListTwin {
    UINT combo;
    UINT list;
};
// These need no more than the list's own answer, apart from adding and inserting, after which
// WindowProc refreshes reported_. Messages that also touch the edit or the field, such as
// CB_SETCURSEL, have cases of their own and do not belong here.
constexpr ListTwin kListTwins[] = {
    {CB_ADDSTRING, LB_ADDSTRING},
    {CB_INSERTSTRING, LB_INSERTSTRING},
    {CB_GETCOUNT, LB_GETCOUNT},
    {CB_GETCURSEL, LB_GETCURSEL},
    {CB_GETLBTEXT, LB_GETTEXT},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
    {CB_FINDSTRING, LB_FINDSTRING},
    {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
    {CB_GETITEMDATA, LB_GETITEMDATA},
    {CB_SETITEMDATA, LB_SETITEMDATA},
    {CB_GETTOPINDEX, LB_GETTOPINDEX},
    {CB_SETTOPINDEX, LB_SETTOPINDEX},
    {CB_GETHORIZONTALEXTENT, LB_GETHORIZONTALEXTENT},
    {CB_SETHORIZONTALEXTENT, LB_SETHORIZONTALEXTENT},
    {CB_INITSTORAGE, LB_INITSTORAGE},
};

// Null when the message has no twin, which sends it on to Default. The table is static, so the
// pointer stays valid.
const ListTwin* ListTwinOf(UINT message) {
    const auto* twin = std::find_if(std::begin(kListTwins), std::end(kListTwins),
                                    [message](const ListTwin& t) { return t.combo == message; });
    return twin == std::end(kListTwins) ? nullptr : twin;
}

// The list's style from the combo box's: its scroll bars are the list's.
DWORD ListStyleOf(DWORD combo) {
    // LBS_NOTIFY is what makes the list report selections, which OnListNotification depends on.
    // OnCreate adds WS_POPUP or WS_CHILD.
    DWORD style = WS_BORDER | LBS_NOTIFY | LBS_COMBOBOX | (combo & (WS_VSCROLL | WS_HSCROLL));
    const std::pair<DWORD, DWORD> options[] = {
        {CBS_SORT, LBS_SORT},
        {CBS_OWNERDRAWFIXED, LBS_OWNERDRAWFIXED},
        {CBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWVARIABLE},
        {CBS_HASSTRINGS, LBS_HASSTRINGS},
        {CBS_NOINTEGRALHEIGHT, LBS_NOINTEGRALHEIGHT},
        {CBS_DISABLENOSCROLL, LBS_DISABLENOSCROLL},
    };
    for (const auto& [from, to] : options) {
        if (combo & from) style |= to;
    }
    return style;
}

DWORD EditStyleOf(DWORD combo) {
    // No border here, as Paint draws the sunken edge round the whole field.
    DWORD style = WS_CHILD | WS_VISIBLE | ES_LEFT;
    if (combo & CBS_AUTOHSCROLL) style |= ES_AUTOHSCROLL;
    if (combo & CBS_UPPERCASE) style |= ES_UPPERCASE;
    if (combo & CBS_LOWERCASE) style |= ES_LOWERCASE;
    return style;
}

}  // namespace

LRESULT ComboBoxControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        // The scroll bar styles are meant for the list, so the combo box drops them before its own
        // frame is made. OnCreate still finds them in the CREATESTRUCT.
        SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(Style() & ~(WS_VSCROLL | WS_HSCROLL)));
        return Default(message, wParam, lParam);
    case WM_CREATE: return OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY: return OnDestroy();
    case WM_WINDOWPOSCHANGING: return OnPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_SIZE: return OnSize();
    case WM_SETFONT: return OnSetFont(wParam, lParam);
    case WM_GETFONT: return OnGetFont();
    case WM_SETREDRAW: return OnSetRedraw(wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(lParam);
    case WM_SETFOCUS:
        if (edit_) {
            // With an edit the focus is handed on, and FocusChanged runs later from its
            // EN_SETFOCUS.
            SetFocus(edit_);
        } else {
            FocusChanged(true);
        }
        return 0;
    case WM_KILLFOCUS:
        if (!edit_) FocusChanged(false);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return OnKey(wParam, message == WM_SYSKEYDOWN) ? 0 : Default(message, wParam, lParam);
    case WM_CHAR:
        // SendMessage returns after the list has sent its notifications, so the flag is set for
        // exactly those this key causes.
        keyboard_ = true;
        SendMessage(list_, WM_CHAR, wParam, lParam);
        keyboard_ = false;
        return 0;
    case WM_CANCELMODE: CloseUp(false); return 0;
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM: return ForwardOwnerDraw(message, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        // The parts ask the combo box for their colours; its parent decides, and a zero answer
        // falls back to the default brush.
        const LRESULT brush = SendMessage(GetParent(hwnd_), message, wParam, lParam);
        return brush ? brush : Default(message, wParam, lParam);
    }
    case WM_GETTEXT: return OnGetText(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return edit_ ? SendMessage(edit_, message, wParam, lParam) : static_cast<LRESULT>(ItemText(CurSel()).size());
    case WM_SETTEXT: return OnSetText(reinterpret_cast<LPCSTR>(lParam));
    case WM_ENABLE: return OnEnable(wParam != 0);
    case WM_GETDLGCODE: return OnGetDlgCode();
    case WM_UPDATEUISTATE: return OnUpdateUiState(wParam, lParam);
    case CB_SETCURSEL: return SetCurSel(wParam);
    case CB_SELECTSTRING: return SelectString(wParam, lParam);
    case CB_RESETCONTENT: return ResetContent();
    case CB_DELETESTRING: return DeleteString(wParam);
    case CB_SETITEMHEIGHT: return SetItemHeight(static_cast<int>(wParam), LOWORD(lParam));
    case CB_GETITEMHEIGHT: return GetItemHeight(static_cast<int>(wParam));
    case CB_LIMITTEXT:
        if (edit_) SendMessage(edit_, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL: return edit_ ? SendMessage(edit_, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!edit_) return CB_ERR;
        // The casts through SHORT keep the sign: 0xFFFF has to arrive as -1, which EM_SETSEL
        // treats specially, and not as 65535.
        SendMessage(edit_, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                    static_cast<SHORT>(HIWORD(lParam)));
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (wParam) {
            DropDown();
        } else {
            CloseUp(false);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE: return dropped_ ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: return GetDroppedRect(reinterpret_cast<RECT*>(lParam));
    case CB_SETDROPPEDWIDTH:
        // Zero, or any width below the window's own, has no effect, since DroppedRect takes the
        // larger of the two.
        droppedWidth_ = std::max(static_cast<int>(wParam), 0);
        return DroppedRect().Width();
    case CB_GETDROPPEDWIDTH: return DroppedRect().Width();
    case CB_SETEXTENDEDUI: extendedUi_ = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return extendedUi_ ? TRUE : FALSE;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default:
        if (const ListTwin* twin = ListTwinOf(message)) {
            const LRESULT result = ToList(twin->list, wParam, lParam);
            if (message == CB_ADDSTRING || message == CB_INSERTSTRING) {
                // An item added above the selected one moves its index. Without reading it again,
                // CloseUp would take the shifted index for a new choice, or restore the wrong item
                // on cancelling.
                reported_ = CurSel();
                Redraw();
            }
            return result;
        }
        return Default(message, wParam, lParam);
    }
}

// Stands in for the edit's window procedure so that the combo box sees the keys first. A key OnKey
// uses stops here; everything else goes on to EditControl. The combo box is found through the
// state pointer kept in the parent window, and without one the edit behaves as a plain edit.
LRESULT ComboBoxControl::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* combo = reinterpret_cast<ComboBoxControl*>(GetWindowLongPtr(GetParent(edit), kControlStateOffset));
    if (combo) {
        if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && combo->OnKey(wParam, message == WM_SYSKEYDOWN)) return 0;
        if (message == WM_GETDLGCODE && combo->dropped_) {
            // While the list is dropped, Enter and Escape must reach OnKey instead of working the
            // dialog's buttons.
            return ControlProc<EditControl>(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
        }
    }
    return ControlProc<EditControl>(edit, message, wParam, lParam);
}

// CBS_DROPDOWNLIST is 3, both CBS_SIMPLE (1) and CBS_DROPDOWN (2), so it serves as the mask for
// the kind.
DWORD ComboBoxControl::Kind() const { return Style() & CBS_DROPDOWNLIST; }

bool ComboBoxControl::DropsDown() const { return Kind() != CBS_SIMPLE; }

bool ComboBoxControl::OwnerDrawn() const { return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

// The field's height comes from the font, or from the owner (item -1)
// for an owner-drawn combo box. A drop-down combo box keeps the height
// it was made with for its list.
LRESULT ComboBoxControl::OnCreate(const CREATESTRUCT* create) {
    // Has to come first, as FieldHeight() is used below to size and place the list.
    fieldItemHeight_ = FontFieldItemHeight();
    const auto id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    if (OwnerDrawn()) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_COMBOBOX;
        measure.CtlID = id;
        measure.itemID = static_cast<UINT>(-1);
        // Filled in beforehand, so a parent that does not answer leaves the font's height in
        // place.
        measure.itemHeight = static_cast<UINT>(fieldItemHeight_);
        SendMessage(GetParent(hwnd_), WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&measure));
        fieldItemHeight_ = std::clamp(static_cast<int>(measure.itemHeight), 1, kMaxFieldHeight);
    }
    // Taken from the CREATESTRUCT, since the window's own style lost its scroll bar bits in
    // WM_NCCREATE.
    const auto style = static_cast<DWORD>(create->style);
    auto* self = reinterpret_cast<void*>(static_cast<std::uintptr_t>(hwnd_.value));
    if (DropsDown()) {
        // A popup can reach beyond the parent's client area, and WS_EX_NOACTIVATE keeps a click in
        // it from activating it. It starts hidden at 0, 0; DropDown places it each time.
        list_ = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_LISTBOX, "",
                               ListStyleOf(style) | WS_POPUP, 0, 0, create->cx, std::max(create->cy - FieldHeight(), 0),
                               hwnd_, HMENU(), HINSTANCE(), self);
    } else {
        list_ = CreateWindowEx(0, WC_LISTBOX, "", ListStyleOf(style) | WS_CHILD | WS_VISIBLE, 0, FieldHeight(), create->cx,
                               std::max(create->cy - FieldHeight(), 0), hwnd_, HMENU(static_cast<DWORD>(kComboListId)), HINSTANCE(), self);
    }
    if (Kind() != CBS_DROPDOWNLIST) {
        // Made with no size; Layout() gives it its place at the end.
        edit_ = CreateWindowEx(0, WC_EDIT, "", EditStyleOf(style), 0, 0, 0, 0, hwnd_, HMENU(static_cast<DWORD>(kComboEditId)), HINSTANCE(),
                               nullptr);
        SetWindowLongPtr(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboBoxControl::EditProc));
        // Goes through SetEditText, so the first text is not reported as an edit by the user.
        if (create->lpszName) SetEditText(create->lpszName);
    }
    // Returning -1 makes the creation of the combo box fail.
    if (!list_ || (Kind() != CBS_DROPDOWNLIST && !edit_)) return -1;
    if (DropsDown()) {
        // Sends the full height through OnPosChanging, which keeps it for the list and shrinks the
        // window to the field. With cy 200 and a field item of 18, the field is 18 + 4 + 2 = 24,
        // droppedHeight_ becomes 200 and 176 are left for the list.
        SetWindowPos(hwnd_, HWND(), 0, 0, create->cx, create->cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Layout();
    return 0;
}

LRESULT ComboBoxControl::OnDestroy() {
    // The dropped list is a popup, not a child, so it is destroyed here if it still exists; a
    // CBS_SIMPLE list goes with its parent.
    if (DropsDown() && IsWindow(list_)) DestroyWindow(list_);
    return 0;
}

// A new height for a drop-down combo box is its dropped list's.
LRESULT ComboBoxControl::OnPosChanging(WINDOWPOS* pos) {
    // A height equal to the field's is the control's own resizing, as in SetItemHeight, and must
    // not replace the stored list height.
    if (DropsDown() && !(pos->flags & SWP_NOSIZE) && pos->cy != FieldHeight()) {
        droppedHeight_ = pos->cy;
        pos->cy = FieldHeight();
    }
    return 0;
}

LRESULT ComboBoxControl::OnSize() {
    Layout();
    Redraw();
    return 0;
}

LRESULT ComboBoxControl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // The parts change without repainting; one Redraw at the end covers the field if the caller
    // asked for it.
    ControlWindow::OnSetFont(HFONT(static_cast<DWORD>(wParam)), FALSE);
    if (edit_) SendMessage(edit_, WM_SETFONT, wParam, FALSE);
    SendMessage(list_, WM_SETFONT, wParam, FALSE);
    // An owner-drawn field keeps the height its parent chose. Otherwise the new font must already
    // be stored, because FontFieldItemHeight measures with it.
    if (!OwnerDrawn()) {
        SetItemHeight(-1, FontFieldItemHeight());
    }
    if (LOWORD(lParam)) Redraw();
    return 0;
}

// The list box follows, and a closed drop-down list stays hidden.
LRESULT ComboBoxControl::OnSetRedraw(WPARAM on) {
    SetRedraw(on);
    SendMessage(list_, WM_SETREDRAW, on, 0);
    Redraw();
    return 0;
}

// A drop-down list drops at a press anywhere on it, the others at a
// press on the button.
LRESULT ComboBoxControl::OnButtonDown(LPARAM lParam) {
    const HWND focus = GetFocus();
    // Focus already in the field or its edit is left alone, so a press on the button does not
    // disturb it.
    if (focus != hwnd_ && (!edit_ || focus != edit_)) SetFocus(edit_ ? edit_ : hwnd_);
    if (!DropsDown()) return 0;
    if (Kind() == CBS_DROPDOWNLIST || ButtonRect().PtInRect(MousePoint(lParam))) {
        if (dropped_) {
            CloseUp(true);
        } else {
            DropDown();
        }
    }
    return 0;
}

void ComboBoxControl::FocusChanged(bool focused) {
    // Repeated news of the same state is dropped, so the parent gets one notification for each
    // change.
    if (focused_ == focused) return;
    focused_ = focused;
    // Leaving the control counts as cancelling, and the list is closed before the parent hears
    // CBN_KILLFOCUS.
    if (!focused && dropped_) CloseUp(false);
    Redraw();
    Notify(focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

LRESULT ComboBoxControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The sender is recognised by its handle, not its id, as the popup list is created without
    // one.
    const HWND from(static_cast<DWORD>(lParam));
    if (from == list_) return OnListNotification(HIWORD(wParam));
    if (edit_ && from == edit_) return OnEditNotification(HIWORD(wParam));
    return Default(WM_COMMAND, wParam, lParam);
}

// The list tells of a choice: by the keys while it shows, the choice is
// only reported; otherwise it also closes (CBN_SELENDOK) as a click does.
LRESULT ComboBoxControl::OnListNotification(WORD code) {
    switch (code) {
    case LBN_SELCHANGE:
        // CloseUp(true) returns true when it has already reported a new selection, so
        // SelectionChanged is not called twice. It returns false for a list that was not dropped,
        // such as a CBS_SIMPLE one, and the report is then made here.
        if ((keyboard_ && ListShown()) || !CloseUp(true)) SelectionChanged();
        break;
    case LBN_SELCANCEL: CloseUp(false); break;
    case LBN_DBLCLK: Notify(CBN_DBLCLK); break;
    default: break;
    }
    return 0;
}

LRESULT ComboBoxControl::OnEditNotification(WORD code) {
    switch (code) {
    case EN_SETFOCUS: FocusChanged(true); break;
    case EN_KILLFOCUS: FocusChanged(false); break;
    case EN_UPDATE:
        // settingEdit_ marks text put in by the combo box itself, which the parent must not take
        // for typing.
        if (!settingEdit_) Notify(CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        if (settingEdit_) break;
        // The list follows the text first, so the parent finds both in step when it handles
        // CBN_EDITCHANGE.
        FollowEdit();
        Notify(CBN_EDITCHANGE);
        break;
    default: break;
    }
    return 0;
}

// The list's owner-drawn items are the combo box's to its parent.
LRESULT ComboBoxControl::ForwardOwnerDraw(UINT message, LPARAM lParam) {
    // The parent knows the combo box but not its list, so the structure is rewritten in place with
    // the combo box's type, id and, where it has one, window. Whatever the parent fills in, such
    // as a height, goes back to the list in the same structure.
    const auto id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    switch (message) {
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = id;
        item->hwndItem = hwnd_;
        break;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = id;
        break;
    }
    case WM_COMPAREITEM: {
        auto* item = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = id;
        item->hwndItem = hwnd_;
        break;
    }
    default: {
        auto* item = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = id;
        item->hwndItem = hwnd_;
        break;
    }
    }
    return SendMessage(GetParent(hwnd_), message, id, lParam);
}

// The text of a combo box is its edit's, or the selected item's.
LRESULT ComboBoxControl::OnGetText(WPARAM size, LPSTR buffer) const {
    if (edit_) return SendMessage(edit_, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer));
    // The size is limited before the cast, as a larger one could turn negative as an int.
    return CopyItemText(ItemText(CurSel()), buffer, static_cast<int>(std::min<WPARAM>(size, 0x7FFFFFFF)));
}

// A drop-down list selects the item of that text; CB_ERR when none.
LRESULT ComboBoxControl::OnSetText(LPCSTR text) {
    if (edit_) {
        SetEditText(text ? text : "");
        return TRUE;
    }
    // A start of -1 searches from the first item.
    const LRESULT index = text ? ToList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) : CB_ERR;
    if (index < 0) return CB_ERR;
    ToList(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // A selection made by the program counts as known to the parent, so it is recorded without a
    // CBN_SELCHANGE.
    reported_ = static_cast<int>(index);
    Redraw();
    return TRUE;
}

LRESULT ComboBoxControl::OnEnable(bool enabled) {
    if (edit_) EnableWindow(edit_, enabled);
    EnableWindow(list_, enabled);
    if (!enabled) CloseUp(false);
    Redraw();
    return 0;
}

LRESULT ComboBoxControl::OnGetDlgCode() const {
    // All keys are asked for while the list is dropped, so that Enter and Escape close it and not
    // the dialog around it.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
}

bool ComboBoxControl::OnKey(WPARAM key, bool alt) {
    // Alt with Up or Down toggles the list in both modes. F4 does so in the normal mode, and in
    // the extended one a plain Down opens a closed list. Alt+F4 is left out, since it closes the
    // window.
    const bool toggles = (key == VK_F4 && !alt && !extendedUi_) || (alt && (key == VK_UP || key == VK_DOWN)) ||
                         (extendedUi_ && !alt && !dropped_ && key == VK_DOWN);
    if (DropsDown() && toggles) {
        if (dropped_) {
            CloseUp(true);
        } else {
            DropDown();
        }
        return true;
    }
    if (dropped_ && (key == VK_RETURN || key == VK_ESCAPE)) {
        // Enter accepts what is selected in the list; Escape goes back to reported_.
        CloseUp(key == VK_RETURN);
        return true;
    }
    // With a closed list, Home and End are left to the edit for moving its caret; without an edit
    // they move the selection.
    const bool listKey = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                         ((key == VK_HOME || key == VK_END) && (dropped_ || !edit_));
    if (alt || !listKey) return false;
    keyboard_ = true;
    // The list moves its selection and notifies before this returns, while keyboard_ is still set,
    // so a dropped list stays open.
    SendMessage(list_, WM_KEYDOWN, key, 0);
    keyboard_ = false;
    return true;
}

LRESULT ComboBoxControl::SetCurSel(WPARAM index) {
    const LRESULT result = ToList(LB_SETCURSEL, index, 0);
    // Read back from the list, because an index it does not accept is not what ends up selected.
    reported_ = CurSel();
    ShowSelection();
    return result;
}

LRESULT ComboBoxControl::SelectString(WPARAM start, LPARAM text) {
    const LRESULT result = ToList(LB_SELECTSTRING, start, text);
    // When nothing matches, the selection, reported_ and the edit's text all stay as they were.
    if (result < 0) return CB_ERR;
    reported_ = CurSel();
    ShowSelection();
    return result;
}

LRESULT ComboBoxControl::ResetContent() {
    ToList(LB_RESETCONTENT, 0, 0);
    reported_ = -1;
    ShowSelection();
    return CB_OKAY;
}

LRESULT ComboBoxControl::DeleteString(WPARAM index) {
    const LRESULT result = ToList(LB_DELETESTRING, index, 0);
    // Removing an item can shift the selection or clear it. The edit keeps its text, as just a
    // repaint follows.
    reported_ = CurSel();
    Redraw();
    return result;
}

// Item -1 is the field: the combo box takes its new height.
LRESULT ComboBoxControl::SetItemHeight(int index, int height) {
    if (index != -1) return ToList(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height);
    if (height <= 0 || height > kMaxFieldHeight) return CB_ERR;
    fieldItemHeight_ = height;
    RECT window;
    GetWindowRect(hwnd_, &window);
    if (DropsDown()) {
        // Asks for exactly FieldHeight(), which OnPosChanging lets through without touching the
        // stored list height.
        SetWindowPos(hwnd_, HWND(), 0, 0, window.right - window.left, FieldHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Needed even when the window keeps its size: in a CBS_SIMPLE combo box a new field height
    // moves the list below it.
    Layout();
    Redraw();
    return CB_OKAY;
}

LRESULT ComboBoxControl::GetItemHeight(int index) const {
    return index == -1 ? fieldItemHeight_ : ToList(LB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0);
}

LRESULT ComboBoxControl::GetDroppedRect(RECT* rect) const {
    if (!rect) return CB_ERR;
    *rect = DroppedRect();
    return TRUE;
}

LRESULT ComboBoxControl::ToList(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessage(list_, message, wParam, lParam);
}

// Asked of the list each time, so there is no second copy to keep in step; -1 means nothing is
// selected.
int ComboBoxControl::CurSel() const { return static_cast<int>(ToList(LB_GETCURSEL, 0, 0)); }

std::string ComboBoxControl::ItemText(int index) const {
    // Owner-drawn items without CBS_HASSTRINGS hold the program's data instead of text, so they
    // are treated as empty.
    if (index < 0 || (OwnerDrawn() && !(Style() & CBS_HASSTRINGS))) return {};
    const LRESULT length = ToList(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    // LB_GETTEXT also writes a terminating zero, so the buffer has one byte more, cut off again
    // afterwards.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    ToList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void ComboBoxControl::SelectionChanged() {
    // Recorded before the parent is told, so closing the list later finds nothing new and sends no
    // second CBN_SELCHANGE.
    reported_ = CurSel();
    ShowSelection();
    Notify(CBN_SELCHANGE);
}

// The edit gets the item's text, all selected; a drop-down list repaints.
void ComboBoxControl::ShowSelection() {
    if (edit_) {
        SetEditText(ItemText(CurSel()));
        SendMessage(edit_, EM_SETSEL, 0, -1);
    }
    Redraw();
}

void ComboBoxControl::SetEditText(const std::string& text) {
    // The edit sends EN_UPDATE and EN_CHANGE from within SetWindowText, so the flag has to be set
    // round that call.
    settingEdit_ = true;
    SetWindowText(edit_, text.c_str());
    settingEdit_ = false;
}

void ComboBoxControl::FollowEdit() {
    std::string text(static_cast<std::size_t>(GetWindowTextLength(edit_)) + 1, '\0');
    // Cut to the number of bytes really copied, which removes the terminating zero.
    text.resize(static_cast<std::size_t>(GetWindowText(edit_, text.data(), static_cast<int>(text.size()))));
    const LRESULT index =
        text.empty() ? LB_ERR : ToList(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    // LB_FINDSTRING matches beginnings, so typing "Be" can find "Berlin". A visible list selects
    // the match; a hidden one has its selection cleared, since typed text is not a choice, and
    // just its caret moves there, for the arrow keys to start from.
    ToList(LB_SETCURSEL, static_cast<WPARAM>(ListShown() ? index : -1), 0);
    if (index >= 0) ToList(LB_SETCARETINDEX, static_cast<WPARAM>(index), 0);
}

// The parent hears CBN_DROPDOWN first, so it can still fill the list.
void ComboBoxControl::DropDown() {
    if (!DropsDown() || dropped_ || !Enabled()) return;
    Notify(CBN_DROPDOWN);
    if (!IsWindow(hwnd_)) return;
    // Worked out after CBN_DROPDOWN, because the height depends on the items the parent may just
    // have added.
    const CRect rect = DroppedRect();
    SetWindowPos(list_, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (edit_) {
        // Comes after the list is shown, as FollowEdit selects the match in a visible list alone.
        FollowEdit();
    } else if (CurSel() >= 0) {
        ToList(LB_SETCARETINDEX, static_cast<WPARAM>(CurSel()), 0);
    }
    dropped_ = true;
    // With the capture the list gets the mouse messages wherever the pointer is, including presses
    // outside it.
    SetCapture(list_);
    Redraw();
}

// Cancelling puts back the selection the parent last heard of.
bool ComboBoxControl::CloseUp(bool ok) {
    // Sent even when nothing is dropped, so a choice in a CBS_SIMPLE or closed list also gives
    // CBN_SELENDOK.
    Notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!dropped_) return false;
    // Cleared before the steps that send messages, so a nested CloseUp stops at the test above and
    // does not close twice.
    dropped_ = false;
    if (!ok) ToList(LB_SETCURSEL, static_cast<WPARAM>(reported_), 0);
    if (GetCapture() == list_) ReleaseCapture();
    ShowWindow(list_, SW_HIDE);
    Redraw();
    Notify(CBN_CLOSEUP);
    // With reported_ at 2 and the list at 5, accepting reports 5 and returns true. If the keys had
    // already reported 5, the two are equal and no second report is made.
    if (!ok || CurSel() == reported_) return false;
    SelectionChanged();
    return true;
}

// Unlike dropped_, this is also true for the permanent list of a CBS_SIMPLE combo box.
bool ComboBoxControl::ListShown() const { return IsWindowVisible(list_) != FALSE; }

int ComboBoxControl::FontFieldItemHeight() const {
    return WithFontDC([](HDC hdc) {
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);
        return static_cast<int>(metrics.tmHeight) + 2;
    });
}

// The item, the edge above and below it, and 2 pixels more: a font 16 high gives an item of 18 and
// a field of 18 + 4 + 2 = 24.
int ComboBoxControl::FieldHeight() const { return fieldItemHeight_ + 2 * kComboEdge + 2; }

CRect ComboBoxControl::ButtonRect() const {
    // The button lies inside the sunken edge: with a client width of 100 and scroll bars 17 wide
    // it runs from 81 to 98.
    const int right = Client().right - kComboEdge;
    return {right - GetSystemMetrics(SM_CXVSCROLL), kComboEdge, right, FieldHeight() - kComboEdge};
}

CRect ComboBoxControl::TextRect() const {
    const int right = DropsDown() ? ButtonRect().left : Client().right - kComboEdge;
    // In a control narrower than its button the right side would fall left of the edge, so the
    // width stops at zero.
    return {kComboEdge, kComboEdge, std::max(right, kComboEdge), FieldHeight() - kComboEdge};
}

// Below the combo box, or above it where the screen ends. Never shorter
// than its items, up to kMinVisibleItems of them, as styled combo boxes
// drop: a list sized in a dialog for fewer items would hide the last ones
// from the mouse.
CRect ComboBoxControl::DroppedRect() const {
    RECT window;
    GetWindowRect(hwnd_, &window);
    const int width = std::max(droppedWidth_, static_cast<int>(window.right - window.left));
    const int itemHeight = static_cast<int>(ToList(LB_GETITEMHEIGHT, 0, 0));
    // An empty list still drops one line high.
    const int shown = std::clamp(static_cast<int>(ToList(LB_GETCOUNT, 0, 0)), 1, kMinVisibleItems);
    // For a stored height of 100, a field of 24 and ten items of 16, the larger of 76 and 162 is
    // taken. The first item's height stands for all of them.
    const int height = std::max(droppedHeight_ - FieldHeight(), shown * itemHeight + 2);
    int top = window.bottom;
    // On a screen 768 high, a window from 700 to 724 with a list of 162 would end at 886, so the
    // list goes to 700 - 162 = 538. Without enough room above either, it stays below.
    if (top + height > GetSystemMetrics(SM_CYSCREEN) && window.top - height >= 0) top = window.top - height;
    return {window.left, top, window.left + width, top + height};
}

void ComboBoxControl::Layout() {
    if (edit_) {
        CRect text = TextRect();
        text.DeflateRect(1, 1);
        MoveWindow(edit_, text.left, text.top, text.Width(), text.Height(), TRUE);
    }
    // A popup list is left alone here, since DropDown places it each time it opens.
    if (!DropsDown()) {
        const CRect client = Client();
        MoveWindow(list_, 0, FieldHeight(), client.Width(), std::max(client.bottom - FieldHeight(), 0), TRUE);
    }
}

void ComboBoxControl::Paint(HDC hdc) const {
    const HBRUSH background = ParentColors(hdc, Enabled() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    // Covers the field alone; below it a CBS_SIMPLE combo box has its list, which paints itself.
    CRect field(0, 0, Client().right, FieldHeight());
    FillRect(hdc, &field, background);
    LookPainter::Edge(hdc, field, EDGE_SUNKEN, BF_RECT);
    if (DropsDown()) {
        const UINT state = (dropped_ ? UINT{LookPainter::kPushed} : 0u) | (Enabled() ? 0u : UINT{LookPainter::kDisabled});
        LookPainter::ArrowButton(hdc, ButtonRect(), LookPainter::Direction::Down, state);
    }
    // An edit draws its own text over this area.
    if (!edit_) PaintField(hdc, TextRect());
}

// The selected item, highlighted while the combo box has the focus.
void ComboBoxControl::PaintField(HDC hdc, const CRect& rect) const {
    const int index = CurSel();
    // While the list is dropped the highlight is shown there, not in the field.
    const bool highlighted = focused_ && !dropped_;
    if (OwnerDrawn()) {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_COMBOBOX;
        // With nothing selected the owner gets an itemID of -1 and data of 0, and still has the
        // field to draw.
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_COMBOBOXEDIT | (highlighted ? ODS_SELECTED | ODS_FOCUS : 0);
        item.hDC = hdc;
        item.rcItem = rect;
        item.itemData = index >= 0 ? static_cast<ULONG_PTR>(ToList(LB_GETITEMDATA, static_cast<WPARAM>(index), 0)) : 0;
        SendDrawItem(item);
        return;
    }
    CRect band = rect;
    band.DeflateRect(1, 1);
    if (highlighted) LookPainter::Selection(hdc, band);
    SetBkMode(hdc, TRANSPARENT);
    // Being disabled comes before being highlighted in choosing the text colour.
    if (!Enabled()) {
        SetTextColor(hdc, LookPainter::DisabledTextColor());
    } else if (highlighted) {
        SetTextColor(hdc, LookPainter::SelectionTextColor());
    }
    const std::string text = ItemText(index);
    CRect textRect = band;
    textRect.left += 2;
    // DT_NOPREFIX shows an "&" in an item as it is, instead of underlining the next letter.
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (highlighted && ShowsFocusRect()) LookPainter::FocusRect(hdc, band);
}

}  // namespace plat::detail
