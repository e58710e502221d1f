/*
 * Checks that the DDX functions carry indexes and strings between variables and list or combo
 * boxes. SetUp makes a list, an editable combo and a drop-down list with the same three items. One
 * CDataExchange writes to the controls and a second reads from them, and the selection left by one
 * step is what the next step relies on.
 */
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/win/MessageApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

constexpr int kList = 10;
constexpr int kDropDown = 11;
constexpr int kDropList = 12;

class ListDataExchangeTest : public AfxTest {
protected:
    // The parent has to exist first, since the controls are its children and DDX finds them by id
    // through it.
    void SetUp() override {
        AfxTest::SetUp();
        parent_ = MakeTopLevel();
        Fill(MakeControl("ListBox", "", WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, parent_, kList), LB_ADDSTRING);
        Fill(MakeControl("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, {110, 0, 200, 100}, parent_, kDropDown),
             CB_ADDSTRING);
        Fill(MakeControl("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, {210, 0, 300, 100}, parent_,
                         kDropList),
             CB_ADDSTRING);
    }
    // List and combo boxes use different messages for adding an item, so the caller passes the one
    // that fits.
    static void Fill(HWND control, UINT add) {
        for (const char* item : {"日线", "周线", "月线"}) SendMessage(control, add, 0, reinterpret_cast<LPARAM>(item));
    }
    CWnd* Parent() const { return CWnd::FromHandle(parent_); }

    HWND parent_;
};

TEST_F(ListDataExchangeTest, IndexesAndStringsRoundTripThroughListsAndCombos) {
    // FALSE moves data from the variables to the controls, TRUE the other way.
    CDataExchange load(Parent(), FALSE);
    int listIndex = 2;
    CString dropList = "周";
    CString dropDown = "季线";
    DDX_LBIndex(&load, kList, listIndex);
    DDX_CBString(&load, kDropList, dropList);
    DDX_CBString(&load, kDropDown, dropDown);

    CDataExchange save(Parent(), TRUE);
    CString listText;
    int dropListIndex = -1;
    CString dropDownText;
    DDX_LBString(&save, kList, listText);
    DDX_CBIndex(&save, kDropList, dropListIndex);
    DDX_CBString(&save, kDropDown, dropDownText);
    EXPECT_EQ(listText, "月线");
    EXPECT_EQ(dropListIndex, 1);  // a string selects the first item it starts
    EXPECT_EQ(dropDownText, "季线");  // no item matches: the edit shows it

    CString none;
    // The assignment yields the CString itself, which DDX_LBString takes by reference.
    DDX_LBString(&load, kList, none = "年线");  // matches nothing: the selection stays
    DDX_LBIndex(&save, kList, listIndex);
    EXPECT_EQ(listIndex, 2);
    // An index of -1 clears the selection.
    listIndex = -1;
    DDX_LBIndex(&load, kList, listIndex);
    DDX_LBString(&save, kList, none);
    // The variable still held the unmatched string, so an empty result shows that reading a list
    // without a selection overwrites it.
    EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace afxtest
