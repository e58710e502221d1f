/*
 * Checks the list view control through its window, with LVM_ messages, synthetic mouse and key
 * input, and painting read back from a recorded device context. The fixture's parent handles
 * WM_NOTIFY by keeping the item state changes and by giving a settable answer to one chosen code,
 * so a test can watch a change and also refuse it. MakeList fills a list, pumps and then clears
 * both records, so comparisons begin after the setup. Tests that need other fields of a
 * notification install a WM_NOTIFY handler of their own. Time moves when a test advances the
 * clock, which separates single clicks, ends typed prefixes and starts delayed label edits.
 */
#include <string>
#include <vector>

#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogNavigationApi.h"
#include "platform/controls/HeaderConstants.h"
#include "platform/controls/HeaderStructs.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

// Tests reach their lists by handle, so it does no harm that two lists of one test share this id.
constexpr int kListId = 21;

// What the parent heard of one item change.
struct Change {
    // Either LVN_ITEMCHANGING, sent before the change and open to refusal, or LVN_ITEMCHANGED,
    // sent after it.
    UINT code;
    int item;
    UINT newState;
    UINT oldState;
    // Compares all four fields, so that whole sequences of changes can be checked with one
    // EXPECT_EQ.
    friend bool operator==(const Change&, const Change&) = default;
};

// A report list 240 x 160 at (10, 10) of a recording window, with the
// columns "代码" (80) and "名称" (100) and the items "600000" 浦发银行,
// "000001" 平安银行 ..., item data 10, 11, ...
class ListViewTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Handle(parent_, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* notify = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Other notifications arrive with other structures, so nothing beyond the common
            // header may be read until the code is known.
            const UINT code = notify->hdr.code;
            if (code == LVN_ITEMCHANGING || code == LVN_ITEMCHANGED) {
                changes_.push_back({code, notify->iItem, notify->uNewState, notify->uOldState});
            }
            // The members are read at the time of the call, so a test may set them after the list
            // is made. An answer of 0 lets things take their usual course.
            return code == answered_ ? answer_ : 0;
        });
    }

    // The columns are added before the items, whose second text belongs to column 1. Beyond six
    // items the codes and names repeat, but the item data goes on counting, so it still identifies
    // an item. The records are cleared after the pump, or late notifications from filling the list
    // would be left in them.
    HWND MakeList(DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, int count = 4) {
        const HWND list = MakeControl(WC_LISTVIEW, "", style, {10, 10, 250, 170}, parent_, kListId);
        AddColumn(list, 0, "代码", 80);
        AddColumn(list, 1, "名称", 100);
        const char* codes[] = {"600000", "000001", "600036", "000002", "600519", "601398"};
        const char* names[] = {"浦发银行", "平安银行", "招商银行", "万科Ａ", "贵州茅台", "工商银行"};
        for (int i = 0; i < count; ++i) AddItem(list, i, codes[i % 6], names[i % 6], 10 + i);
        Pump();
        ClearLog();
        changes_.clear();
        return list;
    }

    // The structure has a pointer to writable text because it serves for reading columns back as
    // well. Inserting just reads the text, so casting const away is harmless.
    static void AddColumn(HWND list, int index, const char* title, int width) {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(title);
        column.cx = width;
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }

    // A sorted list may place the item elsewhere than asked, so the second text goes to the index
    // that LVM_INSERTITEM answered, and that index is returned.
    static int AddItem(HWND list, int index, const char* text, const char* name, LPARAM data) {
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = const_cast<char*>(text);
        item.lParam = data;
        const int at = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        LVITEM sub;
        sub.iSubItem = 1;
        sub.pszText = const_cast<char*>(name);
        SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
        return at;
    }

    // Room for 63 bytes and the terminator. The buffer starts zeroed, so a call that writes
    // nothing reads as an empty text.
    static std::string Text(HWND list, int index, int subItem = 0) {
        char text[64] = {};
        LVITEM item;
        item.iSubItem = subItem;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return text;
    }

    // LVM_GETITEMRECT takes the wanted part in rect.left and then overwrites it with the result,
    // so the part has to be stored before the call.
    static RECT ItemRect(HWND list, int index, int part = LVIR_BOUNDS) {
        RECT rect;
        rect.left = part;
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    // A point inside an item's label.
    static POINT OnItem(HWND list, int index) {
        // The label is aimed at because, without full-row selection, a click elsewhere in the row
        // does not hit the item.
        const RECT rect = ItemRect(list, index, LVIR_LABEL);
        return {rect.left + 5, (rect.top + rect.bottom) / 2};
    }

    // The mask picks the bits to be answered; by default selection and focus, without the state
    // image of the check boxes.
    static UINT State(HWND list, int index, UINT mask = LVIS_SELECTED | LVIS_FOCUSED) {
        return static_cast<UINT>(SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }

    static std::vector<int> Selected(HWND list) {
        std::vector<int> selected;
        // LVM_GETNEXTITEM looks behind the index it is given, so -1 starts at item 0 and each
        // index found starts the next search. Its answer of -1 ends the loop, and the indexes come
        // out ascending.
        for (int index = -1; (index = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(index),
                                                                    LVNI_SELECTED))) >= 0;) {
            selected.push_back(index);
        }
        return selected;
    }

    // NM_CUSTOMDRAW is left out by default because it depends on when the list happens to paint. A
    // list passed by the caller replaces this default and does not add to it, so callers name
    // NM_CUSTOMDRAW again.
    std::vector<UINT> Codes(std::initializer_list<UINT> ignored = {NM_CUSTOMDRAW}) const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) {
            if (std::find(ignored.begin(), ignored.end(), notification.code) == ignored.end()) {
                codes.push_back(notification.code);
            }
        }
        return codes;
    }

    // Lets a second pass, so that the next press is not taken as the second half of a double
    // click.
    void NextClick() { plat::Clock::Advance(1000); }

    HWND parent_;
    std::vector<Change> changes_;
    // The one code the parent answers with answer_. While both are zero, the answer is 0 to
    // everything.
    UINT answered_ = 0;
    LRESULT answer_ = 0;
};

