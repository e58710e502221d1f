/*
 * Runs a toolbar window: it keeps a row of buttons, lays them out, paints them, tracks the mouse
 * over them and reports to the parent through notifications and WM_COMMAND. WindowProc turns
 * messages into calls on the button list; changes that affect size or place end in Relayout, which
 * recomputes the button rectangles, registers the tips again and redraws. Hit testing, painting
 * and tips rely on those stored rectangles, and a hidden button has an empty one. The hot,
 * pressed, dropping and dragged buttons are kept as indices into the list, with -1 for none, so
 * code that reorders or removes buttons has to adjust or reset them. Saving and restoring pass the
 * list through the registry as command numbers, with the parent taking part at each step.
 */
#include "platform/controls/detail/ToolBarControl.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/StringTable.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/detail/ToolBarCustomizeDialog.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// Room around a button's image: 16 x 15 images make 24 x 22 buttons.
constexpr int kToolPadX = 8;
constexpr int kToolPadY = 7;
// Used by SeparatorWidth when a separator has neither a set width nor a positive image field.
constexpr int kDefaultSeparatorWidth = 8;
// ButtonSize adds this width, OnDropArrow tests clicks against it and PaintButton draws the arrow
// in it, so the three have to use the same value.
constexpr int kDropArrowWidth = 14;
// Between the image and the text of a list-style button.
constexpr int kListTextGap = 4;
// Toolbar bitmaps paint their background light grey.
constexpr COLORREF kBitmapBackground = RGB(192, 192, 192);
// The instance that names the system's standard images.
const HINSTANCE kSystemImages{0xFFFFFFFFu};
// A TBBUTTON.iString below this is a string index, else a text address.
constexpr INT_PTR kFirstStringAddress = 0x10000;

int Width(const RECT& r) { return r.right - r.left; }
}  // namespace

ToolBarControl::~ToolBarControl() {
    // The bar owns an image list it made itself in AddBitmap; one handed in by TB_SETIMAGELIST
    // stays the caller's and is left alone here.
    if (ownsImages_) ImageList_Destroy(images_);
}

