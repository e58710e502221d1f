/*
 * Runs a tree-view control: one switch receives the window messages, the handlers change the nodes
 * held by items_ or the view onto them, and the parent window is told through notifications. The
 * items without a collapsed ancestor form a flat, cached list of rows; Layout marks it stale,
 * refits the scroll bars and repaints, so changes to items or sizes end in Layout, while changes
 * of colour or highlight need just Redraw. Hit testing, painting, label editing and hover tips
 * share the rectangles computed by Parts. Notifications can run parent code that deletes items, so
 * handles, not node pointers, are what outlives such a call.
 */
#include "platform/controls/detail/TreeViewControl.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/controls/NotifyStructs.h"
#include "platform/controls/ToolTipConstants.h"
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

namespace plat::detail {
namespace {

// Room left and right of a label's text.
constexpr int kTreeLabelPad = 2;
// How far a press must move to start a drag.
constexpr int kTreeDragDistance = 4;
// Rows moved for each 120 units of wheel travel.
constexpr int kTreeWheelRows = 3;
// The side of the check-box state images.
constexpr int kTreeCheckSide = 16;
// The longest text asked of the parent, and the longest hover text.
constexpr int kTreeTextMax = 260;
// Counts the closing zero, so at most 1023 characters reach the tip.
constexpr int kTreeInfoTipMax = 1024;
// How far a line of sideways scrolling goes.
constexpr int kTreeScrollStep = 8;

}  // namespace

// Only the check-box images made by UpdateCheckImages are freed; lists handed in through
// SetImageList stay with whoever set them.
TreeViewControl::~TreeViewControl() {
    if (checkImages_) ImageList_Destroy(checkImages_);
}

// Item handles arrive as plain numbers and are turned into nodes with items_.Find. It gives null
// for a handle that names no item, so the cases that use the node themselves test it before
// following it.
LRESULT TreeViewControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        UpdateCheckImages();
        UpdateInfoTip();
        return 0;
    case WM_DESTROY:
        labels_.Drop();
        if (IsWindow(tip_)) DestroyWindow(tip_);
        // The items go while the window still exists, so the parent gets TVN_DELETEITEM for each
        // one and can free the data it attached to them.
        DeleteItem(TVI_ROOT);
        return 0;
    case WM_STYLECHANGED:
        UpdateCheckImages();
        UpdateInfoTip();
        Layout();
        return 0;
    case WM_SIZE: Layout(); return 0;
    case WM_SETREDRAW:
        SetRedraw(wParam);
        // Layout does little while redraw is off; called here after redraw is turned on again, it
        // catches up on the scroll bars and the painting that were put off meanwhile.
        Layout();
        return 0;
    case WM_SETFONT:
        OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
        // Cached label widths were measured in the old font and would misplace labels and the
        // sideways scroll range, so they are dropped before Layout measures again.
        items_.ForgetTextWidths();
        Layout();
        return 0;
    case WM_GETFONT: return OnGetFont();
    case WM_VSCROLL: return OnScroll(SB_VERT, wParam);
    case WM_HSCROLL: return OnScroll(SB_HORZ, wParam);
    // The high word is a signed distance, positive when the wheel turns away from the user. A
    // value of 120 gives 120 / 120 * 3 = 3 and lowers top_ by three rows; -240 raises it by six.
    // ScrollTo keeps the result in range.
    case WM_MOUSEWHEEL: ScrollTo(top_ - static_cast<short>(HIWORD(wParam)) / 120 * kTreeWheelRows, scrollX_); return 0;
    case WM_TIMER: return OnTimer(wParam);
    case WM_COMMAND: return labels_.OnCommand(wParam, lParam) ? 0 : Default(message, wParam, lParam);
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        HoverTip(message, wParam, lParam);
        return OnButtonDown(message, MousePoint(lParam));
    case WM_MOUSEMOVE:
        HoverTip(message, wParam, lParam);
        TrackHot(MousePoint(lParam));
        return OnMouseMove(wParam, MousePoint(lParam));
    // Once the pointer is outside, no more mouse moves arrive to clear the hot item, so this
    // message does it.
    case WM_MOUSELEAVE: SetHot(nullptr); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return OnButtonUp(message, MousePoint(lParam));
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: return OnDoubleClick(message, MousePoint(lParam));
    // Losing the mouse capture ends the press: with pressButton_ at 0, a later move starts no drag
    // and a later release counts as no click.
    case WM_CAPTURECHANGED: pressButton_ = 0; return 0;
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_CHAR: return OnChar(wParam);
    case WM_SETFOCUS: return OnFocus(true);
    case WM_KILLFOCUS: return OnFocus(false);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Paint fills the background itself, so the message is answered as if the erasing were done.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintWith([this](HDC hdc) { Paint(hdc); });

