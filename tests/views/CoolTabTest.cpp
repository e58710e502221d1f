/*
 * Drives a CZelCoolTab strip in real windows and checks its state, its return values, what it
 * tells its parent and the pixels it paints. The fixture builds a top-level window, subclasses a
 * child of it as a CStripParent and places the strip there, then tests send mouse input or call
 * the strip directly. Strip messages are copied into told_, while requests made through the
 * CoolTabParent interface are recorded by the CStripParent object. Popup menus and dialogs never
 * wait for a user in the tests that open them: a ModalHook in scope reads the request and returns
 * the answer. Captions are double-byte text, so buffer sizes and stored bytes count two bytes for
 * each Chinese character.
 */
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disk/info/InfoIndexRecord.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CRect.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"
#include "views/CZelCoolTab.h"
#include "views/CZelCoolTabButton.h"
#include "views/CoolTabItemActions.h"
#include "views/CoolTabNotify.h"
#include "views/CoolTabParent.h"
#include "views/BlockWizardApi.h"
#include "views/CQorTabManageSet.h"
#include "foundation/AppPath.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/MarketFixture.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CKxListBoxIndex.h"
#include "views/ViewServices.h"

namespace {

// The strip's parent: a report container or tab manager as far as the
// strip can tell.
class CStripParent : public CWnd, public CoolTabParent {
public:
    void ActivateOwnerView() override { ++activations; }
    void LayoutWholeArea() override { ++layouts; }
    // Content exists exactly when the tab has a data pointer, so a tab inserted without one is
    // stored without content.
    bool StoresTabContent(void* tabData) override { return tabData != nullptr; }
    // Tab data must point to a LONG here; the storing test passes the address of one.
    void StoreTabContent(CArchive& ar, void* tabData) override { ar << *static_cast<LONG*>(tabData); }
    // Has to read exactly the four bytes that StoreTabContent wrote, or whatever follows in the
    // archive would be read from the wrong place.
    bool LoadTabContent(CArchive& ar) override {
        LONG content = 0;
        ar >> content;
        loaded.push_back(content);
        return true;
    }

    // A report container when `container` is set.
    bool IsReportContainer() const override { return container; }
    // Selects between the two settings menus: the container's own line editor when set, the shared
    // report-tab sections when clear.
    bool AllowsTabSettings() override { return allowsSettings; }
    std::vector<CString> TabDefinitionLines() override { return lines; }
    CString CurrentTabCaptionKey() override { return captionKey; }
    // A null list is recorded as an empty one, so the expected values cannot tell "no lines given"
    // from "no lines left".
    void ReloadTabs(int mode, const CString& key, const std::vector<CString>* given, int selectedTab) override {
        reloads.push_back({mode, key.str(), given != nullptr ? *given : std::vector<CString>{}, selectedTab});
    }

    int activations = 0;
    int layouts = 0;
    std::vector<LONG> loaded;
    bool container = false;
    bool allowsSettings = false;
    std::vector<CString> lines;
    CString captionKey;
    // Member order matches the braces in the expected lists, and the defaulted comparison lets a
    // test compare the whole history of reloads at once.
    struct Reload {
        int mode;
        std::string key;
        std::vector<CString> lines;
        // -1 when no tab is to be selected, otherwise an index into the given lines.
        int selectedTab;
        friend bool operator==(const Reload&, const Reload&) = default;
    };
    std::vector<Reload> reloads;
};

// A stand-in for the block wizard, answered by the tests' hook.
class QORBlockWIZDlg : public CZelBaseDialog, public BlockWizardResult {
    // The hook recognises the dialog by this run-time class through IsKindOf; dynamic creation
    // also needs the constructor without arguments.
    DECLARE_DYNCREATE(QORBlockWIZDlg)
public:
    QORBlockWIZDlg() : CZelBaseDialog(1, nullptr) {}
    // Hands back whatever the hook put into name before it ended the dialog.
    CString ChosenBlockName() const override { return name; }
    CString name;
};
IMPLEMENT_DYNCREATE(QORBlockWIZDlg, CZelBaseDialog)

// A popup's entries as shown: text, command and check mark.
struct MenuEntry {
    std::string text;
    UINT id;
    bool checked;
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// Reads by position, because a separator has no command to look it up by; it comes out as an empty
// text with id 0. Call it from inside the hook, while the popup still exists.
std::vector<MenuEntry> EntriesOf(HMENU handle) {
    CMenu* menu = CMenu::FromHandle(handle);
    std::vector<MenuEntry> entries;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        entries.push_back({text.str(), menu->GetMenuItemID(static_cast<int>(i)),
                           (menu->GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) != 0});
    }
    return entries;
}

// Holds copies of the fields a CoolTabNotify carries, so nothing is read through lParam once the
// message handler has returned.
struct Told {
    UINT message;
    WPARAM wParam;
    int code;
    CZelCoolTab* strip;
};

// Makes ownership visible: the destructor raises the caller's counter, so 0 means a leak, 1 a
// single delete and 2 a second one. The counter must outlive the object.
class CountedObject : public CObject {
public:
    explicit CountedObject(int* deleted) : deleted_(deleted) {}
    ~CountedObject() override { ++*deleted_; }

private:
    int* deleted_;
};

// Keeps the ids in the order of the presses, which lets a test check both that an action ran and
// when.
class RecordedActions : public CoolTabItemActions {
public:
    int RunItemAction(CoolTabItem& item, CPoint) override {
        ids.push_back(item.id);
        return 7;
    }
    std::vector<int> ids;
};

class CoolTabTest : public testsupport::UiTest {
protected:
    // The local static makes the initialisation run once per process, even if the suite is set up
    // again in the same run.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }

    void SetUp() override {
        UiTest::SetUp();
        // The top-level window is wider than the parent, 800 against 760, which leaves a margin
        // where the hover test can put the pointer outside both strip and parent.
        top_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 300});
        parent_ = MakeChild(top_, 1, {0, 0, 760, 260});
        // Ties the recording object to the window before any strip is made, so a strip created on
        // &parentWnd_ has the window and the CoolTabParent interface in one object.
        parentWnd_.SubclassWindow(parent_);
        // One handler serves both messages, since each passes a CoolTabNotify in lParam; the
        // message number is kept so that tests can tell them apart.
        for (const UINT message : {g_msgChangeActiveTab, g_msgRButtonUpActiveTab}) {
            Handle(parent_, message, [this](HWND, UINT got, WPARAM wParam, LPARAM lParam) {
                const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
                told_.push_back({got, wParam, notify->code, notify->strip});
                // A value, even 0, marks the message as answered.
                return std::optional<LRESULT>(0);
            });
        }
    }
    void TearDown() override {
        // The strip goes before the base class tears down, the reverse of the order in which they
        // were set up.
        strip_.reset();
        UiTest::TearDown();
    }

    // Replaces the strip of an earlier call and deletes it, so a reference returned before is dead
    // after the next call. Tests that compare two strips copy the numbers they need first.
    CZelCoolTab& MakeStrip(DWORD style, std::initializer_list<const char*> tabs = {}, int width = 600) {
        strip_.reset(CreateCoolTab(&parentWnd_, style));
        EXPECT_NE(strip_, nullptr);
        // Fixed coordinates in the tests rest on this size: (590, 12) lies near the right end at
        // half height, and a button from 1 to 23 leaves one pixel above and below.
        strip_->MoveWindow(0, 0, width, 24);
        // Using the current count as the index appends, so the tabs keep the order of the list.
        for (const char* text : tabs) strip_->InsertItem(0, strip_->GetItemCount(), text);
        Paint();
        return *strip_;
    }
    // UpdateWindow paints at once instead of waiting for the message queue, so pixels can be read
    // right after this returns.
    void Paint() {
        strip_->Invalidate();
        strip_->UpdateWindow();
    }
    static CPoint Centre(const CoolTabItem& item) { return item.rect.CenterPoint(); }
    // The index must name a tab, because GetItemRecord returns null for one that does not exist.
    CPoint TabPoint(int index) const { return Centre(*strip_->GetItemRecord(index)); }

    HWND top_;
    HWND parent_;
    CStripParent parentWnd_;
    std::unique_ptr<CZelCoolTab> strip_;
    // Grows through the whole test and is not cleared between steps, so the expected counts and
    // indexes run from the start of the test.
    std::vector<Told> told_;
};

