#pragma once
// The "SysTreeView32" class: a tree of items, one row each, indented by
// level, with lines, plus/minus buttons, state images (check boxes with
// TVS_CHECKBOXES), images (another one while selected) and labels. Clicks
// and keys select, expand and collapse; the parent hears of each change
// first (TVN_SELCHANGING, TVN_ITEMEXPANDING, which may refuse it) and
// after (TVN_SELCHANGED, TVN_ITEMEXPANDED), of every deleted item
// (TVN_DELETEITEM), of clicks (NM_CLICK, NM_DBLCLK, NM_RCLICK, whose
// nonzero answer stops the tree's own handling), of keys and drags, and
// it may custom-draw (NM_CUSTOMDRAW). Texts and the children flag may be
// left to the parent (TVN_GETDISPINFO). Rows wider than the control
// scroll sideways. With TVS_EDITLABELS a label is edited in place
// (TVM_EDITLABEL, or a click on the selected item's label), the parent
// refusing the start (TVN_BEGINLABELEDIT) or taking the new text
// (TVN_ENDLABELEDIT). With TVS_INFOTIP a pointer resting on an item asks
// the parent for a hover text (TVN_GETINFOTIP), shown in a tip; with
// TVS_TRACKSELECT the item under the pointer shows hot. While redraw is
// off (WM_SETREDRAW) items come and go without layout or paint.

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/controls/detail/LabelEditor.h"
#include "platform/controls/detail/TreeViewItems.h"
#include "platform/controls/detail/TypeAhead.h"

namespace plat::detail {

class TreeViewControl : public ControlWindow {
public:
    explicit TreeViewControl(HWND hwnd) : ControlWindow(hwnd) {}
    ~TreeViewControl();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Where a row's parts lie in client coordinates; `button` is the
    // indent column just before the item.
    struct RowParts {
        CRect row;
        CRect button;
        CRect state;
        CRect icon;
        CRect label;
    };

    // What asked for a change, for the notifications.
    enum class Cause { kProgram, kUser };

    bool HasStyle(DWORD style) const { return (Style() & style) != 0; }
    void UpdateCheckImages();

    // Geometry.
    int RowHeight() const;
    int RootColumns() const;
    int VisibleRows() const;
    int RowOf(const TreeNode* node) const;
    RowParts Parts(int row) const;
    // The width of a node's label text (kept until its text or the font
    // changes), and of the widest row shown.
    int LabelWidth(TreeNode* node) const;
    int ContentWidth() const;
    TVHITTESTINFO HitTest(POINT point) const;
    bool HasButton(const TreeNode* node) const;

    // Layout and scrolling.
    // The rows shown, in order, made again on first use after a change.
    const std::vector<TreeNode*>& Rows() const;
    void Layout();
    void ScrollTo(int top, int scrollX);
    LRESULT OnScroll(int bar, WPARAM wParam);
    bool EnsureVisible(TreeNode* node);

    // Items.
    TreeNode* NodeOrRoot(HTREEITEM item) const;
    LRESULT InsertItem(const TVINSERTSTRUCT* insert);
    LRESULT DeleteItem(HTREEITEM item);
    void DeleteSubtree(TreeNode* node);
    LRESULT GetItem(TVITEM* item) const;
    LRESULT SetItem(const TVITEM* item);
    LRESULT GetNextItem(HTREEITEM item, UINT code) const;
    LRESULT GetItemRect(BOOL textOnly, RECT* rect) const;
    LRESULT SetImageList(int kind, HIMAGELIST images);
    LRESULT SortChildren(BOOL recurse, HTREEITEM parent);
    LRESULT SortChildrenBy(const TVSORTCB* sort);
    std::string Text(const TreeNode* node) const;
    bool HasChildren(const TreeNode* node) const;
    TVITEM Record(const TreeNode* node) const;

    // Changes.
    bool Expand(TreeNode* node, UINT action, Cause cause);
    bool Select(TreeNode* node, UINT action);
    LRESULT SelectItem(UINT code, HTREEITEM item);
    void ToggleCheck(TreeNode* node);
    LRESULT NotifyTree(UINT code, UINT action, const TreeNode* oldNode, const TreeNode* newNode) const;

    // Label editing.
    HWND EditLabel(TreeNode* node);
    void FinishLabel(const char* text);
    NMTVDISPINFO LabelRecord(const TreeNode* node, LPSTR text, int size) const;
    LRESULT OnTimer(WPARAM id);

    // Hover texts: the tip, and the item under the pointer as its tool.
    void UpdateInfoTip();
    void HoverTip(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(NMHDR* header);

    // Input.
    LRESULT OnButtonDown(UINT message, POINT point);
    LRESULT OnMouseMove(WPARAM keys, POINT point);
    void TrackHot(POINT point);
    void SetHot(TreeNode* node);
    LRESULT OnButtonUp(UINT message, POINT point);
    LRESULT OnDoubleClick(UINT message, POINT point);
    LRESULT OnKeyDown(WPARAM key, LPARAM lParam);
    LRESULT OnChar(WPARAM character);
    LRESULT OnFocus(bool focused);
    void MoveSelection(int row);

    // Painting.
    void Paint(HDC hdc);
    void PaintRow(HDC hdc, int row, LRESULT prepaint);
    void PaintLines(HDC hdc, const TreeNode* node, const RowParts& parts) const;
    LRESULT CustomDraw(NMTVCUSTOMDRAW& draw, DWORD stage, HDC hdc) const;
    int ColumnCentre(int column) const;

    TreeViewItems items_;
    mutable std::vector<TreeNode*> rows_;
    mutable bool rowsStale_ = true;
    TreeNode* selected_ = nullptr;
    TreeNode* dropTarget_ = nullptr;
    // The item under the pointer with TVS_TRACKSELECT.
    TreeNode* hot_ = nullptr;
    HIMAGELIST normalImages_;
    HIMAGELIST stateImages_;
    // The check-box images made for TVS_CHECKBOXES.
    HIMAGELIST checkImages_;
    std::optional<COLORREF> background_;
    std::optional<COLORREF> textColor_;
    int indent_ = 19;
    int itemHeight_ = 0;
    int top_ = 0;
    int scrollX_ = 0;
    bool focused_ = false;
    // A press waiting for its release (a click) or a move (a drag).
    UINT pressButton_ = 0;
    TVHITTESTINFO press_;
    TypeAhead typeAhead_;
    LabelEditor labels_;
    // The item whose label is edited, and the one a click will edit.
    TreeNode* editing_ = nullptr;
    TreeNode* editPending_ = nullptr;
    HWND tip_;
    HTREEITEM tipItem_;
    std::string tipText_;
};

}  // namespace plat::detail