// Dispatches the bar's messages. Some messages pass a button index in wParam and others a command
// number; both arrive here as `command`, and the method called decides which it is.
LRESULT ToolBarControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int command = static_cast<int>(wParam);
    // The tip window gets no mouse input of its own for the bar's buttons, so mouse messages are
    // passed on to it before the bar acts on them.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) RelayToTips(message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        // Notifications keep going to the parent of the creation when the
        // bar moves to another parent (a dock bar).
        SetOwner(GetParent(hwnd_));
        // Needs to run after SetOwner, since the tips' questions are forwarded to the owner.
        CreateTips();
        return Default(message, wParam, lParam);
    case WM_DESTROY:
        // Its tip window belongs to the top-level window: it goes with the
        // bar, not with that window.
        if (ownTips_) DestroyWindow(ownTips_);
        return Default(message, wParam, lParam);
    case TB_SETPARENT: {
        const HWND old = Owner();
        SetOwner(HWND(static_cast<DWORD>(wParam)));
        return static_cast<LRESULT>(old.value);
    }
    case TB_CUSTOMIZE: Customize(); return 0;
    case TB_MOVEBUTTON: return MoveButton(command, static_cast<int>(lParam));
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case TB_GETTOOLTIPS: return static_cast<LRESULT>(tips_.value);
    case TB_SETTOOLTIPS:
        tips_ = HWND(static_cast<DWORD>(wParam));
        // The recorded tools were registered with the previous tip window. Forgetting them keeps
        // UpdateTips from deleting them in the new one, where they were not added. ownTips_ stays
        // as it is, so a tip window made by the bar is still destroyed with it.
        tipTools_.clear();
        UpdateTips();
        return 0;
    // The size is accepted without being recorded: button arrays are read with the TBBUTTON layout
    // this code is built with.
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_ADDBITMAP: return AddBitmap(command, reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDSTRING: return AddString(HINSTANCE(static_cast<DWORD>(wParam)), lParam);
    case TB_ADDBUTTONS: return InsertButtons(Count(), command, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_INSERTBUTTON: return InsertButtons(command, 1, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_DELETEBUTTON: return DeleteButton(command);
    case TB_GETBUTTON: return GetButton(command, reinterpret_cast<TBBUTTON*>(lParam));
    case TB_BUTTONCOUNT: return Count();
    case TB_COMMANDTOINDEX: return IndexOf(command);
    case TB_GETBUTTONINFO: return GetButtonInfo(wParam, reinterpret_cast<TBBUTTONINFO*>(lParam));
    case TB_SETBUTTONINFO: return SetButtonInfo(wParam, reinterpret_cast<const TBBUTTONINFO*>(lParam));
    case TB_GETITEMRECT: return GetItemRect(command, reinterpret_cast<RECT*>(lParam));
    // For this message and the four after it only the low word of lParam counts as the on/off
    // flag. An lParam of 0x10000 therefore means off.
    case TB_ENABLEBUTTON: return ChangeState(command, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON: return ChangeState(command, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON: return ChangeState(command, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: return ChangeState(command, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_INDETERMINATE: return ChangeState(command, TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
    // StateOf answers with the masked bit, or -1 when no button has the command.
    case TB_ISBUTTONENABLED: return StateOf(command, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return StateOf(command, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return StateOf(command, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return StateOf(command, TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE: return StateOf(command, TBSTATE_INDETERMINATE);
    case TB_SETSTATE: return SetState(command, LOBYTE(lParam));
    // The mask 0xFF keeps the whole state byte, so the caller gets the bits together.
    case TB_GETSTATE: return StateOf(command, 0xFF);
    case TB_SETBITMAPSIZE:
        // A width or height of 0 becomes 1, so an image list created later from this size has no
        // empty dimension.
        bitmapSize_ = {std::max<int>(1, LOWORD(lParam)), std::max<int>(1, HIWORD(lParam))};
        Relayout();
        return TRUE;
    case TB_SETBUTTONSIZE:
        buttonSize_ = {LOWORD(lParam), HIWORD(lParam)};
        Relayout();
        return TRUE;
    case TB_GETBUTTONSIZE: {
        // An empty Button stands for a plain one: it has no width of its own and no drop arrow, so
        // this is the common size derived from the images, the widest text and any size set by
        // TB_SETBUTTONSIZE.
        const SIZE size = ButtonSize(Button{});
        return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy));
    }
    case TB_AUTOSIZE: return AutoSize();
    case TB_SAVERESTORE: return SaveRestore(wParam != 0, reinterpret_cast<const TBSAVEPARAMS*>(lParam));
    case TB_SETMAXTEXTROWS:
        maxTextRows_ = std::max(0, command);
        Relayout();
        return TRUE;
    case TB_GETTEXTROWS: return maxTextRows_;
    case TB_GETROWS: {
        int rows = 0;
        // Rows start at top 0, so -1 makes the first visible button open a row. Buttons lie in row
        // order, which lets a change of top count as a new row; hidden ones have an empty
        // rectangle and are skipped.
        int lastTop = -1;
        for (const Button& button : buttons_) {
            if (!button.rect.IsRectEmpty() && button.rect.top != lastTop) ++rows, lastTop = button.rect.top;
        }
        // A bar with no visible button still reports one row.
        return std::max(rows, 1);
    }
    case TB_GETMAXSIZE: {
        auto* size = reinterpret_cast<SIZE*>(lParam);
        if (!size) return FALSE;
        *size = Extent();
        return TRUE;
    }
    case TB_GETSTYLE: return Style();
    case TB_SETSTYLE:
        SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(lParam));
        Relayout();
        return 0;
    case TB_GETEXTENDEDSTYLE: return extendedStyle_;
    case TB_SETEXTENDEDSTYLE: {
        const DWORD old = extendedStyle_;
        extendedStyle_ = static_cast<DWORD>(lParam);
        Relayout();
        return old;
    }
    case TB_GETHOTITEM: return hot_;
    case TB_SETHOTITEM: {
        const int old = hot_;
        // An index outside the list clears the hot item. The parent may refuse the change, so hot_
        // need not equal the requested index afterwards.
        SetHotItem(Valid(command) ? command : -1, 0);
        return old;
    }
    case TB_SETIMAGELIST: {
        const HIMAGELIST old = images_;
        if (ownsImages_) ImageList_Destroy(images_);
        images_ = HIMAGELIST(static_cast<DWORD>(lParam));
        ownsImages_ = false;
        int cx = 0;
        int cy = 0;
        // The images decide the bitmap size from here on. When the size cannot be read, as with a
        // null list, the earlier size stays.
        if (ImageList_GetIconSize(images_, &cx, &cy)) bitmapSize_ = {cx, cy};
        Relayout();
        return ownsImages_ ? 0 : static_cast<LRESULT>(old.value);
    }
    case TB_GETIMAGELIST: return static_cast<LRESULT>(images_.value);
    // With TBSTYLE_WRAPABLE the row breaks depend on the client width, so a new size calls for a
    // new layout.
    case WM_SIZE: Relayout(); return Default(message, wParam, lParam);
    case WM_LBUTTONDOWN: return OnButtonDown(MousePoint(lParam));
    case WM_LBUTTONDBLCLK: return OnDoubleClick(MousePoint(lParam));
    case WM_MOUSEMOVE: return OnMouseMove(MousePoint(lParam));
    case WM_LBUTTONUP: return OnButtonUp(MousePoint(lParam));
    case WM_MOUSELEAVE: return OnMouseLeave();
    // Losing the capture ends a press or an adjusting drag without a click.
    case WM_CAPTURECHANGED: return OnCancel();
    case WM_SETFONT: {
        const LRESULT result = OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
        Relayout();
        return result;
    }
    case WM_GETFONT: return OnGetFont();
    // Reports the background as erased, because Paint fills it together with the buttons; erasing
    // here as well would make the bar flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

// Finds the first button with the command. If two buttons share a command, messages that name it
// act on the one further left in the list.
int ToolBarControl::IndexOf(int command) const {
    for (int i = 0; i < Count(); ++i) {
        if (buttons_[i].data.idCommand == command) return i;
    }
    return -1;
}

// Looks a button up by index or by command and gives null when there is none. The pointer leads
// into the vector, so it must not be kept across an insert, an erase or a move.
ToolBarControl::Button* ToolBarControl::Find(WPARAM which, bool byIndex) {
    const int index = byIndex ? static_cast<int>(which) : IndexOf(static_cast<int>(which));
    return Valid(index) ? &buttons_[index] : nullptr;
}

// A button's own text wins over its string index. An index that is negative or past the string
// list gives an empty text, which ShowsText treats as no text.
std::string ToolBarControl::ButtonText(const Button& button) const {
    if (button.hasOwnText) return button.ownText;
    const INT_PTR index = button.data.iString;
    return index >= 0 && index < static_cast<INT_PTR>(strings_.size()) ? strings_[index] : std::string();
}

// Decides whether a text takes part in both measuring and painting, so the two agree.
// TB_SETMAXTEXTROWS with 0 turns texts off. In a list-style bar with mixed buttons, a text appears
// only beside buttons marked BTNS_SHOWTEXT; elsewhere that flag makes no difference.
bool ToolBarControl::ShowsText(const Button& button) const {
    if (maxTextRows_ == 0 || IsSeparator(button) || ButtonText(button).empty()) return false;
    const bool mixed = (extendedStyle_ & TBSTYLE_EX_MIXEDBUTTONS) && (Style() & TBSTYLE_LIST);
    return !mixed || (button.data.fsStyle & BTNS_SHOWTEXT);
}

// A whole-dropdown button shows an arrow regardless of the extended style. A plain BTNS_DROPDOWN
// button gets one only with TBSTYLE_EX_DRAWDDARROWS; without it the button still drops a menu, but
// from its full face.
bool ToolBarControl::HasDropArrow(const Button& button) const {
    if (button.data.fsStyle & BTNS_WHOLEDROPDOWN) return true;
    return (button.data.fsStyle & BTNS_DROPDOWN) && (extendedStyle_ & TBSTYLE_EX_DRAWDDARROWS);
}

// A bitmap by handle (no instance) or a bitmap resource of the program;
// the system's standard button images are not part of this control.
LRESULT ToolBarControl::AddBitmap(int count, const TBADDBITMAP* bitmap) {
    // The result is an image index, so 0 is a success and failures return -1.
    if (!bitmap || count <= 0 || bitmap->hInst == kSystemImages) return -1;
    const HBITMAP loaded = bitmap->hInst
                               ? LoadBitmap(bitmap->hInst, MAKEINTRESOURCE(static_cast<WORD>(bitmap->nID)))
                               : HBITMAP();
    // Without an instance nID is itself a bitmap handle that belongs to the caller; only a bitmap
    // loaded here is deleted below.
    const HBITMAP strip = bitmap->hInst ? loaded : HBITMAP(static_cast<DWORD>(bitmap->nID));
    if (!strip) return -1;
    // The list is made on the first bitmap, with the bitmap size in force at that moment, so
    // TB_SETBITMAPSIZE has to come before the first TB_ADDBITMAP. If a list was set by
    // TB_SETIMAGELIST, the new images join that one.
    if (!images_) {
        images_ = ImageList_Create(bitmapSize_.cx, bitmapSize_.cy, ILC_MASK, count, count);
        ownsImages_ = true;
    }
    // Read before adding, since the count then equals the index of the first new image: with 5
    // images present, the new ones start at 5.
    const int first = ImageList_GetImageCount(images_);
    // Pixels of the background colour become transparent. The image list takes its own copy of the
    // pixels, which is why the loaded bitmap can be deleted right after.
    const bool added = ImageList_AddMasked(images_, strip, kBitmapBackground) >= 0;
    if (loaded) DeleteObject(loaded);
    if (!added) return -1;
    Relayout();
    return first;
}

// Appends texts to the string list and returns the index of the first, which callers add to when
// they fill TBBUTTON.iString. With 3 texts present, adding two returns 3, and the new ones are 3
// and 4.
LRESULT ToolBarControl::AddString(HINSTANCE instance, LPARAM strings) {
    const int first = static_cast<int>(strings_.size());
    if (instance) {
        // A string resource whose first character separates the texts.
        char buffer[512] = {};
        const int length = LoadString(instance, static_cast<UINT>(strings), buffer, sizeof buffer);
        if (length <= 0) return -1;
        const char separator = buffer[0];
        std::string_view rest(buffer + 1, static_cast<std::size_t>(length - 1));
        // For "|Cut|Copy|" the separator is "|" and the rest is "Cut|Copy|". The loop takes "Cut",
        // then "Copy", and stops as nothing is left: the closing separator adds no empty text. A
        // last text without a separator is taken too.
        while (!rest.empty()) {
            const std::size_t end = rest.find(separator);
            strings_.emplace_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return first;
    }
    const char* text = reinterpret_cast<const char*>(strings);
    if (!text) return -1;
    // Texts one after the other, each ending in a null, the last followed
    // by a second null.
    for (; *text; text += std::strlen(text) + 1) strings_.emplace_back(text);
    Relayout();
    return first;
}

// Inserts a run of buttons in the given order. The index is clamped into the list, so a negative
// one inserts at the front and one that is too large appends.
LRESULT ToolBarControl::InsertButtons(int index, int count, const TBBUTTON* buttons) {
    if (!buttons || count <= 0) return FALSE;
    index = std::clamp(index, 0, Count());
    for (int i = 0; i < count; ++i) {
        Button button;
        button.data = buttons[i];
        // The field holds an address here rather than an index, so the text is taken as the
        // button's own and the string list is not consulted for it.
        if (button.data.iString >= kFirstStringAddress) {
            button.ownText = reinterpret_cast<const char*>(button.data.iString);
            button.hasOwnText = true;
        }
        buttons_.insert(buttons_.begin() + index + i, button);
    }
    // Keeps the same button hot: with button 3 hot, inserting 2 buttons at 1 makes it button 5. A
    // hot_ of -1 stays, as index is at least 0.
    if (hot_ >= index) hot_ += count;
    Relayout();
    return TRUE;
}

LRESULT ToolBarControl::DeleteButton(int index) {
    if (!Valid(index)) return FALSE;
    NMTOOLBAR record;
    record.iItem = buttons_[index].data.idCommand;
    record.tbButton = buttons_[index].data;
    // The parent hears of the deletion while the button is still in the list, so it can free what
    // it attached to the button. Its answer is not used.
    SendNotify(record, TBN_DELETINGBUTTON);
    buttons_.erase(buttons_.begin() + index);
    // At most one of these two lines applies: after the first, hot_ is -1 and so not above index.
    if (hot_ == index) hot_ = -1;
    if (hot_ > index) --hot_;
    // Without this, releasing the mouse would act on whichever button had moved into the deleted
    // one's index.
    if (pressed_ == index) OnCancel();
    Relayout();
    return TRUE;
}

// Moves a button so that it ends at index `to`, counted in the finished list. With A B C D E,
// moving 1 to 3 takes out B and inserts it at 3, giving A C D B E.
LRESULT ToolBarControl::MoveButton(int from, int to) {
    if (!Valid(from)) return FALSE;
    // A valid `from` means the list has at least one button, so the upper bound is not below 0.
    to = std::clamp(to, 0, Count() - 1);
    if (from == to) return TRUE;
    Button moved = std::move(buttons_[from]);
    buttons_.erase(buttons_.begin() + from);
    buttons_.insert(buttons_.begin() + to, std::move(moved));
    // The buttons between the two places have shifted, so the hot and pressed indices could name
    // other buttons; both are dropped instead of being translated.
    hot_ = -1;
    OnCancel();
    Relayout();
    return TRUE;
}

// Runs the customize dialog between TBN_BEGINADJUST and TBN_ENDADJUST. Hot item and press are
// dropped first, so neither index is carried over changes made to the list in the meantime.
void ToolBarControl::Customize() {
    SendNotify(TBN_BEGINADJUST);
    hot_ = -1;
    OnCancel();
    ToolBarCustomizeDialog(hwnd_, Owner()).Run();
    SendNotify(TBN_ENDADJUST);
    Relayout();
}

LRESULT ToolBarControl::GetButton(int index, TBBUTTON* button) const {
    if (!Valid(index) || !button) return FALSE;
    *button = buttons_[index].data;
    return TRUE;
}

// Fills in the fields asked for by dwMask and returns the button's index, or -1 if it is not
// found; 0 is thus a success.
LRESULT ToolBarControl::GetButtonInfo(WPARAM which, TBBUTTONINFO* info) {
    if (!info) return -1;
    const Button* button = Find(which, (info->dwMask & TBIF_BYINDEX) != 0);
    if (!button) return -1;
    const TBBUTTON& data = button->data;
    if (info->dwMask & TBIF_COMMAND) info->idCommand = data.idCommand;
    if (info->dwMask & TBIF_IMAGE) info->iImage = data.iBitmap;
    if (info->dwMask & TBIF_STATE) info->fsState = data.fsState;
    if (info->dwMask & TBIF_STYLE) info->fsStyle = data.fsStyle;
    if (info->dwMask & TBIF_LPARAM) info->lParam = data.dwData;
    // Gives the width from the last layout, including a drop arrow. A hidden button reports 0.
    if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(Width(button->rect));
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        const std::string text = ButtonText(*button);
        // Leaves room for the terminating null: with cchText 5, "Paste" is cut to "Past".
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(info->cchText - 1));
        std::memcpy(info->pszText, text.data(), length);
        info->pszText[length] = '\0';
    }
    return static_cast<LRESULT>(button - buttons_.data());
}

// Changes the fields named by dwMask and leaves the others. It returns TRUE or FALSE, unlike
// GetButtonInfo with its index.
LRESULT ToolBarControl::SetButtonInfo(WPARAM which, const TBBUTTONINFO* info) {
    if (!info) return FALSE;
    Button* button = Find(which, (info->dwMask & TBIF_BYINDEX) != 0);
    if (!button) return FALSE;
    TBBUTTON& data = button->data;
    if (info->dwMask & TBIF_COMMAND) data.idCommand = info->idCommand;
    if (info->dwMask & TBIF_IMAGE) data.iBitmap = info->iImage;
    if (info->dwMask & TBIF_STATE) data.fsState = info->fsState;
    if (info->dwMask & TBIF_STYLE) data.fsStyle = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM) data.dwData = info->lParam;
    // A width of 0 hands the sizing back to ButtonSize or SeparatorWidth, which honour positive
    // widths only.
    if (info->dwMask & TBIF_SIZE) button->width = info->cx;
    if (info->dwMask & TBIF_TEXT) {
        // A null text gives the button an empty text of its own, which also hides any text its
        // string index names.
        button->ownText = info->pszText ? info->pszText : "";
        button->hasOwnText = true;
    }
    Relayout();
    return TRUE;
}

// Refuses hidden buttons, whose stored rectangle is empty and would mislead the caller.
LRESULT ToolBarControl::GetItemRect(int index, RECT* rect) {
    if (!Valid(index) || !rect || (buttons_[index].data.fsState & TBSTATE_HIDDEN)) return FALSE;
    *rect = buttons_[index].rect;
    return TRUE;
}

// Sets or clears one bit and leaves the rest, passing through SetState so that group buttons and
// the layout are looked after there.
LRESULT ToolBarControl::ChangeState(int command, BYTE bit, bool on) {
    const int index = IndexOf(command);
    if (!Valid(index)) return FALSE;
    BYTE state = buttons_[index].data.fsState;
    state = on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit);
    return SetState(command, state);
}

LRESULT ToolBarControl::SetState(int command, BYTE state) {
    const int index = IndexOf(command);
    if (!Valid(index)) return FALSE;
    Button& button = buttons_[index];
    // The exclusive or leaves the bits that differ, which decide below whether a layout is needed.
    const BYTE changed = button.data.fsState ^ state;
    button.data.fsState = state;
    // BTNS_CHECKGROUP consists of two bits, check and group, so the comparison needs both; a plain
    // check button has just one of them and leaves its neighbours alone.
    if ((state & TBSTATE_CHECKED) && (button.data.fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) {
        UncheckGroupOf(index);
    }
    // Only hiding and wrapping move buttons. Other changes need no more than a redraw, which
    // spares the tips from being registered again.
    if (changed & (TBSTATE_HIDDEN | TBSTATE_WRAP)) {
        Relayout();
    } else {
        Redraw();
    }
    return TRUE;
}

// A group is an unbroken run of check-group buttons; it ends at the first button of another style
// or at the end of the list. With 2, 3, 4 in a run, a separator at 5 and 6, 7 in another run,
// checking 3 clears 2 and 4 but not 6 or 7.
void ToolBarControl::UncheckGroupOf(int index) {
    const auto inGroup = [this](int i) {
        return Valid(i) && (buttons_[i].data.fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
    };
    for (int step : {-1, 1}) {
        // Writes the state directly, without SetState: the caller redraws once afterwards.
        for (int i = index + step; inGroup(i); i += step) buttons_[i].data.fsState &= ~TBSTATE_CHECKED;
    }
}

LRESULT ToolBarControl::StateOf(int command, BYTE bits) const {
    const int index = IndexOf(command);
    if (!Valid(index)) return -1;
    return buttons_[index].data.fsState & bits;
}

int ToolBarControl::TextHeight() const { return FontMetrics().tmHeight; }

int ToolBarControl::TextWidth(const Button& button) const {
    return ShowsText(button) ? TextExtent(ButtonText(button)).cx : 0;
}

// A separator holding a control is as wide as TBIF_SIZE or its image
// field says.
int ToolBarControl::SeparatorWidth(const Button& button) const {
    if (button.width > 0) return button.width;
    return button.data.iBitmap > 0 ? button.data.iBitmap : kDefaultSeparatorWidth;
}

// Works out a button's size from the images, the texts and the styles. The height comes from
// bar-wide values alone, so it is the same for every button and can serve as the row height.
// Without BTNS_AUTOSIZE the widest visible text sets the width, which makes plain buttons equally
// wide.
SIZE ToolBarControl::ButtonSize(const Button& button) const {
    const bool list = (Style() & TBSTYLE_LIST) != 0;
    bool anyText = false;
    int widestText = 0;
    for (const Button& other : buttons_) {
        if (!ShowsText(other)) continue;
        anyText = true;
        widestText = std::max(widestText, TextWidth(other));
    }
    SIZE size;
    if (list) {
        // In a list-style bar the text stands beside the image, so the taller of the two counts.
        // With 15-high images and a 13-high font that is 7 + 15 = 22.
        size.cy = kToolPadY + std::max<int>(bitmapSize_.cy, anyText ? TextHeight() : 0);
        const bool own = (button.data.fsStyle & BTNS_AUTOSIZE) || (extendedStyle_ & TBSTYLE_EX_MIXEDBUTTONS);
        const int text = own ? TextWidth(button) : widestText;
        // With a 16-wide image and a 30-wide text this gives 8 + 16 + 4 + 30 = 58; without a text
        // the gap is left out too, giving 24.
        size.cx = kToolPadX + bitmapSize_.cx + (text ? kListTextGap + text : 0);
    } else {
        // Here the text goes under the image, so the heights add up: 7 + 15 + 13 + 1 = 36 for a
        // 13-high font. One visible text makes the whole bar this high.
        size.cy = kToolPadY + bitmapSize_.cy + (anyText ? TextHeight() + 1 : 0);
        const int text = (button.data.fsStyle & BTNS_AUTOSIZE) ? TextWidth(button) : widestText;
        size.cx = std::max<int>(kToolPadX + bitmapSize_.cx, text + kToolPadX);
    }
    // A size given by TB_SETBUTTONSIZE holds as long as the content fits
    // without the padding.
    if (buttonSize_.cx > 0) size.cx = std::max<int>(buttonSize_.cx, size.cx - kToolPadX);
    if (buttonSize_.cy > 0) size.cy = std::max<int>(buttonSize_.cy, size.cy - kToolPadY);
    if (button.width > 0) size.cx = button.width;
    // Added last, outside a set width: a button given a width of 50 takes 64 with its arrow.
    if (HasDropArrow(button)) size.cx += kDropArrowWidth;
    return size;
}

// Places the buttons left to right in rows of equal height and stores their rectangles. Nothing is
// sent or drawn here; Relayout does that afterwards.
void ToolBarControl::Layout() {
    const int clientWidth = Client().Width();
    const bool wrapable = (Style() & TBSTYLE_WRAPABLE) != 0;
    const int rowHeight = ButtonSize(Button{}).cy;
    int x = 0;
    int y = 0;
    for (Button& button : buttons_) {
        if (button.data.fsState & TBSTATE_HIDDEN) {
            // The empty rectangle keeps a hidden button out of hit testing, painting, tips and the
            // row count. Leaving the loop here also means that its wrap flag breaks no row.
            button.rect.SetRectEmpty();
            continue;
        }
        const int width = IsSeparator(button) ? SeparatorWidth(button) : ButtonSize(button).cx;
        // In a 100-wide bar, four 24-wide buttons reach 96; the fifth would end at 120 and starts
        // a new row. The test for x > 0 lets a button wider than the bar stay at the start of its
        // row instead of leaving an empty row above it.
        if (wrapable && x > 0 && x + width > clientWidth) x = 0, y += rowHeight;
        button.rect.SetRect(x, y, x + width, y + rowHeight);
        x += width;
        // The wrap flag ends the row after this button, whether or not the bar is wrapable.
        if (button.data.fsState & TBSTATE_WRAP) x = 0, y += rowHeight;
    }
}

// The order matters: UpdateTips hands out the rectangles that Layout has just written.
void ToolBarControl::Relayout() {
    Layout();
    UpdateTips();
    Redraw();
}

void ToolBarControl::CreateTips() {
    if (!(Style() & TBSTYLE_TOOLTIPS)) return;
    // A bar's tips show whichever window is active: a floating bar's
    // window never is.
    tips_ = CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_, HMENU(), HINSTANCE(),
                           nullptr);
    // Kept apart from tips_, which TB_SETTOOLTIPS may replace, so that WM_DESTROY destroys the
    // window made here and not the caller's.
    ownTips_ = tips_;
}

// Registers the tip tools afresh, one for each visible button that is not a separator. A tool is
// identified by the bar's window and the button's command, so the old ones are deleted by the
// commands noted in tipTools_; the buttons themselves may have gone or changed since.
void ToolBarControl::UpdateTips() {
    if (!tips_) return;
    TOOLINFO tool;
    tool.hwnd = hwnd_;
    for (int command : tipTools_) {
        tool.uId = static_cast<UINT_PTR>(command);
        SendMessage(tips_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
    tipTools_.clear();
    for (const Button& button : buttons_) {
        if (IsSeparator(button) || button.rect.IsRectEmpty()) continue;
        tool.uId = static_cast<UINT_PTR>(button.data.idCommand);
        tool.rect = button.rect;
        // The tip asks for its text when it is about to show; the question reaches the bar as
        // WM_NOTIFY and OnNotify sends it on.
        tool.lpszText = LPSTR_TEXTCALLBACK;
        SendMessage(tips_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
        tipTools_.push_back(button.data.idCommand);
    }
}

void ToolBarControl::RelayToTips(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (tips_) RelayToTip(tips_, message, wParam, lParam);
}

LRESULT ToolBarControl::OnNotify(NMHDR* header) const {
    // The tips' questions go on to the parent, which knows the texts.
    if (!header || header->hwndFrom != tips_) return 0;
    return SendMessage(Owner(), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// The right and bottom edges of the furthest buttons, measured from the client origin. Hidden
// buttons add nothing, and an empty bar gives 0 by 0.
SIZE ToolBarControl::Extent() const {
    SIZE size{0, 0};
    for (const Button& button : buttons_) {
        size.cx = std::max<int>(size.cx, button.rect.right);
        size.cy = std::max<int>(size.cy, button.rect.bottom);
    }
    return size;
}

// Fits the bar's height to its rows and, unless CCS_NOPARENTALIGN is set, stretches it across the
// parent's client area. With CCS_NORESIZE it does nothing.
LRESULT ToolBarControl::AutoSize() {
    const DWORD style = Style();
    if (style & CCS_NORESIZE) return 0;
    const HWND parent = GetParent(hwnd_);
    RECT window;
    GetWindowRect(hwnd_, &window);
    // A child window is positioned in its parent's coordinates, while GetWindowRect answers in
    // screen coordinates.
    MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&window), 2);
    // A bar without buttons has an extent of 0 and still gets the height of one row.
    const int height = std::max<int>(Extent().cy, ButtonSize(Button{}).cy);
    if (style & CCS_NOPARENTALIGN) {
        SetWindowPos(hwnd_, HWND(), 0, 0, Width(window), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    RECT area;
    GetClientRect(parent, &area);
    // CCS_BOTTOM shares a bit with CCS_NOMOVEY, so it has to be compared whole and decided first.
    // In a parent 400 high, a 22-high bottom bar goes to 378; otherwise CCS_NOMOVEY keeps the
    // present top, and without it the bar goes to 0.
    const bool bottom = (style & CCS_BOTTOM) == CCS_BOTTOM;
    const int top = bottom ? area.bottom - height : ((style & CCS_NOMOVEY) ? window.top : 0);
    SetWindowPos(hwnd_, HWND(), 0, top, Width(area), height, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT ToolBarControl::SaveRestore(bool save, const TBSAVEPARAMS* params) {
    if (!params || !params->pszSubKey) return FALSE;
    return save ? Save(*params) : Restore(*params);
}

// Writes the button order as one binary value, a DWORD per button. The first TBN_SAVE lets the
// parent ask for more room or supply a buffer; one more follows for each button as it is written.
bool ToolBarControl::Save(const TBSAVEPARAMS& params) {
    NMTBSAVE record;
    record.cButtons = Count();
    record.cbData = static_cast<UINT>(sizeof(DWORD) * buttons_.size());
    SendNotify(record, TBN_SAVE);
    // The parent's words come first, then the buttons'.
    const UINT buttonBytes = static_cast<UINT>(sizeof(DWORD) * buttons_.size());
    // The parent may raise the size but not bring it below what the buttons need.
    record.cbData = std::max(record.cbData, buttonBytes);
    std::vector<DWORD> own;
    if (!record.pData) {
        // Rounds up to whole words, so a size of 13 bytes gets 4 words and the registry write
        // below stays inside the buffer.
        own.assign((record.cbData + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
        record.pData = own.data();
        // With 3 buttons (12 bytes) and a size raised to 20 by the parent, the buffer has 5 words
        // and the buttons start at word 2, leaving words 0 and 1 to the parent.
        record.pCurrent = own.data() + (record.cbData - buttonBytes) / sizeof(DWORD);
    }
    if (!record.pCurrent) record.pCurrent = record.pData;
    DWORD* const end = record.pData + record.cbData / sizeof(DWORD);
    // The position is read from the record on each round, so a parent that moves pCurrent on to
    // store words of its own is followed; the test against the end stops the loop when the room
    // runs out.
    for (int i = 0; i < Count() && record.pCurrent < end; ++i) {
        const TBBUTTON& data = buttons_[i].data;
        *record.pCurrent = IsSeparator(buttons_[i]) ? static_cast<DWORD>(-1) : static_cast<DWORD>(data.idCommand);
        record.iItem = i;
        record.tbButton = data;
        SendNotify(record, TBN_SAVE);
        // Advances after the notification, so during it pCurrent still points at the word of the
        // button being reported.
        ++record.pCurrent;
    }
    HKEY key;
    if (RegCreateKeyEx(params.hkr, params.pszSubKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    const LONG result = RegSetValueEx(key, params.pszValueName, 0, REG_BINARY,
                                      reinterpret_cast<const BYTE*>(record.pData), record.cbData);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Rebuilds the button list from the saved value. On a missing key or value, a value that is not
// binary, or a refusal by the parent, it returns false with the present buttons untouched.
bool ToolBarControl::Restore(const TBSAVEPARAMS& params) {
    HKEY key;
    if (RegOpenKeyEx(params.hkr, params.pszSubKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    DWORD type = 0;
    std::vector<DWORD> data;
    // The first query asks for the size alone, the second fetches the data. If the value has grown
    // in between, the second one fails and nothing is restored.
    LONG result = RegQueryValueEx(key, params.pszValueName, nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        // One word more than the whole words covers a trailing partial word and keeps the buffer
        // from being empty: 10 bytes get 3 words, 0 bytes get 1.
        data.assign(size / sizeof(DWORD) + 1, 0);
        result = RegQueryValueEx(key, params.pszValueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                 &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_BINARY) return false;

    NMTBRESTORE record;
    record.pData = data.data();
    record.pCurrent = data.data();
    record.cbData = size;
    record.cbBytesPerRecord = sizeof(DWORD);
    record.cButtons = static_cast<int>(size / sizeof(DWORD));
    // A nonzero answer to this first notification stops the restore. The parent may also adjust
    // the record here, for example skip its own leading words or change the record size and button
    // count.
    if (SendNotify(record, TBN_RESTORE)) return false;
    // Whatever the parent says, no record is read past the data.
    const auto* const end = reinterpret_cast<const BYTE*>(data.data()) + size;
    // A record is at least one word, so the loop moves forward even if the parent sets the size to
    // 0. With 8-byte records it reads every second word.
    const int step = std::max<int>(record.cbBytesPerRecord, sizeof(DWORD));
    // Collected apart from buttons_, because ButtonFor still searches the present buttons while
    // the new list is being built.
    std::vector<Button> restored;
    for (int i = 0; i < record.cButtons; ++i) {
        if (reinterpret_cast<const BYTE*>(record.pCurrent) + sizeof(DWORD) > end) break;
        const auto command = static_cast<int>(*record.pCurrent);
        Button button;
        if (command == -1) {
            button.data = TBBUTTON{};
            // Save writes -1 for a separator, so its image field and width are not in the data and
            // it comes back with the default ones.
            button.data.fsStyle = BTNS_SEP;
        } else if (!ButtonFor(command, button)) {
            // A command that neither the bar nor the parent knows any more is left out; the
            // position still has to advance to reach the next record.
            record.pCurrent = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(record.pCurrent) + step);
            continue;
        }
        record.iItem = i;
        record.tbButton = button.data;
        SendNotify(record, TBN_RESTORE);
        // The parent may have changed the button in answer to the notification, so its version is
        // the one kept.
        button.data = record.tbButton;
        restored.push_back(std::move(button));
        record.pCurrent = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(record.pCurrent) + step);
    }
    buttons_ = std::move(restored);
    // The old indices mean nothing in the new list.
    hot_ = -1;
    OnCancel();
    Relayout();
    return true;
}

// Looks first among the bar's present buttons, which keeps their texts and widths, then goes
// through those the parent offers. On false, `button` may hold the last one offered, so the caller
// must not use it.
bool ToolBarControl::ButtonFor(int command, Button& button) {
    if (const Button* own = Find(static_cast<WPARAM>(command))) {
        button = *own;
        return true;
    }
    // Ends when the parent has no further button; the limit stops a parent that answers yes to
    // each index.
    for (int i = 0; i < kMaxOfferedButtons && OfferedButton(i, button); ++i) {
        if (button.data.idCommand == command) return true;
    }
    return false;
}

// Asks the parent for the button at an index of its own list of available buttons. A refusal
// leaves `button` unchanged; otherwise it is replaced, together with its text if the parent filled
// one in.
bool ToolBarControl::OfferedButton(int index, Button& button) const {
    char text[128] = {};
    NMTOOLBAR record;
    record.iItem = index;
    record.pszText = text;
    record.cchText = sizeof text;
    if (!SendNotify(record, TBN_GETBUTTONINFO)) return false;
    button = Button{};
    button.data = record.tbButton;
    if (text[0]) {
        button.ownText = text;
        button.hasOwnText = true;
    }
    return true;
}

// Makes a button hot, or none with -1, after asking the parent, whose nonzero answer keeps the old
// one. The notification carries commands, with 0 standing for no button.
LRESULT ToolBarControl::SetHotItem(int index, DWORD flags) {
    if (index == hot_) return 0;
    NMTBHOTITEM record;
    record.idOld = Valid(hot_) ? buttons_[hot_].data.idCommand : 0;
    record.idNew = Valid(index) ? buttons_[index].data.idCommand : 0;
    record.dwFlags = flags | (index < 0 ? HICF_LEAVING : 0);
    if (SendNotify(record, TBN_HOTITEMCHANGE)) return 0;
    hot_ = index;
    Redraw();
    return 0;
}

// Gives the button under a client point, or -1. Hidden buttons have empty rectangles and are not
// hit; separators are, so callers that need a working button also ask Usable.
int ToolBarControl::HitTest(POINT point) const {
    for (int i = 0; i < Count(); ++i) {
        if (buttons_[i].rect.PtInRect(point)) return i;
    }
    return -1;
}

bool ToolBarControl::OnDropArrow(int index, POINT point) const {
    const Button& button = buttons_[index];
    if (!(button.data.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN))) return false;
    // Without a separate arrow the whole button drops its menu.
    if ((button.data.fsStyle & BTNS_WHOLEDROPDOWN) || !HasDropArrow(button)) return true;
    // With the right edge at 100, x from 86 on is the arrow and anything left of it is an ordinary
    // press.
    return point.x >= button.rect.right - kDropArrowWidth;
}

// Checks the index first, so the -1 of a missed HitTest can be passed straight in.
bool ToolBarControl::Usable(int index) const {
    return Valid(index) && !IsSeparator(buttons_[index]) && (buttons_[index].data.fsState & TBSTATE_ENABLED);
}

// Starts a drag, a drop-down or a press. Shift on an adjustable bar is tested before Usable, so
// separators and disabled buttons can be dragged to another place as well.
LRESULT ToolBarControl::OnButtonDown(POINT point) {
    const int index = HitTest(point);
    if (Valid(index) && (Style() & CCS_ADJUSTABLE) && KeyHeld(VK_SHIFT)) return BeginAdjustDrag(index);
    if (!Usable(index)) return 0;
    // A drop-down ends the press here unless the parent asks for it to be treated as a normal one,
    // in which case it goes on to a click on release.
    if (OnDropArrow(index, point) && !DropDown(index)) return 0;
    NotifyDrag(TBN_BEGINDRAG, index);
    pressed_ = index;
    pressedInside_ = true;
    // With the capture, moves and the release reach the bar even when the mouse leaves it, so the
    // press is sure to be ended by OnButtonUp or OnCancel.
    SetCapture(hwnd_);
    Redraw();
    return 0;
}

LRESULT ToolBarControl::OnDoubleClick(POINT point) {
    if (HitTest(point) < 0 && (Style() & CCS_ADJUSTABLE)) {
        Customize();
        return 0;
    }
    // The second press of a quick pair arrives as a double click; handling it as a press makes
    // both count as clicks.
    return OnButtonDown(point);
}

void ToolBarControl::NotifyDrag(UINT code, int index) const {
    NMTOOLBAR record;
    record.iItem = buttons_[index].data.idCommand;
    record.tbButton = buttons_[index].data;
    SendNotify(record, code);
}

// No button becomes pressed in this drag; adjusting_ alone tells OnButtonUp to finish it through
// EndAdjustDrag.
LRESULT ToolBarControl::BeginAdjustDrag(int index) {
    NotifyDrag(TBN_BEGINDRAG, index);
    adjusting_ = index;
    SetCapture(hwnd_);
    return 0;
}

// Dropped on a button the dragged one takes its place; dropped on the bar
// past the buttons it goes last; dropped off the bar it is deleted.
void ToolBarControl::EndAdjustDrag(POINT point) {
    const int index = adjusting_;
    // Taken over and cleared before ReleaseCapture, whose WM_CAPTURECHANGED runs OnCancel, which
    // resets adjusting_ too.
    adjusting_ = -1;
    ReleaseCapture();
    NotifyDrag(TBN_ENDDRAG, index);
    NMTOOLBAR record;
    record.tbButton = buttons_[index].data;
    if (!Client().PtInRect(point)) {
        // The delete and insert questions carry a position in iItem, whereas the drag
        // notifications carry a command.
        record.iItem = index;
        // The parent has to answer nonzero for the deletion to happen, and TBN_TOOLBARCHANGE
        // follows only when it did.
        if (SendNotify(record, TBN_QUERYDELETE) && DeleteButton(index)) SendNotify(TBN_TOOLBARCHANGE);
        return;
    }
    const int target = HitTest(point);
    const int to = target < 0 ? Count() - 1 : target;
    if (to == index) return;
    record.iItem = to;
    if (SendNotify(record, TBN_QUERYINSERT) && MoveButton(index, to)) SendNotify(TBN_TOOLBARCHANGE);
}

// Sends TBN_DROPDOWN and returns true if the parent wants the button treated as pressed. While the
// notification runs, dropping_ makes LookState show the button pushed.
bool ToolBarControl::DropDown(int index) {
    dropping_ = index;
    Redraw();
    // Paints at once: the parent may run its menu inside the notification, and the button should
    // look pushed before that begins.
    UpdateWindow(hwnd_);
    NMTOOLBAR record;
    record.iItem = buttons_[index].data.idCommand;
    record.tbButton = buttons_[index].data;
    record.rcButton = buttons_[index].rect;
    const LRESULT answer = SendNotify(record, TBN_DROPDOWN);
    dropping_ = -1;
    Redraw();
    return answer == TBDDRET_TREATPRESSED;
}

LRESULT ToolBarControl::OnMouseMove(POINT point) {
    const int index = HitTest(point);
    if (pressed_ >= 0) {
        // Redraws only when the mouse crosses the pressed button's edge. Hot tracking rests during
        // a press.
        if ((index == pressed_) != pressedInside_) {
            pressedInside_ = index == pressed_;
            Redraw();
        }
        return 0;
    }
    if (!(Style() & TBSTYLE_FLAT)) return 0;
    // Asks for the WM_MOUSELEAVE that clears the hot item once the mouse has left the bar.
    TrackLeave();
    SetHotItem(Usable(index) ? index : -1, HICF_MOUSE);
    return 0;
}

LRESULT ToolBarControl::OnButtonUp(POINT point) {
    if (adjusting_ >= 0) {
        EndAdjustDrag(point);
        return 0;
    }
    if (pressed_ < 0) return 0;
    const int index = pressed_;
    // A release away from the pressed button cancels the click, though TBN_ENDDRAG is still sent.
    const bool click = HitTest(point) == index;
    // Cleared before ReleaseCapture, so that the WM_CAPTURECHANGED it causes finds no press left
    // to cancel.
    pressed_ = -1;
    ReleaseCapture();
    Redraw();
    NotifyDrag(TBN_ENDDRAG, index);
    if (click) Click(index);
    return 0;
}

LRESULT ToolBarControl::OnMouseLeave() {
    if (pressed_ < 0) SetHotItem(-1, HICF_MOUSE);
    return 0;
}

// Forgets a drag or a press without notifying the parent. It does not release the capture, and it
// may be called when nothing is in progress.
LRESULT ToolBarControl::OnCancel() {
    adjusting_ = -1;
    if (pressed_ < 0) return 0;
    pressed_ = -1;
    Redraw();
    return 0;
}

// Updates a check button and then sends the command, so a parent that reads the state in its
// WM_COMMAND handler sees the new one.
void ToolBarControl::Click(int index) {
    Button& button = buttons_[index];
    const int command = button.data.idCommand;
    // Tested before BTNS_CHECK, whose bit it includes. A group button is switched on and stays on
    // when clicked again, while a plain check button toggles.
    if ((button.data.fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) {
        SetState(command, static_cast<BYTE>(button.data.fsState | TBSTATE_CHECKED));
    } else if (button.data.fsStyle & BTNS_CHECK) {
        SetState(command, static_cast<BYTE>(button.data.fsState ^ TBSTATE_CHECKED));
    }
    SendMessage(Owner(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), static_cast<LPARAM>(hwnd_.value));
}

UINT ToolBarControl::LookState(int index) const {
    const BYTE state = buttons_[index].data.fsState;
    UINT look = (Style() & TBSTYLE_FLAT) ? LookPainter::kFlat : LookPainter::kNormal;
    // A button looks pushed while the mouse holds it down and is over it, while its menu is
    // dropped, or when the program set TBSTATE_PRESSED.
    if ((index == pressed_ && pressedInside_) || index == dropping_ || (state & TBSTATE_PRESSED)) {
        look |= LookPainter::kPushed;
    }
    if (state & TBSTATE_CHECKED) look |= LookPainter::kChecked;
    if (state & TBSTATE_INDETERMINATE) look |= LookPainter::kMixed;
    if (!(state & TBSTATE_ENABLED)) look |= LookPainter::kDisabled;
    if (index == hot_) look |= LookPainter::kHot;
    return look;
}

// A transparent bar has its window paint the face (WM_ERASEBKGND, which
// the window may take over).
void ToolBarControl::Paint(HDC hdc) const {
    if (Style() & TBSTYLE_TRANSPARENT) {
        SendMessage(hwnd_, WM_ERASEBKGND, hdc.value, 0);
    } else {
        const CRect client = Client();
        FillRect(hdc, &client, GetSysColorBrush(COLOR_3DFACE));
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < Count(); ++i) {
        if (!buttons_[i].rect.IsRectEmpty()) PaintButton(hdc, i);
    }
}

void ToolBarControl::PaintButton(HDC hdc, int index) const {
    const Button& button = buttons_[index];
    const UINT look = LookState(index);
    if (IsSeparator(button)) {
        LookPainter::ToolSeparator(hdc, button.rect, look);
        return;
    }
    CRect face = button.rect;
    if (HasDropArrow(button)) {
        CRect arrow = face;
        arrow.left = face.right - kDropArrowWidth;
        // A whole-dropdown button is drawn as one face with the arrow on it. Otherwise face and
        // arrow are two buttons side by side, and only the face shows the checked look.
        if (button.data.fsStyle & BTNS_WHOLEDROPDOWN) {
            LookPainter::ToolButton(hdc, face, look);
        } else {
            LookPainter::ToolButton(hdc, arrow, look & ~LookPainter::kChecked);
            LookPainter::ToolButton(hdc, {face.left, face.top, arrow.left, face.bottom}, look);
        }
        LookPainter::Arrow(hdc, arrow, LookPainter::Direction::Down, look & LookPainter::kDisabled);
        // Image and text keep to the part left of the arrow: a 38-wide button with a 14-wide arrow
        // centres its image in the first 24 pixels.
        face.right = arrow.left;
    } else {
        LookPainter::ToolButton(hdc, face, look);
    }
    // Pushed content moves a pixel right and down.
    if (look & (LookPainter::kPushed | LookPainter::kChecked)) face.OffsetRect(1, 1);
    PaintContent(hdc, button, face, look);
}

// Draws the image and the text within the face, using the same paddings and gap as ButtonSize;
// changing them in one place only would cut texts off or leave them off centre.
void ToolBarControl::PaintContent(HDC hdc, const Button& button, const CRect& face, UINT look) const {
    const bool list = (Style() & TBSTYLE_LIST) != 0;
    const bool text = ShowsText(button);
    POINT image;
    if (list) {
        image = {face.left + kToolPadX / 2, face.top + (face.Height() - bitmapSize_.cy) / 2};
    } else {
        // In a 24-wide face a 16-wide image starts at (24 - 16) / 2 = 4, and the integer half of 7
        // puts it 3 pixels down.
        image = {face.left + (face.Width() - bitmapSize_.cx) / 2, face.top + kToolPadY / 2};
    }
    // A negative image index leaves the place empty; the text is still positioned as if an image
    // were there.
    if (images_ && button.data.iBitmap >= 0) {
        const UINT style = (look & (LookPainter::kDisabled | LookPainter::kMixed)) ? ILD_BLEND50 : ILD_TRANSPARENT;
        ImageList_Draw(images_, button.data.iBitmap, hdc, image.x, image.y, style);
    }
    if (!text) return;
    CRect area = face;
    UINT format = DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER;
    if (list) {
        // With a 16-wide image at x = 4 the text starts at 4 + 16 + 4 = 24.
        area.left = image.x + bitmapSize_.cx + kListTextGap;
    } else {
        area.top = image.y + bitmapSize_.cy;
        format |= DT_CENTER;
    }
    if (button.data.fsStyle & BTNS_NOPREFIX) format |= DT_NOPREFIX;
    LookPainter::Text(hdc, ButtonText(button), area, format, look & LookPainter::kDisabled);
}

}  // namespace plat::detail