// ---- items

TEST_F(CoolTabTest, LeftItemsAreAddedOncePerIdAndTextWhateverTheirCase) {
    CZelCoolTab& strip = MakeStrip(0x88000);
    // For a left item the result is 1 when it was added and 0 when it was refused, not a position.
    // The index 0 is not a place either: "Other" also passes 0 and still ends up second.
    EXPECT_EQ(strip.InsertItem(CZelCoolTab::kInsertLeftItem, 0, "Page", 5), 1);
    EXPECT_EQ(strip.InsertItem(CZelCoolTab::kInsertLeftItem, 0, "PAGE", 5), 0);
    EXPECT_EQ(strip.InsertItem(CZelCoolTab::kInsertLeftItem, 0, "Other", 5), 1);
    // Right items count too.
    strip.LoadMarketTabs(0x4000);
    EXPECT_EQ(strip.InsertItem(CZelCoolTab::kInsertLeftItem, 0, "操", 0x4000), 0);
    ASSERT_EQ(strip.LeftItems().size(), 2u);
    EXPECT_EQ(strip.LeftItems()[1]->text, "Other");
    // Side items are kept apart from the tabs and do not add to the tab count.
    EXPECT_EQ(strip.GetItemCount(), 0);
}

TEST_F(CoolTabTest, TabsAreInsertedAtTheirIndexAndPastTheEndAtTheEnd) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲", "乙"});
    // "丙" goes between the two tabs and pushes "乙" from 1 to 2. The index 40 is then cut back to
    // 3, the first free place, and the result tells where the tab really went.
    EXPECT_EQ(strip.InsertItem(9, 1, "丙", 3), 1);
    EXPECT_EQ(strip.InsertItem(9, 40, "丁", 4), 3);
    ASSERT_EQ(strip.GetItemCount(), 4);
    EXPECT_EQ(strip.GetItemRecord(1)->text, "丙");
    // For a tab the first argument ends up as its flags.
    EXPECT_EQ(strip.GetItemRecord(1)->flags, 9u);
    EXPECT_EQ(strip.GetItemRecord(3)->text, "丁");
    // With four tabs the last valid index is 3, so 4 is the first one refused at the upper end.
    EXPECT_EQ(strip.GetItemRecord(4), nullptr);
    EXPECT_EQ(strip.GetItemRecord(-1), nullptr);
    Paint();  // every place holds a tab
    EXPECT_EQ(strip.FindItemByText("丁"), 3);
    EXPECT_EQ(strip.FindItemByText("戊"), -1);
}

TEST_F(CoolTabTest, GetItemAndSetItemWorkByMaskAndRefuseBadIndexes) {
    CZelCoolTab& strip = MakeStrip(0x88000);
    int owner = 0;
    strip.InsertItem(0, 0, "成交明细", 42, &owner);
    // Room for two double-byte characters and the terminating zero: the eight-byte caption is cut
    // to "成交", four bytes plus one.
    char buffer[5] = {};
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(strip.GetItem(0, &item));
    EXPECT_STREQ(buffer, "成交");
    // The tab's id travels in iImage, and the data pointer in lParam comes back unchanged.
    EXPECT_EQ(item.iImage, 42);
    EXPECT_EQ(item.lParam, reinterpret_cast<LPARAM>(&owner));
    EXPECT_EQ(strip.FindItemByData(&owner), 0);
    EXPECT_FALSE(strip.GetItem(1, &item));
    EXPECT_FALSE(strip.SetItem(1, &item));

    struct Case {
        const char* text;
        int size;
        const char* caption;
    };
    // An empty text becomes "未知". Size 4 keeps both characters of "分时" because SetItem counts text
    // bytes alone, whereas GetItem needs one byte of its size for the terminator. Size 64 is more
    // than "K线" needs and changes nothing.
    for (const Case& c : {Case{"", 8, "未知"}, Case{"分时走势", 4, "分时"}, Case{"K线", 64, "K线"}}) {
        TCITEM change;
        change.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        // TCITEM has a non-const text pointer; these are string literals, so SetItem must not
        // write through it.
        change.pszText = const_cast<char*>(c.text);
        change.cchTextMax = c.size;
        change.iImage = 7;
        ASSERT_TRUE(strip.SetItem(0, &change));
        EXPECT_EQ(strip.GetItemRecord(0)->text, c.caption) << c.text;
        EXPECT_EQ(strip.GetItemRecord(0)->id, 7);
        // lParam was left at its default while TCIF_PARAM is set, so the first pass already
        // replaces the earlier pointer with null.
        EXPECT_EQ(strip.GetItemRecord(0)->data, nullptr);
    }
}

TEST_F(CoolTabTest, CaptionsAreCutBetweenCharactersNeverInsideOne) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"成交明细"});
    // Three bytes remain beside the terminator. "成" takes two and the third would hold half of
    // "交", so it is dropped.
    char buffer[4] = {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(strip.GetItem(0, &item));
    EXPECT_STREQ(buffer, "成");

    struct Case {
        const char* text;
        int size;
        const char* caption;
    };
    // Size 5 would split the third character, so four bytes stay. Size 1 is half of the first
    // character, which leaves nothing and gives the fallback caption. Size 2 holds "K" and half of
    // "线", so "K" remains.
    for (const Case& c : {Case{"分时走势", 5, "分时"}, Case{"分时", 1, "未知"}, Case{"K线图", 2, "K"}}) {
        TCITEM change;
        change.mask = TCIF_TEXT;
        change.pszText = const_cast<char*>(c.text);
        change.cchTextMax = c.size;
        ASSERT_TRUE(strip.SetItem(0, &change));
        EXPECT_EQ(strip.GetItemRecord(0)->text, c.caption) << c.size;
    }
}

