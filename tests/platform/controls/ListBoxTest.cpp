/*
 * Checks the list box control in two layers: the item container and its text comparison by direct
 * calls, then the whole window by LB_ messages, synthetic mouse and key input and recorded
 * painting. The window tests share a fixture with one top-level parent whose notifications are
 * logged; its helper makes the list, pumps the pending messages and clears the log, so that a test
 * compares the codes its own steps caused. Time stands still unless a test advances the clock,
 * which is how clicks and typed prefixes are kept apart. The owner-drawn tests have the parent
 * answer the measure, compare, draw and delete messages and record their contents, and those
 * handlers must be in place before the list is made.
 */
#include <numeric>
#include <string>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/detail/CaseFolding.h"
#include "platform/controls/detail/ItemText.h"
#include "platform/controls/detail/ListBoxItems.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

using plat::detail::ListBoxItems;

// Index -1 appends, so the texts get the indexes 0, 1, 2 ... in the order written, which the
// expected results below count on.
ListBoxItems ItemsOf(std::initializer_list<const char*> texts) {
    ListBoxItems items;
    for (const char* text : texts) items.Insert(-1, {text});
    return items;
}

TEST(ListBoxItemsTest, FindsPrefixesAndWholeTextsWithoutCaseGoingRound) {
    const ListBoxItems items = ItemsOf({"Apple", "banana", "中文", "apricot", "Banana split"});
    // The first argument is the item before the first one looked at: -1 begins at item 0, while 1
    // begins at item 2 and so passes over "banana" itself.
    EXPECT_EQ(items.FindText(-1, "BAN", false), 1);
    EXPECT_EQ(items.FindText(1, "ban", false), 4);
    EXPECT_EQ(items.FindText(4, "ban", false), 1);  // round past the end
    EXPECT_EQ(items.FindText(0, "ap", false), 3);
    // From 3 the search looks at 4, then goes round to 0, where "Apple" matches without regard to
    // case.
    EXPECT_EQ(items.FindText(3, "ap", false), 0);
    EXPECT_EQ(items.FindText(-1, "中", false), 2);
    EXPECT_EQ(items.FindText(-1, "BANANA", true), 1);
    // With the last argument true the whole text has to match, so a mere prefix of "banana" finds
    // nothing.
    EXPECT_EQ(items.FindText(-1, "banan", true), -1);
    EXPECT_EQ(items.FindText(99, "apple", true), 0);  // out of range: from the top
    // With no items there is nothing to go round on, and the answer has to be -1 rather than an
    // index.
    EXPECT_EQ(ListBoxItems().FindText(-1, "a", false), -1);
}

TEST(ListBoxItemsTest, CaseFoldsOnlyLettersNotTrailBytes) {
    using plat::detail::CompareItemText;
    EXPECT_EQ(CompareItemText("abc", "ABC"), 0);
    // Where one text is the beginning of the other, the shorter one sorts first.
    EXPECT_LT(CompareItemText("ab", "ABC"), 0);
    EXPECT_GT(CompareItemText("b", "A"), 0);
    // 0x81 0x41 and 0x81 0x61 are two different characters.
    EXPECT_NE(CompareItemText("\x81\x41", "\x81\x61"), 0);
    // The byte 0x61 has the value of the letter "a", but after the lead byte 0x81 it is the second
    // half of a character and must stay. The "z" after it shows that folding resumes at the next
    // character. A letter from a to f in its place would be read by the compiler as part of the
    // hex escape.
    EXPECT_EQ(plat::detail::FoldCase("a\x81\x61z", true), "A\x81\x61Z");
}

// Control id of the lists made here. The draw handler further down expects it in CtlID, and the
// combo box made for comparison takes the next number.
constexpr int kListBoxId = 21;