    case TVM_INSERTITEM: return InsertItem(reinterpret_cast<const TVINSERTSTRUCT*>(lParam));
    case TVM_DELETEITEM: return DeleteItem(HTREEITEM(static_cast<DWORD>(lParam)));
    case TVM_EXPAND: {
        TreeNode* node = items_.Find(HTREEITEM(static_cast<DWORD>(lParam)));
        return node && Expand(node, static_cast<UINT>(wParam), Cause::kProgram);
    }
    case TVM_GETITEMRECT: return GetItemRect(static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT: return items_.Count();
    case TVM_GETINDENT: return indent_;
    case TVM_SETINDENT: indent_ = std::max(1, static_cast<int>(wParam)); Layout(); return 0;
    case TVM_GETIMAGELIST:
        return static_cast<LRESULT>((wParam == TVSIL_STATE ? stateImages_ : normalImages_).value);
    case TVM_SETIMAGELIST: return SetImageList(static_cast<int>(wParam), HIMAGELIST(static_cast<DWORD>(lParam)));
    case TVM_GETNEXTITEM: return GetNextItem(HTREEITEM(static_cast<DWORD>(lParam)), static_cast<UINT>(wParam));
    case TVM_SELECTITEM: return SelectItem(static_cast<UINT>(wParam), HTREEITEM(static_cast<DWORD>(lParam)));
    case TVM_GETITEM: return GetItem(reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM: return SetItem(reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETVISIBLECOUNT: return VisibleRows();
    case TVM_HITTEST: {
        auto* hit = reinterpret_cast<TVHITTESTINFO*>(lParam);
        // HitTest copies the point into its result, so overwriting the whole structure keeps the
        // caller's pt.
        if (!hit) return 0;
        *hit = HitTest(hit->pt);
        return static_cast<LRESULT>(hit->hItem.value);
    }
    case TVM_SORTCHILDREN: return SortChildren(static_cast<BOOL>(wParam), HTREEITEM(static_cast<DWORD>(lParam)));
    case TVM_SORTCHILDRENCB: return SortChildrenBy(reinterpret_cast<const TVSORTCB*>(lParam));
    case TVM_ENSUREVISIBLE: return EnsureVisible(items_.Find(HTREEITEM(static_cast<DWORD>(lParam))));
    case TVM_SETITEMHEIGHT: {
        const int old = RowHeight();
        itemHeight_ = static_cast<int>(static_cast<short>(LOWORD(wParam)));
        // Zero means that RowHeight works the height out. A low word of 0xFFFF reads as -1 and so
        // returns to that automatic height, while the answer is the height that was in use before,
        // set or computed.
        if (itemHeight_ < 0) itemHeight_ = 0;
        Layout();
        return old;
    }
    case TVM_GETITEMHEIGHT: return RowHeight();
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
        std::optional<COLORREF>& color = message == TVM_SETBKCOLOR ? background_ : textColor_;
        // An unset colour is reported as -1. Passed back as a COLORREF that is CLR_NONE, which
        // clears the colour again, so a caller can restore the old state with the value it got
        // here.
        const LRESULT old = color ? static_cast<LRESULT>(*color) : -1;
        color = static_cast<COLORREF>(lParam);
        if (*color == CLR_NONE) color.reset();
        Redraw();
        return old;
    }
    case TVM_GETBKCOLOR: return background_ ? static_cast<LRESULT>(*background_) : -1;
    case TVM_GETTEXTCOLOR: return textColor_ ? static_cast<LRESULT>(*textColor_) : -1;
    case TVM_EDITLABEL: return static_cast<LRESULT>(EditLabel(items_.Find(HTREEITEM(static_cast<DWORD>(lParam)))).value);
    case TVM_GETEDITCONTROL: return static_cast<LRESULT>(labels_.Edit().value);
    // The message says whether to cancel while End is told whether to keep the text, hence the
    // comparison with FALSE.
    case TVM_ENDEDITLABELNOW: labels_.End(wParam == FALSE); return TRUE;
    case TVM_GETITEMSTATE: {
        const TreeNode* node = items_.Find(HTREEITEM(static_cast<DWORD>(wParam)));
        return node ? node->state & static_cast<UINT>(lParam) : 0;
    }
    default: return Default(message, wParam, lParam);
    }
}

// With TVS_CHECKBOXES the tree makes its own state images: an empty and a
// checked box.
void TreeViewControl::UpdateCheckImages() {
    // The images are made once. Because of this early return, a state image list the program sets
    // later is not replaced at the next style change.
    if (!HasStyle(TVS_CHECKBOXES) || checkImages_) return;
    checkImages_ = LookPainter::CheckStateImages(kTreeCheckSide);
    stateImages_ = checkImages_;
}

// Geometry.

int TreeViewControl::RowHeight() const {
    // A set height wins even where text or images are taller. Otherwise the tallest part decides:
    // a 16-pixel font gives 18, and 32-pixel icons raise the row to 32.
    if (itemHeight_ > 0) return itemHeight_;
    const int text = static_cast<int>(FontMetrics().tmHeight) + 2;
    return std::max({text, static_cast<int>(ItemImageSize(normalImages_).cy),
                     static_cast<int>(ItemImageSize(stateImages_).cy)});
}

// Top-level items get a column for their lines and buttons too.
int TreeViewControl::RootColumns() const {
    // The result is added to a node's level wherever a horizontal position is worked out. With an
    // indent of 20, a top-level item's images start at 20 with this column and at 0 without it.
    return HasStyle(TVS_LINESATROOT) && HasStyle(TVS_HASLINES | TVS_HASBUTTONS) ? 1 : 0;
}

// Counts whole rows only: a client height of 100 with rows of 18 gives 5, and Paint adds the row
// cut off at the bottom itself. The inner max guards the division against a zero height.
int TreeViewControl::VisibleRows() const { return std::max(0, Client().Height() / std::max(1, RowHeight())); }

// Gives -1 for null and for a node below a collapsed ancestor, since neither is in the list. The
// search runs through the rows from the start, so its cost grows with their number.
int TreeViewControl::RowOf(const TreeNode* node) const {
    const auto& rows = Rows();
    const auto at = std::find(rows.begin(), rows.end(), node);
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

// The row must be a valid index into Rows(); nothing here checks it. The parts lie side by side
// from x. With an indent of 20, level 1, a root column, no scrolling, 16-pixel images in both
// lists and text 50 wide, x is 40: the button takes 20 to 40, the state image 40 to 56, the icon
// 56 to 72 and the label 72 to 126. Rows above top_ get negative tops.
TreeViewControl::RowParts TreeViewControl::Parts(int row) const {
    const TreeNode* node = Rows()[static_cast<std::size_t>(row)];
    const int height = RowHeight();
    const int top = (row - top_) * height;
    RowParts parts;
    parts.row = CRect(0, top, Client().right, top + height);
    int x = (node->Level() + RootColumns()) * indent_ - scrollX_;
    parts.button = CRect(x - indent_, top, x, top + height);
    const SIZE stateSize = ItemImageSize(stateImages_);
    parts.state = CRect(x, top, x + stateSize.cx, top + height);
    x += stateSize.cx;
    const SIZE iconSize = ItemImageSize(normalImages_);
    parts.icon = CRect(x, top, x + iconSize.cx, top + height);
    x += iconSize.cx;
    parts.label = CRect(x, top, x + LabelWidth(Rows()[static_cast<std::size_t>(row)]) + 2 * kTreeLabelPad, top + height);
    return parts;
}

int TreeViewControl::LabelWidth(TreeNode* node) const {
    // Callback text can differ on each request, so it is measured anew every time. Stored text is
    // measured once and kept in textWidth, where a negative value means not measured yet; whoever
    // changes the text or the font has to reset it.
    if (node->textCallback) return static_cast<int>(TextExtent(Text(node)).cx);
    if (node->textWidth < 0) node->textWidth = static_cast<int>(TextExtent(node->text).cx);
    return node->textWidth;
}

// Adds up the same pieces as Parts, without the scroll offset, and the two must stay in step or
// the widest label could not be scrolled fully into view. It visits every row, and each label with
// callback text costs a request to the parent.
int TreeViewControl::ContentWidth() const {
    const int images = ItemImageSize(stateImages_).cx + ItemImageSize(normalImages_).cx + 2 * kTreeLabelPad;
    int widest = 0;
    for (TreeNode* node : Rows()) {
        widest = std::max(widest, (node->Level() + RootColumns()) * indent_ + images + LabelWidth(node));
    }
    return widest;
}

TVHITTESTINFO TreeViewControl::HitTest(POINT point) const {
    TVHITTESTINFO hit;
    hit.pt = point;
    const CRect client = Client();
    // Outside the client area the flags combine and no item is given: the point (-3, -5) yields
    // TVHT_ABOVE and TVHT_TOLEFT together.
    if (point.y < 0) hit.flags |= TVHT_ABOVE;
    if (point.y >= client.bottom) hit.flags |= TVHT_BELOW;
    if (point.x < 0) hit.flags |= TVHT_TOLEFT;
    if (point.x >= client.right) hit.flags |= TVHT_TORIGHT;
    if (hit.flags) return hit;
    // With rows of 18 and top_ at 5, a y of 40 falls two whole rows further down, in row 7.
    const int row = top_ + point.y / std::max(1, RowHeight());
    if (row >= static_cast<int>(Rows().size())) {
        hit.flags = TVHT_NOWHERE;
        return hit;
    }
    const TreeNode* node = Rows()[static_cast<std::size_t>(row)];
    const RowParts parts = Parts(row);
    hit.hItem = node->handle;
    // The parts are tried from left to right, so each test needs only the right edge of its part.
    // Inside the button's column, a node that shows no button counts as indent, which keeps a
    // click there from toggling it.
    if (point.x < parts.button.left) hit.flags = TVHT_ONITEMINDENT;
    else if (point.x < parts.button.right) hit.flags = HasButton(node) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (point.x < parts.state.right) hit.flags = TVHT_ONITEMSTATEICON;
    else if (point.x < parts.icon.right) hit.flags = TVHT_ONITEMICON;
    else if (point.x < parts.label.right) hit.flags = TVHT_ONITEMLABEL;
    else hit.flags = TVHT_ONITEMRIGHT;
    return hit;
}

bool TreeViewControl::HasButton(const TreeNode* node) const {
    // A top-level item has space for a button only when there is a root column; without one its
    // button rectangle would lie left of the tree's edge.
    return HasStyle(TVS_HASBUTTONS) && (node->parent || RootColumns() > 0) && HasChildren(node);
}

// Layout and scrolling.

const std::vector<TreeNode*>& TreeViewControl::Rows() const {
    // The list is rebuilt on the first request after a Layout, so several changes in a row cost
    // one rebuild. Callers receive a reference to rows_ itself, whose contents are replaced by
    // that rebuild.
    if (rowsStale_) {
        rows_ = items_.Rows();
        rowsStale_ = false;
    }
    return rows_;
}

// While redraw is off only the rows are kept current, when asked for.
// The bars show what the rows and their widest label need; showing one
// narrows the client area, which lays the rows out again.
void TreeViewControl::Layout() {
    // Marked before the redraw test, so that messages asking about rows get current answers even
    // while redraw is off.
    rowsStale_ = true;
    if (RedrawOff()) return;
    if (!HasStyle(TVS_NOSCROLL)) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // The range ends at the last row's index, not at the count. With 30 rows and a page of 10,
        // nMax is 29 and the last position the bar allows is 20, which is the same limit as in the
        // clamp below.
        info.nMax = std::max(0, static_cast<int>(Rows().size()) - 1);
        info.nPage = static_cast<UINT>(VisibleRows());
        info.nPos = top_;
        // SetScrollInfo returns the position after fitting it to the new range, so top_ follows
        // when rows have gone.
        top_ = SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
        // Filled in after the vertical bar is settled, because showing or hiding that bar changes
        // the client width used for this page.
        SCROLLINFO across;
        across.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        across.nMax = std::max(0, ContentWidth() - 1);
        across.nPage = static_cast<UINT>(std::max(0, Client().Width()));
        across.nPos = scrollX_;
        scrollX_ = SetScrollInfo(hwnd_, SB_HORZ, &across, TRUE);
    }
    // Repeated after both bars, since the horizontal one can reduce the number of visible rows.
    // With TVS_NOSCROLL these two lines are the only limits applied here.
    top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(Rows().size()) - VisibleRows()));
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, ContentWidth() - Client().Width()));
    Redraw();
}

