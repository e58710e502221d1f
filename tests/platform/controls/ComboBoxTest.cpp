/*
 * These tests put a plain combo box through its drop-down list, editable, simple and owner-drawn
 * forms, and compare its state, its text and the exact order of its notifications to the parent.
 * MakeCombo fills the control and clears the log, so what Codes() returns begins with the test's
 * own actions; many tests clear the log again between steps. While a list is dropped it holds the
 * mouse capture, and the tests get its window from GetCapture.
 */
#include <string>
#include <vector>

#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kComboId = 31;

// A combo box 150 wide at (10, 10) of a recording window, its list 120
// high, holding "apple", "banana" and "cherry".
class ComboBoxTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Pump();
    }

    // The rectangle's height covers the field and the dropped list together; a test passes its own
    // to get a short list or a place low on the screen.
    HWND MakeCombo(DWORD style, RECT rect = {10, 10, 160, 130}) {
        const HWND combo = MakeControl(WC_COMBOBOX, "", style, rect, parent_, kComboId);
        // The texts are added in alphabetical order, so their indexes 0 to 2 stay the same with
        // CBS_SORT too.
        for (const char* text : {"apple", "banana", "cherry"}) {
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        // Messages still queued from creation have to be handled before the log is cleared, or
        // they would count as the test's own.
        Pump();
        ClearLog();
        return combo;
    }

    // Lists the combo's notification codes in order of arrival, leaving out those logged for other
    // control ids.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) {
            if (notification.id == kComboId) codes.push_back(notification.code);
        }
        return codes;
    }

    static std::string TextOf(HWND hwnd) {
        char text[64] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    static LRESULT CurSel(HWND combo) { return SendMessage(combo, CB_GETCURSEL, 0, 0); }
    static bool Dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // Works with the list closed too, and then tells where it would drop, in screen coordinates.
    static RECT DroppedRect(HWND combo) {
        RECT rect{};
        SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // A client point of the dropped list, at an item's middle.
    static POINT ItemPoint(HWND list, int index) {
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return {20, (rect.top + rect.bottom) / 2};
    }

    HWND parent_;
};

TEST_F(ComboBoxTest, ADropDownListDropsAtAClickAndAChoiceClosesIt) {
    const HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    RECT window{};
    GetWindowRect(combo, &window);
    // Although created 120 high, the closed window shrinks to its field. The rest goes to the
    // list: a field of 22 would leave it 98.
    const int field = window.bottom - window.top;
    EXPECT_LT(field, 40);
    const RECT dropped = DroppedRect(combo);
    EXPECT_EQ(dropped.top, window.bottom);
    EXPECT_EQ(dropped.bottom - dropped.top, 120 - field);

    Click(combo, {20, 5});
    EXPECT_TRUE(Dropped(combo));
    EXPECT_EQ(GetFocus(), combo);
    // Taken before the choice is made, since closing the list releases the capture.
    const HWND list = GetCapture();
    ASSERT_TRUE(IsWindowVisible(list));
    RECT listRect{};
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.top, window.bottom);
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}));
    ClearLog();

    Click(list, ItemPoint(list, 1));
    EXPECT_FALSE(Dropped(combo));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(GetFocus(), combo);
    EXPECT_EQ(CurSel(combo), 1);
    EXPECT_EQ(TextOf(combo), "banana");
    // The choice is confirmed first, then the list closes, and the changed selection is reported
    // last.
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

// A list sized in a dialog for fewer items than it holds drops far enough
// to show them all, so the last ones are within reach of the mouse.
TEST_F(ComboBoxTest, ADroppedListIsNeverShorterThanItsItems) {
    // Just 30 pixels for field and list together, far too few for the items.
    const HWND combo = MakeCombo(CBS_DROPDOWNLIST, {10, 10, 160, 40});
    // The fourth item comes after creation, so the dropped height has to follow the current count
    // and not the one at creation.
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("damson"));
    const RECT dropped = DroppedRect(combo);
    const LRESULT itemHeight = SendMessage(combo, CB_GETITEMHEIGHT, 0, 0);
    // Four rows plus 2 pixels: rows of 16, for example, would make it 66 high.
    EXPECT_EQ(dropped.bottom - dropped.top, 4 * itemHeight + 2);
}