// A list box 120 x 100 at (10, 10) of a recording window.
class ListBoxTest : public testsupport::UiTest {
protected:
    // The base class has to be set up before a window can be made; the pump then lets the parent
    // finish with the messages of its own creation before a list is added.
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Pump();
    }

    // Pumping comes before clearing: in the other order, notifications still pending from the
    // creation would land in the log a test is about to compare.
    HWND MakeList(DWORD style = LBS_NOTIFY, RECT rect = {10, 10, 130, 110}) {
        const HWND list = MakeControl(WC_LISTBOX, "", style, rect, parent_, kListBoxId);
        Pump();
        ClearLog();
        return list;
    }

    // In a sorted list the texts end up at the places their order gives them, not at the end.
    static void Add(HWND list, std::initializer_list<const char*> texts) {
        for (const char* text : texts) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }

    // The index must be valid: for a bad one LB_GETTEXTLEN answers LB_ERR, which as a size would
    // be enormous. The string is made as long as the text without its terminator; the zero
    // LB_GETTEXT writes behind it falls on the terminator the string keeps anyway.
    static std::string TextOf(HWND list, int index) {
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)), '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        return text;
    }

    static std::vector<std::string> Texts(HWND list) {
        std::vector<std::string> texts;
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) texts.push_back(TextOf(list, i));
        return texts;
    }

    // Asks for item 0, which speaks for the other rows too unless the list is of the
    // LBS_OWNERDRAWVARIABLE kind.
    static int ItemHeight(HWND list) { return static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)); }
    static LRESULT CurSel(HWND list) { return SendMessage(list, LB_GETCURSEL, 0, 0); }
    static LRESULT Top(HWND list) { return SendMessage(list, LB_GETTOPINDEX, 0, 0); }
    // In client coordinates, as Press and Click take them. The x of 20 lies well inside the 120
    // pixel wide lists; the row has to be scrolled into view, or the point falls outside the
    // window.
    static POINT CentreOf(HWND list, int index) {
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return {20, (rect.top + rect.bottom) / 2};
    }

    // Holds up to 16 indexes, and the count LB_GETSELITEMS answers cuts the vector down to those
    // written. Use it with lists of several selections: a single-selection list answers LB_ERR,
    // which would turn into a huge size.
    static std::vector<int> SelectedItems(HWND list) {
        std::vector<int> items(16);
        items.resize(static_cast<std::size_t>(
            SendMessage(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()))));
        return items;
    }

    // The codes in the order they reached the parent, so a comparison checks the sequence as well
    // as the number of notifications.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
        return codes;
    }

    // Made anew in SetUp for each test; owns the lists and receives their notifications.
    HWND parent_;
};

TEST_F(ListBoxTest, SortedListsAddInOrderAndIndexesShiftAroundTheSelection) {
    const HWND list = MakeList(LBS_NOTIFY | LBS_SORT);
    Add(list, {"pear", "Apple", "中文", "banana"});
    // Case does not count in the order, or "Apple" would not be told from "pear" by its letter
    // alone; the Chinese text follows the Latin ones.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Apple", "banana", "pear", "中文"}));
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
    // An insertion before the selection and a deletion before it move it.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zero")), 0);
    // LB_INSERTSTRING puts a text where it is told, even in a sorted list. The items are now zero,
    // Apple, banana, pear, 中文, and the selected "pear" has gone from 2 to 3.
    EXPECT_EQ(CurSel(list), 3);
    // A deletion answers the count that is left, 5 - 1 = 4. With "Apple" gone "pear" slides back
    // from 3 to 2.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 4);
    EXPECT_EQ(CurSel(list), 2);
    EXPECT_EQ(TextOf(list, 2), "pear");
    // Deleting the selected item leaves none selected.
    SendMessage(list, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(CurSel(list), LB_ERR);
    // The items are now zero, banana, 中文. LB_SELECTSTRING matches a prefix without regard to case
    // and selects what it finds, whereas LB_FINDSTRINGEXACT further down wants the whole text and
    // just answers the index.
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BAN")), 1);
    EXPECT_EQ(CurSel(list), 1);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("中文")), 2);
    // No message call tells the parent anything.
    EXPECT_TRUE(Codes().empty());
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(CurSel(list), LB_ERR);
}