// Callers may pass positions out of range: with 30 rows of which 10 fit, a top of 25 becomes 20
// and a negative one becomes 0. If nothing moves after that, the call ends without a repaint;
// otherwise Layout brings the bars into line.
void TreeViewControl::ScrollTo(int top, int scrollX) {
    top = std::clamp(top, 0, std::max(0, static_cast<int>(Rows().size()) - VisibleRows()));
    scrollX = std::clamp(scrollX, 0, std::max(0, ContentWidth() - Client().Width()));
    if (top == top_ && scrollX == scrollX_) return;
    top_ = top;
    scrollX_ = scrollX;
    Layout();
}

// Rows up and down, pixels sideways.
LRESULT TreeViewControl::OnScroll(int bar, WPARAM wParam) {
    const bool across = bar == SB_HORZ;
    // Each set holds the size of a line step, of a page and of the whole content, in the units of
    // its direction.
    const ScrollSteps steps = across ? ScrollSteps{kTreeScrollStep, Client().Width(), ContentWidth()}
                                     : ScrollSteps{1, VisibleRows(), static_cast<int>(Rows().size())};
    const std::optional<int> position = ScrolledPosition(hwnd_, bar, LOWORD(wParam), across ? scrollX_ : top_, steps);
    // No value means that this scroll code asks for no movement.
    if (!position) return 0;
    if (across) ScrollTo(top_, *position);
    else ScrollTo(*position, scrollX_);
    return 0;
}

// Expands the item's collapsed ancestors and scrolls its row into view.
bool TreeViewControl::EnsureVisible(TreeNode* node) {
    if (!node) return false;
    for (TreeNode* up = node->parent; up; up = up->parent) {
        // Expanding counts as the program's doing, so the parent is not asked again for an
        // ancestor that was expanded before.
        if (!up->Expanded()) Expand(up, TVE_EXPAND, Cause::kProgram);
    }
    const int row = RowOf(node);
    // The parent can refuse to expand an ancestor, and then the item still has no row.
    if (row < 0) return false;
    // Scrolls no further than needed: a row above the view becomes the first one, a row below it
    // the last. With top_ at 5 and 10 visible rows, row 20 moves top_ to 20 - 10 + 1 = 11.
    if (row < top_) ScrollTo(row, scrollX_);
    else if (row >= top_ + VisibleRows()) ScrollTo(row - VisibleRows() + 1, scrollX_);
    return true;
}

// Items.

TreeNode* TreeViewControl::NodeOrRoot(HTREEITEM item) const {
    // Null stands both for the root and for a handle that names no item. Callers have to compare
    // the handle itself to tell the two apart, or they would act on the top level by mistake.
    return item == TVI_ROOT || !item ? nullptr : items_.Find(item);
}

LRESULT TreeViewControl::InsertItem(const TVINSERTSTRUCT* insert) {
    if (!insert) return 0;
    TreeNode* parent = NodeOrRoot(insert->hParent);
    if (!parent && insert->hParent && insert->hParent != TVI_ROOT) return 0;
    const TVITEM& item = insert->item;
    TreeNode node;
    if (item.mask & TVIF_TEXT) {
        node.text = ItemTextFrom(item.pszText);
        node.textCallback = IsTextCallback(item.pszText);
    }
    if (item.mask & TVIF_IMAGE) node.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) node.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM) node.data = item.lParam;
    // The selected bit is left out because selected_ decides which item is selected, and Select
    // alone moves both together.
    if (item.mask & TVIF_STATE) node.state = item.state & item.stateMask & ~TVIS_SELECTED;
    if (item.mask & TVIF_CHILDREN) node.childrenFlag = item.cChildren;
    // State image numbers start at 1, with 0 for none. A new item that names no image gets number
    // 1, the empty box, so each item starts with a box to click.
    if (HasStyle(TVS_CHECKBOXES) && node.StateImage() == 0) node.state |= INDEXTOSTATEIMAGEMASK(1);
    const TreeNode* added = items_.Insert(parent, insert->hInsertAfter, std::move(node));
    if (!added) return 0;
    Layout();
    return static_cast<LRESULT>(added->handle.value);
}

