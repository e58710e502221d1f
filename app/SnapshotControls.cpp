/*
 * Fills one window with item controls by sending them the messages a program would send. The
 * constructor runs the whole sequence: it makes a child control, passes it to the Fill method for
 * its kind, then shows the tip and starts a label edit. The edit comes last because it needs the
 * filled list and the keyboard focus. Child windows go with the main window, while the combo box's
 * image list is a separate resource that the destructor frees.
 */
#include "app/SnapshotControls.h"

#include "app/SnapshotWindowApi.h"
#include "platform/controls/ComboBoxExConstants.h"
#include "platform/controls/ComboBoxExStructs.h"
#include "platform/controls/DragListApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/InputApi.h"

namespace {

constexpr char kSnapshotClass[] = "JolenStarControlSample";

// A record on the stack can travel as an LPARAM because SendMessage returns after the control has
// handled the message.
LPARAM Record(const void* record) { return reinterpret_cast<LPARAM>(record); }

HWND Child(LPCSTR className, DWORD style, int x, int y, int width, int height, HWND parent) {
    return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, x, y, width, height, parent,
                          HMENU(), HINSTANCE(), nullptr);
}

HTREEITEM AddNode(HWND tree, HTREEITEM parent, const char* text) {
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text);
    return HTREEITEM(static_cast<DWORD>(SendMessage(tree, TVM_INSERTITEM, 0, Record(&insert))));
}

}  // namespace

SnapshotControls::SnapshotControls() {
    window_ = CreateSnapshotWindow(kSnapshotClass, "控件", WS_OVERLAPPEDWINDOW, 640, 480, COLOR_3DFACE);
    if (!window_) return;
    FillTabs(Child(WC_TABCONTROL, 0, 10, 10, 390, 30, window_));
    FillComboEx(Child(WC_COMBOBOXEX, CBS_DROPDOWNLIST, 410, 12, 210, 200, window_));
    // LVS_EDITLABELS is what allows the label edit at the end of the constructor.
    // LVS_SHOWSELALWAYS keeps a selected row marked when the list loses the focus.
    const HWND list = Child(WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS, 10, 50, 330, 250, window_);
    FillList(list);
    FillTree(Child(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES,
                   350, 50, 270, 250, window_));
    FillDragList(Child(WC_LISTBOX, LBS_NOTIFY | WS_VSCROLL, 10, 310, 330, 130, window_));
    // The picture shows one top-level window, so the tip is its child here.
    tip_ = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_CHILD | TTS_ALWAYSTIP, 0, 0, 0, 0, window_, HMENU(), HINSTANCE(),
                          nullptr);
    ShowTip();
    // A label being edited.
    SetFocus(list);
    // A list view starts a label edit only while it has the focus, hence the SetFocus before.
    // Index 3 is the fourth row, 600036.
    SendMessage(list, LVM_EDITLABEL, 3, 0);
}

SnapshotControls::~SnapshotControls() {
    // The window may already be gone, hence the test. Its children go with it, so the combo box no
    // longer uses images_ when the list is destroyed.
    if (IsWindow(window_)) DestroyWindow(window_);
    if (images_) ImageList_Destroy(images_);
}

// Columns go in before rows because a cell is addressed by its column number. Rows are inserted at
// 0 to 3 in order, so row is also the item index in the cell messages.
void SnapshotControls::FillList(HWND list) const {
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const char* titles[] = {"代码", "名称", "最新"};
    for (int column = 0; column < 3; ++column) {
        LVCOLUMN added;
        added.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        added.fmt = column == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        added.pszText = const_cast<char*>(titles[column]);
        added.cx = 100;
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(column), Record(&added));
    }
    static constexpr const char* kRows[][3] = {{"000001", "平安银行", "10.52"}, {"000002", "万科Ａ", "8.17"},
                                               {"600000", "浦发银行", "7.35"}, {"600036", "招商银行", "33.80"}};
    for (int row = 0; row < 4; ++row) {
        LVITEM item;
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(kRows[row][0]);
        SendMessage(list, LVM_INSERTITEM, 0, Record(&item));
        // Column 0 is the item's own text, set on insertion; columns 1 and 2 are subitems and are
        // set separately.
        for (int column = 1; column < 3; ++column) {
            LVITEM cell;
            cell.iSubItem = column;
            cell.pszText = const_cast<char*>(kRows[row][column]);
            SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), Record(&cell));
        }
    }
    // LVM_SETITEMSTATE takes the item from wParam and the bits to change from stateMask. Item 2 is
    // the row of 600000.
    LVITEM selected;
    selected.state = selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 2, Record(&selected));
}