TEST_F(ListBoxTest, IndexesOutOfRangeAnswerAnError) {
    const HWND single = MakeList();
    const HWND multiple = MakeList(LBS_MULTIPLESEL, {140, 10, 260, 110});
    for (HWND list : {single, multiple}) Add(list, {"a", "b", "c"});
    char buffer[16] = "unchanged";
    RECT rect{};
    struct Case {
        HWND list;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // The lists hold items 0 to 2, so 3 is the first bad index. LB_INSERTSTRING accepts one more
    // place, 3 for the end, and first fails at 4. LB_SETSEL carries its index in lParam, unlike
    // the others here. The height of 300 is refused because a row can be at most 255 pixels tall.
    const Case cases[] = {
        {single, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)},
        {single, LB_GETTEXTLEN, static_cast<WPARAM>(-1), 0},
        {single, LB_DELETESTRING, 3, 0},
        {single, LB_INSERTSTRING, 4, reinterpret_cast<LPARAM>("x")},
        {single, LB_SETCURSEL, 3, 0},
        {single, LB_SETCURSEL, static_cast<WPARAM>(-1), 0},  // no error, but answered so
        {single, LB_GETSEL, 7, 0},
        {single, LB_GETITEMDATA, 3, 0},
        {single, LB_SETITEMDATA, 3, 5},
        {single, LB_SETTOPINDEX, 3, 0},
        {single, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rect)},
        {single, LB_SETCARETINDEX, 3, 0},
        {single, LB_SETSEL, TRUE, 0},  // only for lists of several selections
        {single, LB_GETSELCOUNT, 0, 0},
        {single, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")},
        {multiple, LB_SETCURSEL, 0, 0},
        {multiple, LB_SETSEL, TRUE, 3},
        {multiple, LB_SETITEMHEIGHT, 0, 300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(c.list, c.message, c.wParam, c.lParam), LB_ERR) << std::hex << c.message;
    }
    // A refused message must leave no trace: the buffer keeps its text, no item was added or
    // removed and nothing became selected.
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(SendMessage(single, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(multiple, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, AClickSelectsAndTellsTheParentAtTheRelease) {
    const HWND list = MakeList();
    Add(list, {"one", "two", "three"});
    Press(list, CentreOf(list, 1));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(CurSel(list), 1);
    // The selection has moved at the press already, but LBN_SELCHANGE waits, because the drag that
    // follows may move it again.
    EXPECT_EQ(Codes(), (std::vector<UINT>{LBN_SETFOCUS}));
    // Dragging over the items moves the selection along.
    POINT over = CentreOf(list, 2);
    // The simulated mouse moves in screen coordinates, while CentreOf answers in those of the
    // list.
    ClientToScreen(list, &over);
    backend_->MouseMove(over);
    Pump();
    EXPECT_EQ(CurSel(list), 2);
    Release(list, CentreOf(list, 2));
    // The selection went to 1 and then to 2, yet the parent hears of one change, at the release.
    EXPECT_EQ(Codes(), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));
    // Enough time passes that the next press does not count as the second half of a double click.
    plat::Clock::Advance(1000);
    ClearLog();
    DoubleClick(list, CentreOf(list, 0));
    EXPECT_EQ(CurSel(list), 0);
    // The first of the two clicks brings LBN_SELCHANGE and the second LBN_DBLCLK. The list had the
    // focus already, so there is no LBN_SETFOCUS this time.
    EXPECT_EQ(Codes(), (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListBoxTest, WithoutLbsNotifyTheParentHearsOnlyOfTheFocus) {
    const HWND list = MakeList(0);
    Add(list, {"one", "two"});
    Click(list, CentreOf(list, 1));
    // Moves the selection from 1 to 0, so the double click below really changes it back. The
    // changes happen; it is the reports of them that the missing style holds back.
    PressKey(VK_UP);
    plat::Clock::Advance(1000);
    DoubleClick(list, CentreOf(list, 1));
    EXPECT_EQ(CurSel(list), 1);
    EXPECT_EQ(Codes(), (std::vector<UINT>{LBN_SETFOCUS}));
}

// Rows of text leave a pixel above and below their cells, as a combo
// box's list does.
TEST_F(ListBoxTest, RowsAreAsTallAsAComboBoxsListRows) {
    const HWND list = MakeList();
    const HWND combo = MakeControl(WC_COMBOBOX, "", CBS_DROPDOWNLIST, {150, 10, 270, 110}, parent_, kListBoxId + 1);
    TEXTMETRIC metrics{};
    const HDC dc = GetDC(list);
    // A fresh device context does not have the list's font. It must be selected before measuring,
    // or the height compared would belong to another font, and the old one is put back before the
    // context is released.
    const HGDIOBJ old = SelectObject(dc, HGDIOBJ(static_cast<DWORD>(SendMessage(list, WM_GETFONT, 0, 0))));
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    EXPECT_GT(ItemHeight(list), metrics.tmHeight);
    EXPECT_EQ(ItemHeight(list), SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView) {
    // Made without height, since the height of a row is not known until the list exists. It is
    // then sized to exactly four rows, and LBS_NOINTEGRALHEIGHT keeps the list from adjusting
    // that.
    const HWND list = MakeList(LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, {10, 10, 130, 10 + 0});
    const int height = ItemHeight(list);
    SetWindowPos(list, HWND(), 0, 0, 120, 4 * height, SWP_NOMOVE | SWP_NOZORDER);
    // The temporary string lives until the end of the whole statement, so its pointer is good for
    // the duration of Add.
    for (int i = 0; i < 10; ++i) Add(list, {("item " + std::to_string(i)).c_str()});
    SetFocus(list);
    // Taking the focus has sent LBN_SETFOCUS, which must not be counted among the key
    // notifications.
    ClearLog();
    struct Step {
        int key;
        LRESULT selected;
        LRESULT top;
    };
    // Four rows are in view. The first VK_NEXT goes to the last visible row, 3; the next moves on
    // by a page less one row, to 6, leaving 3 at the top. VK_END shows 6 to 9. VK_PRIOR goes to
    // the top visible row, 6, without scrolling, and VK_UP then scrolls by one. The last VK_UP
    // finds the selection at 0 and leaves it there.
    const Step steps[] = {
        {VK_DOWN, 0, 0},  {VK_DOWN, 1, 0}, {VK_NEXT, 3, 0}, {VK_NEXT, 6, 3}, {VK_END, 9, 6},
        {VK_PRIOR, 6, 6}, {VK_UP, 5, 5},   {VK_HOME, 0, 0}, {VK_UP, 0, 0},
    };
    for (const Step& step : steps) {
        PressKey(step.key);
        EXPECT_EQ(CurSel(list), step.selected) << step.key;
        EXPECT_EQ(Top(list), step.top) << step.key;
    }
    // One notification for each key, including the last VK_UP, which changed nothing.
    EXPECT_EQ(Codes(), std::vector<UINT>(std::size(steps), LBN_SELCHANGE));
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, &info);
    // The range ends at the last index, not at the count. With a page of 4 the furthest position
    // is 9 - 4 + 1 = 6, the top item seen after VK_END.
    EXPECT_EQ(info.nMax, 9);
    EXPECT_EQ(info.nPage, 4u);
}

TEST_F(ListBoxTest, TypingFindsTheNextItemByItsPrefix) {
    const HWND list = MakeList();
    Add(list, {"alpha", "beta", "bravo", "brown", "中文", "中国"});
    SetFocus(list);
    Type("b");
    EXPECT_EQ(CurSel(list), 1);
    Type("r");  // "br" from the caret on
    EXPECT_EQ(CurSel(list), 2);
    // The prefix has grown to "bro", which "bravo" no longer fits, so the selection moves on to
    // "brown".
    Type("o");
    EXPECT_EQ(CurSel(list), 3);
    // A pause this long ends the prefix. Without it the next letter would make "brob", which no
    // item begins with.
    plat::Clock::Advance(2000);
    Type("b");  // a new prefix: the next "b" after the caret, round the end
    // "brown" at 3 begins with "b" as well, but a fresh single letter looks behind the caret: 4,
    // 5, 0 and then "beta" at 1.
    EXPECT_EQ(CurSel(list), 1);
    plat::Clock::Advance(2000);
    // The character 中 by itself would fit item 4 first; both characters together are needed to
    // reach 5.
    Type("中国");
    EXPECT_EQ(CurSel(list), 5);
}

TEST_F(ListBoxTest, ExtendedSelectionTakesRunsWithShiftAndSinglesWithCtrl) {
    // Every row in view.
    const HWND list = MakeList(LBS_NOTIFY | LBS_EXTENDEDSEL, {10, 10, 130, 150});
    Add(list, {"a", "b", "c", "d", "e", "f"});
    Click(list, CentreOf(list, 1));
    backend_->KeyDown(VK_SHIFT);
    Click(list, CentreOf(list, 3));
    backend_->KeyUp(VK_SHIFT);
    // The plain click on 1 set the anchor, and the Shift click selects everything from there to 3.
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{1, 2, 3}));
    backend_->KeyDown(VK_CONTROL);
    Click(list, CentreOf(list, 5));
    Click(list, CentreOf(list, 2));
    backend_->KeyUp(VK_CONTROL);
    // Ctrl toggles one item and leaves the others: 5 is added, 2 is taken out. The caret and the
    // anchor still go to 2, although it is no longer selected.
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 2);
    // Shift and the arrows run from the anchor (the last item clicked).
    backend_->KeyDown(VK_SHIFT);
    PressKey(VK_DOWN);
    backend_->KeyUp(VK_SHIFT);
    // The run from the anchor 2 to the new caret 3 replaces the earlier selection, so 1 and 5 are
    // gone.
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{2, 3}));
    Click(list, CentreOf(list, 0));
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{0}));
    // Items 2 to 4 are deselected and 0 is left as it was. LB_SELITEMRANGE after it takes its
    // direction from wParam instead and packs both ends into lParam.
    SendMessage(list, LB_SELITEMRANGEEX, 4, 2);  // reversed: deselects
    SendMessage(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(3, 4));
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
}