TEST_F(CoolTabTest, SetCurSelOnTheCurrentTabNeedsForce) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲", "乙", "丙"});
    // The result is the new index, or -1 when nothing was selected. Choosing tab 1 again is
    // refused unless forced, and index 5 is refused without disturbing the selection.
    EXPECT_EQ(strip.SetCurSel(1), 1);
    EXPECT_EQ(strip.SetCurSel(1), -1);
    EXPECT_EQ(strip.SetCurSel(1, TRUE), 1);
    EXPECT_EQ(strip.SetCurSel(5), -1);
    EXPECT_EQ(strip.GetCurSel(), 1);
    // Passing -1 clears the selection and also returns -1, the same as a refusal, so GetCurSel is
    // needed to tell them apart.
    EXPECT_EQ(strip.SetCurSel(-1), -1);
    EXPECT_EQ(strip.GetCurSel(), -1);
    // Selecting from code sends no message; the parent hears of changes made with the mouse or the
    // buttons.
    EXPECT_TRUE(told_.empty());
}

TEST_F(CoolTabTest, DeletingTabsLeavesIndexesToTheOwnerAndDeletingAllResetsThem) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲", "乙", "丙"});
    strip.LoadMarketTabs(0x1);
    strip.SetCurSel(2);
    EXPECT_FALSE(strip.DeleteItem(3));
    EXPECT_TRUE(strip.DeleteItem(2));
    // Tabs 0 and 1 are left, yet the current index stays at 2. The owner has to choose a new one
    // after deleting the current tab.
    EXPECT_EQ(strip.GetCurSel(), 2);
    Paint();  // a current index that names no tab is skipped
    EXPECT_TRUE(strip.DeleteAllItems());
    EXPECT_EQ(strip.GetItemCount(), 0);
    EXPECT_EQ(strip.GetCurSel(), -1);
    EXPECT_EQ(strip.GetFirstVisible(), 0);
    // The left item from LoadMarketTabs survives, as deleting all items empties the tabs and not
    // the sides.
    EXPECT_EQ(strip.LeftItems().size(), 1u);
}

TEST_F(CoolTabTest, SideItemsAreRenamedByIdLeftItemsFirst) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲"});
    strip.InsertItem(CZelCoolTab::kInsertLeftItem, 0, "左", 8);
    // One call fills both sides: 0x10 gives the left item "外汇" and 0x2000 a right item.
    strip.LoadMarketTabs(0x2000 | 0x10);
    EXPECT_TRUE(strip.SetItemTextById(8, "新"));
    EXPECT_EQ(strip.LeftItems()[0]->text, "新");
    EXPECT_EQ(strip.LeftItems()[1]->text, "外汇");
    EXPECT_TRUE(strip.SetItemTextById(0x2000, "闭"));
    EXPECT_EQ(strip.RightItems()[0]->text, "闭");
    // A tab named "甲" exists, but the search covers side items alone and none of them has id 0.
    EXPECT_FALSE(strip.SetItemTextById(0, "甲"));
}

TEST_F(CoolTabTest, MarketTabsComeInTheirOrderOnceEachAndKeepOneObject) {
    CZelCoolTab& strip = MakeStrip(0x88000);
    // The first value sets four bits, 0x100000, 0x40, 0x20 and 0x1, but adds three items. The
    // second call finds 0x1 already there and adds just 0x1000, whose id 4096 comes last.
    strip.LoadMarketTabs(0x100061);
    strip.LoadMarketTabs(0x1 | 0x1000);
    std::vector<std::string> left;
    for (const auto& item : strip.LeftItems()) left.emplace_back(item->text.GetString());
    EXPECT_EQ(left, (std::vector<std::string>{"沪深", "板块", "自定", "^"}));
    EXPECT_EQ(strip.LeftItems()[0]->flags, CoolTabItem::kLongMarketList);
    EXPECT_EQ(strip.LeftItems()[0]->id, 1);
    EXPECT_EQ(strip.LeftItems()[3]->id, 4096);

    int deleted = 0;
    // The strip takes over the object, and the counter is declared first so that it is still there
    // when the object is deleted.
    strip.LoadMarketTabs(0x4000 | 0x400000 | 0x200000 | 0x2000, new CountedObject(&deleted));
    std::vector<std::pair<int, int>> right;
    for (const auto& item : strip.RightItems()) right.emplace_back(item->id, item->image);
    // The order is the strip's own and not that of the bits: 0x4000 comes first although 0x2000 is
    // lower, and 0x2000 comes last.
    EXPECT_EQ(right, (std::vector<std::pair<int, int>>{{0x4000, 43}, {0x400000, 45}, {0x200000, 102}, {0x2000, 49}}));
    Paint();
    // Kept under the first id only, so deleted once with the strip.
    strip_.reset();
    EXPECT_EQ(deleted, 1);
}

TEST_F(CoolTabTest, EachItemThatKeepsAnObjectKeepsItsOwn) {
    CZelCoolTab& strip = MakeStrip(0x88000);
    int deleted = 0;
    // Two calls pass two objects. If the items shared one place for them, the second would
    // displace the first and the count after the reset would give it away.
    strip.LoadMarketTabs(0x400000, new CountedObject(&deleted));
    strip.LoadMarketTabs(0x200000, new CountedObject(&deleted));
    strip_.reset();
    EXPECT_EQ(deleted, 2);
}

// ---- layout

TEST_F(CoolTabTest, MultiRowStripsTakeTwoRowsAboveTheirTabLimit) {
    // Copied out as plain numbers, since the loop below replaces this strip with new ones.
    const int plain = MakeStrip(0x88000).CalcRowHeight().cy;
    const int width = strip_->CalcRowHeight().cx;
    EXPECT_GT(width, 1);
    struct Case {
        int screenWidth;
        int tabs;
        int rows;
    };
    // The pairs sit on both sides of each limit: 12 tabs fit one row on a 1024 screen and the 13th
    // starts a second, while on an 800 screen the limit is 9.
    for (const Case& c : {Case{1024, 12, 1}, Case{1024, 13, 2}, Case{800, 9, 1}, Case{800, 10, 2}}) {
        // Set before the strip is made, so creation and measuring both see this width.
        plat::SetScreenSize(c.screenWidth, 768);
        CZelCoolTab& strip = MakeStrip(0x8C000);
        for (int i = 0; i < c.tabs; ++i) strip.InsertItem(0, i, "页");
        const CSize row = strip.CalcRowHeight();
        EXPECT_EQ(strip.GetRows(), c.rows) << c.screenWidth << " " << c.tabs;
        // Integer arithmetic: with a plain height of 20, one row takes 20 + 5 = 25 and two rows
        // take 40 + 10 = 50.
        EXPECT_EQ(row.cy, c.rows == 2 ? 2 * plain + plain / 2 : plain + plain / 4) << c.screenWidth << " " << c.tabs;
        EXPECT_EQ(row.cx, width);
        Paint();
    }
    // The screen size does not go away with the strip, so the tests that follow need it put back.
    plat::SetScreenSize(1024, 768);
}

