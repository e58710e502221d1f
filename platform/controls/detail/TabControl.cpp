/*
 * Runs a strip of tabs or buttons above a display area. Layout gives each tab a rectangle in strip
 * coordinates that ignore scrolling; TabRect shifts it by the first shown tab, and painting and
 * hit testing go through TabRect. A change to texts, images, sizes, font or style must therefore
 * end in Layout, which also updates the scroller and redraws. Mouse and keyboard go through
 * SelectByUser, which asks and tells the parent, while TCM_SETCURSEL goes straight to SetCurSel
 * and notifies nobody. The selected index and the tabs' TCIS_BUTTONPRESSED bits are moved
 * together.
 */
#include "platform/controls/detail/TabControl.h"

#include <algorithm>

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/UpDownConstants.h"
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
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

// Room around a tab's content, between an image and a text, and between
// push buttons.
constexpr int kTabPadX = 6;
constexpr int kTabPadY = 3;
constexpr int kTabImageGap = 3;
constexpr int kButtonGap = 3;
// The strip starts this far right; the pane's frame is this thick.
constexpr int kStripIndent = 2;
constexpr int kPaneFrame = 2;
// The selected tab stands out this far beyond its neighbours (the look
// painter lowers the others by as much).
constexpr int kSelectedRise = 2;
// The width of the horizontal up-down scroller.
constexpr int kScrollerWidth = 32;

}  // namespace