// What a plain click gives an item.
constexpr UINT kSelectedFocused = LVIS_SELECTED | LVIS_FOCUSED;

TEST_F(ListViewTest, ItemsHoldTextsSubitemsDataAndStates) {
    const HWND list = MakeList();
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(Text(list, 2), "600036");
    EXPECT_EQ(Text(list, 2, 1), "招商银行");
    // Asking for a subitem that was never given a text yields an empty one and no failure.
    EXPECT_EQ(Text(list, 2, 5), "");
    LVITEM item;
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.iItem = 3;
    // Asks for every state bit, so the 0 below means that none is set.
    item.stateMask = ~0u;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    // Item data starts at 10, hence 10 + 3.
    EXPECT_EQ(item.lParam, 13);
    EXPECT_EQ(item.state, 0u);
    // A short buffer gets whole characters only.
    char shortText[4] = {};
    LVITEM cut;
    cut.iSubItem = 1;
    cut.pszText = shortText;
    cut.cchTextMax = sizeof shortText;
    // Each character takes two bytes here. Four bytes hold 浦 and the terminator, and the byte left
    // over must not take the first half of the next character. The answer counts the bytes copied
    // without the terminator.
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&cut)), 2);
    EXPECT_STREQ(shortText, "浦");
    // Without a structure to fill the message has to fail quietly.
    EXPECT_EQ(SendMessage(list, LVM_GETITEM, 0, 0), FALSE);
}

TEST_F(ListViewTest, ASortedListPlacesNewItemsByText) {
    const HWND list = MakeControl(WC_LISTVIEW, "", LVS_REPORT | LVS_SORTASCENDING, {10, 10, 250, 170}, parent_, 1);
    AddColumn(list, 0, "代码", 80);
    // Index 0 is asked for each time and has no effect. "D" comes after "c" because case is
    // ignored.
    for (const char* text : {"b", "D", "a", "c"}) AddItem(list, 0, text, "", 0);
    EXPECT_EQ(Text(list, 0) + Text(list, 1) + Text(list, 2) + Text(list, 3), "abcD");
}