TEST_F(ListBoxTest, MultipleSelectionTogglesByClickAndSpace) {
    const HWND list = MakeList(LBS_NOTIFY | LBS_MULTIPLESEL);
    Add(list, {"a", "b", "c"});
    Click(list, CentreOf(list, 0));
    Click(list, CentreOf(list, 2));
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{0, 2}));
    // A click toggles its item: 0 goes out again and 2 is not touched.
    Click(list, CentreOf(list, 0));
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{2}));
    PressKey(VK_DOWN);  // the caret moves, the selection stays
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{2}));
    // The caret went from 0 to 1 with the arrow, so the space bar toggles item 1.
    PressKey(VK_SPACE);
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{1, 2}));
    // The index -1 stands for all items.
    SendMessage(list, LB_SETSEL, FALSE, -1);
    EXPECT_TRUE(SelectedItems(list).empty());
}

// Owner-drawn items of varying heights without texts: the parent
// measures each by its data, sorts them and draws them.
class OwnerDrawnListTest : public ListBoxTest {
protected:
    // The base SetUp comes first because the handlers are attached to the parent it makes. They
    // must be there before MakeList, as a list with rows of one fixed height asks for it while it
    // is being created.
    void SetUp() override {
        ListBoxTest::SetUp();
        Handle(parent_, WM_MEASUREITEM, [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // An item with data 30 gets 40 pixels. With LBS_OWNERDRAWFIXED the question is about
            // the list as a whole, with no item data, which gives rows of 10.
            measure->itemHeight = static_cast<UINT>(10 + measure->itemData);
            return TRUE;
        });
        Handle(parent_, WM_COMPAREITEM, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* compare = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
            ++compares_;
            // The second item is the one being added and has no index yet, hence -1.
            EXPECT_EQ(compare->itemID2, static_cast<UINT>(-1));
            // Compared instead of subtracted: the data is unsigned, so a difference could not come
            // out negative.
            return compare->itemData1 < compare->itemData2 ? -1 : compare->itemData1 > compare->itemData2 ? 1 : 0;
        });
        Handle(parent_, WM_DRAWITEM, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            EXPECT_EQ(item->CtlType, ODT_LISTBOX);
            EXPECT_EQ(item->CtlID, static_cast<UINT>(kListBoxId));
            // The fields are copied because the structure belongs to the sender and cannot be
            // relied on once the message has returned.
            drawn_.push_back({item->itemID, item->itemAction, item->itemState, item->itemData, item->rcItem});
            return TRUE;
        });
        Handle(parent_, WM_DELETEITEM, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            deleted_.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData);
            return TRUE;
        });
    }

    // One WM_DRAWITEM as the parent received it.
    struct Drawn {
        UINT id, action, state;
        ULONG_PTR data;
        RECT rect;
    };
    // Shows that the owner was asked at all. How often depends on how the list searches for the
    // place, so tests should not expect an exact number.
    int compares_ = 0;
    // In order of arrival. Tests clear it before the step they look at, because earlier paints add
    // to it too.
    std::vector<Drawn> drawn_;
    // The data of the items let go of, in the order the list did so.
    std::vector<ULONG_PTR> deleted_;
};