// The parent hears of each item, then of its children; a deleted
// selection moves to the next sibling, else the parent, else the
// previous sibling.
LRESULT TreeViewControl::DeleteItem(HTREEITEM item) {
    if (item == TVI_ROOT || !item) {
        // A copy, because DeleteSubtree removes nodes from the list being walked. The selection
        // and the drop target are cleared first, so neither points at an erased node.
        const std::vector<TreeNode*> roots = items_.Children(nullptr);
        selected_ = dropTarget_ = nullptr;
        for (TreeNode* root : roots) DeleteSubtree(root);
        top_ = scrollX_ = 0;
        Layout();
        return TRUE;
    }
    TreeNode* node = items_.Find(item);
    if (!node) return FALSE;
    // The successor is picked while the node still has its place among its siblings. For siblings
    // A, B and C with the selection at or below B, it is C; if C itself is deleted, it is their
    // parent, or B at the top level.
    TreeNode* successor = nullptr;
    if (selected_ && TreeViewItems::InSubtree(selected_, node)) {
        successor = items_.NextSibling(node);
        if (!successor) successor = node->parent;
        if (!successor) successor = items_.PreviousSibling(node);
        selected_ = nullptr;
    }
    if (dropTarget_ && TreeViewItems::InSubtree(dropTarget_, node)) dropTarget_ = nullptr;
    TreeNode* parent = node->parent;
    DeleteSubtree(node);
    // An item left without children must not stay marked as expanded, or Expand would later take
    // it for open and do nothing once new children are added.
    if (parent && parent->children.empty()) parent->state &= ~TVIS_EXPANDED;
    Layout();
    // Comes after Layout, since Select scrolls the successor into view and needs the rows without
    // the deleted ones. As selected_ was cleared, the parent sees this as a change from no item.
    if (successor) Select(successor, TVC_UNKNOWN);
    return TRUE;
}

// Lets go of the label edit, the pending edit, the hot item and the tip's tool before the node is
// erased, as each would otherwise refer to it. The selection, the drop target and the final Layout
// are left to DeleteItem.
void TreeViewControl::DeleteSubtree(TreeNode* node) {
    if (node == editing_) labels_.End(false);
    if (node == editPending_) editPending_ = nullptr;
    if (node == hot_) hot_ = nullptr;
    if (node->handle == tipItem_) {
        TOOLINFO tool;
        tool.hwnd = hwnd_;
        tool.uId = tipItem_.value;
        SendMessage(tip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
        tipItem_ = HTREEITEM();
    }
    NotifyTree(TVN_DELETEITEM, TVC_UNKNOWN, node, nullptr);
    // Copied because erasing a child alters the node's own list. The node itself goes last, after
    // its whole subtree.
    const std::vector<TreeNode*> children = node->children;
    for (TreeNode* child : children) DeleteSubtree(child);
    items_.Erase(node);
}

LRESULT TreeViewControl::GetItem(TVITEM* item) const {
    const TreeNode* node = item ? items_.Find(item->hItem) : nullptr;
    if (!node) return FALSE;
    if (item->mask & TVIF_TEXT) CopyItemText(Text(node), item->pszText, item->cchTextMax);
    if (item->mask & TVIF_IMAGE) item->iImage = node->image;
    if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selectedImage;
    if (item->mask & TVIF_PARAM) item->lParam = node->data;
    if (item->mask & TVIF_STATE) item->state = node->state & item->stateMask;
    // Without an explicit flag the answer comes from the actual children; a flag the program has
    // set is handed back unchanged.
    if (item->mask & TVIF_CHILDREN) item->cChildren = node->childrenFlag.value_or(node->children.empty() ? 0 : 1);
    return TRUE;
}

LRESULT TreeViewControl::SetItem(const TVITEM* item) {
    TreeNode* node = item ? items_.Find(item->hItem) : nullptr;
    if (!node) return FALSE;
    if (item->mask & TVIF_TEXT) {
        node->text = ItemTextFrom(item->pszText);
        node->textCallback = IsTextCallback(item->pszText);
        // Makes LabelWidth measure the new text.
        node->textWidth = -1;
    }
    if (item->mask & TVIF_IMAGE) node->image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE) node->selectedImage = item->iSelectedImage;
    if (item->mask & TVIF_PARAM) node->data = item->lParam;
    // Only bits in the mask change. With state 0x1020, mask 0xF000 and new state 0x2000, the
    // result is 0x2020: the state image changes and the lower bits stay.
    if (item->mask & TVIF_STATE) node->state = (node->state & ~item->stateMask) | (item->state & item->stateMask);
    if (item->mask & TVIF_CHILDREN) node->childrenFlag = item->cChildren;
    Layout();
    return TRUE;
}

// The codes for visible items go by the row list, so visible means having no collapsed ancestor,
// whether or not the row is scrolled into the window. TVGN_FIRSTVISIBLE alone depends on the
// scroll position.
LRESULT TreeViewControl::GetNextItem(HTREEITEM item, UINT code) const {
    const TreeNode* node = items_.Find(item);
    const int row = RowOf(node);
    const auto rowAt = [&rows = Rows()](int at) {
        return at >= 0 && at < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(at)] : nullptr;
    };
    const TreeNode* found = nullptr;
    switch (code) {
    case TVGN_ROOT: found = items_.Children(nullptr).empty() ? nullptr : items_.Children(nullptr).front(); break;
    case TVGN_NEXT: found = node ? items_.NextSibling(node) : nullptr; break;
    case TVGN_PREVIOUS: found = node ? items_.PreviousSibling(node) : nullptr; break;
    case TVGN_PARENT: found = node ? node->parent : nullptr; break;
    case TVGN_CHILD: {
        const std::vector<TreeNode*>& children = items_.Children(node);
        // Children of null are the top-level items. Without this test a handle that names no item
        // would be answered with the first of them.
        found = (node || item == TVI_ROOT || !item) && !children.empty() ? children.front() : nullptr;
        break;
    }
    case TVGN_FIRSTVISIBLE: found = rowAt(top_); break;
    case TVGN_NEXTVISIBLE: found = row >= 0 ? rowAt(row + 1) : nullptr; break;
    case TVGN_PREVIOUSVISIBLE: found = row > 0 ? rowAt(row - 1) : nullptr; break;
    case TVGN_LASTVISIBLE: found = rowAt(static_cast<int>(Rows().size()) - 1); break;
    case TVGN_DROPHILITE: found = dropTarget_; break;
    case TVGN_CARET: found = selected_; break;
    default: break;
    }
    return found ? static_cast<LRESULT>(found->handle.value) : 0;
}

// The item's handle comes in the rectangle's first field; FALSE while its
// row is not shown.
LRESULT TreeViewControl::GetItemRect(BOOL textOnly, RECT* rect) const {
    if (!rect) return FALSE;
    const int row = RowOf(items_.Find(HTREEITEM(static_cast<DWORD>(rect->left))));
    // A row scrolled out of the window still gets a rectangle, with a top that is negative or past
    // the client area; the call fails for rows under a collapsed ancestor and for unknown handles.
    if (row < 0) return FALSE;
    const RowParts parts = Parts(row);
    *rect = textOnly ? parts.label : parts.row;
    return TRUE;
}

// The former list goes back to the caller and is not destroyed. Layout is needed because image
// sizes enter into the row height, the label positions and the content width.
LRESULT TreeViewControl::SetImageList(int kind, HIMAGELIST images) {
    HIMAGELIST& slot = kind == TVSIL_STATE ? stateImages_ : normalImages_;
    const HIMAGELIST old = slot;
    slot = images;
    Layout();
    return static_cast<LRESULT>(old.value);
}

LRESULT TreeViewControl::SortChildren(BOOL recurse, HTREEITEM parent) {
    TreeNode* node = NodeOrRoot(parent);
    // Stops a handle that names no item from sorting the top level, for which null also stands.
    if (!node && parent && parent != TVI_ROOT) return FALSE;
    items_.SortByText(node, recurse != FALSE);
    Layout();
    return TRUE;
}