void SnapshotControls::FillTree(HWND tree) const {
    const HTREEITEM classes = AddNode(tree, TVI_ROOT, "系统分类");
    AddNode(tree, classes, "沪深A股");
    const HTREEITEM growth = AddNode(tree, classes, "创业板");
    const HTREEITEM blocks = AddNode(tree, TVI_ROOT, "系统板块");
    AddNode(tree, AddNode(tree, blocks, "银行"), "招商银行");
    AddNode(tree, TVI_ROOT, "自定义板块");
    // The node is expanded after its children exist, since an empty node has nothing to open.
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(classes.value));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(growth.value));
    TVITEM checked;
    checked.mask = TVIF_STATE;
    checked.hItem = growth;
    // State image 1 is an empty check box and 2 a ticked one. The macro shifts the number into
    // bits 12 to 15, so 2 becomes 0x2000, and stateMask leaves the node's selection alone.
    checked.state = INDEXTOSTATEIMAGEMASK(2);
    checked.stateMask = TVIS_STATEIMAGEMASK;
    SendMessage(tree, TVM_SETITEM, 0, Record(&checked));
}

void SnapshotControls::FillTabs(HWND tabs) const {
    int index = 0;
    for (const char* title : {"功能", "公式", "股票", "资讯", "行情", "报表", "分析", "板块", "自选", "预警"}) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(title);
        SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(index++), Record(&item));
    }
    SendMessage(tabs, TCM_SETCURSEL, 1, 0);
}

// Blocks with check marks as their images; the first one chosen.
void SnapshotControls::FillComboEx(HWND combo) {
    // The combo box does not take ownership of its image list, so images_ keeps it for the
    // destructor.
    images_ = plat::LookPainter::CheckStateImages(16);
    SendMessage(combo, CBEM_SETIMAGELIST, 0, static_cast<LPARAM>(images_.value));
    int index = 0;
    for (const char* text : {"自选股", "沪深A股", "创业板"}) {
        COMBOBOXEXITEM item;
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT;
        item.iItem = -1;
        item.pszText = const_cast<char*>(text);
        // The first item gets image 1 and no indent; the next two get image 0 and one indent step,
        // so they look like its children.
        item.iImage = index == 0 ? 1 : 0;
        item.iIndent = index == 0 ? 0 : 1;
        SendMessage(combo, CBEM_INSERTITEM, 0, Record(&item));
        ++index;
    }
    SendMessage(combo, CB_SETCURSEL, 0, 0);
}

void SnapshotControls::FillDragList(HWND list) const {
    for (const char* text : {"MA", "MACD", "KDJ", "RSI", "BOLL", "VOL"}) SendMessage(list, LB_ADDSTRING, 0, Record(text));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    MakeDragList(list);
}

// A tracking tip over the list, shown at once.
void SnapshotControls::ShowTip() const {
    TOOLINFO tool;
    // A tracking tip appears on TTM_TRACKACTIVATE instead of on mouse movement, and TTF_ABSOLUTE
    // puts it exactly at the tracked point. hwnd and uId identify the tool, so one record serves
    // to add and to activate it.
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = window_;
    tool.uId = 1;
    tool.lpszText = const_cast<char*>("浦发银行 7.35");
    SendMessage(tip_, TTM_ADDTOOL, 0, Record(&tool));
    SendMessage(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(120, 200));
    SendMessage(tip_, TTM_TRACKACTIVATE, TRUE, Record(&tool));
}