TEST_F(ListViewTest, AClickSelectsAndFocusesTheItemAndReportsTheClickOnRelease) {
    const HWND list = MakeList();
    Press(list, OnItem(list, 1));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(State(list, 1), kSelectedFocused);
    // The press alone selects and focuses the item, both in a single change; NM_CLICK has to wait
    // for the release.
    EXPECT_EQ(Codes({NM_CUSTOMDRAW, NM_SETFOCUS}), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    Release(list, OnItem(list, 1));
    EXPECT_EQ(Codes({NM_CUSTOMDRAW, NM_SETFOCUS}), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 1);

    // Another item: the first loses its selection, then its focus as the
    // second gains both.
    changes_.clear();
    NextClick();
    Click(list, OnItem(list, 3));
    // Each entry reads code, item, new state, old state. Item 3 asks for its change before item 1
    // gives up the focus, and it reports the change as done after that, so the two changes are
    // nested. The order of the messages is part of what is checked.
    EXPECT_EQ(changes_, (std::vector<Change>{{LVN_ITEMCHANGING, 1, LVIS_FOCUSED, kSelectedFocused},
                                             {LVN_ITEMCHANGED, 1, LVIS_FOCUSED, kSelectedFocused},
                                             {LVN_ITEMCHANGING, 3, kSelectedFocused, 0},
                                             {LVN_ITEMCHANGING, 1, 0, LVIS_FOCUSED},
                                             {LVN_ITEMCHANGED, 1, 0, LVIS_FOCUSED},
                                             {LVN_ITEMCHANGED, 3, kSelectedFocused, 0}}));
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));

    // A click on no item clears the selection.
    NextClick();
    Click(list, {120, 150});
    EXPECT_TRUE(Selected(list).empty());
}

TEST_F(ListViewTest, AParentRefusingTheChangeKeepsTheState) {
    const HWND list = MakeList();
    // A nonzero answer to LVN_ITEMCHANGING refuses the change.
    answered_ = LVN_ITEMCHANGING;
    answer_ = TRUE;
    Click(list, OnItem(list, 2));
    EXPECT_EQ(State(list, 2), 0u);
    // The question is asked and no LVN_ITEMCHANGED follows, as nothing changed.
    EXPECT_EQ(changes_, (std::vector<Change>{{LVN_ITEMCHANGING, 2, kSelectedFocused, 0}}));
}

TEST_F(ListViewTest, ControlAndShiftClicksBuildASelection) {
    const HWND list = MakeList(LVS_REPORT, 6);
    Click(list, OnItem(list, 1));
    NextClick();
    backend_->KeyDown(VK_SHIFT);
    Click(list, OnItem(list, 3));
    backend_->KeyUp(VK_SHIFT);
    // Shift selects from the item clicked before, 1, to the one clicked now.
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
    NextClick();
    backend_->KeyDown(VK_CONTROL);
    Click(list, OnItem(list, 2));
    NextClick();
    Click(list, OnItem(list, 5));
    backend_->KeyUp(VK_CONTROL);
    // With Ctrl a click on a selected item takes it out, 2, and a click on another adds it, 5; the
    // rest of the selection stays.
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 3);
    // A single-selection list keeps one.
    SetWindowLong(list, GWL_STYLE, static_cast<LONG>(GetWindowLong(list, GWL_STYLE) | LVS_SINGLESEL));
    LVITEM select;
    // The mask limits the message to the selected bit, so the focus is not touched. The three
    // items selected before the style was changed have to give way to the new one.
    select.state = select.stateMask = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
}

TEST_F(ListViewTest, KeysMoveTheFocusAndSelectionAndTypingFindsAnItem) {
    const HWND list = MakeList(LVS_REPORT, 6);
    SetFocus(list);
    // No item has the focus yet, so the first arrow goes to item 0 and does not step past it.
    PressKey(VK_DOWN);
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    EXPECT_EQ(Selected(list), (std::vector<int>{2}));
    PressKey(VK_END);
    EXPECT_EQ(State(list, 5), kSelectedFocused);
    PressKey(VK_HOME);
    backend_->KeyDown(VK_SHIFT);
    PressKey(VK_DOWN);
    backend_->KeyUp(VK_SHIFT);
    // VK_HOME moved to 0 and dropped the old selection; Shift then extends from there to 1.
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1}));
    // "60" then "6005" (in one go) finds 600519; typing "6" again steps on.
    Type("6005");
    EXPECT_EQ(Selected(list), (std::vector<int>{4}));
    // Ends the prefix "6005"; otherwise the next "6" would be added to it.
    plat::Clock::Advance(2000);
    Type("6");
    // A fresh letter looks behind the focused item 4 and finds "601398". The next "6" goes round
    // the end to "600000" at 0.
    EXPECT_EQ(Selected(list), (std::vector<int>{5}));
    Type("6");
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    const auto codes = Codes({NM_CUSTOMDRAW, NM_SETFOCUS, LVN_ITEMCHANGING, LVN_ITEMCHANGED});
    // Six calls of PressKey and the press of Shift make 7; the characters typed add none.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_KEYDOWN), 7);
}

