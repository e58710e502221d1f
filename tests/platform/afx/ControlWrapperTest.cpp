/*
 * Tests that the members of the control wrapper classes drive the real control windows behind
 * them. A test creates its control as a child of the fixture's dialog, changes it through some
 * members and reads the outcome back through others. Small owner-drawn subclasses record the draw,
 * measure, compare and delete requests that the parent window reflects back to them. Several
 * checks use values at or beyond the limits, to fix what is clamped, refused or returned as the
 * previous value.
 */
#include <vector>
#include <utility>

#include "platform/afx/CAnimateCtrl.h"
#include "platform/afx/CButton.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CComboBoxEx.h"
#include "platform/afx/CEdit.h"
#include "platform/afx/CHeaderCtrl.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CProgressCtrl.h"
#include "platform/afx/CSliderCtrl.h"
#include "platform/afx/CSpinButtonCtrl.h"
#include "platform/afx/CStatic.h"
#include "platform/afx/CTabCtrl.h"
#include "platform/afx/CToolTipCtrl.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/afx/CancelModesApi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/IconApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// One solid colour for the owner-drawn controls, so a single pixel read from the screen shows
// whether DrawItem painted.
constexpr COLORREF kFace = RGB(0, 96, 0);

// Owner-drawn controls paint themselves in DrawItem, reached through the
// parent's reflected WM_DRAWITEM.
class SwatchButton : public CButton {
public:
    // The item state of each paint in order, which lets a test follow a press and release.
    std::vector<UINT> states;

    void DrawItem(LPDRAWITEMSTRUCT item) override {
        states.push_back(item->itemState);
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, kFace);
    }
};

class SwatchStatic : public CStatic {
public:
    int drawn = 0;

    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++drawn;
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, kFace);
    }
};

// A list of records drawn, measured, sorted and let go of by itself.
class RecordList : public CListBox {
public:
    // Both lists hold item data, not indexes, so they show which records were handled and in what
    // order.
    std::vector<DWORD_PTR> drawn, deleted;

    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(item->itemData); }
    // The height applies to all rows, because the list is created with the fixed owner-drawn
    // style.
    void MeasureItem(LPMEASUREITEMSTRUCT item) override { item->itemHeight = 20; }
    int CompareItem(LPCOMPAREITEMSTRUCT item) override {
        // Compares rather than subtracts, since the values are unsigned and a difference could
        // wrap round or be cut off in an int.
        return item->itemData1 < item->itemData2 ? -1 : item->itemData1 > item->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT item) override { deleted.push_back(item->itemData); }
};

class ControlWrapperTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // A popup without an owner, the parent of the controls in the tests. It is a fixture
        // member, so it outlives the controls, which are locals of the test bodies.
        ASSERT_TRUE(dialog_.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU()));
    }

    CWnd dialog_;
};

TEST_F(ControlWrapperTest, ButtonMembersDriveTheButtonControl) {
    CButton button;
    ASSERT_TRUE(button.Create("确定", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34), &dialog_, 1));
    EXPECT_EQ(button.GetButtonStyle(), static_cast<UINT>(BS_PUSHBUTTON));
    button.SetState(TRUE);
    // A push button has no check mark, so the pushed bit is the whole state.
    EXPECT_EQ(button.GetState(), BST_PUSHED);
    button.SetState(FALSE);
    button.SetButtonStyle(BS_DEFPUSHBUTTON);
    EXPECT_EQ(button.GetButtonStyle(), static_cast<UINT>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
    CString text;
    button.GetWindowText(text);
    EXPECT_EQ(text, "确定");
}

