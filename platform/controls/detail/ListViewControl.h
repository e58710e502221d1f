#pragma once
// The "SysListView32" class: items with subitems shown as large icons,
// small icons, a list (columns filled top to bottom) or a report (rows
// under a header, one column per subitem). Items carry a text, an image,
// a state (selected, focused, the state image: a check box with
// LVS_EX_CHECKBOXES) and item data. Clicks and keys select and focus
// items; every state change asks the parent first (LVN_ITEMCHANGING, which
// may refuse it) and tells it after (LVN_ITEMCHANGED). The header is a
// "SysHeader32" child with id 0 whose notifications also go to the
// parent; a click on a column reports LVN_COLUMNCLICK. Report rows are
// owner-drawn with LVS_OWNERDRAWFIXED, and every view offers the parent
// custom drawing (NM_CUSTOMDRAW). With LVS_EDITLABELS an item's label is
// edited in place (LVM_EDITLABEL, or a click on the label of the item
// selected already): the parent may refuse the start (LVN_BEGINLABELEDIT)
// and takes the new text or not at the end (LVN_ENDLABELEDIT). While
// redraw is off (WM_SETREDRAW) items come and go without layout or paint.

#include <optional>
#include <string>

#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/detail/LabelEditor.h"
#include "platform/controls/detail/ListViewItems.h"
#include "platform/controls/detail/TypeAhead.h"

namespace plat::detail {

class ListViewControl : public ControlWindow {
public:
    explicit ListViewControl(HWND hwnd) : ControlWindow(hwnd) {}
    ~ListViewControl();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Where an item's parts lie in client coordinates.
    struct ItemParts {
        CRect bounds;
        CRect state;
        CRect icon;
        CRect label;
    };

    DWORD View() const { return Style() & LVS_TYPEMASK; }
    bool IsReport() const { return View() == LVS_REPORT; }
    bool IsOwnerDrawn() const { return IsReport() && (Style() & LVS_OWNERDRAWFIXED); }
    bool Extended(DWORD style) const { return (extended_ & style) != 0; }
    int Count() const { return items_.Count(); }

    // Geometry. Items sit in cells of a grid of lines: rows (report, small
    // icons, icons) or columns (list); `top_` is the first line shown.
    HIMAGELIST ItemImages() const;
    int RowHeight() const;
    SIZE Cell() const;
    int PerLine() const;
    bool LinesAreColumns() const { return View() == LVS_LIST; }
    int LineCount() const;
    int VisibleLines() const;
    CRect ViewArea() const;
    CRect CellRect(int index) const;
    int ColumnCount() const;
    CRect ColumnRect(int column) const;
    int ColumnsWidth() const;
    ItemParts Parts(int index) const;
    CRect PartRect(int index, int part) const;
    CRect SelectionRect(int index) const;
    CRect SubItemRect(int index, int column) const;
    int FirstVisible() const;
    int LastVisible() const;
    LVHITTESTINFO HitTest(POINT point) const;

    // Layout and scrolling.
    void Layout();
    void UpdateScrollBars();
    void ScrollTo(int top, int scrollX);
    LRESULT OnScroll(int bar, WPARAM wParam);
    LRESULT OnMouseWheel(WPARAM wParam);
    bool EnsureVisible(int index);

    // Items.
    LRESULT InsertItem(const LVITEM* item);
    LRESULT DeleteItem(int index);
    LRESULT DeleteAllItems();
    LRESULT GetItem(LVITEM* item) const;
    LRESULT SetItem(const LVITEM* item);
    LRESULT GetItemText(int index, LVITEM* item) const;
    LRESULT GetNextItem(int start, UINT flags) const;
    LRESULT GetItemRect(int index, RECT* rect) const;
    LRESULT GetSubItemRect(int index, RECT* rect) const;
    LRESULT Sort(LPARAM parameter, PFNLVCOMPARE compare);
    LRESULT SetImageList(int kind, HIMAGELIST images);
    LRESULT GetImageList(int kind) const;
    LRESULT SetExtendedStyle(DWORD mask, DWORD style);
    LRESULT SetHotItem(int index);
    LRESULT StringWidth(LPCSTR text) const;