TEST_F(ComboBoxTest, APressOutsideTheDroppedListCancelsItAndKeepsTheSelection) {
    const HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    // A selection to fall back on: cancelling must return to item 0, not to no selection.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    Click(combo, {20, 5});
    const HWND list = GetCapture();
    // The item under the pointer is highlighted, not chosen.
    POINT over = ItemPoint(list, 2);
    // The simulated pointer moves in screen coordinates, while ItemPoint answers in those of the
    // list.
    ClientToScreen(list, &over);
    backend_->MouseMove(over);
    Pump();
    // The list's own selection follows the pointer to 2 while the combo is still to be closed; the
    // cancel below must bring the combo's answer back to 0.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    ClearLog();
    Click(parent_, {300, 200});
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(CurSel(combo), 0);
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // The press went to the list, not to the window under it.
    EXPECT_TRUE(Messages(parent_, {WM_LBUTTONDOWN}).empty());
}

TEST_F(ComboBoxTest, KeysChooseItemsDroppedOrNot) {
    const HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(combo);
    // Drops the CBN_SETFOCUS that taking the focus has just caused.
    ClearLog();
    // With nothing selected, Down goes to the first item. While the list is closed each such step
    // is a finished choice, so CBN_SELENDOK comes with it.
    PressKey(VK_DOWN);
    EXPECT_EQ(CurSel(combo), 0);
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}));
    ClearLog();
    PressKey(VK_F4);
    EXPECT_TRUE(Dropped(combo));
    PressKey(VK_DOWN);  // moves in the dropped list and reports it
    EXPECT_TRUE(Dropped(combo));
    EXPECT_EQ(CurSel(combo), 1);
    // The move already sent CBN_SELCHANGE while the list was down, so Enter adds the confirmation
    // and the closing without reporting the change again.
    PressKey(VK_RETURN);
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    ClearLog();
    PressKey(VK_F4);
    // Nothing was moved after reopening, so cancelling sends no CBN_SELCHANGE and item 1 stays
    // selected.
    PressKey(VK_ESCAPE);
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(CurSel(combo), 1);
    Type("c");  // the first item after the selection that begins with it
    EXPECT_EQ(TextOf(combo), "cherry");
    ClearLog();
    SetFocus(parent_);
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_KILLFOCUS}));
}

TEST_F(ComboBoxTest, TypingInTheEditTellsTheParentAndTheListFollows) {
    const HWND combo = MakeCombo(CBS_DROPDOWN | CBS_UPPERCASE | CBS_AUTOHSCROLL);
    // The edit is the combo's first child window, and it takes over a focus given to the combo.
    const HWND edit = GetWindow(combo, GW_CHILD);
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit);
    Type("ba");
    EXPECT_EQ(TextOf(combo), "BA");
    // Each character typed sends CBN_EDITUPDATE and then CBN_EDITCHANGE, so two letters give two
    // pairs after the focus notice.
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    EXPECT_EQ(CurSel(combo), CB_ERR);  // closed: the list only moves its caret
    PressKey(VK_F4);
    // The match ignores case: "BA" finds "banana" at index 1.
    EXPECT_EQ(CurSel(combo), 1);  // dropped: the item the text begins with
    PressKey(VK_RETURN);
    EXPECT_EQ(TextOf(combo), "BANANA");  // in the edit's case
    ClearLog();
    // A choice by the keys puts the item's text in without edit notifications.
    PressKey(VK_DOWN);
    EXPECT_EQ(TextOf(combo), "CHERRY");
    // Start values that differ from the expected 0 and 6, so a message that wrote nothing would
    // fail the test.
    DWORD start = 1, end = 0;
    SendMessage(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // All six letters of "CHERRY" are selected, so the next typing would replace them.
    EXPECT_EQ(end, 6u);
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}));
    ClearLog();
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 0, 0), 0);
    EXPECT_EQ(TextOf(combo), "APPLE");
    SendMessage(combo, CB_LIMITTEXT, 3, 0);
    // Selecting everything makes the typing replace "APPLE"; the limit of 3 then lets "WXY" in and
    // refuses the fourth letter.
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    Type("wxyz");
    EXPECT_EQ(TextOf(combo), "WXY");
}