TEST_F(OwnerDrawnListTest, TheOwnerMeasuresSortsDrawsAndLetsGoOfItems) {
    const HWND list = MakeList(LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_SORT);
    // Without LBS_HASSTRINGS the lParam is kept as item data and is not taken for a pointer to
    // text.
    for (ULONG_PTR data : {30, 10, 20}) SendMessage(list, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_GT(compares_, 0);
    std::vector<LRESULT> order;
    for (int i = 0; i < 3; ++i) order.push_back(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(order, (std::vector<LRESULT>{10, 20, 30}));
    // Item 2 holds 30 after sorting, and 10 + 30 = 40. The items above it are 20 and 30 tall, so
    // it spans 50 to 90 and all three fit into the 100 pixels of the list.
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 2, 0), 40);
    RECT rect{};
    SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.top, 20 + 30);
    EXPECT_EQ(rect.bottom, 20 + 30 + 40);
    // Without texts, LB_FINDSTRING looks for item data.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1);

    UpdateWindow(list);
    ASSERT_EQ(drawn_.size(), 3u);
    for (const Drawn& drawn : drawn_) EXPECT_EQ(drawn.action, ODA_DRAWENTIRE);
    drawn_.clear();
    Click(list, {20, 25});  // item 1
    Click(list, {20, 5});   // item 0
    UpdateWindow(list);
    // Only the items whose selection changed are drawn, for their selection.
    UINT lastState[2] = {};
    // A row may have been drawn more than once between the two clicks, so what counts is the state
    // of its last drawing.
    for (const Drawn& drawn : drawn_) {
        EXPECT_EQ(drawn.action, ODA_SELECT);
        ASSERT_LT(drawn.id, 2u);
        lastState[drawn.id] = drawn.state;
    }
    EXPECT_EQ(lastState[0] & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(lastState[1] & ODS_SELECTED, 0u);
    // A row added and selected before the next paint is drawn whole.
    drawn_.clear();
    const auto added = static_cast<int>(SendMessage(list, LB_ADDSTRING, 0, 5));  // first, in view
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(added), 0);
    UpdateWindow(list);
    for (const Drawn& drawn : drawn_) EXPECT_EQ(drawn.action, ODA_DRAWENTIRE) << drawn.id;
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(added), 0);
    // Removing the row just added was reported as well; clearing now leaves the items 10, 20 and
    // 30 and an empty record.
    deleted_.clear();
    SendMessage(list, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(deleted_, (std::vector<ULONG_PTR>{20}));
    DestroyWindow(list);
    // Destroying the list lets go of the items that are left, from the first to the last.
    EXPECT_EQ(deleted_, (std::vector<ULONG_PTR>{20, 10, 30}));
}