LRESULT TreeViewControl::SortChildrenBy(const TVSORTCB* sort) {
    if (!sort || !sort->lpfnCompare) return FALSE;
    TreeNode* node = NodeOrRoot(sort->hParent);
    if (!node && sort->hParent && sort->hParent != TVI_ROOT) return FALSE;
    items_.SortByData(node, sort->lpfnCompare, sort->lParam);
    Layout();
    return TRUE;
}

// Stored text is returned directly; callback text is requested from the parent on every call. The
// parent may write into the buffer or point pszText at a string of its own, so the result is read
// through the pointer and copied, up to 259 characters.
std::string TreeViewControl::Text(const TreeNode* node) const {
    if (!node->textCallback) return node->text;
    std::array<char, kTreeTextMax> buffer{};
    NMTVDISPINFO info;
    info.item = Record(node);
    info.item.mask = TVIF_TEXT;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = kTreeTextMax;
    SendNotify(info, TVN_GETDISPINFO);
    if (!info.item.pszText) return {};
    return std::string(info.item.pszText, strnlen(info.item.pszText, kTreeTextMax - 1));
}

bool TreeViewControl::HasChildren(const TreeNode* node) const {
    // An unset flag also differs from the callback value and so takes this branch, where the
    // actual children decide. An explicit flag wins over them, which lets the program show a
    // button on an item whose children it has not inserted yet.
    if (node->childrenFlag != I_CHILDRENCALLBACK) {
        return node->childrenFlag.value_or(node->children.empty() ? 0 : 1) != 0;
    }
    NMTVDISPINFO info;
    info.item = Record(node);
    info.item.mask = TVIF_CHILDREN;
    SendNotify(info, TVN_GETDISPINFO);
    return info.item.cChildren != 0;
}

TVITEM TreeViewControl::Record(const TreeNode* node) const {
    TVITEM item;
    // Null gives a record in its initial state, used for the side of a notification that has no
    // item.
    if (!node) return item;
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = node->handle;
    item.state = node->state;
    item.stateMask = ~0u;
    item.iImage = node->image;
    item.iSelectedImage = node->selectedImage;
    item.lParam = node->data;
    return item;
}

// Changes.

// The parent hears of every expansion the user asks for, and of the
// program's unless it expands an item expanded before.
bool TreeViewControl::Expand(TreeNode* node, UINT action, Cause cause) {
    // TVE_TOGGLE is made of the collapse and expand bits, so masking with it strips extra flags
    // such as TVE_COLLAPSERESET. The call returns false when neither bit is set, when the item is
    // already in the wanted state, or when the parent refuses.
    const UINT kind = action & TVE_TOGGLE;
    const bool expand = kind == TVE_TOGGLE ? !node->Expanded() : kind == TVE_EXPAND;
    if (kind == 0 || expand == node->Expanded()) return false;
    const bool quiet = cause == Cause::kProgram && expand && (node->state & TVIS_EXPANDEDONCE);
    const UINT notifyAction = expand ? TVE_EXPAND : TVE_COLLAPSE;
    // A nonzero answer forbids the change, so the question comes before any state is touched.
    if (!quiet && NotifyTree(TVN_ITEMEXPANDING, notifyAction, nullptr, node)) return false;
    if (expand) {
        node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        node->state &= ~TVIS_EXPANDED;
        if (action & TVE_COLLAPSERESET) {
            const std::vector<TreeNode*> children = node->children;
            // Deleted one by one through DeleteItem, so the parent hears of each and the selection
            // is looked after. Clearing TVIS_EXPANDEDONCE makes the next expansion notify the
            // parent again, which gives it the chance to insert the children anew.
            for (TreeNode* child : children) DeleteItem(child->handle);
            node->state &= ~TVIS_EXPANDEDONCE;
        }
    }
    Layout();
    // A selection inside the collapsed part has lost its row and moves up to the collapsed item.
    // Otherwise the arrow keys, which start from the selected row, would begin again at the top.
    if (!expand && selected_ && selected_ != node && TreeViewItems::InSubtree(selected_, node)) {
        Select(node, TVC_UNKNOWN);
    }
    if (!quiet) NotifyTree(TVN_ITEMEXPANDED, notifyAction, nullptr, node);
    return true;
}

// FALSE when the parent refuses the change.
bool TreeViewControl::Select(TreeNode* node, UINT action) {
    if (node == selected_) return true;
    // Asked before anything changes, so a refusal leaves the old selection whole. A null node is
    // allowed and clears the selection.
    if (NotifyTree(TVN_SELCHANGING, action, selected_, node)) return false;
    TreeNode* old = selected_;
    if (old) old->state &= ~TVIS_SELECTED;
    selected_ = node;
    if (node) {
        node->state |= TVIS_SELECTED;
        EnsureVisible(node);
    }
    Redraw();
    // Sent last, when selected_ and the state bits already agree, so that a handler asking the
    // tree finds the new selection.
    NotifyTree(TVN_SELCHANGED, action, old, node);
    return true;
}

LRESULT TreeViewControl::SelectItem(UINT code, HTREEITEM item) {
    TreeNode* node = items_.Find(item);
    // A null handle passes, as it clears the selection or the drop target; a handle that names no
    // item fails.
    if (item && !node) return FALSE;
    switch (code) {
    case TVGN_CARET: return Select(node, TVC_UNKNOWN);
    case TVGN_DROPHILITE:
        // The highlight is a state bit on the node, so it has to be taken off the old target
        // before the pointer moves on.
        if (dropTarget_) dropTarget_->state &= ~TVIS_DROPHILITED;
        dropTarget_ = node;
        if (node) node->state |= TVIS_DROPHILITED;
        Redraw();
        return TRUE;
    case TVGN_FIRSTVISIBLE:
        if (!EnsureVisible(node)) return FALSE;
        // Close to the end the item cannot become the first row: with 30 rows and 10 visible, row
        // 25 leaves top_ at 20. EnsureVisible comes first, as the item has no row until its
        // ancestors are open.
        ScrollTo(RowOf(node), scrollX_);
        return TRUE;
    default: return FALSE;
    }
}

void TreeViewControl::ToggleCheck(TreeNode* node) {
    // Number 2 is the checked box and turns into 1; any other number, including none, turns into
    // 2. The parent gets no notification from here.
    const UINT image = node->StateImage() == 2 ? 1 : 2;
    node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(image);
    Redraw();
}

LRESULT TreeViewControl::NotifyTree(UINT code, UINT action, const TreeNode* oldNode, const TreeNode* newNode) const {
    NMTREEVIEW record;
    record.action = action;
    record.itemOld = Record(oldNode);
    record.itemNew = Record(newNode);
    // The point of the latest press, which for a drag is where it began and not where the pointer
    // has got to.
    record.ptDrag = press_.pt;
    return SendNotify(record, code);
}

// Label editing.