TEST_F(ListViewTest, CheckBoxesToggleByTheStateIconOrTheSpaceBar) {
    const HWND list = MakeList();
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    // A state image index is kept in bits of its own within the item state: 1 is the empty box, 2
    // the ticked one. Turning the style on gives the items an empty box.
    EXPECT_EQ(State(list, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    const RECT icon = ItemRect(list, 1, LVIR_ICON);
    LVHITTESTINFO hit;
    // The box stands to the left of the item's icon, so 8 pixels before the icon's edge falls on
    // it.
    hit.pt = {icon.left - 8, (icon.top + icon.bottom) / 2};
    EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    Click(list, hit.pt);
    EXPECT_EQ(State(list, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // Just the box changed in this notification: neither state contains the selected or focused
    // bit.
    EXPECT_EQ(changes_.back(), (Change{LVN_ITEMCHANGED, 1, INDEXTOSTATEIMAGEMASK(2), INDEXTOSTATEIMAGEMASK(1)}));
    NextClick();
    // The space bar acts on the focused item, so a click on the label has to move the focus to 2
    // first.
    Click(list, OnItem(list, 2));
    PressKey(VK_SPACE);
    EXPECT_EQ(State(list, 2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // wParam names the styles to be changed and lParam their new values, so this takes the check
    // boxes away. The state images go with them, including the one already ticked.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, 0);
    EXPECT_EQ(State(list, 1, LVIS_STATEIMAGEMASK), 0u);
}

TEST_F(ListViewTest, AColumnClickAndTheHeadersNotificationsReachTheParent) {
    const HWND list = MakeList();
    // The header is a window of its own inside the list. What it reports reaches the parent by way
    // of the list, with the HDN_ codes kept.
    const HWND header = HWND(static_cast<DWORD>(SendMessage(list, LVM_GETHEADER, 0, 0)));
    ASSERT_TRUE(header);
    int column = -1;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* notify = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (notify->hdr.code == LVN_COLUMNCLICK) column = notify->iSubItem;
        // A nonzero answer to HDN_BEGINTRACK forbids changing the width.
        return notify->hdr.code == HDN_BEGINTRACK ? 1 : 0;  // widths are locked
    });
    // Column 0 covers x from 0 to 80 and column 1 from 80 to 180, so 120 is on the second title.
    Click(header, {120, 5});
    EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_ITEMCLICK, LVN_COLUMNCLICK}));
    EXPECT_EQ(column, 1);
    ClearLog();
    NextClick();
    // x = 80 is the divider between the two titles. Since the parent refuses, nothing follows the
    // first notification and column 0 keeps its 80 pixels.
    Drag(header, {80, 5}, {120, 5});
    EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_BEGINTRACK}));
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 80);
}

TEST_F(ListViewTest, ColumnsFollowTheHeadersOrderAndWidths) {
    const HWND list = MakeList();
    // The array lists column indexes from left to right, so column 1 is shown first. With its
    // width of 100, column 0 then covers 100 to 180.
    int order[] = {1, 0};
    SendMessage(list, LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(order));
    // The item's label goes with column 0, now the second.
    const RECT label = ItemRect(list, 0, LVIR_LABEL);
    EXPECT_EQ(label.left, 100);
    EXPECT_EQ(label.right, 180);
    // Fits the column to its texts. The exact width depends on the font, so the checks just put it
    // between 40 and the old 100.
    SendMessage(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    EXPECT_GT(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 40);
    EXPECT_LT(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 100);
    LVCOLUMN column;
    column.mask = LVCF_WIDTH | LVCF_SUBITEM | LVCF_ORDER;
    ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMN, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(column.cx, 80);
    // Moving a column changes the place where it is shown, 1, while it keeps its index and its
    // subitem.
    EXPECT_EQ(column.iSubItem, 0);
    EXPECT_EQ(column.iOrder, 1);
}

TEST_F(ListViewTest, SortFindAndNextItemWorkOnItemData) {
    const HWND list = MakeList(LVS_REPORT, 6);
    // Descending by item data.
    const auto descending = [](LPARAM a, LPARAM b, LPARAM sign) { return static_cast<int>((b - a) * sign); };
    // The plus sign turns the lambda into a plain function pointer; a lambda object itself could
    // not be cast to LPARAM.
    ASSERT_TRUE(SendMessage(list, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(+descending)));
    EXPECT_EQ(Text(list, 0), "601398");
    struct Case {
        UINT flags;
        const char* text;
        LPARAM data;
        int start;
        int found;
    };
    // After sorting the items are 601398, 600519, 000002, 600036, 000001, 600000, with data 15
    // down to 10. The search begins behind the start index, with -1 at the top. So "60" from 3
    // passes over 000001 and finds 5, while "6013" from 3 needs LVFI_WRAP to come round to 0.
    // Without LVFI_PARTIAL the text has to match as a whole, which "60000" does not.
    const Case cases[] = {
        {LVFI_PARAM, nullptr, 12, -1, 3},
        {LVFI_STRING, "000001", 0, -1, 4},
        {LVFI_STRING, "60000", 0, -1, -1},
        {LVFI_PARTIAL | LVFI_STRING, "6000", 0, -1, 3},
        {LVFI_PARTIAL | LVFI_STRING, "60", 0, 3, 5},
        {LVFI_PARTIAL | LVFI_STRING, "6013", 0, 3, -1},
        {LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, "6013", 0, 3, 0},
        {LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, "9", 0, 3, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFO find;
        find.flags = c.flags;
        find.psz = c.text;
        find.lParam = c.data;
        EXPECT_EQ(SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&find)),
                  c.found)
            << (c.text ? c.text : "param");
    }
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, 2, LVNI_BELOW), 3);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, 0, LVNI_ABOVE), -1);
}