TEST_F(ControlWrapperTest, EditMembersDriveTheEditControl) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, CRect(10, 10, 200, 100), &dialog_, 3));
    edit.ReplaceSel("行情\r\n资讯", TRUE);
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.LineIndex(1), 6);
    EXPECT_EQ(edit.LineLength(6), 4);
    // The control copies the line without a terminator, so the zeroed buffer is what ends the
    // string after its 4 characters.
    char line[8] = {};
    EXPECT_EQ(edit.GetLine(1, line, sizeof line), 4);
    EXPECT_EQ(CString(line), "资讯");
    edit.SetSel(0, 4);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    EXPECT_TRUE(edit.GetModify());
    EXPECT_TRUE(edit.CanUndo());
    // Undo takes back the one replacement made so far, which leaves the edit empty again.
    EXPECT_TRUE(edit.Undo());
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    edit.SetLimitText(2);
    EXPECT_EQ(edit.GetLimitText(), 2u);
    edit.SetReadOnly();
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
}

TEST_F(ControlWrapperTest, ListBoxMembersDriveTheListBoxControl) {
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_SORT | LBS_EXTENDEDSEL, CRect(10, 10, 150, 110), &dialog_, 4));
    // LBS_SORT decides the places, so "Alpha" comes to index 0 although it is added last.
    for (const char* text : {"资讯", "行情", "Alpha"}) list.AddString(text);
    EXPECT_EQ(list.GetCount(), 3);
    CString text;
    list.GetText(0, text);
    EXPECT_EQ(text, "Alpha");
    EXPECT_EQ(list.FindStringExact(-1, "行情"), list.FindString(-1, "行"));
    list.SetItemData(1, 42);
    EXPECT_EQ(list.GetItemData(1), 42u);
    // Selecting a range needs a multiple-selection list, hence LBS_EXTENDEDSEL above. Both ends
    // are included, so 1 to 2 selects two items.
    EXPECT_EQ(list.SelItemRange(TRUE, 1, 2), LB_OKAY);
    int selected[3] = {};
    EXPECT_EQ(list.GetSelItems(3, selected), 2);
    EXPECT_EQ(selected[1], 2);
    BOOL outside = FALSE;
    // One pixel past the height of the first row falls in the second, which is item 1.
    EXPECT_EQ(list.ItemFromPoint(CPoint(5, list.GetItemHeight(0) + 1), outside), 1u);
    EXPECT_FALSE(outside);
    // No item 7 exists. The text still holds "Alpha" from before, so this shows that a failed read
    // empties it.
    list.GetText(7, text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ControlWrapperTest, ComboBoxMembersDriveTheComboBoxControl) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, CRect(10, 10, 150, 200), &dialog_, 6));
    for (const char* text : {"资讯", "行情"}) combo.AddString(text);
    EXPECT_EQ(combo.GetCount(), 2);
    // SelectString matches by prefix, selects the item and puts its full text into the edit part,
    // which the next check reads.
    EXPECT_EQ(combo.SelectString(-1, "行"), combo.FindStringExact(-1, "行情"));
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, "行情");
    combo.GetLBText(0, text);
    EXPECT_EQ(text, "行情");
    EXPECT_TRUE(combo.SetEditSel(0, 2));
    // The start is in the low word and the end in the high word.
    EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(0, 2)));
    combo.ShowDropDown();
    EXPECT_TRUE(combo.GetDroppedState());
    CRect dropped;
    combo.GetDroppedControlRect(&dropped);
    CRect window;
    combo.GetWindowRect(&window);
    EXPECT_EQ(dropped.top, window.bottom);
    // The height given to Create, 200 - 10 = 190, covers the control together with its open list,
    // so the list ends 190 below the window's top.
    EXPECT_EQ(dropped.bottom, window.top + 190);
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
}