TEST_F(CoolTabTest, TheIdealRectIsEmptyWithoutItemsAndARowAndAFifthOtherwise) {
    CZelCoolTab& strip = MakeStrip(0x88000);
    // Starts with four different values to show that the call clears the rectangle. The exact
    // comparison further down is needed because IsRectEmpty also accepts a rectangle with no width
    // but stray corners.
    CRect ideal(1, 2, 3, 4);
    EXPECT_EQ(strip.GetIdealRect(0, &ideal), 0);
    EXPECT_TRUE(ideal.IsRectEmpty());
    EXPECT_EQ(ideal, CRect(0, 0, 0, 0));
    strip.LoadMarketTabs(0x2000);
    EXPECT_EQ(strip.GetIdealRect(0, &ideal), 1);
    const CSize row = strip.CalcRowHeight();
    // A row of 20 gives an ideal height of 20 + 4 = 24; a single side item without tabs is enough
    // to get it.
    EXPECT_EQ(ideal, CRect(0, 0, row.cx, row.cy + row.cy / 5));
}

TEST_F(CoolTabTest, TheLinkedStripAddsItsHeightWhileShown) {
    CZelCoolTab& strip = MakeStrip(0x88000);
    const int alone = strip.CalcRowHeight().cy;
    strip.SetLinkedStripVisible(TRUE, &parentWnd_);
    EXPECT_EQ(parentWnd_.layouts, 0);  // no linked strip: nothing happens
    auto linked = std::make_unique<CZelCoolTab>(0x88000);
    ASSERT_TRUE(linked->Create(&parentWnd_, WS_CHILD, 7));
    // Ownership moves to the strip on the next line, so the test keeps a plain pointer, which
    // stays good as long as the strip holds the linked one.
    CZelCoolTab* below = linked.get();
    strip.SetLinkedStrip(std::move(linked));
    strip.SetLinkedStripVisible(TRUE, &parentWnd_);
    EXPECT_TRUE(below->IsWindowVisible());
    EXPECT_TRUE(below->IsWindowEnabled());
    // Both strips have the same style and so the same row height, which makes the sum exactly
    // twice the height of one.
    EXPECT_EQ(strip.CalcRowHeight().cy, 2 * alone);
    strip.SetLinkedStripVisible(FALSE, nullptr);
    EXPECT_FALSE(below->IsWindowVisible());
    EXPECT_FALSE(below->IsWindowEnabled());
    EXPECT_EQ(strip.CalcRowHeight().cy, alone);
    // Showing passed the parent and caused one layout; hiding passed null, so the height changed
    // without another.
    EXPECT_EQ(parentWnd_.layouts, 1);
}

TEST_F(CoolTabTest, ANarrowStripScrollsSoTheCurrentTabShowsBeforeTheRightPart) {
    CZelCoolTab& strip = MakeStrip(0x88000, {}, 260);
    // An item on each side narrows the room for tabs, so the checks below cover both borders of
    // the middle part.
    strip.LoadMarketTabs(0x1 | 0x2000);
    for (int i = 0; i < 20; ++i) strip.InsertItem(0, i, "板块指数");
    strip.SetCurSel(19);
    EXPECT_GT(strip.GetFirstVisible(), 0);
    Paint();
    CRect client;
    strip.GetClientRect(&client);
    // Being visible means ending before the right part, not just before the window's edge.
    EXPECT_LE(strip.GetItemRecord(19)->rect.right, client.right - strip.GetRightPartWidth());
    EXPECT_GE(strip.GetItemRecord(strip.GetFirstVisible())->rect.left, strip.LeftItems()[0]->rect.right);
    strip.SetCurSel(2);
    // Tab 2 lies left of the visible range, so the strip scrolls back just far enough for it to
    // become the first one.
    EXPECT_EQ(strip.GetFirstVisible(), 2);
    // Resizing starts over from the first tab.
    strip.MoveWindow(0, 0, 700, 24);
    EXPECT_EQ(strip.GetFirstVisible(), 0);
    // Twenty tabs end at index 19, so 20 is refused.
    EXPECT_EQ(strip.EnsureVisible(20), -1);
}

TEST_F(CoolTabTest, ANewFontLaysTheStripOutAgainAndResizingPlacesTheExtraWindow) {
    CZelCoolTab& strip = MakeStrip(0x88000 | 0x800000, {}, 300);
    strip.LoadMarketTabs(0x1 | 0x2000);
    for (int i = 0; i < 12; ++i) strip.InsertItem(0, i, "板块指数");
    // Scrolls to the last tab in the small font first. The larger font then widens the tabs, and
    // the strip must scroll again to keep this one in view.
    strip.SetCurSel(11);
    const int smallRow = strip.CalcRowHeight().cy;
    FontItem& large = GetPublicData()->FontMember(20);
    // The font item is handed over first and UpdateFont then applies it; the height is measured
    // after both.
    strip.SetStyleData(&large);
    strip.UpdateFont();
    EXPECT_GT(strip.CalcRowHeight().cy, smallRow);
    Paint();
    CRect client;
    strip.GetClientRect(&client);
    EXPECT_LE(strip.GetItemRecord(11)->rect.right, client.right - strip.GetRightPartWidth());

    const HWND extra = MakeChild(strip, 9, {0, 0, 10, 10});
    strip.SetExtraWindow(CWnd::FromHandle(extra));
    strip.MoveWindow(0, 0, 700, 30);
    CRect place;
    GetWindowRect(extra, &place);
    // GetWindowRect gives screen coordinates, while the expected place is relative to the strip.
    strip.ScreenToClient(&place);
    // The window ends three pixels before the right part and, at a height of 30, reaches from 3 to
    // 28.
    EXPECT_EQ(place, CRect(400, 3, 700 - strip.GetRightPartWidth() - 3, 28));
}

// ---- buttons

TEST_F(CoolTabTest, PlacedButtonsEndAtTheRightEdgeTheFirstRightmost) {
    CZelCoolTab& strip = MakeStrip(0x88000 | 0x800000 | 0x2000000);
    ASSERT_NE(strip.GetButton(1203), nullptr);
    ASSERT_NE(strip.GetButton(1204), nullptr);
    // A button whose style bit is not set may be missing, like 1205, or exist but stay hidden,
    // like 1202 and 1201, so a caller has to check both.
    EXPECT_EQ(strip.GetButton(1205), nullptr);
    EXPECT_FALSE(strip.GetButton(1202)->IsWindowVisible());
    EXPECT_FALSE(strip.GetButton(1201)->IsWindowVisible());
    EXPECT_TRUE(strip.GetButton(1204)->HasDropDown());
    EXPECT_FALSE(strip.GetButton(1203)->HasDropDown());
    CRect current;
    CRect page;
    strip.GetButton(1203)->GetWindowRect(&current);
    strip.GetButton(1204)->GetWindowRect(&page);
    strip.ScreenToClient(&current);
    strip.ScreenToClient(&page);
    EXPECT_EQ(current, CRect(600 - current.Width(), 1, 600, 23));
    EXPECT_EQ(page.right, current.left);
    // If the current-tab button is 20 wide, the page button takes 80 to its left, and the right
    // part is 5 * 20 + 4 = 104.
    EXPECT_EQ(page.Width(), 4 * current.Width());
    EXPECT_EQ(strip.GetRightPartWidth(), 5 * current.Width() + 4);
}