TEST_F(ComboBoxTest, ASimpleComboShowsItsListBelowTheEdit) {
    const HWND combo = MakeCombo(WS_VSCROLL | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_SORT | CBS_UPPERCASE);
    RECT window{};
    GetWindowRect(combo, &window);
    // A simple combo keeps its list open at all times, so the window retains its full height
    // instead of shrinking to the field.
    EXPECT_EQ(window.bottom - window.top, 120);
    // The children are found by their control ids, 1001 for the edit and 1000 for the list.
    // GetCapture is no help here because nothing is dropped.
    const HWND edit = GetDlgItem(combo, 1001);
    const HWND list = GetDlgItem(combo, 1000);
    ASSERT_TRUE(IsWindowVisible(list));
    Click(list, ItemPoint(list, 2));
    EXPECT_EQ(GetFocus(), edit);  // the list never takes the focus
    EXPECT_EQ(TextOf(combo), "CHERRY");
    // No CBN_DROPDOWN or CBN_CLOSEUP appears, as the list neither opens nor closes.
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SETFOCUS, CBN_SELENDOK, CBN_SELCHANGE}));
    ClearLog();
    DoubleClick(list, ItemPoint(list, 0));
    // Only the last code is compared, since the clicks that make up the double click send
    // notifications of their own.
    EXPECT_EQ(Codes().back(), static_cast<UINT>(CBN_DBLCLK));
    // A list that is visible without being dropped doesn't count as dropped.
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxTest, IndexesOutOfRangeAnswerAnError) {
    const HWND list = MakeCombo(CBS_DROPDOWNLIST);
    // Passed to CB_GETLBTEXT with a bad index; its content must survive the failed call.
    char buffer[16] = "unchanged";
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // With three items the valid indexes are 0 to 2, and 5 is beyond even the appending position.
    // Other cases fail for different reasons: "zz" and "plum" match no item, and a height of 0 is
    // refused. As no case may change the control, they can share one combo, whose count of 3 is
    // checked afterwards.
    const Case cases[] = {
        {CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buffer)},
        {CB_GETLBTEXTLEN, static_cast<WPARAM>(-1), 0},
        {CB_SETCURSEL, 3, 0},
        {CB_DELETESTRING, 3, 0},
        {CB_GETITEMDATA, 3, 0},
        {CB_SETITEMDATA, 3, 1},
        {CB_INSERTSTRING, 5, reinterpret_cast<LPARAM>("x")},
        {CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")},
        {CB_GETEDITSEL, 0, 0},  // a drop-down list has no edit
        {CB_SETEDITSEL, 0, 0},
        {WM_SETTEXT, 0, reinterpret_cast<LPARAM>("plum")},
        {CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0},
    };
    for (const Case& c : cases) {
        // The message number is printed in hexadecimal to tell which case failed.
        EXPECT_EQ(SendMessage(list, c.message, c.wParam, c.lParam), CB_ERR) << std::hex << c.message;
    }
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 3);
    // On a drop-down list, setting the text selects the item that carries it, without regard to
    // case, and fails if there is none.
    EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("CHERRY")), TRUE);
    EXPECT_EQ(CurSel(list), 2);
}

