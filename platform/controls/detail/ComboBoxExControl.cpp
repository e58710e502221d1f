/*
 * Puts images, indents and item data on top of a child combo box that is owner-drawn. The child
 * keeps the texts, the selection and the edit, while items_ holds the rest under the same indexes,
 * so an insertion or deletion has to reach both. Messages from outside are answered from items_ or
 * passed down through ToCombo; the child's notifications and draw requests come back to
 * WindowProc, which tells the parent or paints. Editing begins when the focus comes in, is marked
 * by typing, and ends in EndEdit through Enter, Esc, the list dropping or the focus leaving.
 * OnCreate makes the child the other methods work on.
 */
#include "platform/controls/detail/ComboBoxExControl.h"

#include <algorithm>
#include <string>

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/detail/ComboBoxControl.h"
#include "platform/controls/detail/ItemImage.h"
#include "platform/controls/detail/ItemText.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// The id a combo box gives its edit.
constexpr int kExEditId = 1001;
// One step of an item's indent; room between image, text and edges.
constexpr int kExIndentStep = 10;
constexpr int kExItemPad = 2;

// The combo box styles the ComboBoxEx passes on to its combo box.
constexpr DWORD kExComboStyles =
    CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT | CBS_DISABLENOSCROLL | CBS_UPPERCASE | CBS_LOWERCASE;

// Both ends of the range count. WindowProc asks this in its default branch, so a combo box message
// with a case of its own there is not passed down unseen.
bool IsComboMessage(UINT message) { return message >= CB_GETEDITSEL && message <= CB_INITSTORAGE; }

}  // namespace

LRESULT ComboBoxExControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_WINDOWPOSCHANGING: return OnPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_SIZE: return OnSize();
    case WM_SETFONT: return OnSetFont(wParam, lParam);
    case WM_GETFONT: return OnGetFont();
    // The focus goes straight on to the combo box, whose CBN_SETFOCUS then starts the editing.
    case WM_SETFOCUS: SetFocus(combo_); return 0;
    case WM_ENABLE: EnableWindow(combo_, wParam != 0); return 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETTEXT: return ToCombo(message, wParam, lParam);
    case WM_COMMAND: return OnCommand(wParam, lParam);
    // The combo box can ask this while it is still being created, before combo_ is set; ItemHeight
    // needs just the font and the images.
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(ItemHeight()); return TRUE;
    case WM_DRAWITEM: DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    // Nothing is freed here: what belongs to an item beside its text is in items_ and goes with
    // its record.
    case WM_DELETEITEM: return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        // The parent chooses the colours as if the inner controls were its own children; a null
        // brush from it means the default ones.
        const LRESULT brush = SendMessage(GetParent(hwnd_), message, wParam, lParam);
        return brush ? brush : Default(message, wParam, lParam);
    }
    case WM_ERASEBKGND: return TRUE;

    case CBEM_INSERTITEM: return InsertItem(reinterpret_cast<const COMBOBOXEXITEM*>(lParam));
    case CBEM_SETITEM: return SetItem(reinterpret_cast<const COMBOBOXEXITEM*>(lParam));
    case CBEM_GETITEM: return GetItem(reinterpret_cast<COMBOBOXEXITEM*>(lParam));
    case CBEM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
    case CBEM_SETIMAGELIST: return SetImageList(HIMAGELIST(static_cast<DWORD>(lParam)));
    case CBEM_GETIMAGELIST: return static_cast<LRESULT>(images_.value);
    case CBEM_GETCOMBOCONTROL: return static_cast<LRESULT>(combo_.value);
    case CBEM_GETEDITCONTROL: return static_cast<LRESULT>(edit_.value);
    case CBEM_SETEXTENDEDSTYLE: return SetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case CBEM_GETEXTENDEDSTYLE: return extended_;
    case CBEM_HASEDITCHANGED: return editChanged_ ? TRUE : FALSE;
    case CB_RESETCONTENT: return ResetContent();
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        // Strings added the plain way go through InsertItem too, or items_ would fall a record
        // behind the combo box and later indexes would no longer match.
        COMBOBOXEXITEM item;
        item.mask = CBEIF_TEXT;
        // The cast through int turns an index of -1 in wParam back into -1, which appends.
        item.iItem = message == CB_ADDSTRING ? -1 : static_cast<INT_PTR>(static_cast<int>(wParam));
        item.pszText = reinterpret_cast<LPSTR>(lParam);
        return InsertItem(&item);
    }
    case CB_GETITEMDATA: {
        const int index = static_cast<int>(wParam);
        // The data comes from items_, not from the combo box's own item data, so that
        // CBEM_GETITEM's lParam and this message agree.
        return Valid(index) ? items_[static_cast<std::size_t>(index)].data : CB_ERR;
    }
    case CB_SETITEMDATA: {
        const int index = static_cast<int>(wParam);
        if (!Valid(index)) return CB_ERR;
        items_[static_cast<std::size_t>(index)].data = lParam;
        return TRUE;
    }
    default:
        if (IsComboMessage(message)) return ToCombo(message, wParam, lParam);
        return Default(message, wParam, lParam);
    }
}