// Only with TVS_EDITLABELS; the item is selected first.
HWND TreeViewControl::EditLabel(TreeNode* node) {
    if (!node || !HasStyle(TVS_EDITLABELS)) return HWND();
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    labels_.End(true);
    const HTREEITEM handle = node->handle;
    // Select asks and informs the parent, whose handlers may delete the item or refuse the change,
    // so the node is looked up by its handle again afterwards.
    if (!items_.Find(handle) || !Select(node, TVC_UNKNOWN) || !items_.Find(handle)) return HWND();
    std::string text = Text(node);
    NMTVDISPINFO begin = LabelRecord(node, text.data(), static_cast<int>(text.size()) + 1);
    // Kept in a local so that IsWindow can be asked after the parent's handler, without touching a
    // member of a control that handler may have destroyed. A nonzero answer to TVN_BEGINLABELEDIT
    // also stops the edit.
    const HWND self = hwnd_;
    if (SendNotify(begin, TVN_BEGINLABELEDIT) || !IsWindow(self) || !(node = items_.Find(handle))) return HWND();
    EnsureVisible(node);
    const int row = RowOf(node);
    if (row < 0) return HWND();
    CRect rect = Parts(row).label;
    // Leaves space for typing: text 50 wide with an average character of 6 asks for 74 pixels,
    // where the label itself has 54. The right edge of the client area still limits it.
    const int wanted = static_cast<int>(TextExtent(Text(node)).cx + FontMetrics().tmAveCharWidth * 4);
    rect.right = std::min(std::max(static_cast<int>(rect.right), rect.left + wanted), static_cast<int>(Client().right));
    // Set before the editor starts, because FinishLabel finds its item through editing_ and does
    // nothing without it.
    editing_ = node;
    return labels_.Start(hwnd_, rect, Text(node), Font(), [this](const char* edited) { FinishLabel(edited); });
}

// A nonzero answer takes the new text.
void TreeViewControl::FinishLabel(const char* text) {
    // Cleared first, so that if the parent's handler deletes this item, DeleteSubtree no longer
    // sees it as being edited and does not end the edit a second time.
    TreeNode* node = std::exchange(editing_, nullptr);
    if (!node) return;
    const HTREEITEM handle = node->handle;
    std::string edited = text ? text : "";
    // Null text means the edit was cancelled. The parent still hears of it, through a null
    // pszText, and the item keeps its label.
    NMTVDISPINFO end = LabelRecord(node, text ? edited.data() : nullptr, static_cast<int>(edited.size()) + 1);
    const HWND self = hwnd_;
    const LRESULT taken = SendNotify(end, TVN_ENDLABELEDIT);
    if (!taken || !end.item.pszText || !IsWindow(self) || !(node = items_.Find(handle))) return;
    // Read from the record and not from the typed text, since the parent may have altered it
    // there. Text stored this way also ends any callback for the item.
    node->text = end.item.pszText;
    node->textCallback = false;
    node->textWidth = -1;
    Layout();
}

// The size counts the closing zero. The record merely points at the text, so the caller has to
// keep the string alive while it is in use.
NMTVDISPINFO TreeViewControl::LabelRecord(const TreeNode* node, LPSTR text, int size) const {
    NMTVDISPINFO record;
    record.item = Record(node);
    record.item.mask |= TVIF_TEXT;
    record.item.pszText = text;
    record.item.cchTextMax = size;
    return record;
}

LRESULT TreeViewControl::OnTimer(WPARAM id) {
    if (id != LabelEditor::kStartTimer) return Default(WM_TIMER, id, 0);
    // A window timer repeats until it is stopped, and one start is wanted. If the item was deleted
    // meanwhile, editPending_ is null and EditLabel returns at once.
    LabelEditor::CancelStart(hwnd_);
    EditLabel(std::exchange(editPending_, nullptr));
    return 0;
}

// Hover texts.

void TreeViewControl::UpdateInfoTip() {
    // One tip window is made and kept. Calling this again after a style change makes it when
    // TVS_INFOTIP was turned on later.
    if (tip_ || !HasStyle(TVS_INFOTIP) || HasStyle(TVS_NOTOOLTIPS)) return;
    tip_ = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, hwnd_, HMENU(), HINSTANCE(), nullptr);
}

