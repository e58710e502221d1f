/*
 * Checks what WM_SETREDRAW holds back in controls that contain items, and what it lets through.
 * One test takes a list view, a list box, a simple combo box and a tree view through the same
 * steps: paint while empty, switch redraw off, fill, query, switch redraw on. It compares the
 * scroll range and the pending paint before and after the switch. The other test looks at the
 * separate list window of a closed drop-down combo box.
 */
#include <cstring>
#include <functional>
#include <string>

#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

// Must be more rows than a control 120 pixels high can show, or the scroll range would not have to
// grow once layout resumes.
constexpr int kItems = 40;

class RedrawSwitchTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Pump();
    }

    static int ScrollMax(HWND hwnd) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE;
        GetScrollInfo(hwnd, SB_VERT, &info);
        return info.nMax;
    }

    // Without a rectangle to fill and without erasing, GetUpdateRect just reports whether an
    // update region exists and leaves it in place, so asking doesn't disturb the state under test.
    static bool WaitsForPaint(HWND hwnd) { return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE; }

    // The list box below a window: its child, or a top-level one it owns.
    static HWND ListOf(HWND parent, HWND owner = HWND()) {
        // Walks the siblings in Z order and takes the first list box with the wanted owner. A
        // child window has no owner, so the default null handle finds a child list; among the
        // desktop's children the owner tells this list from those of other windows. The result is
        // null when none matches, which callers must check.
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32] = {};
            GetClassName(child, name, sizeof name);
            if (std::strcmp(name, WC_LISTBOX) == 0 && GetWindow(child, GW_OWNER) == owner) return child;
        }
        return HWND();
    }

    HWND parent_;
};

// Index 0 also creates the column that report view shows the items in, so filling has to start
// there.
void AddListViewItem(HWND list, int index) {
    if (index == 0) {
        LVCOLUMN column;
        column.mask = LVCF_WIDTH;
        column.cx = 150;
        SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    }
    std::string text = "行" + std::to_string(index);
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = text.data();
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
}

// Returns the handle of the new item, which the caller keeps to compare with the tree's own
// answer.
HTREEITEM AddTreeItem(HWND tree, int index) {
    std::string text = "节点" + std::to_string(index);
    TVINSERTSTRUCT insert;
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text.data();
    return HTREEITEM(static_cast<DWORD>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert))));
}

// Filled while redraw is off, a control that holds items stays on screen
// but neither paints nor lays out (its scroll bar stays as it was) until
// redraw is on again; what it answers stays current meanwhile.
TEST_F(RedrawSwitchTest, ControlsThatHoldItemsFillWithoutLayoutOrPaintWhileRedrawIsOff) {
    struct Case {
        const char* className;
        DWORD style;
        std::function<void(HWND, int)> add;
        // The question answered while redraw is off, and its answer.
        UINT query;
        std::function<LRESULT(HWND)> expectedAnswer;
    };
    const auto addString = [](UINT message) {
        // The message is captured by value because the returned function outlives this call.
        return [message](HWND hwnd, int index) {
            const std::string text = "项" + std::to_string(index);
            SendMessage(hwnd, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
        };
    };
    // Both tree view functions below refer to this variable: each insertion overwrites it, so
    // after filling it holds the item expected as the answer.
    HTREEITEM lastTreeItem;
    const Case cases[] = {
        {WC_LISTVIEW, LVS_REPORT | WS_BORDER, AddListViewItem, LVM_GETITEMCOUNT, [](HWND) { return kItems; }},
        {WC_LISTBOX, WS_VSCROLL | WS_BORDER, addString(LB_ADDSTRING), LB_GETCOUNT, [](HWND) { return kItems; }},
        {WC_COMBOBOX, CBS_SIMPLE | WS_VSCROLL, addString(CB_ADDSTRING), CB_GETCOUNT, [](HWND) { return kItems; }},
        {WC_TREEVIEW, WS_BORDER,
         [&](HWND tree, int index) { lastTreeItem = AddTreeItem(tree, index); },
         TVM_GETNEXTITEM, [&](HWND) { return static_cast<LRESULT>(lastTreeItem.value); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const HWND control = MakeControl(c.className, "", c.style, {10, 10, 210, 130}, parent_, 5);
        // The scroll bar of a combo box is its list's.
        const HWND bar = c.className == std::string(WC_COMBOBOX) ? ListOf(control) : control;
        ASSERT_TRUE(bar);
        // Lets the first paint finish, so that an update region found later can only come from
        // what follows.
        Pump();
        const int emptyMax = ScrollMax(bar);
        SendMessage(control, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < kItems; ++i) c.add(control, i);
        EXPECT_TRUE(IsWindowVisible(control));
        EXPECT_FALSE(WaitsForPaint(control));
        EXPECT_FALSE(WaitsForPaint(bar));
        EXPECT_EQ(ScrollMax(bar), emptyMax);
        // The tree is asked for its last expanded item rather than a count. Items are appended at
        // the root, so that is the one inserted last. The other queries take no argument.
        const WPARAM queryArgument = c.query == TVM_GETNEXTITEM ? TVGN_LASTVISIBLE : 0;
        EXPECT_EQ(SendMessage(control, c.query, queryArgument, 0), c.expectedAnswer(control));

        // Nothing is pumped between this message and the check, since painting would clear the
        // update region being looked for.
        SendMessage(control, WM_SETREDRAW, TRUE, 0);
        EXPECT_TRUE(WaitsForPaint(control));
        EXPECT_GT(ScrollMax(bar), emptyMax);
        DestroyWindow(control);
    }
}

// A drop-down combo box hands the switch to its list, which stays hidden.
TEST_F(RedrawSwitchTest, AClosedDropDownListStaysHiddenWhenRedrawComesBack) {
    const HWND combo = MakeControl(WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 160, 130}, parent_, 5);
    SendMessage(combo, WM_SETREDRAW, FALSE, 0);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("甲"));
    SendMessage(combo, WM_SETREDRAW, TRUE, 0);
    // The drop-down list is a top-level window owned by the combo box's parent, so it is sought
    // among the desktop's children and not below the combo box.
    const HWND list = ListOf(GetDesktopWindow(), parent_);
    ASSERT_TRUE(list);
    EXPECT_FALSE(IsWindowVisible(list));
    // The string added while redraw was off still reached the list.
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
}

}  // namespace
}  // namespace controlstest
