#pragma once
// The "ListBox" class: a column of items, one selection or several
// (LBS_MULTIPLESEL toggles items, LBS_EXTENDEDSEL extends with Shift and
// adds with Ctrl), sorted (LBS_SORT: texts without case, an owner-drawn
// list without texts by asking its owner with WM_COMPAREITEM), drawn by
// the list or by its owner (LBS_OWNERDRAWFIXED / VARIABLE, measured with
// WM_MEASUREITEM). The mouse and the keys move the selection; a typed
// prefix finds the next item that begins with it (the same character
// typed again steps through the items it begins). With LBS_NOTIFY the
// owner hears LBN_SELCHANGE when the user changed the selection (at the
// release of the button, or at once from the keyboard) and LBN_DBLCLK.
// Texts with tabs line up at the tab stops with LBS_USETABSTOPS. Its own
// scroll bars follow the view; the horizontal one spans the extent set.
// While redraw is off (WM_SETREDRAW) items come and go without layout,
// scroll-bar updates or paint: the list lays out once when redraw is on
// again, or first when asked where its items show.
//
// The list of a combo box (LBS_COMBOBOX) serves the combo box: it
// notifies and draws through it, never takes the focus, and while it
// drops down as a popup it holds the capture: the item under the pointer
// is selected, a release on an item tells LBN_SELCHANGE and a press
// outside LBN_SELCANCEL.

#include <string>
#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/detail/ListBoxItems.h"
#include "platform/controls/detail/TypeAhead.h"

namespace plat::detail {

class ListBoxControl : public ControlWindow {
public:
    explicit ListBoxControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool OwnerDrawn() const;
    bool VariableHeights() const;
    bool HasStrings() const;
    bool Multiple() const;
    bool Extended() const;
    bool SeveralSelections() const { return Multiple() || Extended(); }
    bool InCombo() const;
    bool DroppedDown() const;

    LRESULT OnCreate(const CREATESTRUCT* create);
    LRESULT OnDestroy();
    LRESULT OnSize();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetRedraw(WPARAM on);
    LRESULT OnButtonDown(WPARAM keys, LPARAM lParam);
    LRESULT OnDroppedPress(POINT pt);
    // The dropped list selects the item under the pointer.
    void HoverSelect(POINT pt);
    LRESULT OnDoubleClick();
    LRESULT OnMouseMove(WPARAM keys, LPARAM lParam);
    LRESULT OnButtonUp(LPARAM lParam);
    LRESULT OnCaptureChanged();
    LRESULT OnKeyDown(WPARAM key);
    // The caret goes to an item by a key (clamped to the list); the owner
    // hears LBN_SELCHANGE.
    LRESULT KeyTo(int index);
    LRESULT OnChar(WPARAM code);
    LRESULT OnFocus(bool focused);
    LRESULT OnScroll(bool vertical, WORD code);
    LRESULT OnWheel(WPARAM wParam);

    LRESULT AddString(LPARAM lParam);
    LRESULT InsertString(int index, LPARAM lParam);
    LRESULT DeleteString(int index);
    LRESULT ResetContent();
    LRESULT GetText(int index, LPSTR buffer) const;
    LRESULT GetTextLength(int index) const;
    LRESULT Find(int start, LPARAM lParam, bool exact) const;
    LRESULT SelectString(int start, LPARAM lParam);
    LRESULT SetCurSel(int index);
    LRESULT GetCurSel() const;
    LRESULT SetSel(bool select, int index);
    LRESULT GetSel(int index) const;
    LRESULT GetSelCount() const;
    LRESULT GetSelItems(int most, int* indexes) const;
    LRESULT SelectRange(bool select, int first, int last);
    LRESULT SetCaretIndex(int index);
    LRESULT SetAnchorIndex(int index);
    LRESULT SetTopIndex(int index);
    LRESULT GetItemRect(int index, RECT* rect) const;
    LRESULT GetItemData(int index) const;
    LRESULT SetItemData(int index, LPARAM data);
    LRESULT SetItemHeight(int index, int height);
    LRESULT GetItemHeight(int index) const;
    LRESULT SetTabStops(int count, const int* stops);
    LRESULT SetHorizontalExtent(int extent);
    LRESULT ItemFromPoint(LPARAM lParam) const;

    // The item made from LB_ADDSTRING's or LB_INSERTSTRING's lParam: a
    // text, or the item data of a list without texts.
    ListBoxItems::Item MakeItem(LPARAM lParam) const;
    int InsertItem(int index, ListBoxItems::Item item);
    int SortedPosition(const ListBoxItems::Item& item) const;
    void MeasureItem(int index);
    // Tells the owner an item leaves (owner-drawn items and items with data).
    void SendDeleteItem(int index) const;
    void ItemsChanged();
    // The view clamped to the items as they are now.
    void LayOut();
    void RedrawWhole();

    // Selection. Only user changes notify, through the callers.
    bool IsSelected(int index) const;
    void Select(int index, bool selected);
    void SelectOnly(int index);
    void SelectSpan(int from, int to, bool selected);
    // Moves the caret as the keys and the mouse do, selecting by the
    // list's kind, and brings it into view.
    void MoveTo(int index, bool shift, bool control);
    void SetCaret(int index);
    void NotifySelChange() const;

    // Layout and view.
    int DefaultItemHeight() const;
    int HeightOf(int index) const;
    // The items that fit from the top item (at least one).
    int PageSize() const;
    int PageSizeFrom(int top) const;
    // The top item that shows `index` at the bottom of the view.
    int TopToShowAtBottom(int index) const;
    int LastTop() const;
    CRect ItemRect(int index) const;
    // The item at a client point, -1 for none; `nearest` clamps points
    // above or below the items to the first or last shown.
    int ItemAt(POINT pt, bool nearest) const;
    void ScrollTo(int top, int xOffset);
    void EnsureVisible(int index);
    void UpdateScrollBars() const;
    void KeepIntegralHeight();
    void RedrawItem(int index);
    // Drawn whole at the next paint.
    void InvalidateItem(int index);

    void Paint(HDC hdc);
    void PaintItem(HDC hdc, int index, UINT action) const;
    void PaintText(HDC hdc, int index, const CRect& rect) const;
    UINT ItemState(int index) const;

    ListBoxItems items_;
    int selected_ = -1;
    int caret_ = 0;
    int anchor_ = -1;
    int top_ = 0;
    int xOffset_ = 0;
    int itemHeight_ = 16;
    int extent_ = 0;
    // Tab stops in pixels; empty: every 32 dialog units.
    std::vector<int> tabStops_;
    // The scroll bars it was made with (WS_VSCROLL, WS_HSCROLL), shown
    // only while there is something to scroll.
    DWORD bars_ = 0;
    bool focused_ = false;
    // The button went down on the list and the mouse is selecting.
    bool tracking_ = false;
    bool sizing_ = false;
    TypeAhead typeAhead_;
    // Items whose selection changed since the last paint, once painted.
    std::vector<int> reselected_;
    // The whole list waits for its paint.
    bool wholePending_ = false;
    bool painted_ = false;
    // Items came or went while redraw was off and the view is not laid
    // out for them yet.
    bool layoutDue_ = false;
};

}  // namespace plat::detail