// The item under the pointer becomes the tip's one tool, so the tip waits
// again on each item.
void TreeViewControl::HoverTip(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!tip_) return;
    const TVHITTESTINFO hit = HitTest(MousePoint(lParam));
    const HTREEITEM item = (hit.flags & TVHT_ONITEM) ? hit.hItem : HTREEITEM();
    if (item != tipItem_) {
        // Hit testing changed item, so the old tool is removed under the old handle before
        // tipItem_ takes the new one. The handle's value serves as the tool's id, and
        // DeleteSubtree removes a tool by the same id.
        TOOLINFO tool;
        tool.hwnd = hwnd_;
        tool.uId = tipItem_.value;
        if (tipItem_) SendMessage(tip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
        tipItem_ = item;
        const int row = RowOf(items_.Find(item));
        if (row >= 0) {
            const RowParts parts = Parts(row);
            tool.uId = item.value;
            // Covers the state image, the icon and the label, the same parts that count as
            // TVHT_ONITEM above. The text is left as a callback, which makes the tip ask through
            // OnNotify at the time it is shown.
            tool.rect = CRect(parts.state.left, parts.row.top, parts.label.right, parts.row.bottom);
            tool.lpszText = LPSTR_TEXTCALLBACK;
            SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    // The tip sees no mouse messages of this window by itself and needs them passed on to time its
    // showing and hiding.
    RelayToTip(tip_, message, wParam, lParam);
}

// The tip asks for its text: the parent's hover text for the item.
LRESULT TreeViewControl::OnNotify(NMHDR* header) {
    if (!header || !tip_ || header->hwndFrom != tip_ || header->code != TTN_NEEDTEXT) return 0;
    const TreeNode* node = items_.Find(tipItem_);
    if (!node) return 0;
    std::array<char, kTreeInfoTipMax> buffer{};
    NMTVGETINFOTIP ask;
    ask.pszText = buffer.data();
    ask.cchTextMax = kTreeInfoTipMax;
    ask.hItem = node->handle;
    ask.lParam = node->data;
    SendNotify(ask, TVN_GETINFOTIP);
    // Held in a member because the tip reads the text after this function has returned, when the
    // local buffer is gone.
    tipText_.assign(buffer.data(), strnlen(buffer.data(), kTreeInfoTipMax - 1));
    reinterpret_cast<NMTTDISPINFO*>(header)->lpszText = tipText_.data();
    return 0;
}

// Input. A press waits for its release, which is the click; moved far
// enough first, it starts a drag instead. A click on the label of the
// item selected already starts editing it a while later.

LRESULT TreeViewControl::OnButtonDown(UINT message, POINT point) {
    // Read before SetFocus changes it: a click that merely brings the focus to the tree must not
    // start renaming the selected item.
    const bool hadFocus = GetFocus() == hwnd_;
    if (!hadFocus) SetFocus(hwnd_);
    press_ = HitTest(point);
    pressButton_ = message;
    TreeNode* node = items_.Find(press_.hItem);
    // A new press calls off an edit still waiting from the click before it.
    LabelEditor::CancelStart(hwnd_);
    const bool renames = message == WM_LBUTTONDOWN && hadFocus && HasStyle(TVS_EDITLABELS) &&
                         (press_.flags & TVHT_ONITEMLABEL) && node && node == selected_;
    editPending_ = renames ? node : nullptr;
    // With the capture the release arrives here even when the pointer has left the window.
    SetCapture(hwnd_);
    return 0;
}

LRESULT TreeViewControl::OnMouseMove(WPARAM keys, POINT point) {
    if (!pressButton_ || !(keys & (MK_LBUTTON | MK_RBUTTON)) || GetCapture() != hwnd_) return 0;
    // Each direction is judged alone. From a press at (10, 10), the point (14, 14) still counts as
    // a click, while (15, 10) starts a drag.
    if (std::abs(point.x - press_.pt.x) <= kTreeDragDistance && std::abs(point.y - press_.pt.y) <= kTreeDragDistance) {
        return 0;
    }
    const UINT button = pressButton_;
    // Copied and cleared before ReleaseCapture, whose WM_CAPTURECHANGED clears it as well. The
    // release that follows then finds no press and makes no click, even where no drag begins
    // because the press was not on an item.
    pressButton_ = 0;
    editPending_ = nullptr;
    ReleaseCapture();
    const TreeNode* node = items_.Find(press_.hItem);
    if (!node || !(press_.flags & TVHT_ONITEM) || HasStyle(TVS_DISABLEDRAGDROP)) return 0;
    NotifyTree(button == WM_LBUTTONDOWN ? TVN_BEGINDRAG : TVN_BEGINRDRAG, 0, nullptr, node);
    return 0;
}

void TreeViewControl::TrackHot(POINT point) {
    if (!HasStyle(TVS_TRACKSELECT)) return;
    const TVHITTESTINFO hit = HitTest(point);
    SetHot((hit.flags & TVHT_ONITEM) ? items_.Find(hit.hItem) : nullptr);
    // Requests the WM_MOUSELEAVE that clears the hot item.
    TrackLeave();
}

void TreeViewControl::SetHot(TreeNode* node) {
    // Mouse moves within one item end here instead of repainting the tree each time.
    if (node == hot_) return;
    hot_ = node;
    Redraw();
}

LRESULT TreeViewControl::OnButtonUp(UINT message, POINT point) {
    const bool left = message == WM_LBUTTONUP;
    // A release without its own press is ignored, for instance the right button let go while the
    // left one is held, or any release after a drag began.
    if (pressButton_ != (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN)) return 0;
    pressButton_ = 0;
    if (GetCapture() == hwnd_) ReleaseCapture();
    if (!left) {
        if (!SendNotify(NM_RCLICK)) Default(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        return 0;
    }
    if (SendNotify(NM_CLICK)) return 0;
    // The click belongs to the item that was pressed, wherever the button is let go. It is looked
    // up after NM_CLICK because the handler may have deleted it; a nonzero answer to that
    // notification skips the tree's own response.
    TreeNode* node = items_.Find(press_.hItem);
    if (!node) return 0;
    // The button comes first, so opening an item does not select it. A state image that is no
    // check box falls through and selects like the rest of the item; with TVS_FULLROWSELECT the
    // remainder of the row does too.
    if (press_.flags & TVHT_ONITEMBUTTON) {
        Expand(node, TVE_TOGGLE, Cause::kUser);
    } else if ((press_.flags & TVHT_ONITEMSTATEICON) && HasStyle(TVS_CHECKBOXES)) {
        ToggleCheck(node);
    } else if ((press_.flags & TVHT_ONITEM) || HasStyle(TVS_FULLROWSELECT)) {
        Select(node, TVC_BYMOUSE);
    }
    // The start is delayed so that a second click can turn this into a double click, which cancels
    // it. The window is checked because the handlers above may have destroyed it.
    if (editPending_ && IsWindow(hwnd_)) LabelEditor::StartLater(hwnd_);
    return 0;
}

LRESULT TreeViewControl::OnDoubleClick(UINT message, POINT point) {
    LabelEditor::CancelStart(hwnd_);
    editPending_ = nullptr;
    if (message == WM_RBUTTONDBLCLK) return SendNotify(NM_RDBLCLK);
    // The hit is taken before the parent is told and the node looked up afterwards, so an item
    // deleted by the handler is simply not found.
    const TVHITTESTINFO hit = HitTest(point);
    if (SendNotify(NM_DBLCLK)) return 0;
    TreeNode* node = items_.Find(hit.hItem);
    if (node && (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMBUTTON))) {
        Expand(node, TVE_TOGGLE, Cause::kUser);
    }
    return 0;
}

LRESULT TreeViewControl::OnKeyDown(WPARAM key, LPARAM lParam) {
    NMTVKEYDOWN down;
    down.wVKey = static_cast<WORD>(key);
    down.flags = static_cast<UINT>(HIWORD(lParam));
    SendNotify(down, TVN_KEYDOWN);
    // Read after TVN_KEYDOWN, so a selection changed by the parent's handler is the one the key
    // acts on. Without a selection the row is -1.
    const int row = RowOf(selected_);
    TreeNode* node = selected_;
    switch (key) {
    case VK_UP: MoveSelection(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: MoveSelection(row + 1); break;
    // A page keeps one row in common with the last: with 10 visible rows it moves by 9, so from
    // row 5 it stops at 0. A window with space for one row still moves by one.
    case VK_PRIOR: MoveSelection(std::max(0, row - std::max(1, VisibleRows() - 1))); break;
    case VK_NEXT:
        MoveSelection(std::min(static_cast<int>(Rows().size()) - 1, row + std::max(1, VisibleRows() - 1)));
        break;
    case VK_HOME: MoveSelection(0); break;
    case VK_END: MoveSelection(static_cast<int>(Rows().size()) - 1); break;
    case VK_LEFT:
    case VK_BACK:
        // Left first collapses an open item and goes to the parent on the next press; Backspace
        // goes to the parent straight away.
        if (node && key == VK_LEFT && node->Expanded()) Expand(node, TVE_COLLAPSE, Cause::kUser);
        else if (node && node->parent) Select(node->parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        // The counterpart of Left: the first press opens the item, the next one enters its first
        // child.
        if (node && !node->Expanded() && HasChildren(node)) Expand(node, TVE_EXPAND, Cause::kUser);
        else if (node && node->Expanded() && !node->children.empty()) Select(node->children.front(), TVC_BYKEYBOARD);
        break;
    case VK_ADD:
        if (node) Expand(node, TVE_EXPAND, Cause::kUser);
        break;
    case VK_SUBTRACT:
        if (node) Expand(node, TVE_COLLAPSE, Cause::kUser);
        break;
    case VK_SPACE:
        if (node && HasStyle(TVS_CHECKBOXES)) ToggleCheck(node);
        break;
    case VK_RETURN: SendNotify(NM_RETURN); break;
    default: break;
    }
    return 0;
}

void TreeViewControl::MoveSelection(int row) {
    const auto& rows = Rows();
    // Rows out of range are ignored, so the key handling can pass row - 1 or row + 1 at the ends,
    // or -1 for an empty tree.
    if (row >= 0 && row < static_cast<int>(rows.size())) Select(rows[static_cast<std::size_t>(row)], TVC_BYKEYBOARD);
}

// Typed text selects the next row that starts with it.
LRESULT TreeViewControl::OnChar(WPARAM character) {
    const auto typed = static_cast<unsigned char>(character);
    // Control characters and the space are not searched for; the space bar toggles check boxes in
    // OnKeyDown.
    if (typed <= 0x20 || typed == 0x7F || Rows().empty()) return 0;
    const std::string& sought = typeAhead_.Add(static_cast<char>(typed));
    const int count = static_cast<int>(Rows().size());
    const int current = std::max(RowOf(selected_), 0);
    // Longer text for the same search may still fit the current row, so that row is tried first; a
    // fresh search begins below it and so steps through items with the same first letter. The
    // search wraps: with 5 rows and row 3 selected, a fresh one tries 4, 0, 1, 2 and 3.
    const int first = typeAhead_.Continues() ? current : current + 1;
    for (int step = 0; step < count; ++step) {
        const int row = (first + step) % count;
        if (StartsWithItemText(Text(Rows()[static_cast<std::size_t>(row)]), sought)) {
            MoveSelection(row);
            break;
        }
    }
    return 0;
}

LRESULT TreeViewControl::OnFocus(bool focused) {
    focused_ = focused;
    // The selection's look and the focus rectangle depend on focused_.
    Redraw();
    SendNotify(focused ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

// Painting.

LRESULT TreeViewControl::CustomDraw(NMTVCUSTOMDRAW& draw, DWORD stage, HDC hdc) const {
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = hdc;
    return SendNotify(draw, NM_CUSTOMDRAW);
}

void TreeViewControl::Paint(HDC hdc) {
    NMTVCUSTOMDRAW draw;
    draw.nmcd.rc = Client();
    const LRESULT prepaint = CustomDraw(draw, CDDS_PREPAINT, hdc);
    // The parent has painted everything itself, background included.
    if (prepaint & CDRF_SKIPDEFAULT) return;
    const CRect client = Client();
    FillSolidRect(hdc, &client, background_.value_or(GetSysColor(COLOR_WINDOW)));
    // One row more than fit whole, for the row cut off at the bottom edge.
    const int last = std::min(static_cast<int>(Rows().size()), top_ + VisibleRows() + 1);
    for (int row = top_; row < last; ++row) PaintRow(hdc, row, prepaint);
    if (prepaint & CDRF_NOTIFYPOSTPAINT) CustomDraw(draw, CDDS_POSTPAINT, hdc);
}

void TreeViewControl::PaintRow(HDC hdc, int row, LRESULT prepaint) {
    const TreeNode* node = Rows()[static_cast<std::size_t>(row)];
    const RowParts parts = Parts(row);
    // Without the focus, the selection is drawn only with TVS_SHOWSELALWAYS. The state reported to
    // the parent below still says that the item is selected.
    const bool selected = node == selected_ && (focused_ || HasStyle(TVS_SHOWSELALWAYS));
    const bool highlighted = selected || (node->state & TVIS_DROPHILITED);
    NMTVCUSTOMDRAW draw;
    draw.nmcd.rc = parts.row;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(node->handle.value);
    draw.nmcd.uItemState = (node == selected_ ? CDIS_SELECTED : 0) | (node == selected_ && focused_ ? CDIS_FOCUS : 0) |
                           (node == hot_ ? CDIS_HOT : 0);
    draw.nmcd.lItemlParam = node->data;
    // The colours are filled in before the parent is asked, so whatever it leaves alone keeps the
    // tree's own values.
    draw.clrText = textColor_.value_or(GetSysColor(COLOR_WINDOWTEXT));
    draw.clrTextBk = background_.value_or(GetSysColor(COLOR_WINDOW));
    draw.iLevel = node->Level();
    LRESULT answer = CDRF_DODEFAULT;
    // Items are announced one by one only if the answer to the first stage asked for it, which
    // spares a message per row otherwise.
    if (prepaint & CDRF_NOTIFYITEMDRAW) {
        answer = CustomDraw(draw, CDDS_ITEMPREPAINT, hdc);
        if (answer & CDRF_SKIPDEFAULT) return;
    }
    if (HasStyle(TVS_HASLINES)) PaintLines(hdc, node, parts);
    if (HasButton(node)) LookPainter::TreeButton(hdc, parts.button, node->Expanded());
    if (stateImages_ && node->StateImage() > 0) {
        // State numbers start at 1 but the list at 0, hence the subtraction. The image is centred
        // in height: 16 pixels in a row of 20 start 2 below its top.
        ImageList_Draw(stateImages_, static_cast<int>(node->StateImage()) - 1, hdc, parts.state.left,
                       parts.state.top + (parts.state.Height() - ItemImageSize(stateImages_).cy) / 2,
                       ILD_TRANSPARENT);
    }
    const int image = node == selected_ ? node->selectedImage : node->image;
    if (normalImages_ && image >= 0) {
        ImageList_Draw(normalImages_, image, hdc, parts.icon.left,
                       parts.icon.top + (parts.icon.Height() - ItemImageSize(normalImages_).cy) / 2, ILD_TRANSPARENT);
    }
    COLORREF text = draw.clrText;
    // Selection and drop highlight win over colours the parent has set, as the text colour then
    // comes from the highlight itself.
    if (highlighted) {
        text = LookPainter::SelectedItem(hdc, parts.label, focused_ || (node->state & TVIS_DROPHILITED));
    } else if (draw.clrTextBk != background_.value_or(GetSysColor(COLOR_WINDOW))) {
        // Paint has already filled the tree with its background, so the label needs a fill only
        // where the parent chose another colour.
        FillSolidRect(hdc, &parts.label, draw.clrTextBk);
    }
    if (!highlighted && node == hot_) text = LookPainter::HotItemTextColor();
    CRect label = parts.label;
    // Takes off the padding that Parts added on both sides, leaving exactly the measured text
    // width.
    label.DeflateRect(kTreeLabelPad, 0);
    const COLORREF oldColor = SetTextColor(hdc, text);
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    LookPainter::Text(hdc, Text(node), label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT, LookPainter::kNormal);
    SetTextColor(hdc, oldColor);
    if (node == selected_ && focused_ && ShowsFocusRect()) LookPainter::FocusRect(hdc, parts.label);
    if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(draw, CDDS_ITEMPOSTPAINT, hdc);
}

// Column 1 with an indent of 20 and no scrolling gives 30, the middle of the button rectangle that
// Parts places at 20 to 40, so the lines meet the buttons.
int TreeViewControl::ColumnCentre(int column) const { return column * indent_ + indent_ / 2 - scrollX_; }

// The dotted lines: from the item's column to its label, up to the item
// above it, down to its next sibling, and through the row for every
// ancestor that has a later sibling.
void TreeViewControl::PaintLines(HDC hdc, const TreeNode* node, const RowParts& parts) const {
    const int column = node->Level() + RootColumns() - 1;
    // A top-level item without a root column has no space for lines.
    if (column < 0) return;
    const int x = ColumnCentre(column);
    const int middle = parts.row.top + parts.row.Height() / 2;
    LookPainter::TreeLine(hdc, {x, middle}, {parts.button.right, middle});
    // The first top-level item has nothing above it to be joined to.
    if (node->parent || items_.PreviousSibling(node)) LookPainter::TreeLine(hdc, {x, parts.row.top}, {x, middle});
    if (items_.NextSibling(node)) LookPainter::TreeLine(hdc, {x, middle}, {x, parts.row.bottom});
    int ancestorColumn = column - 1;
    // Each step up the ancestors moves one column to the left. The walk ends at column 0, so
    // without a root column no line is drawn for the top-level ancestor.
    for (const TreeNode* up = node->parent; up && ancestorColumn >= 0; up = up->parent, --ancestorColumn) {
        // Below an ancestor that is the last of its siblings the line has ended, and its column
        // stays empty in this row.
        if (!items_.NextSibling(up)) continue;
        const int ax = ColumnCentre(ancestorColumn);
        LookPainter::TreeLine(hdc, {ax, parts.row.top}, {ax, parts.row.bottom});
    }
}

}  // namespace plat::detail