TEST_F(ListViewTest, EnsureVisibleScrollsAndHitTestFindsTheScrolledItem) {
    const HWND list = MakeList(LVS_REPORT, 30);
    const int perPage = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // The test needs a list that has to scroll and a page with room for several rows; these checks
    // stop it early if the font or the size no longer gives that.
    ASSERT_GT(perPage, 3);
    ASSERT_LT(perPage, 30);
    SendMessage(list, LVM_ENSUREVISIBLE, 20, FALSE);
    // Scrolling down goes just far enough to put item 20 on the last whole row, so the top is 20 -
    // perPage + 1.
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 21 - perPage);
    LVHITTESTINFO hit;
    hit.pt = OnItem(list, 20);
    EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 20);
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
    SendMessage(list, LVM_ENSUREVISIBLE, 2, FALSE);
    // Scrolling up stops as soon as item 2 is the top row.
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 2);
    // Subitems are hit only with full-row selection.
    hit.pt = {120, OnItem(list, 3).y};
    EXPECT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    // With a wParam of 0 the extended styles are replaced as a whole by lParam.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    EXPECT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 3);
    EXPECT_EQ(hit.iSubItem, 1);
}

TEST_F(ListViewTest, DoubleAndRightClicksAndEnterReportActivation) {
    const HWND list = MakeList();
    NMITEMACTIVATE last;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
        // Copied whole, since the structure belongs to the sender and is not to be used after the
        // handler returns.
        if (code == NM_RCLICK) last = *reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        return 0;
    });
    DoubleClick(list, OnItem(list, 2));
    Click(list, OnItem(list, 1), VK_RBUTTON);
    SetFocus(list);
    PressKey(VK_RETURN);
    // A double click reports its first click, then the double click and the activation. Enter
    // activates too, after LVN_KEYDOWN and NM_RETURN, while the right click does not activate
    // anything.
    EXPECT_EQ(Codes({NM_CUSTOMDRAW, NM_SETFOCUS, LVN_ITEMCHANGING, LVN_ITEMCHANGED}),
              (std::vector<UINT>{NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE, NM_RCLICK, LVN_KEYDOWN, NM_RETURN,
                                 LVN_ITEMACTIVATE}));
    EXPECT_EQ(last.iItem, 1);
    // The notification carries the data of the item, 10 + 1.
    EXPECT_EQ(last.lParam, 11);
}

TEST_F(ListViewTest, APressMovedAwayBeginsADragInsteadOfAClick) {
    const HWND list = MakeList();
    int dragged = -1;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* notify = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (notify->hdr.code == LVN_BEGINDRAG) dragged = notify->iItem;
        return 0;
    });
    const POINT from = OnItem(list, 1);
    // Far enough to count as a drag. The pointer ends away from where it started, yet the item
    // reported has to be the one that was pressed.
    Drag(list, from, {from.x + 20, from.y + 30});
    EXPECT_EQ(dragged, 1);
    const auto codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_BEGINDRAG), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), NM_CLICK), 0);
    // The mouse must not stay captured, or later input would keep going to this list.
    EXPECT_EQ(GetCapture(), HWND());
}

// What the parent heard of a label edit: the code, the item and the text
// ("(null)" for a cancelled edit).
struct LabelNotice {
    UINT code;
    int item;
    std::string text;
    friend bool operator==(const LabelNotice&, const LabelNotice&) = default;
};