TEST_F(ControlWrapperTest, ComboBoxExMembersDriveTheControlAndReachItsParts) {
    CComboBoxEx address;
    ASSERT_TRUE(address.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(0, 0, 10, 120), &dialog_, 1001));
    COMBOBOXEXITEM item;
    item.mask = CBEIF_TEXT | CBEIF_LPARAM;
    // An index of -1 appends the item; the call returns the index it was given, here 0.
    item.iItem = -1;
    item.pszText = const_cast<char*>("http://a/");
    item.lParam = 7;
    EXPECT_EQ(address.InsertItem(&item), 0);
    EXPECT_EQ(address.GetCount(), 1);
    EXPECT_EQ(address.GetItemData(0), 7u);
    EXPECT_EQ(address.GetComboBoxCtrl()->GetCount(), 1);
    CEdit* edit = address.GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    address.SetWindowText("行情");
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "行情");
    // Text set by the program does not count as an edit by the user.
    EXPECT_FALSE(address.HasEditChanged());
    // The call returns the style it replaces, which is 0 on a new control.
    EXPECT_EQ(address.SetExtendedStyle(0, CBES_EX_NOEDITIMAGE), 0u);
    EXPECT_EQ(address.GetExtendedStyle(), CBES_EX_NOEDITIMAGE);
    CImageList images;
    images.Create(16, 16, ILC_COLOR24, 0, 1);
    EXPECT_EQ(address.SetImageList(&images), nullptr);
    // Compared by handle, since what matters is that both wrappers stand for the same image list.
    EXPECT_EQ(address.GetImageList()->GetSafeHandle(), images.GetSafeHandle());
    // The result is the number of items left.
    EXPECT_EQ(address.DeleteItem(0), 0);
}

TEST_F(ControlWrapperTest, AClickOnAnotherWindowClosesTheFocusedComboBoxsList) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 150, 200), &dialog_, 7));
    combo.AddString("行情");
    // The list must belong to the combo box with the focus for the cancel call to act on it.
    combo.SetFocus();
    combo.ShowDropDown();
    // A click on the combo box itself must leave its list open; only another window's handle
    // closes it.
    AfxCancelModes(combo.m_hWnd);
    EXPECT_TRUE(combo.GetDroppedState());
    AfxCancelModes(dialog_.m_hWnd);
    EXPECT_FALSE(combo.GetDroppedState());
}

TEST_F(ControlWrapperTest, OwnerDrawnListsMeasureSortDrawAndDeleteTheirItems) {
    RecordList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, CRect(10, 10, 150, 110), &dialog_, 5));
    // The height is already the one from MeasureItem before any item is added.
    EXPECT_EQ(list.GetItemHeight(0), 20);
    // Without LBS_HASSTRINGS the list keeps the pointer value as item data and never reads it as
    // text, so plain numbers can stand for records.
    for (DWORD_PTR record : {3, 1, 2}) list.AddString(reinterpret_cast<LPCTSTR>(record));
    // Lets the pending paint through, so that DrawItem has run before the log is read.
    Pump();
    EXPECT_EQ(list.drawn, (std::vector<DWORD_PTR>{1, 2, 3}));
    list.ResetContent();
    // ResetContent has to report each item, or an owner that allocates its records could not free
    // them.
    EXPECT_EQ(list.deleted, (std::vector<DWORD_PTR>{1, 2, 3}));
}

TEST_F(ControlWrapperTest, OwnerDrawnButtonsAndStaticsDrawThemselves) {
    SwatchButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 34), &dialog_, 1));
    SwatchStatic swatch;
    ASSERT_TRUE(swatch.Create("", WS_VISIBLE | SS_OWNERDRAW, CRect(10, 50, 90, 70), &dialog_, 2));
    Pump();
    Press(button, {5, 5});
    Release(button, {5, 5});
    // The first paint has no state. Pressing selects the button and gives it the focus; releasing
    // ends the selection but the focus stays.
    EXPECT_EQ(button.states, (std::vector<UINT>{0, ODS_SELECTED | ODS_FOCUS, ODS_FOCUS}));
    // The press and release on the button must not repaint its neighbour.
    EXPECT_EQ(swatch.drawn, 1);
    EXPECT_EQ(ScreenPixel(button, {40, 12}), kFace);
    EXPECT_EQ(ScreenPixel(swatch, {40, 10}), kFace);
}