LRESULT ComboBoxExControl::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    // The edit's parent is the combo box and that one's parent is the ComboBoxEx, whose window
    // data holds the object.
    auto* self = reinterpret_cast<ComboBoxExControl*>(GetWindowLongPtr(GetParent(GetParent(edit)), kControlStateOffset));
    if (!self) return ComboBoxControl::EditProc(edit, message, wParam, lParam);
    const bool endKey = message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE);
    // Enter and Esc end the editing just while the list is up. With the list dropped they go on to
    // the combo box's procedure, which closes the list with them.
    if (endKey && !self->ToCombo(CB_GETDROPPEDSTATE, 0, 0)) return self->OnEditKey(wParam);
    return CallWindowProc(self->editProc_, edit, message, wParam, lParam);
}

LRESULT ComboBoxExControl::ToCombo(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessage(combo_, message, wParam, lParam);
}

int ComboBoxExControl::CurSel() const { return static_cast<int>(ToCombo(CB_GETCURSEL, 0, 0)); }

std::string ComboBoxExControl::ListText(int index) const {
    const LRESULT length = Valid(index) ? ToCombo(CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) : CB_ERR;
    if (length < 0) return {};
    // One more character than the length, for the terminating null that CB_GETLBTEXT writes; the
    // resize below cuts it off again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    ToCombo(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string ComboBoxExControl::FieldText() const {
    std::string text(static_cast<std::size_t>(ToCombo(WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    // WM_GETTEXT returns the count without the null: for "abc" the buffer is 4 long, 3 comes back
    // and the string ends up 3 long.
    text.resize(static_cast<std::size_t>(ToCombo(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The combo box takes the window's size; its height, for a drop-down
// kind, makes the dropped list's.
LRESULT ComboBoxExControl::OnCreate(const CREATESTRUCT* create) {
    // CBS_OWNERDRAWFIXED brings the drawing to DrawItem; CBS_HASSTRINGS makes the combo box keep
    // the texts, which ListText and the exact searches depend on.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | (Style() & kExComboStyles) | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    // Remembered first, because UpdateItemHeights below shrinks the window of a drop-down kind to
    // its field.
    droppedHeight_ = create->cy;
    combo_ = CreateWindowEx(0, WC_COMBOBOX, "", style, 0, 0, create->cx, create->cy, hwnd_,
                            HMENU(static_cast<DWORD>(GetDlgCtrlID(hwnd_))), HINSTANCE(), nullptr);
    // An answer of -1 to WM_CREATE makes the creation of the whole window fail.
    if (!combo_) return -1;
    // A drop-down list has no edit; edit_ is then null and no editing is begun for it.
    edit_ = GetDlgItem(combo_, kExEditId);
    if (edit_) {
        editProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboBoxExControl::EditProc)));
    }
    UpdateItemHeights();
    return 0;
}

LRESULT ComboBoxExControl::OnPosChanging(WINDOWPOS* pos) {
    // For a drop-down kind a new height is meant for the dropped list. Asked for 200 with a field
    // of 24, droppedHeight_ becomes 200 and the window stays 24 high. A height equal to the
    // field's changes nothing, so FitToField can resize the window without losing droppedHeight_.
    if (combo_ && DropsDown() && !(pos->flags & SWP_NOSIZE) && pos->cy != FieldHeight()) {
        droppedHeight_ = pos->cy;
        pos->cy = FieldHeight();
    }
    return 0;
}

LRESULT ComboBoxExControl::OnSize() {
    const CRect client = Client();
    // A drop-down combo box gets the full dropped height here and keeps its own window at the
    // field's.
    SetWindowPos(combo_, HWND(), 0, 0, client.Width(), DropsDown() ? droppedHeight_ : client.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT ComboBoxExControl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // The font has to be set here before UpdateItemHeights, since ItemHeight measures this
    // window's font.
    ControlWindow::OnSetFont(HFONT(static_cast<DWORD>(wParam)), FALSE);
    ToCombo(WM_SETFONT, wParam, lParam);
    UpdateItemHeights();
    return 0;
}

// The combo box's notifications are the ComboBoxEx's.
LRESULT ComboBoxExControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HWND(static_cast<DWORD>(lParam)) != combo_) return Default(WM_COMMAND, wParam, lParam);
    const WORD code = HIWORD(wParam);
    // Kept in a local because the parent may destroy the window while it answers a notification;
    // the members must not be touched after that.
    const HWND self = hwnd_;
    switch (code) {
    case CBN_SETFOCUS:
        if (!edit_) break;
        // Taken before the parent hears of the editing, so Esc returns to the text from before any
        // change the parent makes in its answer.
        revertText_ = FieldText();
        SendNotify(CBEN_BEGINEDIT);
        break;
    case CBN_KILLFOCUS:
        // Without a change, losing the focus or dropping the list ends no editing and sends no
        // CBEN_ENDEDIT; Enter and Esc always send it.
        if (editChanged_) EndEdit(CBENF_KILLFOCUS);
        break;
    case CBN_DROPDOWN:
        if (editChanged_) EndEdit(CBENF_DROPDOWN);
        break;
    // Choosing an item or setting the text does not tell CBN_EDITCHANGE, so the flag stands for
    // typing.
    case CBN_EDITCHANGE: editChanged_ = true; break;
    default: break;
    }
    if (IsWindow(self)) Notify(code);
    return 0;
}

// Esc puts back the text the field had when editing began, and its
// item; both end the editing.
LRESULT ComboBoxExControl::OnEditKey(WPARAM key) {
    if (key == VK_ESCAPE) {
        // The item is selected first, as that puts its text into the edit; the old text is set
        // after it and so also returns when no item matches. Clearing the flag makes EndEdit
        // report an unchanged text.
        const auto index = ToCombo(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(revertText_.c_str()));
        if (index >= 0) ToCombo(CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ToCombo(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(revertText_.c_str()));
        editChanged_ = false;
    }
    EndEdit(key == VK_RETURN ? CBENF_RETURN : CBENF_ESCAPE);
    return 0;
}

// An item index past the end (or -1) appends.
LRESULT ComboBoxExControl::InsertItem(const COMBOBOXEXITEM* item) {
    if (!item || item->iItem < -1) return -1;
    const auto count = static_cast<INT_PTR>(items_.size());
    // With 3 items, -1 and 7 both become 3 and append, while 1 stays 1.
    const INT_PTR wanted = item->iItem == -1 ? count : std::min(item->iItem, count);
    const std::string text = (item->mask & CBEIF_TEXT) ? ItemTextFrom(item->pszText) : std::string();
    // The combo box goes first: its answer is the place for the record, and when it fails items_
    // is still untouched.
    const auto at = static_cast<int>(ToCombo(CB_INSERTSTRING, static_cast<WPARAM>(wanted), reinterpret_cast<LPARAM>(text.c_str())));
    if (at < 0) return -1;
    Item added;
    Take(added, *item);
    items_.insert(items_.begin() + at, added);
    // Told once both sides hold the item, so the parent can already ask for it.
    NotifyItem(CBEN_INSERTITEM, at);
    return at;
}

// A new text replaces the item's text in the combo box, which keeps the
// item selected when it was.
LRESULT ComboBoxExControl::SetItem(const COMBOBOXEXITEM* item) {
    if (!item) return FALSE;
    const auto index = static_cast<int>(item->iItem);
    // Item -1 is the field, where the text alone can be set; other members are ignored and the
    // answer is still TRUE.
    if (index == -1) {
        if (item->mask & CBEIF_TEXT) ToCombo(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ItemTextFrom(item->pszText).c_str()));
        return TRUE;
    }
    if (!Valid(index)) return FALSE;
    Take(items_[static_cast<std::size_t>(index)], *item);
    if (item->mask & CBEIF_TEXT) {
        // Read before the deletion, which would drop the selection. The text is replaced by
        // deleting and inserting in the combo box directly: the record in items_ stays, and the
        // parent is told of neither step.
        const bool selected = CurSel() == index;
        ToCombo(CB_DELETESTRING, static_cast<WPARAM>(index), 0);
        ToCombo(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(ItemTextFrom(item->pszText).c_str()));
        if (selected) ToCombo(CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    InvalidateRect(combo_, nullptr, FALSE);
    return TRUE;
}

// Item -1 is the field: its text, and the rest of the selected item.
LRESULT ComboBoxExControl::GetItem(COMBOBOXEXITEM* item) const {
    if (!item) return FALSE;
    const auto asked = static_cast<int>(item->iItem);
    const int index = asked == -1 ? CurSel() : asked;
    if (asked != -1 && !Valid(index)) return FALSE;
    if (item->mask & CBEIF_TEXT) CopyItemText(asked == -1 ? FieldText() : ListText(index), item->pszText, item->cchTextMax);
    // Reached with an invalid index when the field is asked for and nothing is selected: the text
    // typed is given, the other members are left as they were.
    if (!Valid(index)) return TRUE;
    const COMBOBOXEXITEM record = Record(index);
    if (item->mask & CBEIF_IMAGE) item->iImage = record.iImage;
    if (item->mask & CBEIF_SELECTEDIMAGE) item->iSelectedImage = record.iSelectedImage;
    if (item->mask & CBEIF_INDENT) item->iIndent = record.iIndent;
    if (item->mask & CBEIF_LPARAM) item->lParam = record.lParam;
    return TRUE;
}

LRESULT ComboBoxExControl::DeleteItem(int index) {
    if (!Valid(index)) return CB_ERR;
    // Told while the record still exists, so the parent gets the item's lParam and can let go of
    // what it points to.
    NotifyItem(CBEN_DELETEITEM, index);
    items_.erase(items_.begin() + index);
    return ToCombo(CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

LRESULT ComboBoxExControl::ResetContent() {
    // The parent hears of all the items before the first one goes, so each index it is told is
    // still right.
    for (int index = 0; index < static_cast<int>(items_.size()); ++index) NotifyItem(CBEN_DELETEITEM, index);
    items_.clear();
    ToCombo(CB_RESETCONTENT, 0, 0);
    return CB_OKAY;
}

LRESULT ComboBoxExControl::SetImageList(HIMAGELIST images) {
    const HIMAGELIST old = images_;
    images_ = images;
    // Larger or smaller images change the height an item needs. The old list is handed back, not
    // destroyed.
    UpdateItemHeights();
    InvalidateRect(combo_, nullptr, FALSE);
    return static_cast<LRESULT>(old.value);
}

LRESULT ComboBoxExControl::SetExtendedStyle(DWORD mask, DWORD style) {
    const DWORD old = extended_;
    // A mask of 0 means all bits. From 5, mask 1 with style 0 gives 4, while mask 0 with style 2
    // gives 2.
    if (mask == 0) mask = ~DWORD{0};
    extended_ = (extended_ & ~mask) | (style & mask);
    InvalidateRect(combo_, nullptr, FALSE);
    return old;
}

// Without a selected image of its own an item shows its image when selected too.
void ComboBoxExControl::Take(Item& item, const COMBOBOXEXITEM& from) const {
    if (from.mask & CBEIF_IMAGE) {
        // Compared before the image is overwritten: an item with images 1 and 1 given image 3 gets
        // 3 and 3, one with 1 and 2 gets 3 and 2.
        if (item.selectedImage == item.image && !(from.mask & CBEIF_SELECTEDIMAGE)) item.selectedImage = from.iImage;
        item.image = from.iImage;
    }
    if (from.mask & CBEIF_SELECTEDIMAGE) item.selectedImage = from.iSelectedImage;
    if (from.mask & CBEIF_INDENT) item.indent = std::max(from.iIndent, 0);
    if (from.mask & CBEIF_LPARAM) item.data = from.lParam;
}

// The index must be valid, as it is not checked here. The text is left out, and the mask says so.
COMBOBOXEXITEM ComboBoxExControl::Record(int index) const {
    const Item& item = items_[static_cast<std::size_t>(index)];
    COMBOBOXEXITEM record;
    record.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    record.iItem = index;
    record.iImage = item.image;
    record.iSelectedImage = item.selectedImage;
    record.iIndent = item.indent;
    record.lParam = item.data;
    return record;
}

void ComboBoxExControl::NotifyItem(UINT code, int index) const {
    NMCOMBOBOXEX record;
    record.ceItem = Record(index);
    SendNotify(record, code);
}

// A nonzero answer keeps the selection; else Enter selects the item whose
// text was typed.
void ComboBoxExControl::EndEdit(int why) {
    NMCBEENDEDIT end;
    end.fChanged = editChanged_ ? TRUE : FALSE;
    // A text longer than szText is cut, and the search below then looks for the cut text.
    ToCombo(WM_GETTEXT, sizeof end.szText, reinterpret_cast<LPARAM>(end.szText));
    end.iNewSelection = static_cast<int>(ToCombo(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(end.szText)));
    end.iWhy = why;
    // Cleared before the parent is told: should its answer move the focus or drop the list,
    // OnCommand does not end the same editing twice.
    editChanged_ = false;
    const HWND self = hwnd_;
    const LRESULT kept = SendNotify(end, CBEN_ENDEDIT);
    if (!IsWindow(self)) return;
    // Typing the text of item 2 and pressing Enter selects item 2 if the parent answers 0. For the
    // other reasons the match is just reported.
    if (!kept && why == CBENF_RETURN && end.iNewSelection >= 0 && end.iNewSelection != CurSel()) {
        ToCombo(CB_SETCURSEL, static_cast<WPARAM>(end.iNewSelection), 0);
    }
    // What the field shows now is what the next Esc returns to.
    revertText_ = FieldText();
}

int ComboBoxExControl::ItemHeight() const {
    // The taller of font and image plus 2: a font of 16 and images of 24 give 26.
    return std::max(static_cast<int>(FontMetrics().tmHeight), static_cast<int>(ItemImageSize(images_).cy)) + 2;
}

void ComboBoxExControl::UpdateItemHeights() {
    const int height = ItemHeight();
    // Index -1 sets the field's height, 0 that of the list's items, which all share one. The
    // window is fitted last because its height follows the field's.
    ToCombo(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
    ToCombo(CB_SETITEMHEIGHT, 0, height);
    FitToField();
}

void ComboBoxExControl::FitToField() {
    if (!DropsDown()) return;
    SetWindowPos(hwnd_, HWND(), 0, 0, Client().Width(), FieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ComboBoxExControl::FieldHeight() const {
    // Measured from the combo box's window, which for a drop-down kind is as high as its field,
    // dropped or not.
    RECT rect{};
    GetWindowRect(combo_, &rect);
    return rect.bottom - rect.top;
}

// An item: its indent (not in the field), its image (the selected one
// for the highlighted item and the field), then its text, highlighted
// while selected.
void ComboBoxExControl::DrawItem(const DRAWITEMSTRUCT& draw) const {
    const HDC hdc = draw.hDC;
    const CRect rect = draw.rcItem;
    const bool field = (draw.itemState & ODS_COMBOBOXEDIT) != 0;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    if (!field) FillSolidRect(hdc, &rect, GetSysColor(COLOR_WINDOW));
    const auto index = static_cast<int>(draw.itemID);
    // A field without a selection has no valid index and ends here; a list row has its background
    // by then.
    if (!Valid(index)) return;
    const Item& item = items_[static_cast<std::size_t>(index)];
    // In a list, indent 1 and an image 16 wide put the image at left + 12, the band at left + 30
    // and the text at left + 32.
    int x = rect.left + kExItemPad + (field ? 0 : item.indent * kExIndentStep);
    if (images_ && !(field && (extended_ & (CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT)))) {
        const SIZE size = ItemImageSize(images_);
        const int image = selected || field ? item.selectedImage : item.image;
        // A negative image draws nothing but keeps its room. An image 16 high in a row of 26
        // starts 5 below the top.
        if (image >= 0) ImageList_Draw(images_, image, hdc, x, rect.top + (rect.Height() - size.cy) / 2, ILD_TRANSPARENT);
    }
    // CBES_EX_NOEDITIMAGE hides the field's image and keeps its room; CBES_EX_NOEDITIMAGEINDENT
    // gives up the room as well.
    if (images_ && !(field && (extended_ & CBES_EX_NOEDITIMAGEINDENT))) x += ItemImageSize(images_).cx + kExItemPad;
    const std::string text = ListText(index);
    SIZE extent{};
    GetTextExtentPoint32(hdc, text.data(), static_cast<int>(text.size()), &extent);
    // The band is the text's width with a pad on both sides, cut at the item's right edge, so the
    // highlight and the focus rectangle leave the image out.
    const CRect band(x, rect.top, std::min(static_cast<int>(rect.right), x + static_cast<int>(extent.cx) + 2 * kExItemPad), rect.bottom);
    COLORREF color = GetTextColor(hdc);
    // Disabled is asked first, so a disabled item is not highlighted even when it is selected.
    if (draw.itemState & ODS_DISABLED) color = LookPainter::DisabledTextColor();
    else if (selected) color = LookPainter::SelectedItem(hdc, band, true);
    CRect textRect = band;
    textRect.left += kExItemPad;
    const COLORREF oldColor = SetTextColor(hdc, color);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    // DT_NOPREFIX shows an ampersand as it stands instead of underlining the next letter. The
    // colour and mode are put back after it because the device context belongs to the caller.
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    SetBkMode(hdc, oldMode);
    SetTextColor(hdc, oldColor);
    if (draw.itemState & ODS_FOCUS) LookPainter::FocusRect(hdc, band);
}

}  // namespace plat::detail