LRESULT TabControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
    case WM_STYLECHANGED: Layout(); return 0;
    case WM_SETFONT:
        OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
        Layout();
        return 0;
    case WM_GETFONT: return OnGetFont();
    case WM_HSCROLL:
        // The scroller's position is the index of the first tab to show; other scroll codes are
        // ignored.
        if (LOWORD(wParam) == SB_THUMBPOSITION) ScrollToTab(static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN: return OnButtonDown(MousePoint(lParam));
    case WM_LBUTTONUP: SendNotify(NM_CLICK); return 0;
    case WM_RBUTTONUP:
        // Default processing follows only when the parent answers zero, so a parent that handles
        // the click can stop it.
        if (!SendNotify(NM_RCLICK)) Default(message, wParam, lParam);
        return 0;
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Redraw(); return 0;
    // Without this a dialog would use the arrow keys to move between controls, and OnKeyDown would
    // not see them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintWith([this](HDC hdc) { Paint(hdc); });

    case TCM_GETIMAGELIST: return static_cast<LRESULT>(images_.value);
    case TCM_SETIMAGELIST: {
        const HIMAGELIST old = images_;
        images_ = HIMAGELIST(static_cast<DWORD>(lParam));
        Layout();
        return static_cast<LRESULT>(old.value);
    }
    case TCM_GETITEMCOUNT: return Count();
    case TCM_GETITEM: return GetItem(static_cast<int>(wParam), reinterpret_cast<TCITEM*>(lParam));
    case TCM_SETITEM: return SetItem(static_cast<int>(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_INSERTITEM: return InsertItem(static_cast<int>(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
    case TCM_DELETEALLITEMS:
        tabs_.clear();
        // The marks must be reset with the list, or they would point at tabs that are gone.
        selected_ = focus_ = -1;
        firstShown_ = 0;
        Layout();
        return TRUE;
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !Valid(static_cast<int>(wParam))) return FALSE;
        *rect = TabRect(static_cast<int>(wParam));
        return TRUE;
    }
    case TCM_GETCURSEL: return selected_;
    case TCM_SETCURSEL: return SetCurSel(static_cast<int>(wParam));
    case TCM_HITTEST: {
        auto* hit = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return hit ? HitIndex(hit->pt, &hit->flags) : -1;
    }
    case TCM_ADJUSTRECT: return AdjustRect(static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    case TCM_SETITEMSIZE: {
        // The old size is taken before itemSize_ changes. Where no width was set, the first tab's
        // measured width stands in, or 0 without tabs.
        const SIZE old{itemSize_.cx ? itemSize_.cx : (Count() ? TabRect(0).Width() : 0), RowHeight()};
        itemSize_ = {LOWORD(lParam), HIWORD(lParam)};
        Layout();
        return MAKELPARAM(old.cx, old.cy);
    }
    case TCM_GETROWCOUNT: return rows_;
    case TCM_SETMINTABWIDTH: {
        const int old = minWidth_;
        // A negative width means no minimum; TabWidth then uses 0.
        minWidth_ = static_cast<int>(lParam);
        Layout();
        return old;
    }
    case TCM_HIGHLIGHTITEM: {
        const int index = static_cast<int>(wParam);
        if (!Valid(index)) return FALSE;
        DWORD& state = tabs_[static_cast<std::size_t>(index)].state;
        state = LOWORD(lParam) ? state | TCIS_HIGHLIGHTED : state & ~TCIS_HIGHLIGHTED;
        // Highlighting does not affect a tab's width, so a redraw is enough.
        Redraw();
        return TRUE;
    }
    default: return Default(message, wParam, lParam);
    }
}

// Layout.

int TabControl::RowHeight() const {
    if (itemSize_.cy > 0) return itemSize_.cy;
    const int content = std::max(static_cast<int>(FontMetrics().tmHeight), static_cast<int>(ItemImageSize(images_).cy));
    return content + 2 * kTabPadY;
}

// A text 30 wide with an image 16 wide gives 12 + 30 + 16 + 3 = 61; an image alone gives 28,
// without the gap. The fixed width needs TCS_FIXEDWIDTH, and the minimum does not apply to it.
int TabControl::TabWidth(const Tab& tab) const {
    if (HasStyle(TCS_FIXEDWIDTH) && itemSize_.cx > 0) return itemSize_.cx;
    int width = 2 * kTabPadX + TextExtent(tab.text).cx;
    if (images_ && tab.image >= 0) width += ItemImageSize(images_).cx + (tab.text.empty() ? 0 : kTabImageGap);
    return std::max(width, minWidth_ >= 0 ? minWidth_ : 0);
}

// Tabs go left to right from the strip's indent; in several rows with
// TCS_MULTILINE, a new row starting where the next tab would not fit.
// Rows of tabs turn round so that the selected tab's row lies on the pane.
void TabControl::Layout() {
    const int height = RowHeight();
    const int gap = HasStyle(TCS_BUTTONS) ? kButtonGap : 0;
    const int limit = Client().Width() - kStripIndent;
    const bool multiLine = HasStyle(TCS_MULTILINE);
    int x = kStripIndent, row = 0;
    for (Tab& tab : tabs_) {
        const int width = TabWidth(tab);
        // The first tab of a row stays there even when it is too wide, so no row is left empty.
        if (multiLine && x > kStripIndent && x + width > limit) {
            x = kStripIndent;
            ++row;
        }
        tab.rect = CRect(x, row * height, x + width, (row + 1) * height);
        x += width + gap;
    }
    // This is 1 even without tabs, which is why StripHeight checks the count.
    rows_ = row + 1;
    if (multiLine && !HasStyle(TCS_BUTTONS) && Valid(selected_)) {
        const int selectedRow = tabs_[static_cast<std::size_t>(selected_)].rect.top / height;
        for (Tab& tab : tabs_) {
            // The rows move round as a ring until the selected one is last. With 3 rows and row 0
            // selected, row 0 goes to 2, row 1 to 0 and row 2 to 1. The rectangles were rebuilt
            // above, so turns do not add up from one Layout to the next.
            const int turned = (tab.rect.top / height + rows_ - 1 - selectedRow) % rows_;
            tab.rect.OffsetRect(0, (turned - tab.rect.top / height) * height);
        }
    }
    // A width of 0 hides the scroller, as several rows need none.
    UpdateScroller(multiLine ? 0 : x);
    Redraw();
}

// The scroller shows while one row is wider than the control.
void TabControl::UpdateScroller(int stripWidth) {
    const bool needed = stripWidth > Client().Width() && Count() > 1;
    if (!needed) {
        // Once everything fits, the strip goes back to its start; otherwise the first tabs would
        // stay out of view with no scroller to reach them.
        firstShown_ = 0;
        if (scroller_) ShowWindow(scroller_, SW_HIDE);
        return;
    }
    // Created at the first need, then hidden and shown again as required.
    if (!scroller_) {
        scroller_ = CreateWindowEx(0, UPDOWN_CLASS, nullptr, WS_CHILD | UDS_HORZ, 0, 0, 0, 0, hwnd_,
                                   HMENU(1), HINSTANCE(), nullptr);
    }
    if (!scroller_) return;
    // The range goes first, so that the position is checked against the current number of tabs.
    SendMessage(scroller_, UDM_SETRANGE32, 0, Count() - 1);
    SendMessage(scroller_, UDM_SETPOS32, 0, firstShown_);
    const int height = RowHeight();
    SetWindowPos(scroller_, HWND(), Client().right - kScrollerWidth, 0, kScrollerWidth, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int TabControl::StripHeight() const { return Count() ? rows_ * RowHeight() : 0; }

// Moves the strip so that the first shown tab sits at the indent. If that tab's stored left is
// 122, every tab shifts by 2 - 122 = -120, and earlier tabs fall left of the window. The index
// must be valid.
CRect TabControl::TabRect(int index) const {
    CRect rect = tabs_[static_cast<std::size_t>(index)].rect;
    if (!HasStyle(TCS_MULTILINE) && Valid(firstShown_)) {
        rect.OffsetRect(kStripIndent - tabs_[static_cast<std::size_t>(firstShown_)].rect.left, 0);
    }
    return rect;
}

int TabControl::HitIndex(POINT point, UINT* flags) const {
    for (int index = 0; index < Count(); ++index) {
        const CRect rect = TabRect(index);
        if (!rect.PtInRect(point)) continue;
        if (flags) {
            // Everything left of the image's right edge counts as the icon, the padding before it
            // included.
            const int imageRight = rect.left + kTabPadX + ItemImageSize(images_).cx;
            const bool onImage = images_ && tabs_[static_cast<std::size_t>(index)].image >= 0 && point.x < imageRight;
            *flags = onImage ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
        }
        return index;
    }
    if (flags) *flags = TCHT_NOWHERE;
    return -1;
}

// The display area below the strip inside the pane's frame (FALSE), or
// the window for a display area (TRUE).
LRESULT TabControl::AdjustRect(BOOL larger, RECT* rect) const {
    if (!rect) return 0;
    const int top = StripHeight() + (HasStyle(TCS_BUTTONS) ? kButtonGap : kPaneFrame);
    const int side = HasStyle(TCS_BUTTONS) ? 0 : kPaneFrame;
    const int sign = larger ? -1 : 1;
    rect->left += sign * side;
    rect->right -= sign * side;
    rect->top += sign * top;
    rect->bottom -= sign * side;
    return 0;
}

void TabControl::ScrollToTab(int first) {
    // The inner max keeps the upper bound at 0 for an empty list; clamp must not get a bound below
    // its lower one.
    first = std::clamp(first, 0, std::max(0, Count() - 1));
    // Stops here when nothing changes, so a repeated position costs no redraw.
    if (first == firstShown_) return;
    firstShown_ = first;
    if (scroller_) SendMessage(scroller_, UDM_SETPOS32, 0, firstShown_);
    Redraw();
}

// Scrolls no further than needed: back to the tab itself if it lies before the first shown one,
// otherwise forward until its right edge fits.
void TabControl::EnsureShown(int index) {
    if (HasStyle(TCS_MULTILINE) || !Valid(index)) return;
    if (index < firstShown_) {
        ScrollToTab(index);
        return;
    }
    const int right = Client().right - (scroller_ && IsWindowVisible(scroller_) ? kScrollerWidth : 0);
    int first = firstShown_;
    const CRect& target = tabs_[static_cast<std::size_t>(index)].rect;
    // Both edges are in strip coordinates, so the current scrolling does not matter. With tabs 60
    // wide from 2 on and 150 pixels free, tab 2 ends at 182: from tab 0 it needs 182, from tab 1
    // it needs 122, so tab 1 comes first. The loop ends at the tab itself if that is too wide to
    // fit.
    while (first < index && target.right - tabs_[static_cast<std::size_t>(first)].rect.left + kStripIndent > right) {
        ++first;
    }
    ScrollToTab(first);
}

// Items.

LRESULT TabControl::InsertItem(int index, const TCITEM* item) {
    if (!item || index < 0) return -1;
    // An index past the end appends.
    index = std::min(index, Count());
    Tab tab;
    if (item->mask & TCIF_TEXT) tab.text = ItemTextFrom(item->pszText);
    if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
    if (item->mask & TCIF_PARAM) tab.data = item->lParam;
    // Only the highlight can be given here; the pressed bit belongs to the selection.
    if (item->mask & TCIF_STATE) tab.state = item->dwState & item->dwStateMask & TCIS_HIGHLIGHTED;
    tabs_.insert(tabs_.begin() + index, std::move(tab));
    // Marks at or after the new tab move up so that they stay on the same tabs: with tab 1
    // selected, inserting at 1 makes the selection 2.
    if (selected_ >= index) ++selected_;
    if (focus_ >= index) ++focus_;
    // The first tab starts selected.
    if (selected_ < 0) {
        // This also happens when the selected tab was deleted earlier: the next tab inserted is
        // selected, without a notification.
        selected_ = focus_ = index;
        tabs_[static_cast<std::size_t>(index)].state |= TCIS_BUTTONPRESSED;
    }
    Layout();
    return index;
}

LRESULT TabControl::DeleteItem(int index) {
    if (!Valid(index)) return FALSE;
    tabs_.erase(tabs_.begin() + index);
    // Deleting the selected tab leaves no selection and tells the parent nothing; choosing another
    // is up to the caller. Marks behind the deleted tab move down with their tabs.
    for (int* mark : {&selected_, &focus_}) {
        if (*mark == index) *mark = -1;
        else if (*mark > index) --*mark;
    }
    // Keeps the first shown index on an existing tab, or at 0 for an empty list, since EnsureShown
    // indexes with it.
    firstShown_ = std::min(firstShown_, std::max(0, Count() - 1));
    Layout();
    return TRUE;
}

LRESULT TabControl::GetItem(int index, TCITEM* item) const {
    if (!item || !Valid(index)) return FALSE;
    const Tab& tab = tabs_[static_cast<std::size_t>(index)];
    if (item->mask & TCIF_TEXT) CopyItemText(tab.text, item->pszText, item->cchTextMax);
    if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
    if (item->mask & TCIF_PARAM) item->lParam = tab.data;
    if (item->mask & TCIF_STATE) item->dwState = tab.state & item->dwStateMask;
    return TRUE;
}

LRESULT TabControl::SetItem(int index, const TCITEM* item) {
    if (!item || !Valid(index)) return FALSE;
    Tab& tab = tabs_[static_cast<std::size_t>(index)];
    if (item->mask & TCIF_TEXT) tab.text = ItemTextFrom(item->pszText);
    if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
    if (item->mask & TCIF_PARAM) tab.data = item->lParam;
    // Bits outside the mask keep their value: state 1 with mask 2 and new state 2 becomes 3.
    if (item->mask & TCIF_STATE) tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
    Layout();
    return TRUE;
}

// Without notifications; the previous selection, -1 for a bad index.
LRESULT TabControl::SetCurSel(int index) {
    if (!Valid(index)) return -1;
    const int old = selected_;
    if (Valid(old)) tabs_[static_cast<std::size_t>(old)].state &= ~TCIS_BUTTONPRESSED;
    selected_ = focus_ = index;
    tabs_[static_cast<std::size_t>(index)].state |= TCIS_BUTTONPRESSED;
    // With several rows the selected row may have to turn to the pane, which takes a full Layout;
    // a single row only needs scrolling.
    if (HasStyle(TCS_MULTILINE)) Layout();
    else EnsureShown(index);
    // EnsureShown redraws nothing when the tab is already in view, yet the selection looks
    // different.
    Redraw();
    return old;
}

// A nonzero answer to TCN_SELCHANGING refuses the change. TCN_SELCHANGE follows once the selection
// is stored, so TCM_GETCURSEL then gives the new tab. Callers may pass -1 or an index past either
// end, which does nothing.
bool TabControl::SelectByUser(int index) {
    if (!Valid(index) || index == selected_) return false;
    if (SendNotify(TCN_SELCHANGING)) return false;
    SetCurSel(index);
    SendNotify(TCN_SELCHANGE);
    return true;
}

// Input.

LRESULT TabControl::OnButtonDown(POINT point) {
    const int index = HitIndex(point, nullptr);
    // A click on a tab takes the focus only with TCS_FOCUSONBUTTONDOWN; a click beside the tabs
    // takes it without that style. TCS_FOCUSNEVER rules out both.
    if (!HasStyle(TCS_FOCUSNEVER) && GetFocus() != hwnd_ && (index < 0 || HasStyle(TCS_FOCUSONBUTTONDOWN))) {
        SetFocus(hwnd_);
    }
    SelectByUser(index);
    return 0;
}

LRESULT TabControl::OnKeyDown(WPARAM key, LPARAM lParam) {
    NMTCKEYDOWN down;
    down.wVKey = static_cast<WORD>(key);
    down.flags = static_cast<UINT>(HIWORD(lParam));
    SendNotify(down, TCN_KEYDOWN);
    // There is no wrapping: a step past either end is dropped by SelectByUser. With no selection
    // (-1), right or down goes to tab 0.
    if (key == VK_LEFT || key == VK_UP) SelectByUser(selected_ - 1);
    if (key == VK_RIGHT || key == VK_DOWN) SelectByUser(selected_ + 1);
    return 0;
}

// Painting: the pane, then every tab, the selected one last and standing
// out over its neighbours and the pane's top edge.

void TabControl::Paint(HDC hdc) {
    const CRect client = Client();
    FillSolidRect(hdc, &client, GetSysColor(COLOR_3DFACE));
    if (!HasStyle(TCS_BUTTONS)) {
        CRect pane = client;
        // The pane starts a little under the strip: for a strip 22 high it begins at 20, and the
        // selected tab, made 2 taller in PaintTab, reaches to 24 and covers the pane's edge.
        // Without tabs the pane starts at 0.
        pane.top = std::max(0, StripHeight() - kPaneFrame);
        LookPainter::TabPane(hdc, pane);
    }
    for (int index = 0; index < Count(); ++index) {
        if (index != selected_) PaintTab(hdc, index);
    }
    if (Valid(selected_)) PaintTab(hdc, selected_);
}

void TabControl::PaintTab(HDC hdc, int index) {
    const Tab& tab = tabs_[static_cast<std::size_t>(index)];
    const bool selected = index == selected_;
    CRect rect = TabRect(index);
    // The parent draws the whole tab, and none of the painting below applies.
    if (HasStyle(TCS_OWNERDRAWFIXED)) {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_TAB;
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (selected ? ODS_SELECTED : 0) | (selected && GetFocus() == hwnd_ ? ODS_FOCUS : 0);
        draw.hDC = hdc;
        draw.rcItem = rect;
        draw.itemData = static_cast<ULONG_PTR>(tab.data);
        SendDrawItem(draw);
        return;
    }
    CRect content;
    if (HasStyle(TCS_BUTTONS)) {
        const UINT look = (tab.state & TCIS_BUTTONPRESSED) ? LookPainter::kPushed : LookPainter::kNormal;
        content = LookPainter::PushButton(hdc, rect, look);
    } else {
        // Widens the tab at both sides and at the bottom but not at the top; the others have their
        // content lowered instead.
        if (selected) rect.InflateRect(kSelectedRise, 0, kSelectedRise, kPaneFrame);
        LookPainter::Tab(hdc, rect, selected ? LookPainter::kChecked : LookPainter::kNormal);
        content = rect;
        if (!selected) content.top += kSelectedRise;
    }
    // The highlight fills the background, so it must come before the image and the text.
    if (tab.state & TCIS_HIGHLIGHTED) LookPainter::SelectedItem(hdc, content, true);
    content.DeflateRect(kTabPadX, 0);
    if (images_ && tab.image >= 0) {
        const SIZE size = ItemImageSize(images_);
        ImageList_Draw(images_, tab.image, hdc, content.left, content.top + (content.Height() - size.cy) / 2,
                       ILD_TRANSPARENT);
        // The text is centred in what is left beside the image, not in the whole tab.
        content.left += size.cx + kTabImageGap;
    }
    const COLORREF color = GetSysColor((tab.state & TCIS_HIGHLIGHTED) ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const COLORREF oldColor = SetTextColor(hdc, color);
    LookPainter::Text(hdc, tab.text, content, DT_SINGLELINE | DT_VCENTER | DT_CENTER | PrefixFormat(),
                      Enabled() ? LookPainter::kNormal : LookPainter::kDisabled);
    // The next tab is painted on the same device context, so the colour is put back.
    SetTextColor(hdc, oldColor);
    if (selected && GetFocus() == hwnd_ && ShowsFocusRect()) LookPainter::FocusRect(hdc, content);
}

}  // namespace plat::detail