TEST_F(ListViewTest, LabelEditsCommitWithEnterOrLeavingAndCancelWithEsc) {
    const HWND list = MakeList(LVS_REPORT | LVS_EDITLABELS);
    std::vector<LabelNotice> notices;
    // The two answers mean opposite things: TRUE at the begin refuses the edit, TRUE at the end
    // accepts the new text. The handler refers to these variables, so the test can change them
    // between edits.
    LRESULT refuseBegin = FALSE, takeEnd = TRUE;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        if (info->hdr.code != LVN_BEGINLABELEDIT && info->hdr.code != LVN_ENDLABELEDIT) return 0;
        // The text is copied at once because the pointer is good for the notification only. A
        // cancelled edit comes with a null pointer, which a std::string cannot be made from.
        notices.push_back({info->hdr.code, info->item.iItem, info->item.pszText ? info->item.pszText : "(null)"});
        return info->hdr.code == LVN_BEGINLABELEDIT ? refuseBegin : takeEnd;
    });
    // Starts an edit and answers the edit window, or a null handle if the edit did not start.
    const auto edit = [list](int index) { return HWND(static_cast<DWORD>(SendMessage(list, LVM_EDITLABEL, static_cast<WPARAM>(index), 0))); };

    const HWND first = edit(1);
    ASSERT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(HWND(static_cast<DWORD>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0))), first);
    EXPECT_EQ(GetFocus(), first);
    const RECT label = ItemRect(list, 1, LVIR_LABEL);
    RECT over{};
    GetWindowRect(first, &over);
    // The two corners of a RECT are mapped as two points; the empty handle stands for the screen.
    MapWindowPoints(HWND(), list, reinterpret_cast<POINT*>(&over), 2);
    EXPECT_EQ(over.left, label.left);
    EXPECT_EQ(over.top, label.top);
    Type("600100");  // the old text was all selected
    PressKey(VK_RETURN);
    EXPECT_EQ(Text(list, 1), "600100");
    EXPECT_EQ(GetFocus(), list);
    EXPECT_FALSE(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
    // The list has let go of the edit already, but the window is expected to be gone after the
    // pending messages have run.
    Pump();
    EXPECT_FALSE(IsWindow(first));

    edit(2);
    Type("x");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(Text(list, 2), "600036");
    edit(0);
    Type("浦发");
    SetFocus(parent_);  // leaving commits
    EXPECT_EQ(Text(list, 0), "浦发");
    // The begin carries the old text and the end the new one. Leaving by SetFocus commits just as
    // Enter does.
    EXPECT_EQ(notices, (std::vector<LabelNotice>{{LVN_BEGINLABELEDIT, 1, "000001"},
                                                  {LVN_ENDLABELEDIT, 1, "600100"},
                                                  {LVN_BEGINLABELEDIT, 2, "600036"},
                                                  {LVN_ENDLABELEDIT, 2, "(null)"},
                                                  {LVN_BEGINLABELEDIT, 0, "600000"},
                                                  {LVN_ENDLABELEDIT, 0, "浦发"}}));

    // A parent may refuse the start, or keep the old text at the end.
    refuseBegin = TRUE;
    EXPECT_FALSE(edit(3));
    refuseBegin = FALSE;
    takeEnd = FALSE;
    edit(3);
    Type("y");
    PressKey(VK_RETURN);
    // Enter ended the edit, but the parent answered FALSE, so "y" is dropped.
    EXPECT_EQ(Text(list, 3), "000002");
    // Deleting the item edited cancels the edit.
    edit(3);
    // Drops the begin of the edit just started, so that the cancellation is the one notice left.
    notices.clear();
    SendMessage(list, LVM_DELETEITEM, 3, 0);
    EXPECT_EQ(notices, (std::vector<LabelNotice>{{LVN_ENDLABELEDIT, 3, "(null)"}}));
    EXPECT_FALSE(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
    DestroyWindow(list);
    // The window is gone, so the message must simply yield no edit.
    EXPECT_FALSE(edit(0));
    const HWND plain = MakeList();
    // Without LVS_EDITLABELS no edit may start.
    EXPECT_FALSE(SendMessage(plain, LVM_EDITLABEL, 0, 0));
}

TEST_F(ListViewTest, InADialogEnterAndEscEndTheLabelNotTheDialog) {
    const HWND dialog = CreateWindowEx(0, WC_DIALOG, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU(), HINSTANCE(), nullptr);
    const HWND list = MakeControl(WC_LISTVIEW, "", LVS_REPORT | LVS_EDITLABELS, {0, 0, 200, 150}, dialog, kListId);
    AddColumn(list, 0, "名称", 100);
    AddItem(list, 0, "A", "", 1);
    // Both keys mean something to a dialog. Each round needs an edit of its own, because the round
    // before has ended the last one.
    for (const int key : {VK_RETURN, VK_ESCAPE}) {
        const HWND edit = HWND(static_cast<DWORD>(SendMessage(list, LVM_EDITLABEL, 0, 0)));
        ASSERT_TRUE(edit);
        MSG msg;
        msg.hwnd = edit;
        msg.message = WM_KEYDOWN;
        msg.wParam = static_cast<WPARAM>(key);
        // The usual message loop of a dialog: the message is dispatched when the dialog has not
        // dealt with it. The test accepts either way as long as the edit has ended.
        if (!IsDialogMessage(dialog, &msg)) DispatchMessage(&msg);
        EXPECT_FALSE(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));  // the key reached the edit
    }
    DestroyWindow(dialog);
}