TEST_F(ControlWrapperTest, StaticImagesComeBackWhenReplaced) {
    CStatic picture;
    ASSERT_TRUE(picture.Create("", WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, CRect(0, 0, 40, 40), &dialog_));
    // These are shared system icons, so the test must not destroy them.
    const HICON first = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    const HICON second = LoadIcon(HINSTANCE(), IDI_INFORMATION);
    EXPECT_EQ(picture.SetIcon(first), HICON());
    // The control hands back the icon it held before, which leaves the caller to decide what
    // becomes of it.
    EXPECT_EQ(picture.SetIcon(second), first);
    EXPECT_EQ(picture.GetIcon(), second);
    // The control was created for icons, so asking for a bitmap gives a null handle.
    EXPECT_EQ(picture.GetBitmap(), HBITMAP());
}

TEST_F(ControlWrapperTest, ListMembersDriveTheListViewAndItsHeader) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 120), &dialog_, 3));
    // The check box style must be set before SetCheck and GetCheck have a state image to work
    // with.
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    EXPECT_EQ(list.InsertColumn(0, "名称", LVCFMT_LEFT, 90), 0);
    EXPECT_EQ(list.InsertColumn(1, "代码", LVCFMT_RIGHT, 60), 1);
    EXPECT_EQ(list.InsertItem(0, "浦发银行"), 0);
    EXPECT_EQ(list.InsertItem(1, "平安银行", 2), 1);
    list.SetItemText(1, 1, "000001");
    list.SetItemData(1, 42);
    list.SetCheck(1);
    EXPECT_EQ(list.GetItemText(1, 1), "000001");
    EXPECT_EQ(list.GetItemData(1), 42u);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Starting from -1 includes item 0 in the search.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    // The header comes as a header control, the same object each time.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);
    EXPECT_EQ(list.GetHeaderCtrl(), header);
    CRect row;
    ASSERT_TRUE(list.GetItemRect(1, &row, LVIR_BOUNDS));
    EXPECT_EQ(list.HitTest(row.CenterPoint()), 1);
    EXPECT_EQ(list.EditLabel(0), nullptr);  // labels are not editable
    // Adding the style to the existing control is enough to make the same call succeed.
    list.ModifyStyle(0, LVS_EDITLABELS);
    CEdit* edit = list.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(list.GetEditControl(), edit);
    CString text;
    edit->GetWindowText(text);
    // The edit opens with the label's present text.
    EXPECT_EQ(text, "浦发银行");
}

