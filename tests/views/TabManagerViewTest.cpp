/*
 * Drives a tab manager inside a page frame and compares its window list, its strip and the window
 * that is really shown. Tabs go in through AddTab and are then switched, closed, stored or moved,
 * by direct calls or by the messages that carry the strip's notifications. The page views in the
 * tabs append stock changes to one list shared by the whole process, which SetUp empties, while
 * data requests are kept per view. Popup menus are answered by a modal hook, which also notes
 * their entries, so a test has to install it before it sends the message that opens a menu.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/CMemFile.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "tests/shell/TickerFixture.h"
#include "tests/views/AnalysisPageFixture.h"
#include "tests/views/LayoutBytes.h"
#include "views/CKxTabManagerView.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"

namespace tabmanagertest {

// What the page views of the tabs were told of stock changes.
struct StockChange {
    std::string view;
    // Compared by address, so an expected entry must hold the very object that the stock lookup
    // returns.
    const CStockInfo* stock;
    // The kind as the tab received it, with the relay bit the manager adds.
    int kind;
    bool operator==(const StockChange&) const = default;
};
// The views are created from their runtime class and get no recorder handed in, so they reach the
// list through this function. It outlives a single test and must be emptied before changes are
// compared.
std::vector<StockChange>& Changes() {
    static std::vector<StockChange> changes;
    return changes;
}

// The two view classes of the tabs: page views that record the stock
// changes they get.
class CQuoteTabView : public CViewCutPage {
    // AddTab is given a runtime class, not an object, so the view must be creatable through it.
    DECLARE_DYNCREATE(CQuoteTabView)
public:
    int ChangePageStock(CStockInfo* stock, int kind, WPARAM, LPARAM) override {
        Changes().push_back({GetName(), stock, kind});
        // Differs from the 8 of the chart view, so the manager's own result shows which tab's
        // answer it passed on.
        return 7;
    }
    std::string GetName() { return "quote"; }
    // The requests asked for when the tab is shown.
    std::vector<std::pair<int, const CStockInfo*>> requests;
    // Replaces the real request with a note of its arguments, so a test can check what would have
    // been asked for and for which stock.
    int RequestPageData(int kind, CStockInfo* stock, const PageRequestParams*) override {
        requests.emplace_back(kind, stock);
        return 0;
    }
};
IMPLEMENT_DYNCREATE(CQuoteTabView, CViewCutPage)

class CChartTabView : public CQuoteTabView {
    DECLARE_DYNCREATE(CChartTabView)
public:
    int ChangePageStock(CStockInfo* stock, int kind, WPARAM, LPARAM) override {
        Changes().push_back({"chart", stock, kind});
        return 8;
    }
};
IMPLEMENT_DYNCREATE(CChartTabView, CQuoteTabView)

// The manager of the page; counts the closing of its last tab.
class CTestTabManager : public CKxTabManagerView {
    DECLARE_DYNCREATE(CTestTabManager)
public:
    // Goes up when the kLastTabClosed message reaches the manager through its message map, so it
    // checks the message and not just the emptied list.
    int lastTabClosed = 0;

protected:
    LRESULT OnLastTabClosed(WPARAM, LPARAM) {
        ++lastTabClosed;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestTabManager, CKxTabManagerView)
BEGIN_MESSAGE_MAP(CTestTabManager, CKxTabManagerView)
    ON_MESSAGE(CKxTabManagerView::kLastTabClosed, &CTestTabManager::OnLastTabClosed)
END_MESSAGE_MAP()

namespace {

std::vector<std::string> TabTitles(CZelCoolTab* strip) {
    std::vector<std::string> titles;
    // Reads the stored item texts, not what is painted, so the titles are available while the
    // strip is hidden too.
    for (int index = 0; index < strip->GetItemCount(); ++index) titles.emplace_back(strip->GetItemRecord(index)->text);
    return titles;
}

// A page frame of the analysis page type whose view is a tab manager of
// 480 x 360 pixels.
class TabManagerViewTest : public viewstest::AnalysisPageTest {
protected:
    void SetUp() override {
        AnalysisPageTest::SetUp();
        Changes().clear();
        // Later lookups by type and code, such as 0x1201 with "000002" or 0x1100 with "000300",
        // find their stock only because these entries exist.
        shelltest::AddTickerMarket(0x1200, 1000,
                                   {{0x1201, "000001", "甲", 0}, {0x1201, "000002", "乙", 0}, {0x1201, "000003", "丙", 0}});
        shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "000300", "指", 0}});
        frame_ = OpenAnalysisPage(RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CTestTabManager));
        ASSERT_NE(frame_, nullptr);
        // Has to happen before a tab is added: once a tab is shown, the frame's active view is
        // that tab and no longer the manager.
        manager_ = dynamic_cast<CTestTabManager*>(frame_->GetActiveView());
        ASSERT_NE(manager_, nullptr);
        // The height of 360 is the reference for the layout checks; a content bottom below it
        // means that the strip took room.
        manager_->MoveWindow(0, 0, 480, 360);
        strip_ = manager_->GetTabStripWnd();
        ASSERT_NE(strip_, nullptr);
        Pump();
    }
    CViewCutPage* Add(CRuntimeClass* viewClass, const char* title, BOOL select = TRUE) {
        // Position -1 appends, so tab indexes follow the order of the Add calls.
        return manager_->AddTab(viewClass, title, select, -1);
    }
    // Three tabs, the last one shown.
    void AddThree() {
        // The chart view lands at index 1 between two quote views. With tab 1 active, the recorded
        // name then tells the active tab from the hidden ones.
        Add(RUNTIME_CLASS(CQuoteTabView), "甲");
        Add(RUNTIME_CLASS(CChartTabView), "乙");
        Add(RUNTIME_CLASS(CQuoteTabView), "丙");
    }
    // The notification lives on the stack, which works because SendMessage returns after the
    // handler has run. wParam is a tab index for clicks and an item pointer for kItemPress.
    LRESULT Notify(UINT message, WPARAM wParam, int code) {
        CoolTabNotify notify;
        notify.code = code;
        notify.strip = strip_;
        return manager_->SendMessage(message, wParam, reinterpret_cast<LPARAM>(&notify));
    }
    // The window that is shown and enabled among the tabs; several or none
    // give null.
    CWnd* ShownTab() {
        CWnd* shown = nullptr;
        for (CWnd* window : manager_->GetTabWindows()) {
            // A properly hidden tab is both invisible and disabled, and only such a window is
            // passed over.
            if (!window->IsWindowVisible() && !window->IsWindowEnabled()) continue;
            // A second candidate, or a window that is visible but disabled or the reverse, ends
            // the search with null, so a comparison with the expected tab fails.
            if (shown || !window->IsWindowVisible() || !window->IsWindowEnabled()) return nullptr;
            shown = window;
        }
        return shown;
    }
    void SetPageType(int type) {
        // Works on a copy and writes it back, so the other fields of the page entry keep their
        // values.
        PageEntry entry = frame_->GetPageEntry();
        entry.pageType = type;
        frame_->SetPageEntry(entry);
    }

    // These three are borrowed: the fixture looks them up in SetUp and does not delete them.
    CChildFrame* frame_ = nullptr;
    CTestTabManager* manager_ = nullptr;
    CZelCoolTab* strip_ = nullptr;
};

TEST_F(TabManagerViewTest, TabsOfTwoClassesKeepTheirWindowsInTabOrderAndOneIsShown) {
    // With no tab the active index is -1 and the active view null, and callers must be ready for
    // both.
    EXPECT_EQ(manager_->GetActiveTab(), -1);
    EXPECT_EQ(manager_->GetActiveTabView(), nullptr);
    // The mask leaves out other style bits, so the check covers the dark look and the edge alone:
    // a new manager starts with its strip at the bottom.
    EXPECT_EQ(strip_->GetTabStyle() & (CZelCoolTab::kDark | CKxTabManagerView::kStripEdgeMask),
              CZelCoolTab::kDark | CKxTabManagerView::kStripAtBottom);

    CViewCutPage* quote = Add(RUNTIME_CLASS(CQuoteTabView), "行情");
    ASSERT_NE(quote, nullptr);
    // One tab: the strip is hidden and disabled and leaves no room.
    EXPECT_FALSE(strip_->IsWindowVisible());
    EXPECT_FALSE(strip_->IsWindowEnabled());
    EXPECT_FALSE(manager_->TestViewFlags(viewflag::kShowTabs));
    EXPECT_EQ(ShownTab(), quote);

    CViewCutPage* chart = Add(RUNTIME_CLASS(CChartTabView), "分析");
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->IsKindOf(RUNTIME_CLASS(CChartTabView)));
    EXPECT_EQ(manager_->GetTabWindows(), (std::vector<CWnd*>{quote, chart}));
    // The item's data is the link from strip to window. It has to point at the same view as the
    // window list does at that index, or a click would show the wrong tab.
    EXPECT_EQ(strip_->GetItemRecord(0)->data, quote);
    EXPECT_EQ(strip_->GetItemRecord(1)->data, chart);
    EXPECT_EQ(strip_->GetItemRecord(1)->flags, CKxTabManagerView::kTabInsertFlags);
    EXPECT_EQ(TabTitles(strip_), (std::vector<std::string>{"行情", "分析"}));
    EXPECT_EQ(strip_->GetCurSel(), 1);
    EXPECT_EQ(manager_->GetActiveTab(), 1);
    // Manager, frame and focus must agree on the new tab. If one of them lagged behind, commands
    // or keys would go to a view that is not shown.
    EXPECT_EQ(manager_->GetActiveTabView(), chart);
    EXPECT_EQ(manager_->GetActivePageView(), chart);
    EXPECT_EQ(manager_->GetLastCreatedView(), chart);
    EXPECT_EQ(frame_->GetActiveView(), chart);
    EXPECT_EQ(ShownTab(), chart);
    EXPECT_EQ(CWnd::GetFocus(), chart);
    // Two tabs: the strip shows at the bottom and the shown tab fills the
    // rest.
    EXPECT_TRUE(strip_->IsWindowVisible());
    EXPECT_TRUE(manager_->TestViewFlags(viewflag::kShowTabs));
    CRect content;
    manager_->GetContentRect(&content);
    CRect tab;
    chart->GetWindowRect(&tab);
    // GetWindowRect gives screen coordinates while the content rectangle is relative to the
    // manager, so one is converted before they are compared.
    manager_->ScreenToClient(&tab);
    EXPECT_EQ(tab, content);
    EXPECT_LT(content.bottom, 360);

    // An unselected tab stays hidden; a class that makes no window adds
    // nothing.
    CViewCutPage* hidden = Add(RUNTIME_CLASS(CQuoteTabView), "后台", FALSE);
    EXPECT_FALSE(hidden->IsWindowVisible());
    EXPECT_FALSE(hidden->IsWindowEnabled());
    // Adding without selecting must leave the earlier tab active, although the window list grows
    // to three.
    EXPECT_EQ(manager_->GetActiveTabView(), chart);
    EXPECT_EQ(manager_->CreateTabView(RUNTIME_CLASS(COrielDoc)), nullptr);
    EXPECT_EQ(manager_->GetTabWindows().size(), 3u);
    EXPECT_EQ(strip_->GetItemCount(), 3);

    // The view flag and the edge move with the menu's command.
    EXPECT_EQ(manager_->UpdateTabStrip(CKxTabManagerView::kMoveStrip), 1);
    EXPECT_TRUE(manager_->TestViewFlags(viewflag::kTabsTop));
    EXPECT_EQ(strip_->GetTabStyle() & CKxTabManagerView::kStripEdgeMask, CKxTabManagerView::kStripAtTop);
    // Both rectangles are read again because moving the strip lays the page out anew: the room is
    // now taken at the top, so the content starts below 0.
    manager_->GetContentRect(&content);
    chart->GetWindowRect(&tab);
    manager_->ScreenToClient(&tab);
    EXPECT_EQ(tab, content);
    EXPECT_GT(content.top, 0);
}

// A new title is looked for inside the existing ones. Matching tabs are cut to the new title's
// length and numbered from 1 in strip order, and the new tab takes the next number.
TEST_F(TabManagerViewTest, EqualTitlesAreNumberedInStripOrder) {
    struct Case {
        std::vector<const char*> before;
        const char* title;
        std::vector<std::string> after;
    };
    // With "ABC" present, adding "BC" matches inside it; "ABC" is cut to two bytes, "AB", and
    // becomes "AB:1", while the new tab is "BC:2". Existing numbers fall to the same cut: "T:1"
    // shrinks to "T" before it is numbered again, so no "T:1:1" appears. For "A中" a cut at two
    // bytes would split "中", which leaves "A". An empty title matches nothing.
    const Case cases[] = {
        {{"T", "U"}, "T", {"T:1", "U", "T:2"}},
        {{"T:1", "U", "T:2"}, "T", {"T:1", "U", "T:2", "T:3"}},
        // A leading part, and a part further inside, cut to its length.
        {{"ABC"}, "AB", {"AB:1", "AB:2"}},
        {{"ABC"}, "BC", {"AB:1", "BC:2"}},
        {{"X"}, "", {"X", ""}},
        // Matches start at characters, and cuts keep whole characters:
        // "丂" ends in the byte of "@", "A中" has "中" one byte in.
        {{"丂"}, "@", {"丂", "@"}},
        {{"A中"}, "中", {"A:1", "中:2"}},
        {{"中国"}, "中", {"中:1", "中:2"}},
    };
    for (const Case& c : cases) {
        while (strip_->GetItemCount() > 0) manager_->RemoveTab(0);
        // Added unselected, since the case is about titles and needs no shown tab.
        for (const char* title : c.before) Add(RUNTIME_CLASS(CQuoteTabView), title, FALSE);
        // The titles as given, numbers and all.
        for (int index = 0; index < strip_->GetItemCount(); ++index) {
            // AddTab may have numbered these titles as they went in, so the row's own texts are
            // written over the result before the tab under test is added.
            strip_->GetItemRecord(index)->text = c.before[static_cast<std::size_t>(index)];
        }
        Add(RUNTIME_CLASS(CQuoteTabView), c.title, FALSE);
        EXPECT_EQ(TabTitles(strip_), c.after) << c.title;
    }
}

TEST_F(TabManagerViewTest, TheStripSwitchesTabsByClickNotificationAndKeys) {
    AddThree();
    // A copy of the list, so the expected windows stay known after tabs are closed and the
    // manager's own list shrinks.
    const std::vector<CWnd*> tabs = manager_->GetTabWindows();
    Pump();
    const CRect first = strip_->GetItemRecord(0)->rect;
    // The click below goes to the middle of this rectangle, so without a laid-out item the rest of
    // the test would mean nothing.
    ASSERT_FALSE(first.IsRectEmpty());
    Click(*strip_, first.CenterPoint());
    EXPECT_EQ(manager_->GetActiveTab(), 0);
    EXPECT_EQ(ShownTab(), tabs[0]);
    EXPECT_EQ(frame_->GetActiveView(), tabs[0]);

    EXPECT_EQ(Notify(g_msgChangeActiveTab, 1, CoolTabNotify::kClick), 1);
    EXPECT_EQ(ShownTab(), tabs[1]);
    // The three tabs have indexes 0 to 2. Index 7, -1 and the first one past the end, 3, are
    // refused with 0, and the shown tab stays as it was.
    EXPECT_EQ(Notify(g_msgChangeActiveTab, 7, CoolTabNotify::kClick), 0);
    EXPECT_EQ(Notify(g_msgChangeActiveTab, static_cast<WPARAM>(-1), CoolTabNotify::kClick), 0);
    EXPECT_EQ(manager_->ActivateTab(3), 0);
    EXPECT_EQ(manager_->ActivateTab(-1), 0);
    EXPECT_EQ(ShownTab(), tabs[1]);

    // The keypad's plus and minus step through the tabs and wrap; any other
    // key shows the current tab again and gives it the focus.
    const struct {
        UINT key;
        int from;
        int to;
    } keys[] = {{VK_ADD, 1, 2}, {VK_ADD, 2, 0}, {VK_SUBTRACT, 0, 2}, {VK_SUBTRACT, 2, 1}, {VK_F12, 1, 1}};
    // A step starts where the one before ended, 1, 2, 0, 2, 1 and 1 again, so the order of the
    // table matters.
    for (const auto& step : keys) {
        ASSERT_EQ(strip_->GetCurSel(), step.from);
        // The focus is put on the manager first, so finding it on the tab afterwards proves that
        // the key handling moved it.
        manager_->SetFocus();
        manager_->SendMessage(WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(strip_->GetCurSel(), step.to) << step.key;
        EXPECT_EQ(ShownTab(), tabs[static_cast<std::size_t>(step.to)]) << step.key;
        EXPECT_EQ(CWnd::GetFocus(), tabs[static_cast<std::size_t>(step.to)]) << step.key;
    }

    // The strip's list button chooses among all tabs; its close button
    // closes the current one.
    std::vector<std::string> entries;
    // The hook stays in force until the end of the test and answers the list button's menu after
    // copying its entries.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        CMenu* menu = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            entries.emplace_back(text.GetString());
        }
        // Menu choices count from one: 3 picks the tab at index 2. Index 1 is current after the
        // keys, so the choice makes a visible change.
        return 3;
    });
    // For kItemPress the manager goes by the pressed item's id, so a locally built item with the
    // right id stands for the real button.
    CoolTabItem listButton(CKxTabManagerView::kListButtonItem, "", -1, nullptr, 0);
    EXPECT_EQ(Notify(g_msgChangeActiveTab, reinterpret_cast<WPARAM>(&listButton), CoolTabNotify::kItemPress), 1);
    EXPECT_EQ(entries, (std::vector<std::string>{"1、甲", "2、乙", "3、丙"}));
    EXPECT_EQ(ShownTab(), tabs[2]);
    CoolTabItem closeButton(CKxTabManagerView::kCloseButtonItem, "", -1, nullptr, 0);
    // The tab chosen from the list, index 2, is the current one and is closed; the two before it
    // stay in order.
    EXPECT_EQ(Notify(g_msgChangeActiveTab, reinterpret_cast<WPARAM>(&closeButton), CoolTabNotify::kItemPress), 1);
    EXPECT_EQ(manager_->GetTabWindows(), (std::vector<CWnd*>{tabs[0], tabs[1]}));
    // An item that is neither the list nor the close button is answered with 0.
    CoolTabItem other(0, "", -1, nullptr, 0);
    EXPECT_EQ(Notify(g_msgChangeActiveTab, reinterpret_cast<WPARAM>(&other), CoolTabNotify::kItemPress), 0);
}

// Closing the tab at index i shows the one at i - 1, or index 0 when the first is closed.
// CloseCurrentTab returns 1 while tabs remain and 0 once the last has gone.
TEST_F(TabManagerViewTest, ClosingShowsTheLeftNeighbourAndTheLastCloseIsTold) {
    AddThree();
    const std::vector<CWnd*> tabs = manager_->GetTabWindows();
    // The handle is kept because the view must not be used once its window is destroyed; IsWindow
    // can still be asked about a dead handle.
    const HWND middle = tabs[1]->m_hWnd;
    manager_->ActivateTab(1);
    EXPECT_EQ(manager_->CloseCurrentTab(), 1);
    // The closed view outlives the message that may have closed it.
    EXPECT_FALSE(tabs[1]->IsWindowVisible());
    // The destruction is deferred, so messages have to run before the window is really gone. The
    // window list and the strip no longer hold the tab at that point.
    Pump();
    EXPECT_FALSE(::IsWindow(middle));
    EXPECT_EQ(manager_->GetTabWindows(), (std::vector<CWnd*>{tabs[0], tabs[2]}));
    EXPECT_EQ(TabTitles(strip_), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(ShownTab(), tabs[0]);
    EXPECT_EQ(strip_->GetCurSel(), 0);

    // Closing the first shows the new first.
    EXPECT_EQ(manager_->CloseCurrentTab(), 1);
    // The old second tab has moved up to index 0. It is also the only one left, so the strip hides
    // again.
    EXPECT_EQ(ShownTab(), tabs[2]);
    EXPECT_EQ(manager_->GetActiveTabView(), tabs[2]);
    EXPECT_FALSE(strip_->IsWindowVisible());

    EXPECT_EQ(manager_->CloseCurrentTab(), 0);
    EXPECT_TRUE(manager_->GetTabWindows().empty());
    EXPECT_EQ(strip_->GetItemCount(), 0);
    EXPECT_EQ(manager_->GetActiveTabView(), nullptr);
    // Exactly one message is sent, for the third close and not for the two before it.
    EXPECT_EQ(manager_->lastTabClosed, 1);
    // With no tabs left, removing index 0 is refused with 0.
    EXPECT_EQ(manager_->RemoveTab(0), 0);
}

TEST_F(TabManagerViewTest, ADoubleClickClosesATabExceptOnMultiUnitPages) {
    struct Case {
        int pageType;
        // How many window handles the frame's list of page views holds during the case.
        std::size_t units;
        bool closes;
    };
    // A reference to the frame's own list, which the cases overwrite; the copy below is what puts
    // it back afterwards.
    std::vector<HWND>& units = frame_->PageViews();
    const std::vector<HWND> listed = units;
    // The split page marks out the range: with 1 and with 20 units a double click leaves the tab
    // open, with 0 and with 21 it closes it. The report page closes even with one unit.
    for (const Case& c : {Case{29856, 1, false}, Case{-1, 1, false}, Case{kPageTypeSplit, 1, false},
                          Case{kPageTypeSplit, 20, false}, Case{kPageTypeSplit, 21, true}, Case{kPageTypeSplit, 0, true},
                          Case{kPageTypeReport, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.pageType << " with " << c.units);
        while (strip_->GetItemCount() < 3) Add(RUNTIME_CLASS(CQuoteTabView), "甲");
        SetPageType(c.pageType);
        // The list is filled with the manager's own handle over and over, since the cases differ
        // in the number of entries and not in which windows they are.
        units.assign(c.units, manager_->m_hWnd);
        EXPECT_EQ(Notify(g_msgChangeActiveTab, 2, CoolTabNotify::kDoubleClick), c.closes ? 1 : 0);
        EXPECT_EQ(strip_->GetItemCount(), c.closes ? 2 : 3);
    }
    units = listed;
    SetPageType(kPageTypeReport);
    // The last case closed one of three tabs, so this leaves one. The page type is one that allows
    // closing, which makes the single tab the sole reason for the refusal below.
    manager_->CloseCurrentTab();
    // One tab left: a double click does nothing.
    EXPECT_EQ(Notify(g_msgChangeActiveTab, 0, CoolTabNotify::kDoubleClick), 0);
    EXPECT_EQ(strip_->GetItemCount(), 1);
}

TEST_F(TabManagerViewTest, AShownTabAsksForItsStockQuietlyForAnIndex) {
    auto* stock = static_cast<CQuoteTabView*>(Add(RUNTIME_CLASS(CQuoteTabView), "甲"));
    auto* index = static_cast<CQuoteTabView*>(Add(RUNTIME_CLASS(CQuoteTabView), "指"));
    // The codes are set after both tabs were added. The expected lists hold one request per tab,
    // so the selecting done by Add must not have recorded any.
    stock->GetPageInfo()->stockCode = shelltest::TickerCode(0x1201, "000002");
    index->GetPageInfo()->stockCode = shelltest::TickerCode(0x1100, "000300");
    // The index tab is current after Add, so clicking 0 and then 1 shows both tabs once.
    Notify(g_msgChangeActiveTab, 0, CoolTabNotify::kClick);
    Notify(g_msgChangeActiveTab, 1, CoolTabNotify::kClick);
    using Requests = std::vector<std::pair<int, const CStockInfo*>>;
    EXPECT_EQ(stock->requests, (Requests{{CViewCutPage::kRequestLinkedAndOwn, stock->GetCurrentStockInfo()}}));
    EXPECT_EQ(index->requests, (Requests{{CViewCutPage::kRequestWithoutShowing, index->GetCurrentStockInfo()}}));
    // Without this the comparison above would also pass if no stock had been found, with null on
    // both sides.
    EXPECT_NE(stock->requests[0].second, nullptr);
}

TEST_F(TabManagerViewTest, TheStripMenuShowsOnlyOnTheSplitAnalysisPage) {
    AddThree();
    std::vector<std::pair<std::string, bool>> entries;
    // The hook captures this by reference, so the test changes the menu's answer by assigning to
    // it.
    UINT answer = CKxTabManagerView::kStripTopCommand;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        CMenu* menu = CMenu::FromHandle(request.menu);
        // Emptied per menu, so the entries belong to the latest one.
        entries.clear();
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            entries.emplace_back(text.GetString(), (menu->GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        return static_cast<INT_PTR>(answer);
    });
    const WPARAM noTab = static_cast<WPARAM>(CoolTabNotify::kNoTab);
    // A right press beside the tabs. The entries are noted before the chosen command runs, so the
    // check mark is still off here although the flag is set afterwards.
    EXPECT_EQ(Notify(g_msgRButtonUpActiveTab, noTab, CoolTabNotify::kNoTab), 1);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{
                           {"返回", false}, {"标签顶部显示", false}, {"关闭当前页面", false}}));
    EXPECT_TRUE(manager_->TestViewFlags(viewflag::kTabsTop));
    // An answer of 0 stands for a menu closed without a choice. The message still returns 1 and
    // the strip stays at the top, so the second entry now carries the check mark.
    answer = 0;
    EXPECT_EQ(Notify(g_msgRButtonUpActiveTab, noTab, CoolTabNotify::kNoTab), 1);
    EXPECT_TRUE(entries[1].second);

    // A right press on a tab reports as a change of tab, without the menu.
    entries.clear();
    // Tab 2 was current after AddThree. The press makes tab 0 current and the message returns 0.
    EXPECT_EQ(Notify(g_msgRButtonUpActiveTab, 0, 2), 0);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(manager_->GetActiveTab(), 0);

    SetPageType(kPageTypeReport);
    // On another page type the same press opens no menu and returns 0.
    EXPECT_EQ(Notify(g_msgRButtonUpActiveTab, noTab, CoolTabNotify::kNoTab), 0);
    EXPECT_TRUE(entries.empty());
}

TEST_F(TabManagerViewTest, StockChangesReachEveryTabAndTheActiveOneGetsTheLinkedStock) {
    AddThree();
    manager_->ActivateTab(1);
    const auto stock = [](WORD type, const char* code) {
        const StockCode named = shelltest::TickerCode(type, code);
        return FindStockByCode(&named, FALSE);
    };
    CStockInfo* first = stock(0x1201, "000001");
    CStockInfo* second = stock(0x1201, "000002");
    CStockInfo* third = stock(0x1201, "000003");
    CStockInfo* index = stock(0x1100, "000300");
    ASSERT_TRUE(first && second && third && index);
    // The manager adds its relay bit to the kind it was given, so tabs receive 5 with that bit set
    // and not a plain 5.
    constexpr int kKind = 5 | CKxTabManagerView::kRelayedChange;

    // Without code linkage the active tab gets the stock itself.
    EXPECT_EQ(manager_->ChangePageStock(first, 5, 0, 0), 8);
    EXPECT_EQ(Changes(), (std::vector<StockChange>{{"quote", first, kKind}, {"quote", first, kKind},
                                                   {"chart", first, kKind}}));

    // Linked, with no "StockToStock.ini": the stock itself.
    manager_->SetViewFlags(CKxTabManagerView::kViewFlagCodeLink, FALSE);
    EXPECT_EQ(manager_->MapLinkedStock(first), first);

    const CString file = GetAppPath(kPathSetting) + "StockToStock.ini";
    // Key and value are a hexadecimal type, a dot and the code. The second pair has a key for a
    // stock that was never registered.
    IniWriteString("code", "1201.000001", "1201.000002", file);
    IniWriteString("code", "1201.000009", "1201.000003", file);
    EXPECT_EQ(manager_->MapLinkedStock(first), second);
    // The table is searched both ways: the first stock is found as a key and gives the value, the
    // second is found as a value and gives the key.
    EXPECT_EQ(manager_->MapLinkedStock(second), first);
    // The third stock is the value of "1201.000009", which names no known stock, so the partner is
    // null. Once the file exists there is no falling back to the stock itself.
    EXPECT_EQ(manager_->MapLinkedStock(third), nullptr);
    EXPECT_EQ(manager_->MapLinkedStock(nullptr), nullptr);

    Changes().clear();
    manager_->ChangePageStock(first, 5, 0, 0);
    manager_->ChangePageStock(third, 5, 0, 0);
    manager_->ChangePageStock(index, 5, 0, 0);
    // Hidden tabs get the stock as given and the active one gets its partner: second for first,
    // null for third. The index adds a single entry, because it is not relayed to the hidden tabs,
    // and it has no partner in the file, so the chart view gets null.
    EXPECT_EQ(Changes(), (std::vector<StockChange>{{"quote", first, kKind},
                                                   {"quote", first, kKind},
                                                   {"chart", second, kKind},
                                                   {"quote", third, kKind},
                                                   {"quote", third, kKind},
                                                   {"chart", nullptr, kKind},
                                                   {"chart", nullptr, kKind}}));

    // A text with no dot, an empty one or an unknown stock gives null, while a further part after
    // the code, as in "1100.000300.x", is ignored.
    const std::pair<const char*, CStockInfo*> texts[] = {
        {"1201.000001", first}, {"1201.000009", nullptr}, {"1201", nullptr}, {"1100.000300.x", index}, {"", nullptr}};
    for (const auto& [text, stock] : texts) EXPECT_EQ(CKxTabManagerView::ParseMarketCode(text), stock) << text;

    manager_->SetPageStockCode(third);
    EXPECT_EQ(manager_->GetPageInfo()->stockCode, third->code);
}

TEST_F(TabManagerViewTest, TabsMoveToAnotherManagerAndTheRecordKeepsStyleAndStrip) {
    AddThree();
    manager_->ActivateTab(1);
    const std::vector<CWnd*> tabs = manager_->GetTabWindows();
    EXPECT_EQ(manager_->RenameTabOfWindow("乙二", tabs[1]), 1);
    // The manager is a window but not one of its own tabs, so there is nothing to rename.
    EXPECT_EQ(manager_->RenameTabOfWindow("无", manager_), 0);

    // The record: the page view's content, the view flags, a byte 1 and the
    // strip's own record, in which every tab but the shown one carries its
    // view's leaf record.
    manager_->SetViewFlags(CKxTabManagerView::kViewFlagCodeLink, FALSE);
    CMemFile stored;
    {
        // The inner block ends the archive, which writes its buffered bytes to the file. Reading
        // the length before that could miss some of them.
        CArchive ar(&stored, CArchive::store);
        manager_->SerializeCurrentRegion(ar);
    }
    std::string bytes(static_cast<std::size_t>(stored.GetLength()), '\0');
    // Storing left the file position at the end, so it goes back to the start before reading, and
    // again before the load below.
    stored.SeekToBegin();
    stored.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // A leaf's page record takes the code of the view's current stock.
    const auto leaf = [](CWnd* tab) {
        auto* view = static_cast<CViewCutPage*>(tab);
        PageInfo record;
        if (const CStockInfo* stock = view->GetCurrentStockInfo()) record.stockCode = stock->code;
        return viewstest::LayoutBytes().Text(view->GetRuntimeClass()->m_lpszClassName).Record(record).PlainContent().U16(
            0xFFFF);
    };
    viewstest::LayoutBytes expected;
    expected.PlainContent().U32(0x30 | 0x8000).U8(1).U8(1).U32(2);
    // "乙二" is the shown tab and is left out, which is why the count above is 2 and not 3. The
    // others follow in strip order.
    expected.Text("甲").U8(1).Append(leaf(tabs[0]));
    expected.Text("丙").U8(1).Append(leaf(tabs[2]));
    EXPECT_EQ(bytes, expected.Str());

    auto* other = static_cast<CKxTabManagerView*>(CRuntimeClass::CreateObject("CKxTabManagerView"));
    ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 9));
    // Called by hand because the view was created directly here, without the frame's usual opening
    // of a page that would do it.
    other->OnInitialUpdate();
    stored.SeekToBegin();
    {
        CArchive ar(&stored, CArchive::load);
        other->SerializeCurrentRegion(ar);
    }
    EXPECT_TRUE(other->TestViewFlags(CKxTabManagerView::kViewFlagCodeLink));
    // The record lists two tabs, yet loading it here leaves the strip empty, so the tabs found
    // after the move come from the move alone.
    EXPECT_EQ(other->GetTabStripWnd()->GetItemCount(), 0);

    EXPECT_EQ(manager_->MoveTabsTo(other), 1);
    EXPECT_TRUE(manager_->GetTabWindows().empty());
    EXPECT_EQ(strip_->GetItemCount(), 0);
    EXPECT_EQ(manager_->GetActiveTabView(), nullptr);
    // The same window objects change hands, not copies, and their order, titles and active tab
    // come with them.
    EXPECT_EQ(other->GetTabWindows(), tabs);
    EXPECT_EQ(TabTitles(other->GetTabStripWnd()), (std::vector<std::string>{"甲", "乙二", "丙"}));
    EXPECT_EQ(other->GetActiveTabView(), tabs[1]);
    // The parent has to follow, or the tabs would still be drawn in, and destroyed with, the old
    // manager.
    for (CWnd* tab : tabs) EXPECT_EQ(tab->GetParent(), other);
    EXPECT_EQ(manager_->MoveTabsTo(nullptr), 0);
    // The moved tabs are child windows of the other manager by now, so they are destroyed with it
    // and the pointers in `tabs` must not be used after this.
    other->DestroyWindow();
}

}  // namespace
}  // namespace tabmanagertest