TEST_F(CoolTabTest, TheListButtonChoosesATabAndTheCurrentTabButtonReportsIt) {
    CZelCoolTab& strip = MakeStrip(0x88000 | 0x200000 | 0x800000);
    std::vector<std::string> entries;
    // 0 stands for a menu closed without a choice.
    int answer = 0;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Returning nullopt leaves modal requests of another kind unanswered by this hook.
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        CMenu* menu = CMenu::FromHandle(request.menu);
        // Emptied for each popup, so the list holds the last menu shown.
        entries.clear();
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            entries.emplace_back(text.GetString());
        }
        return answer;
    });
    CZelCoolTabButton* list = strip.GetButton(1202);
    ASSERT_TRUE(list->IsWindowVisible());
    Press(*list, {2, 2});
    Release(*list, {2, 2});
    // Without tabs the button opens no menu at all, rather than an empty one.
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(told_.empty());

    for (const char* text : {"甲", "乙", "丙"}) strip.InsertItem(0, strip.GetItemCount(), text);
    // Commands count from 1 so that 0 can mean no choice; 3 therefore selects the tab at index 2.
    answer = 3;
    Press(*list, {2, 2});
    Release(*list, {2, 2});
    EXPECT_EQ(entries, (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(strip.GetCurSel(), 2);
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0].wParam, 2u);
    EXPECT_EQ(told_[0].code, CoolTabNotify::kClick);

    // Reports the tab that is current already, under a code of its own, so the parent can tell it
    // from a change of tab.
    Click(*strip.GetButton(1203), {2, 2});
    ASSERT_EQ(told_.size(), 2u);
    EXPECT_EQ(told_[1].message, g_msgChangeActiveTab);
    EXPECT_EQ(told_[1].wParam, 2u);
    EXPECT_EQ(told_[1].code, CoolTabNotify::kCurrentTabButton);
    EXPECT_EQ(told_[1].strip, &strip);
}

// A held press repeats the list while the pointer is over the button;
// the release stops it.
TEST_F(CoolTabTest, HoldingTheListButtonRepeatsItsCommandUntilReleased) {
    CZelCoolTab& strip = MakeStrip(0x88000 | 0x200000, {"甲", "乙"});
    int menus = 0;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        ++menus;
        // Choosing nothing keeps the selection still, so the count of menus is the sole effect and
        // told_ stays empty.
        return 0;
    });
    const auto wait = [](UINT ms) {
        // Moving the clock makes the timer due and pumping delivers it; neither step is enough
        // without the other.
        plat::Clock::Advance(ms);
        Pump();
    };
    CZelCoolTabButton& list = *strip.GetButton(1202);
    Press(list, {2, 2});
    // The command runs on the press itself, not on the release.
    EXPECT_EQ(menus, 1);
    // Stops one millisecond short of the first delay, so the next single millisecond proves the
    // exact limit. Later repeats follow at the shorter step of kRepeatIntervalMs.
    wait(CZelCoolTabButton::kRepeatDelayMs - 1);
    EXPECT_EQ(menus, 1);
    wait(1);
    EXPECT_EQ(menus, 2);
    wait(CZelCoolTabButton::kRepeatIntervalMs);
    EXPECT_EQ(menus, 3);
    Move(list, {-20, 2});
    wait(CZelCoolTabButton::kRepeatIntervalMs);
    // Outside the button an interval passes without a menu, but the hold is not over: coming back
    // resumes the repeats without a new press.
    EXPECT_EQ(menus, 3);
    Move(list, {2, 2});
    wait(CZelCoolTabButton::kRepeatIntervalMs);
    EXPECT_EQ(menus, 4);
    Release(list, {2, 2});
    wait(CZelCoolTabButton::kRepeatDelayMs);
    EXPECT_EQ(menus, 4);
    // The button gives up the mouse capture on release, or later clicks would still go to it.
    EXPECT_EQ(::GetCapture(), HWND());
    EXPECT_TRUE(told_.empty());
}

TEST_F(CoolTabTest, TheItemMenuListsNumberedTabsAndMakesTheChoiceCurrent) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲", "乙", "丙", "丁"});
    strip.SetCurSel(2);
    std::vector<std::pair<std::string, bool>> entries;
    INT_PTR answer = 4;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        CMenu* menu = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            entries.emplace_back(text.GetString(), (menu->GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        return answer;
    });
    // Lists from index 1, with -1 as the other end meaning up to the last tab. Numbers follow the
    // place in the strip and not in the menu, so the first entry reads "2、乙" and command 4 selects
    // index 3.
    EXPECT_EQ(strip.TrackItemMenu(nullptr, 1, -1), 4);
    const std::vector<std::pair<std::string, bool>> expected{{"2、乙", false}, {"3、丙", true}, {"4、丁", false}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(strip.GetCurSel(), 3);
    answer = 0;
    // A dismissed menu returns 0 and leaves the selection on the tab chosen before.
    EXPECT_EQ(strip.TrackItemMenu(nullptr, -1, 2), 0);
    EXPECT_EQ(strip.GetCurSel(), 3);
    EXPECT_TRUE(told_.empty());
}

// ---- mouse

TEST_F(CoolTabTest, ClicksMakeTabsCurrentAndTellTheParent) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲", "乙", "丙"});
    // Clicks far enough apart not to make double clicks.
    const auto clickTab = [&](int index) {
        Click(strip, TabPoint(index));
        plat::Clock::Advance(1000);
    };
    clickTab(1);
    EXPECT_EQ(strip.GetCurSel(), 1);
    EXPECT_EQ(parentWnd_.activations, 1);
    // The current tab again: nothing, unless its flags ask for it.
    clickTab(1);
    strip.GetItemRecord(1)->flags |= CoolTabItem::kReportAgain;
    clickTab(1);
    DoubleClick(strip, TabPoint(2));
    std::vector<std::pair<WPARAM, int>> changes;
    for (const Told& told : told_) {
        EXPECT_EQ(told.message, g_msgChangeActiveTab);
        EXPECT_EQ(told.strip, &strip);
        changes.emplace_back(told.wParam, told.code);
    }
    // The first click reports tab 1, the second nothing, and the third reports it again because of
    // the flag. The double click gives two entries for tab 2: -1 for its first press and -2 for
    // the second.
    EXPECT_EQ(changes, (std::vector<std::pair<WPARAM, int>>{{1, -1}, {1, -1}, {2, -1}, {2, -2}}));
    EXPECT_EQ(strip.GetCurSel(), 2);
}

TEST_F(CoolTabTest, RightPressesReportTheTabUnderThePointerAndThePreviousOne) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲", "乙", "丙"});
    strip.SetCurSel(0);
    Click(strip, TabPoint(2), VK_RBUTTON);
    // This point is past the last of the three tabs but still on the strip, so no tab is hit.
    Click(strip, {590, 12}, VK_RBUTTON);
    ASSERT_EQ(told_.size(), 2u);
    EXPECT_EQ(told_[0].message, g_msgRButtonUpActiveTab);
    EXPECT_EQ(told_[0].wParam, 2u);
    // On a hit, wParam is the tab under the pointer and code the one that was current before, here
    // 0. On a miss both are -7 and the selection stays at 2.
    EXPECT_EQ(told_[0].code, 0);
    EXPECT_EQ(told_[1].message, g_msgRButtonUpActiveTab);
    EXPECT_EQ(static_cast<int>(told_[1].wParam), -7);
    EXPECT_EQ(told_[1].code, -7);
    EXPECT_EQ(strip.GetCurSel(), 2);
}