// The focus leaving and coming back draws the caret row whole, so a row
// its owner changed while the focus was elsewhere (a colour picked in a
// popup) shows the change when the owner has it drawn again.
TEST_F(OwnerDrawnListTest, AFocusChangeDrawsTheCaretRowWhole) {
    const HWND list = MakeList(LBS_NOTIFY | LBS_OWNERDRAWFIXED);
    for (ULONG_PTR data : {1, 2}) SendMessage(list, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    SetFocus(list);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    // Painting here and again after the focus has left uses up the drawings those steps cause, so
    // that the record holds just what follows the focus coming back.
    UpdateWindow(list);
    SetFocus(parent_);
    UpdateWindow(list);
    drawn_.clear();
    SetFocus(list);
    RECT row{};
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // The owner asks for the row while the drawing for the returned focus is still pending; the
    // two must end as a whole drawing, not as a mere focus change.
    InvalidateRect(list, &row, TRUE);
    UpdateWindow(list);
    // The loop below would pass on an empty record, so the check that something was drawn has to
    // come first.
    ASSERT_FALSE(drawn_.empty());
    for (const Drawn& drawn : drawn_) {
        EXPECT_EQ(drawn.id, 1u);
        EXPECT_EQ(drawn.action, ODA_DRAWENTIRE);
        EXPECT_NE(drawn.state & ODS_FOCUS, 0u);
    }
}

// Rows of 10 pixels, 10 to a page. While redraw is off items come and go
// without layout or paint, yet the top item, item rectangles, hit tests
// and scrolling answer for the items as they are; the scroll bar catches
// up and the rows in view are drawn once when redraw is on again.
TEST_F(OwnerDrawnListTest, WhileRedrawIsOffTheViewAnswersForTheItemsAsTheyAre) {
    const HWND list = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL);
    const auto addRows = [list](int count) {
        for (int i = 0; i < count; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("行"));
    };
    const auto rectOf = [list](int index) {
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return CRect(rect);
    };
    // The answer carries the index in its low word and, in its high word, 1 when the point is on
    // no item.
    const auto itemAt = [list](int y) { return SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, y)); };
    addRows(30);
    SendMessage(list, LB_SETTOPINDEX, 25, 0);
    // The last 10 of 30 rows begin at 20, so a top index of 25 is held back to that.
    EXPECT_EQ(Top(list), 20);
    UpdateWindow(list);
    drawn_.clear();
    SCROLLINFO before;
    before.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, &before);

    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 26; ++i) SendMessage(list, LB_DELETESTRING, 0, 0);
    // Four rows are left and all fit on the page, so the old top of 20 can no longer stand.
    EXPECT_EQ(Top(list), 0);
    EXPECT_EQ(rectOf(3).top, 30);
    EXPECT_EQ(rectOf(3).bottom, 40);
    EXPECT_EQ(itemAt(35), 3);
    // The four rows end at 40. A point at 45 gets the nearest item, 3, with the mark for outside.
    EXPECT_EQ(itemAt(45), MAKELONG(3, 1));
    addRows(496);
    SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
    // There are 4 + 496 = 500 rows, and the last page of 10 begins at 490. Row 499 then lies at 90
    // to 100, where the point at 95 finds it.
    EXPECT_EQ(Top(list), 490);
    EXPECT_EQ(rectOf(499).bottom, 100);
    EXPECT_EQ(itemAt(95), 499);
    SendMessage(list, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(Top(list), 480);
    SCROLLINFO during;
    during.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, &during);
    // The scroll bar still shows the 30 rows from before, although scrolling already works with
    // 500.
    EXPECT_EQ(during.nMax, before.nMax);
    EXPECT_EQ(during.nPos, before.nPos);
    UpdateWindow(list);
    EXPECT_TRUE(drawn_.empty());

    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    SCROLLINFO after;
    after.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, &after);
    EXPECT_EQ(after.nMax, 499);
    EXPECT_EQ(after.nPage, 10u);
    EXPECT_EQ(after.nPos, 480);
    UpdateWindow(list);
    std::vector<UINT> rows;
    for (const Drawn& drawn : drawn_) rows.push_back(drawn.id);
    std::vector<UINT> inView(10);
    std::iota(inView.begin(), inView.end(), 480u);
    // Rows 480 to 489, in order and once each: a second drawing of a row would make the vectors
    // differ.
    EXPECT_EQ(rows, inView);
}