TEST_F(ListViewTest, AClickOnTheSelectedItemsLabelStartsEditingAfterADoubleClickTime) {
    const HWND list = MakeList(LVS_REPORT | LVS_EDITLABELS);
    const auto editing = [list] { return SendMessage(list, LVM_GETEDITCONTROL, 0, 0) != 0; };
    Click(list, OnItem(list, 1));
    NextClick();
    EXPECT_FALSE(editing());  // the first click only selected it
    Click(list, OnItem(list, 1));
    // The item was selected already, so an edit is due, but it has to wait: a second click could
    // still make this a double click.
    EXPECT_FALSE(editing());
    // Advancing the clock by that time is enough to start the edit.
    plat::Clock::Advance(GetDoubleClickTime());
    EXPECT_TRUE(editing());
    PressKey(VK_ESCAPE);
    NextClick();
    DoubleClick(list, OnItem(list, 1));
    // The same wait after a double click brings nothing, as the second click has called off the
    // edit.
    plat::Clock::Advance(GetDoubleClickTime());
    EXPECT_FALSE(editing());
    NextClick();
    Click(list, OnItem(list, 2));
    plat::Clock::Advance(GetDoubleClickTime());
    // Item 2 was not selected before this click, so even after the wait it is merely selected.
    EXPECT_FALSE(editing());
}


TEST_F(ListViewTest, DeletingAllItemsTellsTheParentOfEachUnlessItDeclines) {
    const HWND list = MakeList(LVS_REPORT, 3);
    SendMessage(list, LVM_DELETEITEM, 1, 0);
    EXPECT_EQ(Text(list, 1), "600036");
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    // One notice for the item deleted alone, then the question about all items and one notice for
    // each of the two that were left.
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_DELETEITEM, LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
    const HWND second = MakeList(LVS_REPORT, 3);
    // Set after MakeList, so the answer plays no part in filling the list. TRUE spares the parent
    // the notice for each item, also when the list is destroyed.
    answered_ = LVN_DELETEALLITEMS;
    answer_ = TRUE;
    DestroyWindow(second);
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS}));
}

TEST_F(ListViewTest, SelectedItemsShowTheHighlightWhileFocusedOrWithShowSelAlways) {
    const HWND list = MakeList(LVS_REPORT);
    Click(list, OnItem(list, 1));
    // 5 + 40 = 45 pixels into the label, past the end of the text, so that the pixel shows the
    // background of the row.
    const POINT probe = {OnItem(list, 1).x + 40, OnItem(list, 1).y};
    EXPECT_EQ(PaintRecorded(list)->GetPixel(probe.x, probe.y), GetSysColor(COLOR_HIGHLIGHT));
    SetFocus(parent_);
    // The item is still selected; without LVS_SHOWSELALWAYS the selection is just not shown while
    // the focus is elsewhere. With that style it appears in the paler COLOR_3DFACE.
    EXPECT_EQ(PaintRecorded(list)->GetPixel(probe.x, probe.y), GetSysColor(COLOR_WINDOW));
    SetWindowLong(list, GWL_STYLE, static_cast<LONG>(GetWindowLong(list, GWL_STYLE) | LVS_SHOWSELALWAYS));
    EXPECT_EQ(PaintRecorded(list)->GetPixel(probe.x, probe.y), GetSysColor(COLOR_3DFACE));
    // Grid lines run under each row.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES);
    const RECT row = ItemRect(list, 2);
    // The last pixel line of a row that is not selected, at an x inside the second column, so the
    // colour can come from the grid alone.
    EXPECT_EQ(PaintRecorded(list)->GetPixel(150, row.bottom - 1), GetSysColor(COLOR_3DFACE));
}