TEST_F(CoolTabTest, HoveringATabReportsItsItemUntilThePointerLeaves) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲", "乙"});
    strip.LoadMarketTabs(0x2);
    Move(strip, TabPoint(1));
    EXPECT_EQ(strip.GetHoverItem(), 1);
    ASSERT_EQ(told_.size(), 1u);
    // While hovering, wParam carries the address of the item record, unlike a click, where it is
    // the tab's index.
    EXPECT_EQ(told_[0].wParam, reinterpret_cast<WPARAM>(strip.GetItemRecord(1)));
    EXPECT_EQ(told_[0].code, CoolTabNotify::kHover);
    Move(strip, TabPoint(1) + CPoint(1, 0));
    // Another move over the same tab reports again; reports are not limited to the moment of
    // entering.
    EXPECT_EQ(told_.size(), 2u);
    Move(strip, Centre(*strip.LeftItems()[0]));
    // A side item counts as leaving the tabs: the hover index is cleared and no message is sent.
    EXPECT_EQ(strip.GetHoverItem(), -1);
    Move(strip, TabPoint(0));
    EXPECT_EQ(strip.GetHoverItem(), 0);
    Move(top_, {780, 100});
    // Gives the strip the chance to receive the news that the pointer has left, which clears the
    // hover index without a further report.
    Pump();
    EXPECT_EQ(strip.GetHoverItem(), -1);
    EXPECT_EQ(told_.size(), 3u);
}

TEST_F(CoolTabTest, SideItemsRunTheirActionsAndTellTheParentExceptMenuGroupsAndLinks) {
    RecordedActions actions;
    // A reference to the service's own pointer, so the exchange below installs the recorder where
    // the strip will find it.
    CoolTabItemActions*& installed = GetViewServices().coolTabItemActions;
    CoolTabItemActions* previous = std::exchange(installed, &actions);
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲"});
    strip.LoadMarketTabs(0x2 | 0x2000);
    strip.InsertItem(CZelCoolTab::kInsertLeftItem, 0, "分组", CoolTabItem::kMenuGroupId);
    strip.InsertItem(CZelCoolTab::kInsertLeftItem, 0, "链接", CoolTabItem::kLinkId);
    Paint();
    Click(strip, Centre(*strip.LeftItems()[0]));
    Click(strip, Centre(*strip.LeftItems()[0]), VK_RBUTTON);
    Click(strip, Centre(*strip.RightItems()[0]));
    Click(strip, Centre(*strip.LeftItems()[1]));
    Click(strip, Centre(*strip.LeftItems()[2]));
    // All five presses run an action, in the order made; a right press on the first item runs its
    // action just like a left one.
    EXPECT_EQ(actions.ids, (std::vector<int>{2, 2, 0x2000, CoolTabItem::kMenuGroupId, CoolTabItem::kLinkId}));
    // Five presses but three messages: those on the menu group and the link are not passed on to
    // the parent.
    ASSERT_EQ(told_.size(), 3u);
    EXPECT_EQ(told_[0].wParam, reinterpret_cast<WPARAM>(strip.LeftItems()[0].get()));
    EXPECT_EQ(told_[0].code, CoolTabNotify::kItemPress);
    EXPECT_EQ(told_[1].code, CoolTabNotify::kItemRightPress);
    EXPECT_EQ(told_[2].wParam, reinterpret_cast<WPARAM>(strip.RightItems()[0].get()));
    EXPECT_EQ(strip.GetCurSel(), -1);
    // The recorder is a local object, so the services must not keep pointing at it after the test.
    installed = previous;
}

// ---- painting

TEST_F(CoolTabTest, EachLookPaintsItsBackgroundBandAndCurrentTab) {
    struct Case {
        DWORD style;
        POINT background;
        COLORREF backgroundColour;
        POINT band;
    };
    // The text of a tab that is not current stands out from its background.
    const auto textPixels = [&](CZelCoolTab& strip, COLORREF colour) {
        // Tab 2 is used because tab 1 is made current below. Shrinking the rectangle by 3 on each
        // side keeps borders out of the count.
        CRect tab = strip.GetItemRecord(2)->rect;
        tab.DeflateRect(3, 3);
        int found = 0;
        for (int y = tab.top; y < tab.bottom; ++y) {
            // A comparison adds 0 or 1, so found is the number of pixels of exactly this colour.
            for (int x = tab.left; x < tab.right; ++x) found += ScreenPixel(strip, {x, y}) == colour;
        }
        return found;
    };
    // Bit 0x8000 decides between the dark and the white background, and the style with 0x20000 set
    // has its band at the bottom, y 23 instead of 1.
    for (const Case& c : {Case{0x88000, {300, 12}, RGB(0x48, 0x48, 0x48), {300, 1}},
                          Case{0x80000, {300, 12}, RGB(0xFF, 0xFF, 0xFF), {300, 1}},
                          Case{0xA8000, {300, 12}, RGB(0x48, 0x48, 0x48), {300, 23}},
                          Case{0x8C000, {300, 12}, RGB(0x48, 0x48, 0x48), {300, 0}}}) {
        CZelCoolTab& strip = MakeStrip(c.style, {"甲", "乙", "丙"});
        strip.SetCurSel(1);
        Paint();
        EXPECT_EQ(ScreenPixel(strip, c.background), c.backgroundColour) << std::hex << c.style;
        const bool dark = (c.style & 0x8000) != 0;
        // A COLORREF holds blue in the high byte, so 0xE9F3F7 equals RGB(0xF7, 0xF3, 0xE9). Asking
        // for more than five pixels avoids depending on the exact shape of the characters.
        EXPECT_GT(textPixels(strip, dark ? 0xE9F3F7 : RGB(0, 0, 0)), 5) << std::hex << c.style;
        // In the same byte order this is RGB(0x88, 0xA4, 0xBE), and it is the same for all four
        // styles.
        EXPECT_EQ(ScreenPixel(strip, c.band), 0xBEA488u) << std::hex << c.style;
        const CRect current = strip.GetItemRecord(1)->rect;
        // The fill of the current tab is checked at one point near its corner, and just for
        // single-row strips.
        const bool multiRow = (c.style & CZelCoolTab::kMultiRow) != 0;
        if (!multiRow) {
            EXPECT_EQ(ScreenPixel(strip, {current.left + 2, current.top + 2}), 0xC8D0D4u) << std::hex << c.style;
        }
    }
}

TEST_F(CoolTabTest, TheStockCodeShowsUnderTheFirstLeftItemOfTwoRows) {
    CZelCoolTab& strip = MakeStrip(0x8C000);
    // Made taller than the usual 24 so that there is room under the first item to search.
    strip.MoveWindow(0, 0, 600, 60);
    strip.LoadMarketTabs(0x1);
    const auto yellowBelowFirstItem = [&] {
        // Paints first, so the pixels match the code and market type set just before the call.
        Paint();
        const CRect& first = strip.LeftItems()[0]->rect;
        for (int y = first.bottom + 3; y < 60; ++y) {
            for (int x = first.left; x < first.right; ++x) {
                // One yellow pixel settles it; the search starts three pixels below the item, so
                // the item's own drawing does not count.
                if (ScreenPixel(strip, {x, y}) == RGB(0xFF, 0xFF, 0x00)) return true;
            }
        }
        return false;
    };
    strip.GetStockCode().SetCode("600000");
    EXPECT_FALSE(yellowBelowFirstItem());  // a code without a market type is not drawn
    strip.GetStockCode().marketType = 0x1101;
    EXPECT_TRUE(yellowBelowFirstItem());
}