TEST_F(ControlWrapperTest, TreeMembersDriveTheTreeControl) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_CHECKBOXES, CRect(0, 0, 200, 120), &dialog_, 4));
    const HTREEITEM root = tree.InsertItem("系统板块");
    // The numbers are the normal image and the one shown while the item is selected.
    const HTREEITEM child = tree.InsertItem("银行", 3, 4, root);
    ASSERT_TRUE(root && child);
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), child);
    EXPECT_EQ(tree.GetParentItem(child), root);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(child));
    EXPECT_TRUE(tree.SetItemData(child, 42));
    EXPECT_EQ(tree.GetItemData(child), 42u);
    EXPECT_TRUE(tree.SetItemText(child, "招商银行"));
    EXPECT_EQ(tree.GetItemText(child), "招商银行");
    int image = 0, selected = 0;
    EXPECT_TRUE(tree.GetItemImage(child, image, selected));
    EXPECT_EQ(std::make_pair(image, selected), std::make_pair(3, 4));
    EXPECT_FALSE(tree.GetCheck(child));
    tree.SetCheck(child);
    EXPECT_TRUE(tree.GetCheck(child));
    EXPECT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    // Nothing expanded the root directly: selecting the child had to open its parent to bring it
    // into view.
    EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), TVIS_EXPANDED);
    CRect rect;
    // TRUE asks for the text's rectangle only, so its centre must hit the label and not the
    // button, check box or indent.
    ASSERT_TRUE(tree.GetItemRect(child, &rect, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(rect.CenterPoint(), &flags), child);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    tree.ModifyStyle(0, TVS_EDITLABELS);
    CEdit* edit = tree.EditLabel(root);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(tree.GetEditControl(), edit);
    // Editing the root's label also moved the selection there from the child.
    EXPECT_EQ(tree.GetSelectedItem(), root);
    // TRUE ends the edit by cancelling it, so the label is not changed.
    EXPECT_TRUE(tree.EndEditLabelNow(TRUE));
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(ControlWrapperTest, ToolTipMembersDriveTheTipControl) {
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&dialog_, TTS_ALWAYSTIP));
    CWnd button;
    ASSERT_TRUE(button.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &dialog_, 7));
    const CRect close(0, 0, 20, 20);
    // Added without a rectangle or id, so the tool is the whole button window and is found again
    // by that window alone.
    EXPECT_TRUE(tip.AddTool(&button, "diz"));
    // This tool is a part of the dialog, so it needs the id 5 along with the window to be found.
    EXPECT_TRUE(tip.AddTool(&dialog_, "关闭", &close, 5));
    EXPECT_EQ(tip.GetToolCount(), 2);
    tip.UpdateTipText("提示", &button);
    CString text;
    tip.GetText(text, &button);
    EXPECT_EQ(text, "提示");
    TOOLINFO info;
    ASSERT_TRUE(tip.GetToolInfo(info, &dialog_, 5));
    EXPECT_EQ(CRect(info.rect), close);
    tip.SetDelayTime(200);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 200);
    // A single delay time sets the others from it: the tip stays up for ten times the initial
    // delay, 10 * 200 = 2000.
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 2000);
    tip.DelTool(&button);
    EXPECT_EQ(tip.GetToolCount(), 1);
}

// An owner-drawn tab strip paints its tabs in DrawItem.
class SwatchTabs : public CTabCtrl {
public:
    // Tab indexes in the order they were painted.
    std::vector<UINT> drawn;

    void DrawItem(LPDRAWITEMSTRUCT item) override {
        drawn.push_back(item->itemID);
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, kFace);
    }
};

TEST_F(ControlWrapperTest, TabMembersDriveTheTabControlAndOwnerDrawnTabsDrawThemselves) {
    SwatchTabs tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(0, 0, 280, 100), &dialog_, 5));
    EXPECT_EQ(tabs.InsertItem(0, "功能"), 0);
    EXPECT_EQ(tabs.InsertItem(1, "公式", 2), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    // The result is the previous selection: the first tab inserted had been selected by itself.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(tabs.HighlightItem(0));
    TCITEM item;
    item.mask = TCIF_STATE | TCIF_IMAGE;
    // The mask asks for all state bits, so the next check also proves that highlighting tab 0 left
    // tab 1 alone.
    item.dwStateMask = ~0u;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(item.dwState, TCIS_BUTTONPRESSED);
    EXPECT_EQ(item.iImage, 2);
    CRect rect;
    ASSERT_TRUE(tabs.GetItemRect(0, &rect));
    TCHITTESTINFO hit;
    hit.pt = rect.CenterPoint();
    EXPECT_EQ(tabs.HitTest(&hit), 0);
    EXPECT_EQ(tabs.GetRowCount(), 1);
    // Flushes any paint still pending, so that after the log is cleared one Invalidate gives
    // exactly one round of drawing.
    tabs.UpdateWindow();
    tabs.drawn.clear();
    tabs.Invalidate();
    tabs.UpdateWindow();
    EXPECT_EQ(tabs.drawn, (std::vector<UINT>{0, 1}));
    EXPECT_TRUE(tabs.DeleteAllItems());
    // With no tabs left there is no selection, which is reported as -1.
    EXPECT_EQ(tabs.GetCurSel(), -1);
}