TEST_F(ListViewTest, CustomDrawLetsTheParentColourItemsAndSubitems) {
    const HWND list = MakeList();
    constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200);
    std::vector<DWORD> stages;
    Handle(parent_, WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        // The handler sees the other notifications too; their structures are shorter, so the code
        // must be checked before the drawing fields are read.
        if (draw->nmcd.hdr.code != NM_CUSTOMDRAW) return 0;
        stages.push_back(draw->nmcd.dwDrawStage);
        switch (draw->nmcd.dwDrawStage) {
        // Each stage asks for the next: without this answer no item stage would come, and without
        // CDRF_NOTIFYSUBITEMDRAW below no subitem stage.
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            draw->clrTextBk = draw->nmcd.dwItemSpec == 1 ? kRed : CLR_NONE;
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            draw->clrTextBk = kBlue;
            return CDRF_DODEFAULT;
        default: return CDRF_DODEFAULT;
        }
    });
    const auto dc = PaintRecorded(list);
    // One stage for the list, then two for each of the 4 rows: the item itself, which covers
    // column 0, and column 1 as its subitem. That makes 9.
    EXPECT_EQ(stages.size(), 1u + 4 * 2);
    // The item's colour holds in column 0, while the second probe at x = 170 lies in column 1,
    // where the subitem stage has set blue.
    EXPECT_EQ(dc->GetPixel(OnItem(list, 1).x + 50, OnItem(list, 1).y), kRed);
    EXPECT_EQ(dc->GetPixel(170, OnItem(list, 2).y), kBlue);
}

TEST_F(ListViewTest, OwnerDrawnRowsAreMeasuredAndDrawnByTheParent) {
    Handle(parent_, WM_MEASUREITEM, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 30;
        return TRUE;
    });
    std::vector<DRAWITEMSTRUCT> drawn;
    Handle(parent_, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    });
    // The list asks for the row height while it is being created, so both handlers had to be
    // installed beforehand.
    const HWND list = MakeList(LVS_REPORT | LVS_OWNERDRAWFIXED);
    Click(list, OnItem(list, 2));
    // The click may have caused paints of its own; they must not count among the four rows
    // expected next.
    drawn.clear();
    PaintRecorded(list);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[2].CtlType, ODT_LISTVIEW);
    EXPECT_EQ(drawn[2].itemID, 2u);
    // Item data 10 + 2, delivered along with the index.
    EXPECT_EQ(drawn[2].itemData, 12u);
    EXPECT_EQ(drawn[2].itemState, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(drawn[2].rcItem.bottom - drawn[2].rcItem.top, 30);
    // The rows follow one another without a gap.
    EXPECT_EQ(drawn[3].rcItem.top, drawn[2].rcItem.bottom);
}

TEST_F(ListViewTest, TheListViewFillsColumnsAndTheIconViewRows) {
    const HWND list = MakeList(LVS_LIST, 20);
    // All columns of this view have one width, set through column 0.
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(70, 0));
    const RECT first = ItemRect(list, 0), second = ItemRect(list, 1);
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.top, first.bottom);
    // The list is 160 pixels tall and this view has no header. The division drops the part of a
    // row that does not fit.
    const int perColumn = static_cast<int>(160 / (first.bottom - first.top));
    // The first item that no longer fits into the first column opens the next one, 70 pixels
    // further right.
    EXPECT_EQ(ItemRect(list, perColumn).left, first.left + 70);
    PressKey(VK_TAB);
    SetFocus(list);
    PressKey(VK_RIGHT);
    // Nothing had the focus, so the first arrow goes to item 0. The second moves one column over,
    // that is by perColumn items.
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    PressKey(VK_RIGHT);
    EXPECT_EQ(Selected(list), (std::vector<int>{perColumn}));

    // The view type is a number kept in several style bits, not a flag. The old type has to be
    // cleared first, or the two would mix.
    SetWindowLong(list, GWL_STYLE, static_cast<LONG>((GetWindowLong(list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_ICON));
    const RECT icon0 = ItemRect(list, 0), icon1 = ItemRect(list, 1);
    EXPECT_EQ(icon1.top, icon0.top);
    // In this view the items follow one another from left to right, and the label sits below the
    // top of its cell, under the icon.
    EXPECT_EQ(icon1.left, icon0.right);
    const RECT label = ItemRect(list, 0, LVIR_LABEL);
    EXPECT_GT(label.top, icon0.top);
}

}  // namespace
}  // namespace controlstest