TEST_F(CoolTabTest, MultiRowStripsWithFewTabsPaint) {
    // Passing means that the paint returns. These are the counts where splitting the tabs over two
    // rows leaves a row empty or with a single tab.
    for (int tabs : {0, 1, 2}) {
        CZelCoolTab& strip = MakeStrip(0x8C000);
        for (int i = 0; i < tabs; ++i) strip.InsertItem(0, i, "页");
        Paint();  // two rows from the start, so one tab per row
    }
}

// ---- list-box mode

TEST_F(CoolTabTest, InListBoxModeTheTabsAreRowsOfTheIndexList) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲"});
    EXPECT_FALSE(strip.IsListMode());
    // False reports that nothing changed, as the strip was not in list mode.
    EXPECT_FALSE(strip.SetListMode(FALSE));
    ASSERT_TRUE(strip.SetListMode(TRUE));
    ASSERT_TRUE(strip.IsListMode());
    CKxListBoxIndex* list = strip.GetListBox();
    EXPECT_EQ(list->GetDlgCtrlID(), 1001);
    // Masking first requires every one of these bits and ignores others that the window may have.
    EXPECT_EQ(list->GetStyle() & 0x50010110u, 0x50010110u);
    CRect place;
    list->GetWindowRect(&place);
    strip.ScreenToClient(&place);
    EXPECT_EQ(place, CRect(0, 0, 600, 24));
    InfoIndexRecord record;
    // The title is written straight into the record's bytes at its offset, where Title() reads it
    // back below.
    std::strcpy(reinterpret_cast<char*>(record.bytes + InfoIndexRecord::kTitleOffset), "公司公告");
    EXPECT_EQ(strip.InsertItem(0, 0, "", -1, record.bytes), 0);
    // Again index 0, but the result is 1: rows are added at the end whatever index is given.
    EXPECT_EQ(strip.InsertItem(0, 0, "", -1, record.bytes), 1);
    // A row needs a record behind it; text alone is refused with -1 and adds nothing.
    EXPECT_EQ(strip.InsertItem(0, 0, "无记录"), -1);
    EXPECT_EQ(strip.GetItemCount(), 2);
    // Rows have no tab record, so in this mode their data has to be fetched through GetItem.
    EXPECT_EQ(strip.GetItemRecord(0), nullptr);
    TCITEM item;
    item.mask = TCIF_PARAM | TCIF_IMAGE;
    ASSERT_TRUE(strip.GetItem(1, &item));
    EXPECT_EQ(reinterpret_cast<const InfoIndexRecord*>(item.lParam)->Title(), "公司公告");
    EXPECT_EQ(item.iImage, -1);
    EXPECT_EQ(strip.SetCurSel(1), 1);
    EXPECT_EQ(strip.GetCurSel(), 1);
    // The strip has no row height of its own in list mode and says so with -1 in both directions.
    EXPECT_EQ(strip.CalcRowHeight(), CSize(-1, -1));
    EXPECT_TRUE(strip.DeleteAllItems());
    EXPECT_EQ(strip.GetItemCount(), 0);
    ASSERT_TRUE(strip.SetListMode(FALSE));
    EXPECT_FALSE(list->IsWindowVisible());
    // The tab "甲" was kept aside all along: DeleteAllItems emptied the rows, and leaving list mode
    // brings the tab back.
    EXPECT_EQ(strip.GetItemCount(), 1);
}

// ---- storing

TEST_F(CoolTabTest, StoringKeepsEveryTabButTheCurrentWithTheContentTheParentStores) {
    CZelCoolTab& strip = MakeStrip(0x88000, {"甲"});
    std::string bytes;
    const auto store = [&] {
        CMemFile file;
        {
            // The inner block destroys the archive before the file is measured, because a CArchive
            // buffers its output and writes the rest on closing.
            CArchive ar(&file, CArchive::store);
            strip.Serialize(ar);
        }
        bytes.assign(static_cast<std::size_t>(file.GetLength()), '\0');
        // Writing left the position at the end, so without going back nothing would be read.
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    };
    // With one tab and no selection the strip stores a single zero byte, which says that no tabs
    // follow.
    store();
    EXPECT_EQ(bytes, std::string(1, '\0'));

    // Four different bytes make the order visible: on this little-endian platform the value is
    // stored as 11 22 33 44.
    LONG content = 0x44332211;
    strip.InsertItem(0, 1, "乙", -1, &content);
    strip.InsertItem(0, 2, "丙");
    strip.SetCurSel(2);
    store();
    // 1, two tabs: "甲" without content, "乙" with it.
    const std::string expected = std::string("\x01\x02\x00\x00\x00", 5) + "\x02" "\xbc\xd7" + std::string(1, '\0') +
                                 "\x02" "\xd2\xd2" + "\x01" + "\x11\x22\x33\x44";
    // Seventeen bytes in all: the leading 1 and a four-byte count, then 4 for "甲" (length 2, two
    // bytes, 0 for no content) and 8 for "乙" (length, two bytes, 1 and the LONG). "丙" is current
    // and left out.
    EXPECT_EQ(bytes, expected);

    // Loading hands the contents to the parent and adds no tab.
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        strip.Serialize(ar);
    }
    // One entry, since of the two stored tabs only "乙" had its content mark set.
    EXPECT_EQ(parentWnd_.loaded, (std::vector<LONG>{0x44332211}));
    EXPECT_EQ(strip.GetItemCount(), 3);
}

// ---- creation

TEST_F(CoolTabTest, AStripMadeByClassNameDeletesItselfWithItsWindow) {
    // Held by a plain pointer on purpose: the strip belongs to its window, and a smart pointer
    // here would delete it a second time.
    CObject* object = CRuntimeClass::CreateObject("CZelCoolTab");
    auto* strip = dynamic_cast<CZelCoolTab*>(object);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetTabStyle(), CZelCoolTab::kDefaultStyle);
    ASSERT_TRUE(strip->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), &parentWnd_, 5));
    EXPECT_EQ(strip->GetButton(1202) != nullptr, true);
    // The object is gone after this call, so nothing may use strip any more.
    strip->DestroyWindow();  // the sanitizer sees a leak otherwise
}

// ---- settings