TEST_F(ComboBoxTest, OwnerDrawnItemsAndTheFieldAreTheParentsToDraw) {
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<UINT> measured;
    // Both handlers are in place before the control exists, because the measuring is asked for
    // during creation.
    Handle(parent_, WM_MEASUREITEM, [&](HWND, UINT, WPARAM id, LPARAM lParam) -> std::optional<LRESULT> {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        EXPECT_EQ(id, static_cast<WPARAM>(kComboId));
        EXPECT_EQ(measure->CtlType, ODT_COMBOBOX);
        measured.push_back(measure->itemID);
        measure->itemHeight = 24;
        return TRUE;
    });
    Handle(parent_, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // Kept as a copy, since the structure is good only while the message is handled. The test
        // reads its plain values later and leaves the device context alone.
        drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    });
    // Created directly because MakeCombo adds strings. Without CBS_HASSTRINGS, CB_ADDSTRING stores
    // its lParam itself as the item's data, so item 1 carries 0xFF00.
    const HWND combo = MakeControl(WC_COMBOBOX, "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {10, 10, 160, 130}, parent_, kComboId);
    for (LPARAM colour : {0xFF, 0xFF00}) SendMessage(combo, CB_ADDSTRING, 0, colour);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    // The fixed style measures once for the field, as item -1, and once for all the items
    // together, not for each item added.
    EXPECT_EQ(measured, (std::vector<UINT>{static_cast<UINT>(-1), 0}));
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 24);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 24);
    // Paints at once, without waiting for the message loop, so the drawing is recorded before the
    // checks.
    UpdateWindow(combo);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().hwndItem, combo);
    EXPECT_EQ(drawn.back().itemID, 1u);
    EXPECT_EQ(drawn.back().itemData, 0xFF00u);
    // This flag tells the parent that it is drawing the field and not a row of the list; the rows
    // below must come without it.
    EXPECT_TRUE(drawn.back().itemState & ODS_COMBOBOXEDIT);
    drawn.clear();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    UpdateWindow(GetCapture());
    // Exactly one request for each of the two items, since the record was emptied before the list
    // dropped.
    ASSERT_EQ(drawn.size(), 2u);
    for (const DRAWITEMSTRUCT& item : drawn) {
        EXPECT_EQ(item.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(item.CtlID, static_cast<UINT>(kComboId));
        EXPECT_EQ(item.hwndItem, combo);
        EXPECT_FALSE(item.itemState & ODS_COMBOBOXEDIT);
    }
    SendMessage(combo, WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(Dropped(combo));
}

TEST_F(ComboBoxTest, TheFieldShowsTheSelectionHighlightedWhileFocused) {
    const HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    // The focus has to be set before painting, as the highlight depends on it.
    const auto dc = PaintRecorded(combo);
    EXPECT_EQ(dc->GetPixel(8, 6), GetSysColor(COLOR_HIGHLIGHT));
    const auto texts = dc->RecordsOf(plat::DrawOp::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "apple");
    EXPECT_EQ(texts.back().color, GetSysColor(COLOR_HIGHLIGHTTEXT));
}

TEST_F(ComboBoxTest, TheListDropsAboveAtTheBottomOfTheScreen) {
    // Puts the parent low on the screen: its top is at 600, so a combo 80 pixels down, with 200
    // pixels for field and list, would reach past 880.
    SetWindowPos(parent_, HWND(), 100, 600, 400, 160, SWP_NOZORDER);
    const HWND combo = MakeCombo(CBS_DROPDOWN, {10, 80, 160, 280});
    RECT window{};
    GetWindowRect(combo, &window);
    const RECT dropped = DroppedRect(combo);
    // The list's bottom edge meets the field's top edge, the reverse of the usual placing.
    EXPECT_EQ(dropped.bottom, window.top);
    // The dropped list may be wider than its field, here 250 against 150.
    SendMessage(combo, CB_SETDROPPEDWIDTH, 250, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDWIDTH, 0, 0), 250);
}

}  // namespace
}  // namespace controlstest