TEST_F(ListBoxTest, PaintsTheSelectionTheFocusAndTextAtTheTabStops) {
    const HWND list = MakeList(LBS_NOTIFY | LBS_USETABSTOPS);
    Add(list, {"a\tb", "c"});
    // Tab stops are given in quarters of the average character width, so 40 means ten characters.
    const int stops[] = {40};
    EXPECT_TRUE(SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    const auto dc = PaintRecorded(list);
    const int height = ItemHeight(list);
    // x = 100 lies to the right of the short texts, so the pixel shows the background of the row.
    EXPECT_EQ(dc->GetPixel(100, height + height / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(dc->GetPixel(100, height / 2), GetSysColor(COLOR_WINDOW));
    const auto texts = dc->RecordsOf(plat::DrawOp::Text);
    // The tab splits the first item into two pieces, "a" and "b"; "c" is the third.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "b");
    TEXTMETRIC metrics{};
    const HDC screen = GetDC(list);
    GetTextMetrics(screen, &metrics);
    ReleaseDC(list, screen);
    // One pixel of left margin, then the tab stop turned into pixels.
    EXPECT_EQ(texts[1].points[0].x, 1 + 40 * metrics.tmAveCharWidth / 4);
    EXPECT_EQ(texts[2].color, GetSysColor(COLOR_HIGHLIGHTTEXT));
}

TEST_F(ListBoxTest, KeepsWholeItemsAndScrollsSidewaysOverItsExtent) {
    const HWND list = MakeControl(WC_LISTBOX, "", WS_HSCROLL, {10, 10, 130, 10}, parent_, kListBoxId);
    const int height = ItemHeight(list);
    // Asks for three and a half rows. Without LBS_NOINTEGRALHEIGHT the list has to settle on a
    // whole number of them.
    SetWindowPos(list, HWND(), 0, 0, 120, 3 * height + height / 2, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(client.bottom % height, 0);
    Add(list, {"one"});
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL);  // nothing to scroll
    SendMessage(list, LB_SETHORIZONTALEXTENT, 300, 0);
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL);
    SendMessage(list, WM_HSCROLL, SB_PAGERIGHT, 0);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // A page sideways is the client width of 120. The extent of 300 allows up to 180, so the step
    // is not cut short, and the item moves left by the whole page.
    EXPECT_EQ(item.left, -120);
    EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 5)), 0);
    // Just below the one item: the nearest is still 0, marked as outside. Being scrolled sideways
    // did not matter to the hit above.
    EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, height + 2)), MAKELONG(0, 1));
}

}  // namespace
}  // namespace controlstest