// The settings menu lists the user's report-tab sections (copied from the
// shipped file when the user has none) by category, the current one
// marked; the hidden section keeps its command; a choice reloads.
TEST_F(CoolTabTest, TheSettingsMenuLoadsTheChosenMarketSection) {
    // Has to be in place before the settings menu first opens, as the user's file is copied from
    // it.
    commtest::WriteProgramFile(GetAppPath(kPathSetting) + "ReportTab.ini",
                               "[1000]\na=82;100;1101\n[股票风格]\n[2000]\n[自定]\n");
    parentWnd_.container = true;
    parentWnd_.captionKey = "2000";
    CZelCoolTab& strip = MakeStrip(0x88000 | CZelCoolTab::kSettingsButton);
    std::vector<MenuEntry> entries;
    UINT answer = 27873;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        entries = EntriesOf(request.menu);
        return answer;
    });
    // The choice comes back as a posted command.
    const auto openSettings = [&] {
        Click(*strip.GetButton(CZelCoolTabButton::kSettingsButton), {2, 2});
        // Without pumping, the posted command would still be waiting and no reload would have been
        // recorded.
        Pump();
    };
    openSettings();
    // Commands follow the place of the section in the file, counted from 27870: "1000" is 27870,
    // the hidden one takes 27871, "2000" is 27872 and "自定" 27873. Leaving the hidden section out
    // of the menu does not shift the others.
    const std::vector<MenuEntry> expected{{"设置", 27881, false},
                                          {"", 0, false},
                                          {"沪深股票", 27870, false},
                                          {"香港股市", 27872, true},
                                          {"自定", 27873, false}};
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(plat::PathExists((GetAppPath(kPathSetting) + "ReportTabUsr.ini").str()));
    answer = 27872;
    openSettings();
    answer = 27871;  // the hidden section's command: no text, nothing
    openSettings();
    using Reload = CStripParent::Reload;
    // Three menus but two reloads. The section name itself is the key, no lines are passed and no
    // tab is named.
    EXPECT_EQ(parentWnd_.reloads, (std::vector<Reload>{{1, "自定", {}, -1}, {1, "2000", {}, -1}}));
}

// A container that allows it edits its own lines in the common tabs
// dialog, or adds the block the wizard picks unless a line names it.
TEST_F(CoolTabTest, AContainerThatAllowsTabSettingsEditsItsOwnLines) {
    parentWnd_.container = true;
    parentWnd_.allowsSettings = true;
    parentWnd_.lines = {"自选板块=82;300;;40"};
    CZelCoolTab& strip = MakeStrip(0x88000 | CZelCoolTab::kSettingsButton);
    std::vector<MenuEntry> entries;
    UINT menuAnswer = 1;
    CString wizardName;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) {
            entries = EntriesOf(request.menu);
            return menuAnswer;
        }
        if (auto* tabs = dynamic_cast<CQorTabManageSet*>(request.object)) {
            EXPECT_EQ(tabs->m_nMode, CQorTabManageSet::kContainerMode);
            // The dialog must start from the lines the parent supplied; the line added next shows
            // that an edit finds its way back.
            EXPECT_EQ(tabs->m_definitionLines, parentWnd_.lines);
            tabs->m_definitionLines.push_back("新=82;200;1101;新");
            return IDOK;
        }
        // The null check comes first, since a request may come without an object and IsKindOf
        // needs one.
        if (request.object == nullptr || !request.object->IsKindOf(RUNTIME_CLASS(QORBlockWIZDlg))) return std::nullopt;
        auto* wizard = dynamic_cast<QORBlockWIZDlg*>(request.object);
        wizard->name = wizardName;
        // An empty name plays the part of a cancelled wizard.
        return wizardName.IsEmpty() ? IDCANCEL : IDOK;
    });
    Click(*strip.GetButton(CZelCoolTabButton::kSettingsButton), {2, 2});
    EXPECT_EQ(entries, (std::vector<MenuEntry>{{"设置Tab标签", 1, false}, {"设置商品分类", 2, false}}));
    menuAnswer = 2;
    // The parent records reloads without changing its lines, so each name meets the same single
    // line. The empty one cancels, "自选板块" is already there, and "自选板块X" must count as new although
    // it begins with an existing name.
    for (const char* name : {"", "自选板块", "自选板块X", "AB"}) {
        wizardName = name;
        Click(*strip.GetButton(CZelCoolTabButton::kSettingsButton), {2, 2});
    }
    // Now a line differs from the wizard's name in case alone, and that is enough to count as the
    // same block.
    parentWnd_.lines.push_back("ab=82;200;1101;ab");
    wizardName = "AB";
    Click(*strip.GetButton(CZelCoolTabButton::kSettingsButton), {2, 2});
    using Reload = CStripParent::Reload;
    // Six clicks, five reloads, as the cancelled wizard causes none. The dialog's reload selects
    // no tab (-1). A known block passes the lines unchanged with its index, 0 or 1; a new one is
    // appended and selected at index 1.
    const std::vector<Reload> expected{
        {2, "", {"自选板块=82;300;;40", "新=82;200;1101;新"}, -1},
        {2, "", {"自选板块=82;300;;40"}, 0},
        {2, "", {"自选板块=82;300;;40", "自选板块X=82;200;1101;自选板块X"}, 1},
        {2, "", {"自选板块=82;300;;40", "AB=82;200;1101;AB"}, 1},
        {2, "", {"自选板块=82;300;;40", "ab=82;200;1101;ab"}, 1},
    };
    EXPECT_EQ(parentWnd_.reloads, expected);
}

// Elsewhere "设置" opens the common tabs of the current tab's category;
// OK shows the category edited.
TEST_F(CoolTabTest, CommonTabsOpenOnTheCurrentCategory) {
    parentWnd_.container = true;
    parentWnd_.captionKey = "5000";
    CZelCoolTab& strip = MakeStrip(0x88000 | CZelCoolTab::kSettingsButton);
    CString category;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Picks "设置" in the popup, which leads to the dialog handled below.
        if (request.kind == plat::ModalKind::PopupMenu) return 27881;
        auto* tabs = dynamic_cast<CQorTabManageSet*>(request.object);
        if (tabs == nullptr) return std::nullopt;
        // Read before the dialog is confirmed, so this is the category it was opened with and not
        // one chosen in it.
        category = tabs->m_strCategory;
        return IDOK;
    });
    Click(*strip.GetButton(CZelCoolTabButton::kSettingsButton), {2, 2});
    Pump();
    EXPECT_EQ(category, "国际指数");
    using Reload = CStripParent::Reload;
    // OK without a change of category reloads under the key the test started from.
    EXPECT_EQ(parentWnd_.reloads, (std::vector<Reload>{{1, "5000", {}, -1}}));
}

// The page button without a page frame offers "新建" and "打开"; a
// button's configuration is "caption;command;kind", incomplete: none.
TEST_F(CoolTabTest, ThePageMenuWithoutAFrameAndTheButtonConfigurations) {
    CZelCoolTab& strip = MakeStrip(0x88000 | CZelCoolTab::kPageButton | CZelCoolTab::kConfiguredButton);
    std::vector<MenuEntry> entries;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        entries = EntriesOf(request.menu);
        return 0;
    });
    Click(*strip.GetButton(CZelCoolTabButton::kPageButton), {2, 2});
    EXPECT_EQ(entries, (std::vector<MenuEntry>{{"新建", 40502, false}, {"打开", 40506, false}}));
    // A kind of -1 marks a button with no usable configuration.
    EXPECT_EQ(strip.GetButton(CZelCoolTabButton::kConfiguredButton)->GetKind(), -1);
    Click(*strip.GetButton(CZelCoolTabButton::kConfiguredButton), {2, 2});  // nothing to start
}

}  // namespace