TEST_F(ControlWrapperTest, ProgressSliderAndAnimationMembersDriveTheirControls) {
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(10, 10, 210, 30), &dialog_, 1));
    progress.SetRange32(-5, 5);
    int low = 0, high = 0;
    progress.GetRange(low, high);
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 5);
    EXPECT_EQ(progress.SetPos(3), 0);
    // The result is the old position, 3. The sum 3 + 4 = 7 goes past the upper limit, so the bar
    // stops at 5.
    EXPECT_EQ(progress.OffsetPos(4), 3);
    EXPECT_EQ(progress.GetPos(), 5);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_ENABLESELRANGE, CRect(10, 40, 210, 70), &dialog_, 2));
    slider.SetRange(10, 20, TRUE);
    // Past the end of the range 10 to 20, so the slider stops at 20.
    slider.SetPos(25);
    EXPECT_EQ(slider.GetPos(), 20);
    // Returns the page size being replaced, which the control had chosen for itself.
    EXPECT_EQ(slider.SetPageSize(3), 2);
    slider.SetSelection(12, 15);
    slider.GetSelection(low, high);
    EXPECT_EQ(low, 12);
    EXPECT_EQ(high, 15);

    CAnimateCtrl animation;
    ASSERT_TRUE(animation.Create(WS_VISIBLE, CRect(10, 80, 50, 120), &dialog_, 3));
    EXPECT_FALSE(animation.Open("search.avi"));
    // The arguments ask for the clip from first to last frame, repeated without end. With no clip
    // opened there is nothing to play, so the call fails.
    EXPECT_FALSE(animation.Play(0, 0xFFFF, static_cast<UINT>(-1)));
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(ControlWrapperTest, SpinButtonMembersDriveTheUpDownControl) {
    CStatic buddy;
    ASSERT_TRUE(buddy.Create("", WS_VISIBLE, CRect(10, 10, 90, 30), &dialog_, 1));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT, CRect(90, 10, 106, 30), &dialog_, 2));
    // The result is the previous buddy, null on a new control.
    EXPECT_EQ(spin.SetBuddy(&buddy), nullptr);
    EXPECT_EQ(spin.GetBuddy(), &buddy);
    spin.SetRange(1, 31);
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 31);
    // UDS_SETBUDDYINT makes the control write its position into the buddy window, so the static's
    // text changes without a call to it.
    spin.SetPos(15);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, "15");
    EXPECT_EQ(spin.GetPos(), 15);
}

TEST_F(ControlWrapperTest, DateTimePickerMembersTakeAndGiveLocalTimes) {
    CDateTimeCtrl picker;
    // DTS_SHOWNONE lets the picker hold no date at all, which the null time further down relies
    // on.
    ASSERT_TRUE(picker.Create(WS_VISIBLE | DTS_SHOWNONE, CRect(10, 10, 210, 32), &dialog_, 1));
    const CTime first(1978, 1, 1, 0, 0, 0);
    const CTime last(2038, 1, 1, 0, 0, 0);
    EXPECT_TRUE(picker.SetRange(&first, &last));
    EXPECT_TRUE(picker.SetFormat("yyyy-MM-dd dddd"));
    EXPECT_TRUE(picker.SetTime(CTime(2024, 3, 15, 9, 30, 0)));
    CTime shown;
    EXPECT_EQ(picker.GetTime(shown), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(shown, CTime(2024, 3, 15, 9, 30, 0));
    CString text;
    picker.GetWindowText(text);
    // The format's "dddd" is the full name of the weekday, and 15 March 2024 is a Friday.
    EXPECT_EQ(text, "2024-03-15 星期五");
    // A null time clears the picker. The cast says which pointer type is meant, which a bare
    // nullptr would not.
    EXPECT_TRUE(picker.SetTime(static_cast<const CTime*>(nullptr)));
    EXPECT_EQ(picker.GetTime(shown), static_cast<DWORD>(GDT_NONE));
    CTime low, high;
    // The flags tell which limits are set, here both.
    EXPECT_EQ(picker.GetRange(&low, &high), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(high, last);
    // The calendar exists only while it is dropped down.
    EXPECT_EQ(picker.GetMonthCalCtrl(), nullptr);
}

}  // namespace
}  // namespace afxtest