    // States: each change asks the parent first; FALSE when refused.
    bool SetState(int index, UINT state, UINT mask);
    bool SetStateAll(UINT state, UINT mask);
    NMLISTVIEW ChangeRecord(int index, UINT newState, UINT oldState, UINT changed) const;
    // Selects and focuses one item, clearing the others' selection.
    void SelectOnly(int index);
    void SelectRange(int from, int to);
    void ToggleCheck(int index);
    int Focused() const;
    void MoveFocus(int index, bool shift, bool control);
    int Neighbour(int index, UINT direction) const;

    // Columns, through the header.
    void CreateHeader();
    LRESULT InsertColumn(int index, const LVCOLUMN* column);
    LRESULT DeleteColumn(int index);
    LRESULT GetColumn(int index, LVCOLUMN* column) const;
    LRESULT SetColumn(int index, const LVCOLUMN* column);
    LRESULT GetColumnWidth(int index) const;
    LRESULT SetColumnWidth(int index, int width);
    int FittingWidth(int column, bool withTitle) const;
    LRESULT OnHeaderNotify(WPARAM wParam, NMHDR* header);

    // Label editing.
    HWND EditLabel(int index);
    void FinishLabel(const char* text);
    NMLVDISPINFO LabelRecord(int index, LPSTR text, int size) const;
    CRect EditRect(int index) const;
    LRESULT OnTimer(WPARAM id);

    // Input.
    LRESULT OnButtonDown(UINT message, WPARAM keys, POINT point);
    LRESULT OnDoubleClick(UINT message, WPARAM keys, POINT point);
    LRESULT OnMouseMove(WPARAM keys, POINT point);
    LRESULT OnButtonUp(UINT message, POINT point);
    LRESULT OnCaptureChanged();
    LRESULT OnKeyDown(WPARAM key, LPARAM lParam);
    LRESULT OnChar(WPARAM character);
    LRESULT OnFocus(bool focused);
    void SelectFromClick(const LVHITTESTINFO& hit, WPARAM keys);
    LRESULT NotifyActivate(UINT code, const LVHITTESTINFO& hit) const;

    // Painting.
    void Paint(HDC hdc);
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage, HDC hdc) const;
    void PaintItem(HDC hdc, int index, LRESULT prepaint);
    void PaintOwnerDrawn(HDC hdc, int index) const;
    void PaintSubItems(HDC hdc, int index, const NMLVCUSTOMDRAW& draw, LRESULT itemAnswer);
    void PaintGridLines(HDC hdc) const;
    bool ShowsSelection(int index) const;
    void MeasureRows();

    ListViewItems items_;
    // Per column (header index): its format and subitem.
    struct Column {
        int format = LVCFMT_LEFT;
        int subItem = 0;
    };
    std::vector<Column> columns_;
    HWND header_;
    HIMAGELIST normalImages_;
    HIMAGELIST smallImages_;
    HIMAGELIST stateImages_;
    // The check-box images made for LVS_EX_CHECKBOXES.
    HIMAGELIST checkImages_;
    DWORD extended_ = 0;
    std::optional<COLORREF> background_;
    std::optional<COLORREF> textColor_;
    std::optional<COLORREF> textBackground_;
    int ownerRowHeight_ = 0;
    int listColumnWidth_ = 0;
    int top_ = 0;
    int scrollX_ = 0;
    int selectionMark_ = -1;
    int hot_ = -1;
    bool focused_ = false;
    // A left or right press waiting for its release (or a drag).
    UINT pressButton_ = 0;
    int pressed_ = -1;
    POINT pressAt_;
    TypeAhead typeAhead_;
    LabelEditor labels_;
    // The item whose label is edited, and the one a click will edit.
    int editing_ = -1;
    int editPending_ = -1;
};

}  // namespace plat::detail
